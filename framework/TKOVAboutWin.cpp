/*
 * Builds a dialog window around one view, given or made here, and passes language and texts on to
 * it without locking, since the view does that.
 */
#include "framework/TKOVAboutWin.h"

#include "framework/TKOVAboutView.h"


TKOVAboutWin::TKOVAboutWin(BRect frame, TLang language, TKOVAboutView* view)
	:
	TKOVDlgWin(frame, ""),
	fAboutView(view)
{
	if (fAboutView == NULL)
		fAboutView = new TKOVAboutView(frame.OffsetToCopy(B_ORIGIN), language);
	fDlgView = fAboutView;
	// Right and bottom equal width and height only for a view placed at the origin, so a view
	// handed in must start there.
	ResizeTo(fAboutView->Frame().right, fAboutView->Frame().bottom);
	AddChild(fAboutView);
}


TKOVAboutWin::~TKOVAboutWin()
{
}


void
TKOVAboutWin::MessageReceived(BMessage* message)
{
	TKOVDlgWin::MessageReceived(message);
}


bool
TKOVAboutWin::SetLanguage(TLang language)
{
	return fAboutView->SetLanguage(language);
}


bool
TKOVAboutWin::SetAppInfo(const char* name, const char* version,
	const char* cright)
{
	return fAboutView->SetAppInfo(name, version, cright);
}
