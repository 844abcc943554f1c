#include "app/TCPelkoApp.h"

#include <stdio.h>

#include <cstdlib>

#include <Autolock.h>
#include <Entry.h>
#include <FilePanel.h>
#include <Message.h>
#include <String.h>
#include <WindowProgramName.h>

#include "framework/TKOVAboutWin.h"
#include "framework/TSimpleInputWin.h"
#include "lang/CPelkoMsgIDs.h"
#include "lib/KOVDesktop.h"
#include "mainwin/TCPelkoView.h"
#include "mainwin/TCPelkoWin.h"
#include "prefs/TPrefWin.h"
#include "settings/CPelkoDefs.h"
#include "settings/CPelkoGlobals.h"

// How far below the main window's top a dialog opens.
static const float kDialogOffset = 20;


TCPelkoApp::TCPelkoApp(bool endWhenSaved)
	:
	TKOVApp(gcSignature),
	fMainWin(NULL),
	fPrefWin(NULL),
	fAboutWin(NULL),
	fRangeIDWin(NULL),
	fEndWhenSaved(endWhenSaved),
	fSettingsSaved(false)
{
	_LoadCatalog();
	fMainWin = new TCPelkoWin(gxExitState.fFrame);
	fMainWin->Show();
}


TCPelkoApp::~TCPelkoApp()
{
}


void
TCPelkoApp::MessageReceived(BMessage* msg)
{
	switch (msg->what) {
		case CPELKO_MENU_PREF:
			MenuPrefClicked();
			break;
		case CPELKO_MENU_RANGE_ID:
			MenuRangeIDClicked();
			break;
		case KOV_OPENER_FAILED:
			// The help or the page, asked for from any window, could not
			// be shown after all.
			show_opener_failure(msg);
			break;
		default:
			TKOVApp::MessageReceived(msg);
			break;
	}
}


void
TCPelkoApp::Quit()
{
	_SaveSettings();
	BWindow* dialogs[] = {fAboutWin, fPrefWin, fRangeIDWin};
	for (BWindow* dialog : dialogs) {
		if (dialog != NULL && dialog->Lock())
			dialog->Quit();
	}
	fAboutWin = NULL;
	fPrefWin = NULL;
	fRangeIDWin = NULL;

	if (fMainWin != NULL && fMainWin->Lock()) {
		fMainWin->Quit();
		fMainWin = NULL;
	}
	TKOVApp::Quit();
}


bool
TCPelkoApp::QuitRequested()
{
	if (fMainWin == NULL)
		return true;
	// Asked with the window locked, so that it is between two messages
	// of its own and answers for the application's thread.
	BAutolock lock(fMainWin);
	// A window that can't be locked is gone and has no say, so quitting goes ahead.
	if (!lock.IsLocked())
		return true;
	return fMainWin->QuitRequested();
}


void
TCPelkoApp::AboutRequested()
{
	if (fAboutWin == NULL) {
		const BRect frame = _DialogFrame();
		fAboutWin = new TKOVAboutWin(frame, gxPref.fLang);
		fAboutWin->SetPos(true, frame.LeftTop());
		fAboutWin->SetAppInfo(gxLLM.Msg(kMsgAppName), gcAppVer,
			gxLLM.Msg(kMsgCright));
	}
	fAboutWin->Appear();
}


void
TCPelkoApp::LanguageChanged(BMessage*)
{
	_LoadCatalog();
	const TLang lang = gxPref.fLang;
	fMainWin->SetLanguage(lang);
	// A dialog not opened yet needs nothing here: it takes the current language when it is made.
	if (fAboutWin != NULL) {
		fAboutWin->SetAppInfo(gxLLM.Msg(kMsgAppName), gcAppVer,
			gxLLM.Msg(kMsgCright));
		fAboutWin->SetLanguage(lang);
	}
	if (fPrefWin != NULL)
		fPrefWin->SetLanguage(lang);
	if (fRangeIDWin != NULL)
		SetRangeIDWinLabel();
}


void
TCPelkoApp::MenuAuthorWebClicked()
{
	// The page's own failure text: the help's would name the wrong thing.
	show_url(gcAuthorWebURL, gxLLM.Msg(kMsgAlertHead),
		gxLLM.Msg(kMsgCannotShowPage));
}


void
TCPelkoApp::MenuHelpClicked()
{
	show_help(gcHelpFile, gxLLM.Msg(kMsgAlertHead),
		gxLLM.Msg(kMsgCannotShowHelp));
}


void
TCPelkoApp::MenuPrefClicked()
{
	if (fPrefWin == NULL) {
		const BRect frame = _DialogFrame();
		fPrefWin = new TPrefWin(frame, gxPref.fLang);
		fPrefWin->SetPos(true, frame.LeftTop());
		fPrefWin->SetTarget(this);
	}
	fPrefWin->Appear();
}


void
TCPelkoApp::MenuRangeIDClicked()
{
	if (fRangeIDWin == NULL) {
		const BRect frame = _DialogFrame();
		fRangeIDWin = new TSimpleInputWin(frame, "");
		fRangeIDWin->SetPos(true, frame.LeftTop());
		fRangeIDWin->SetMessage(new BMessage(CPELKO_RANGE_ID));
		fRangeIDWin->SetTarget(fMainWin);
		SetRangeIDWinLabel();
	}

	// Stays 0 if the main window can't be locked. The lock ends with the block, before the dialog
	// is touched.
	int32 id = 0;
	{
		BAutolock lock(fMainWin);
		if (lock.IsLocked())
			id = fMainWin->EnteringRsrcID();
	}
	BString text;
	text << id;
	fRangeIDWin->SetData(text.String());
	fRangeIDWin->Appear();
}


void
TCPelkoApp::SetRangeIDWinLabel()
{
	if (fRangeIDWin == NULL)
		return;
	{
		BAutolock lock(fRangeIDWin);
		if (lock.IsLocked())
			fRangeIDWin->SetTitle(gxLLM.Msg(kMsgRangeIDTitle));
	}
	fRangeIDWin->SetDataLabel(gxLLM.Msg(kMsgStartID));
	fRangeIDWin->SetButtonLabel(B_CANCEL_BUTTON, gxLLM.Msg(kMsgCancel));
	fRangeIDWin->SetButtonLabel(B_DEFAULT_BUTTON, gxLLM.Msg(kMsgButtonGo));
}


void
TCPelkoApp::_LoadCatalog()
{
	const BString folder = gxAppPrivacy.ExePath();
	gxLLM.Load(folder.String(), LLM_FNAMES, gxPref.fLang);
	BPrivate::set_window_program_name(gxLLM.Msg(kMsgAppName));
}


BRect
TCPelkoApp::_DialogFrame() const
{
	BRect frame(0, 0, 0, 0);
	BAutolock lock(fMainWin);
	if (lock.IsLocked())
		frame = fMainWin->Frame();
	// Only the top moves: a main window at (100, 100, 500, 400) gives (100, 120, 500, 400).
	// Without the lock the result is (0, 20, 0, 0).
	frame.top += kDialogOffset;
	return frame;
}


void
TCPelkoApp::_SaveSettings()
{
	if (fEndWhenSaved)
		BPrivate::stop_following_folders();
	if (fMainWin != NULL && !fSettingsSaved) {
		BAutolock lock(fMainWin);
		if (lock.IsLocked()) {
			fMainWin->SaveSettings();
			fSettingsSaved = true;
		}
	}
	if (!fEndWhenSaved)
		return;
	// Everything is saved. The windows and the display's thread go on to
	// the very end (the display may still be answering the desktop), so
	// the program ends here without tearing them or the libraries under
	// them down, the X library's locks among them; the kernel closes what
	// is open.
	if (!fSettingsSaved)
		save_global();
	fflush(NULL);
	std::quick_exit(0);
}
