// The window of a BFilePanel: the folder's path (which the user may type
// over), an Up button, the list of the folder's entries, the name field of
// a save panel, Cancel and the default button (Open or Save). It tells the
// panel's target what was chosen (see FilePanel.h).
#ifndef _PELKO_FILE_PANEL_WINDOW_H
#define _PELKO_FILE_PANEL_WINDOW_H

#include <memory>
#include <string>
#include <vector>

#include <Entry.h>
#include <FilePanel.h>
#include <Messenger.h>
#include <Window.h>

class BButton;
class BListView;
class BTextControl;

namespace BPrivate {

class FilePanelEntryItem;

class FilePanelWindow : public BWindow {
public:
							FilePanelWindow(BFilePanel* panel,
								file_panel_mode mode, BMessenger target,
								const entry_ref* directory,
								uint32 nodeFlavors, bool multipleSelection,
								BMessage* message, BRefFilter* filter,
								bool modal, bool hideWhenDone);
	virtual					~FilePanelWindow();

	virtual	void			MessageReceived(BMessage* message);
	virtual	void			DispatchMessage(BMessage* message,
								BHandler* handler);
	// The close box acts as Cancel; the window itself stays until its
	// panel is deleted.
	virtual	bool			QuitRequested();

	// For BFilePanel, with the window locked.
			void			ShowPanel();
			void			HidePanel();
			file_panel_mode	Mode() const { return fMode; }
			void			SetTarget(BMessenger target);
			BMessenger		Target() const;
			void			SetMessage(BMessage* message);
			void			SetRefFilter(BRefFilter* filter);
			BRefFilter*		RefFilter() const { return fFilter; }
			void			SetSaveText(const char* text);
			void			SetButtonLabel(file_panel_button button,
								const char* label);
			void			SetHideWhenDone(bool hide);
			bool			HidesWhenDone() const { return fHideWhenDone; }
	// B_OK, or why the folder cannot be shown (it stays as it was).
			status_t		SetDirectory(const char* path);
			void			GetDirectory(entry_ref* ref) const;
			void			Refresh();
			std::vector<entry_ref> SelectedRefs() const;

private:
			void			_BuildViews(bool multipleSelection);
			void			_LayoutButtons();
			void			_EntryInvoked();
			void			_SelectionChanged();
			void			_DefaultClicked();
			void			_Cancel();
			bool			_GoToTypedPath();
			bool			_Chooses(const FilePanelEntryItem* item) const;
			void			_ChooseRefs(const std::vector<entry_ref>& refs);
			void			_Save(const char* name);
			void			_Done();
			void			_Send(BMessage* message);
			FilePanelEntryItem* _SelectedItem(int32 n) const;

			BFilePanel*		fPanel;
			file_panel_mode	fMode;
			BMessenger		fTarget;
			std::unique_ptr<BMessage> fMessage;
			BRefFilter*		fFilter;
			uint32			fFlavors;
			bool			fHideWhenDone;
			std::string		fDirectory;

			BTextControl*	fLocation;
			BButton*		fUpButton;
			BListView*		fList;
			BTextControl*	fNameField;
			BButton*		fCancelButton;
			BButton*		fDefaultButton;
};

}	// namespace BPrivate

#endif	// _PELKO_FILE_PANEL_WINDOW_H
