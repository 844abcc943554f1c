// The main window: the menu bar, the main view below it, the two file
// panels for the sources and the destination, and the project history it
// shows as the history menu and keeps in a settings file. It routes the
// menu commands and forwards project switches and renumbering to the main
// view; it decides nothing about the project itself.
#ifndef T_CPELKO_WIN_H
#define T_CPELKO_WIN_H

#include <FilePanel.h>

#include "framework/TKOVDlgWin.h"
#include "project/TMRUPP.h"

class BMenu;
class BMenuBar;
class TCPelkoView;

enum {
	// The history menu's item that empties the history.
	CPELKO_DEL_ALL_MRUPP = 'dlam',
	// The Tools menu's commands, for the application.
	CPELKO_MENU_PREF = 'pref',
	CPELKO_MENU_RANGE_ID = 'rngi'
};

// The history file in the settings folder.
extern const char gcMRUProjFile[];

class TCPelkoWin : public TKOVDlgWin {
public:
	// Only the left and top of frame count: the window takes the size of
	// the main view below its menu bar.
							TCPelkoWin(BRect frame);
	// Deletes the file panels.
	virtual					~TCPelkoWin();

	virtual	void			MessageReceived(BMessage* msg);
	// The first Show reads the history file after the first frame.
	virtual	void			Show();
	// Stores the frame in the exit state and saves the history, unless
	// SaveSettings did, then closes.
	virtual	void			Quit();
	// What the quit keeps, while all of it is still there: a Go stops,
	// the frame and the project go into the exit state, and the history,
	// the exit state and the preferences are written, synced together.
	// True when every file was written.
			bool			SaveSettings();
	// Asks the application to quit, then answers as every framework
	// window does.
	virtual	bool			QuitRequested();
	virtual	bool			SetDeskBarTitle();
	// Relabels the window, the panels, the menus and the main view from
	// the current catalog; false when the window cannot be locked.
	virtual	bool			SetLanguage(TLang lang);

			void			CreateMenu();
			void			DestroyMenu();
	// True when the chosen project is to be loaded; with Command or
	// Control held it asks to delete the entry instead.
			bool			MenuChangeProjClicked(BMessage* msg);
			void			MenuDelAllMRUPPClicked();
			void			AddMRUPPRqtd(BMessage* msg);
			void			ButtonRefSrcClicked();
			void			ButtonRefDestClicked();
			void			SetWinTitle();
			void			SetFilePanelLabel();
	// The ID typed in the main view; the caller holds the window's lock.
			int32			EnteringRsrcID();

	// For those who look into the window from outside.
			TCPelkoView*	MainView() const { return fMainView; }
			BMenuBar*		MenuBar() const { return fMenuBar; }
			BMenu*			MenuProj() const { return fMenuProj; }
	// Made the first time they are asked for; any thread may ask.
			BFilePanel*		PanelSrc();
			BFilePanel*		PanelDest();
			TMRUPP&			MRUPP() { return fMRUPP; }

private:
	// Both alerts ask alike: Cancel (Escape) or Yes ('y'); true for Yes.
			bool			_Confirm(const char* text);
			BFilePanel*		_Panel(BFilePanel** panel, file_panel_mode mode,
								bool allowMultipleSelection);
			void			_ShowPanel(BFilePanel* panel);
			void			_LoadMRUPP();
			void			_GenerateMenu();
			void			_CreateMenuBar();
			void			_CreateMainView(BRect frame);

			BMenu*			fMenuProj;
			BMenuBar*		fMenuBar;
			BFilePanel*		fPanelDest;
			BFilePanel*		fPanelSrc;
			TCPelkoView*	fMainView;
			TMRUPP			fMRUPP;
			bool			fMRUPPLoaded;
			bool			fMRUPPPosted;
			bool			fMRUPPSavePosted;
			bool			fSettingsSaved;
};

#endif	// T_CPELKO_WIN_H
