/*
 * Hosts the preferences view: the window takes the view's size, and each language change retitles
 * it and checks that it still fits the screen.
 */
#include "prefs/TPrefWin.h"

#include "settings/CPelkoGlobals.h"
#include "lang/CPelkoMsgIDs.h"
#include "prefs/TPrefView.h"
#include "lib/KOVDesktop.h"

#include <Screen.h>


TPrefWin::TPrefWin(BRect frame, TLang language)
	:
	TKOVDlgWin(frame, "PrefWin"),
	fPrefView(NULL)
{
	fPrefView = new TPrefView(frame.OffsetToCopy(B_ORIGIN), language);
	fDlgView = fPrefView;
	ResizeTo(fPrefView->Frame().right, fPrefView->Frame().bottom);
	AddChild(fPrefView);
	// Comes after AddChild because the view can widen the window to its labels only once it is
	// attached.
	SetLanguage(language);
}


TPrefWin::~TPrefWin()
{
}


void
TPrefWin::MessageReceived(BMessage* message)
{
	TKOVDlgWin::MessageReceived(message);
}


bool
TPrefWin::SetLanguage(TLang language)
{
	if (!Lock())
		return false;
	TKOVDlgWin::SetLanguage(language);
	SetWinTitle();
	// Longer labels widen the dialog; it must not grow off the screen.
	const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	const BRect frame = Frame();
	// A dialog 325 wide whose left edge is at 800 ends at 1125, past a screen that ends at 1023.
	if (frame.right > screen.right || frame.bottom > screen.bottom)
		move_window_into_screen(this);
	Unlock();
	return true;
}


void
TPrefWin::SetWinTitle()
{
	SetTitle(gxLLM.Msg(kMsgPrefTitle));
}
