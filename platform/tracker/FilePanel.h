// The open and save panels: windows of this kit in which the user picks
// files (open) or a folder and a name (save). The panel shows one folder:
// its folders first, then its files, by name; a folder opens with a double
// click or Enter, the Up button goes to the parent folder, and a path
// typed into the location field (Enter) goes there (a file's path picks
// that file).
//
// What the panel sends its target (the messenger given, else be_app):
//   B_REFS_RECEIVED  "refs": one entry_ref for each chosen entry (open)
//   B_SAVE_REQUESTED "directory": the folder's entry_ref, "name": the
//                    typed name (save)
//   B_CANCEL         "source": the BFilePanel, whenever the panel hides
//                    itself (Cancel, the close box, or after a choice
//                    with hide-when-done)
// A message given with SetMessage (or to the constructor) replaces the
// first two: a copy of it goes out with the same fields added.
//
// The panel's window has its own thread from the start, so that its
// priority can be set (Window()->Thread()) before the panel is shown.
// The panel's functions may be called from any thread; they lock the
// window. Deleting the panel closes the window.
#ifndef _FILE_PANEL_H
#define _FILE_PANEL_H

#include <sys/stat.h>

#include <Entry.h>
#include <Messenger.h>
#include <StorageDefs.h>

class BDirectory;
class BEntry;
class BMessage;
class BNode;
class BWindow;

namespace BPrivate {
class FilePanelWindow;
}

enum file_panel_mode {
	B_OPEN_PANEL,
	B_SAVE_PANEL,
};

enum file_panel_button {
	B_CANCEL_BUTTON,
	B_DEFAULT_BUTTON,
};

// Decides which entries the panel lists (true: listed).
class BRefFilter {
public:
	virtual					~BRefFilter();
	virtual	bool			Filter(const entry_ref* ref, BNode* node,
								struct stat* st, const char* filetype) = 0;
};

class BFilePanel {
public:
	// nodeFlavors: the kinds of entries the user may choose (B_FILE_NODE,
	// B_DIRECTORY_NODE, B_SYMLINK_NODE); 0 stands for files. Folders are
	// always listed so that the user can open them. The target, message
	// and filter are copied or kept: the caller keeps target and message,
	// the filter stays the caller's and must outlive the panel.
							BFilePanel(file_panel_mode mode = B_OPEN_PANEL,
								BMessenger* target = NULL,
								const entry_ref* directory = NULL,
								uint32 nodeFlavors = 0,
								bool allowMultipleSelection = true,
								BMessage* message = NULL,
								BRefFilter* filter = NULL,
								bool modal = false,
								bool hideWhenDone = true);
	virtual					~BFilePanel();

			void			Show();
			void			Hide();
			bool			IsShowing() const;

	// Hooks, on the panel window's thread.
	virtual	void			WasHidden();
	virtual	void			SelectionChanged();
	// Sends message to messenger (the panel's default way out).
	virtual	void			SendMessage(const BMessenger* messenger,
								BMessage* message);

			BWindow*		Window() const;
			BMessenger		Messenger() const;
			BRefFilter*		RefFilter() const;
			file_panel_mode	PanelMode() const;
			bool			HidesWhenDone() const;
			void			SetHideWhenDone(bool hideWhenDone);

			void			SetTarget(BMessenger target);
	// A copy is kept; NULL goes back to the default messages.
			void			SetMessage(BMessage* message);
			void			SetRefFilter(BRefFilter* filter);
			void			SetSaveText(const char* text);
			void			SetButtonLabel(file_panel_button button,
								const char* label);

			void			SetPanelDirectory(const BEntry* entry);
			void			SetPanelDirectory(const BDirectory* directory);
			void			SetPanelDirectory(const entry_ref* ref);
			void			SetPanelDirectory(const char* path);
			void			GetPanelDirectory(entry_ref* ref) const;

	// Lists the folder again.
			void			Refresh();
	// The chosen entries, one a call after Rewind; B_ENTRY_NOT_FOUND
	// after the last.
			status_t		Rewind();
			status_t		GetNextSelectedRef(entry_ref* ref);

private:
							BFilePanel(const BFilePanel&) = delete;
			BFilePanel&		operator=(const BFilePanel&) = delete;

			BPrivate::FilePanelWindow* fWindow;
			int32			fNextSelected;
};

#endif	// _FILE_PANEL_H
