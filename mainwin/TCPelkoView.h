// The main view: the source list with its buttons, the fields describing
// one source, the destination, the project name and Go. Its list and
// fields are the current project. The view lays them out and names what
// they do; the work is done by its parts, one job each: the source list
// (TCPelkoSrcList), the project's exchange with profiles, the history and
// the file panels (TCPelkoProjExchange), and Go (TCPelkoGo).
#ifndef TCPELKO_VIEW_H
#define TCPELKO_VIEW_H

#include "framework/TKOVDlgView.h"
#include "mainwin/CPelkoViewDefs.h"
#include "project/TProjProf.h"

#include <Entry.h>
#include <String.h>

class BBox;
class BButton;
class BListView;
class BScrollView;
class BStringView;
class BTextControl;
class TCPelkoGo;
class TCPelkoProjExchange;
class TCPelkoSrcList;

class TCPelkoView : public TKOVDlgView {
public:
	// Builds the view at 500 by 270 and restores the exit state's project.
							TCPelkoView(BRect frame);
	// Stores the project on screen in the exit state.
	virtual					~TCPelkoView();

	virtual	void			MessageReceived(BMessage* msg);
	virtual	void			AttachedToWindow();
	virtual	void			ShortCutDown(int32 raw_char, int32 key);
	// Relabels from the current catalog; true.
	virtual	bool			SetLanguage(TLang lang);

			void			SetViewLabel();
	// Go and the list's editing controls, which stay disabled while Go
	// writes.
			void			EnableCompo();
			void			DisableCompo();

	// Source list editing and drops.
			void			AddSrc();
			void			ReplaceSrc(int32 index);
			void			SlotSrc();
			void			SlotSrces(BMessage* msg);
			void			SrcDropped(BMessage* msg);
			void			RefsReceived(BMessage* msg);
	// True when the drop was taken.
			bool			SimpleData(BMessage* msg);
			void			SetDest(const entry_ref& ref);
			void			DestDropped(BMessage* msg);
			void			LViewSrcChanged();
			void			MoveSrc(int32 from, int32 to);
			void			ButtonUpClicked();
			void			ButtonDownClicked();
			void			ButtonRemoveClicked();
			void			ButtonAddClicked();
			void			UpdateStrViewSrc();

	// IDs and names.
	// The index of the listed source the source field names, or -1.
			int32			FindSrc();
			int32			AutoRsrcID();
			BString			AutoRsrcName();
	// The ID field read as an ID.
			int32			EnteringRsrcID();
			void			RangeIDRqtd(BMessage* msg);

	// Commands and projects.
			void			SaveRequested(BMessage* msg);
			void			Cancel(BMessage* msg);
			void			MenuChangeProjClicked(BMessage* msg);
			void			SendAddMRUPPRqtd();
			void			StoreProj(TProjProf* proj);
			void			UnstoreProj(const TProjProf& proj);

	// Go: the history request and the gate here, the write on a thread
	// of its own, the alert once it is over (GoDone).
			void			MenuGoClicked();
	// True when there are sources and a destination; otherwise says why.
			bool			CheckAssign();
	// Starts writing a copy of the list into the destination; false when
	// the writing could not be started.
			bool			MakeRsrc();
	// True from Go until its alert has been closed.
			bool			IsGoing() const;
	// A while has passed: the progress appears and follows.
			void			GoTicked();
	// The write is over: the progress goes, the alert comes, Go is enabled
	// again.
			void			GoDone();
	// The user's Cancel: the write stops and GoDone tells. At quit
	// (forQuit) the write stops as well, but nothing is told: the program
	// is on its way out and no alert may hold it up.
			void			CancelGo(bool forQuit = false);
	// At quit: the write stops, and is over when this returns; no alert.
			void			StopGo();
	// The project on screen into the exit state.
			void			SaveExitState();

	// Reading an ID text as strtol does, clamped to the int32 range; and
	// back to decimal.
	static	int32			ParseRsrcID(const char* text);
	static	BString			RsrcIDText(int32 id);

private:
			void			_CreateChildren();
			void			_CreateList();
			void			_CreateParts();
			void			_SlotTyped(const char* src, const char* idText,
								const char* name);
			bool			_InRect(BPoint point, BPoint leftTop,
								BPoint rightBottom) const;
			void			_SetComposing(bool enabled);
			bool			_MakeRsrc(const TProjProf& proj);
			void			_ShowGoFailure();
			void			_EndGo();

	// The children, named like their views; tests and tools find them by
	// those names.
			BBox*			fBoxDestEnd;
			BBox*			fBoxSrcEnd;
			BButton*		fButtonAdd;
			BButton*		fButtonDown;
			BButton*		fButtonGo;
			BButton*		fButtonReferDest;
			BButton*		fButtonReferSrc;
			BButton*		fButtonRemove;
			BButton*		fButtonUp;
			BListView*		fLViewSrc;
			BScrollView*	fScrlViewSrc;
			BStringView*	fStrViewSrc;
			BTextControl*	fTxtCtrlDest;
			BTextControl*	fTxtCtrlProjName;
			BTextControl*	fTxtCtrlRsrcID;
			BTextControl*	fTxtCtrlRsrcName;
			BTextControl*	fTxtCtrlSrc;

	// The rows of the list and where each source stands.
			TCPelkoSrcList*	fSources;
	// The project in and out of the list and the fields.
			TCPelkoProjExchange* fExchange;
	// The Go being written.
			TCPelkoGo*		fGo;
};

#endif	// TCPELKO_VIEW_H
