// The project on screen and its ways in and out. The main view's source
// list and its five fields are the project: here they are made into a
// profile and a profile is applied to them, for the history's requests and
// choices that carry a project archive and for the exit state's project;
// and the file panels' answers reach the fields here.
#ifndef TCPELKO_PROJ_EXCHANGE_H
#define TCPELKO_PROJ_EXCHANGE_H

#include <Entry.h>

class BLooper;
class BMessage;
class BTextControl;
class TCPelkoSrcList;
class TProjProf;

class TCPelkoProjExchange {
public:
	// The five fields of the view; none is owned.
	struct Fields {
			BTextControl*	src;
			BTextControl*	rsrcID;
			BTextControl*	rsrcName;
			BTextControl*	dest;
			BTextControl*	projName;
	};

							TCPelkoProjExchange(TCPelkoSrcList* sources,
								const Fields& fields);

	// The rows (copies) and the field texts into proj, whose items are
	// replaced.
			void			Store(TProjProf* proj) const;
	// The rows become copies of proj's, and the fields its texts.
			void			Unstore(const TProjProf& proj);

	// Applies the project archive that msg carries (a history choice).
			void			Load(const BMessage& msg);
	// Sends proj to window, the history's keeper, after what the window is
	// handling now.
	static	void			SendToHistory(const TProjProf& proj,
								BLooper* window);

	// The project the program ended with, and the one it ends with now.
			void			RestoreExitState();
			void			SaveExitState() const;

	// The destination field shows the absolute path of ref.
			void			SetDest(const entry_ref& ref);
	// The save panel's folder and name: the name gets the extension
	// "rsrc" and becomes the destination.
			void			SaveRequested(const BMessage& msg);
	// A file panel closed: its thread waits at low priority.
	static	void			Cancel(const BMessage& msg);

private:
			TCPelkoSrcList*	fSources;
			Fields			fFields;
};

#endif	// TCPELKO_PROJ_EXCHANGE_H
