/*
 * Builds one view, sizes the window to it and sets the title through SetLanguage, which also
 * serves later language changes.
 */
#include "prefs/TCPelkoPrefWin.h"

#include "app/CPelkoGlobals.h"
#include "prefs/TCPelkoPrefView.h"

// Catalog message of the window's title.
static const int kTitleMsg = 2;


TCPelkoPrefWin::TCPelkoPrefWin(BRect frame, TLang language)
	:
	TKOVDlgWin(frame, "PrefWin"),
	fPrefView(NULL)
{
	fPrefView = new TCPelkoPrefView(frame.OffsetToCopy(B_ORIGIN), language);
	fDlgView = fPrefView;
	// The view was given a frame at the origin, so its right and bottom edges are the width and
	// height that ResizeTo takes.
	ResizeTo(fPrefView->Frame().right, fPrefView->Frame().bottom);
	AddChild(fPrefView);
	SetLanguage(language);
}


TCPelkoPrefWin::~TCPelkoPrefWin()
{
}


void
TCPelkoPrefWin::MessageReceived(BMessage* message)
{
	TKOVDlgWin::MessageReceived(message);
}


bool
TCPelkoPrefWin::SetLanguage(TLang language)
{
	if (!Lock())
		return false;
	TKOVDlgWin::SetLanguage(language);
	SetWinTitle();
	Unlock();
	return true;
}


void
TCPelkoPrefWin::SetWinTitle()
{
	SetTitle(gxLLM.Msg(kTitleMsg));
}
