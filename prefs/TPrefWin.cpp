#include "prefs/TPrefWin.h"

#include "settings/CPelkoGlobals.h"
#include "lang/CPelkoMsgIDs.h"
#include "prefs/TPrefView.h"


TPrefWin::TPrefWin(BRect frame, TLang language)
	:
	TKOVDlgWin(frame, "PrefWin"),
	fPrefView(NULL)
{
	fPrefView = new TPrefView(frame.OffsetToCopy(B_ORIGIN), language);
	fDlgView = fPrefView;
	ResizeTo(fPrefView->Frame().right, fPrefView->Frame().bottom);
	AddChild(fPrefView);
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
	Unlock();
	return true;
}


void
TPrefWin::SetWinTitle()
{
	SetTitle(gxLLM.Msg(kMsgPrefTitle));
}
