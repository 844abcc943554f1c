// The application object: it owns the main window and the dialogs that
// belong to the application as a whole (About, preferences, start ID),
// and carries out the application-wide commands: help, the maker's web
// page, preferences, renumbering and the switch of the interface
// language. main creates it, runs it and deletes it.
#ifndef T_CPELKO_APP_H
#define T_CPELKO_APP_H

#include <Rect.h>

#include "framework/TKOVApp.h"

class TCPelkoWin;
class TKOVAboutWin;
class TPrefWin;
class TSimpleInputWin;

class TCPelkoApp : public TKOVApp {
public:
	// Loads the catalog of the stored language, then makes and shows the
	// main window at the stored frame. With endWhenSaved the program ends
	// as soon as Quit has written the settings, nothing torn down: what
	// main does, not a test that goes on after the quit.
							TCPelkoApp(bool endWhenSaved = false);
	virtual					~TCPelkoApp();

	virtual	void			MessageReceived(BMessage* msg);
	// Has the main window write the settings, then quits the dialogs that
	// were opened, the main window and the loop.
	virtual	void			Quit();
	// Whether Quit wrote the settings (it may have failed at it).
			bool			SettingsSaved() const { return fSettingsSaved; }
	// The main window's answer.
	virtual	bool			QuitRequested();
	virtual	void			AboutRequested();

	virtual	void			LanguageChanged(BMessage* msg);
	virtual	void			MenuAuthorWebClicked();
	virtual	void			MenuHelpClicked();

			void			MenuPrefClicked();
			void			MenuRangeIDClicked();
			void			SetRangeIDWinLabel();

	// The windows, for those who drive the program from outside its
	// menus; the dialogs are NULL until first opened.
			TCPelkoWin*		MainWin() const { return fMainWin; }
			TPrefWin*		PrefWin() const { return fPrefWin; }
			TKOVAboutWin*	AboutWin() const { return fAboutWin; }
			TSimpleInputWin* RangeIDWin() const { return fRangeIDWin; }

private:
			void			_LoadCatalog();
	// The main window's SaveSettings, once; with fEndWhenSaved the end of
	// the program.
			void			_SaveSettings();
	// Where a dialog made now goes: just below the main window's top.
			BRect			_DialogFrame() const;

			TCPelkoWin*		fMainWin;
			TPrefWin*		fPrefWin;
			TKOVAboutWin*	fAboutWin;
			TSimpleInputWin* fRangeIDWin;
			bool			fEndWhenSaved;
			bool			fSettingsSaved;
};

#endif	// T_CPELKO_APP_H
