/*
 * Runs the common life of a dialog, from placing and showing it to reporting a result and hiding
 * it. Keys reach MessageReceived because the filter added in the constructor redirects them from
 * the focused control to the window. A subclass sets fDlgView after this constructor has run, so
 * the code here tests it for NULL. The stored message is owned but the target is borrowed, so the
 * target must live as long as Invoke may use it.
 */
#include "framework/TKOVDlgWin.h"

#include <Autolock.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <Screen.h>

#include "framework/TKOVDlgView.h"
#include "framework/TSCFilter.h"
#include "lib/KOVDesktop.h"


TKOVDlgWin::TKOVDlgWin(BRect frame, const char* title)
	:
	TKOVWin(frame, title, B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
	fMessage(NULL),
	fTarget(NULL),
	fDlgView(NULL)
{
	// A common filter sees the keys for every view in the window, so shortcuts work whichever
	// control has the focus.
	AddCommonFilter(new TSCFilter(NULL));
}


TKOVDlgWin::~TKOVDlgWin()
{
	delete fMessage;
}


void
TKOVDlgWin::MessageReceived(BMessage* message)
{
	if (message->what == B_KEY_DOWN)
		KeyDown(message);
	else
		TKOVWin::MessageReceived(message);
}


void
TKOVDlgWin::Show()
{
	if (!IsHidden())
		return;
	_SetThreadPriority(B_DISPLAY_PRIORITY);
	TKOVWin::Show();
	// The first Show starts the thread, which only now can be told.
	_SetThreadPriority(B_DISPLAY_PRIORITY);
}


void
TKOVDlgWin::Hide()
{
	if (!IsHidden())
		TKOVWin::Hide();
	_SetThreadPriority(B_LOW_PRIORITY);
}


bool
TKOVDlgWin::SetLanguage(TLang language)
{
	TKOVWin::SetLanguage(language);
	if (fDlgView != NULL)
		fDlgView->SetLanguage(language);
	return true;
}


void
TKOVDlgWin::KeyDown(BMessage* message)
{
	if (fDlgView == NULL)
		return;
	fDlgView->ShortCutDown(message->FindInt32("raw_char"),
		message->FindInt32("key"));
}


BPoint
TKOVDlgWin::SetPos(bool atPoint, BPoint point)
{
	const BRect bounds = Bounds();
	BPoint leftTop;
	if (atPoint) {
		// Only the right and the bottom keep a margin.
		leftTop = fit_into_screen(point, bounds, 0, 0);
	} else {
		const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
		// Bounds start at the origin here, so right and bottom are the window's size: with a
		// screen right of 1023 and a window 200 wide, left becomes (1023 - 200) * 0.5 = 411.5.
		leftTop.Set((screen.right - bounds.right) * 0.5f,
			(screen.bottom - bounds.bottom) * 0.5f);
	}
	MoveTo(leftTop);
	return leftTop;
}


void
TKOVDlgWin::Appear()
{
	// The lock nests, so the window's own thread may call this as well as any other.
	BAutolock lock(this);
	if (!lock.IsLocked())
		return;
	if (IsHidden())
		Show();
	else
		Activate(true);
}


status_t
TKOVDlgWin::Invoke(BMessage* message)
{
	if (message == NULL)
		message = fMessage;
	// The target is tested before the message, so with both missing the answer is B_NO_INIT.
	if (fTarget == NULL)
		return B_NO_INIT;
	if (message == NULL)
		return B_BAD_VALUE;

	// A lost delivery is not the dialog's business to report.
	BMessenger(fTarget).SendMessage(message, (BHandler*)NULL,
		B_INFINITE_TIMEOUT);
	return B_OK;
}


BMessage*
TKOVDlgWin::Message() const
{
	return fMessage;
}


status_t
TKOVDlgWin::SetMessage(BMessage* message)
{
	if (fDlgView == NULL)
		return B_NO_INIT;
	// Storing the message already held must not free it.
	if (message != fMessage) {
		delete fMessage;
		fMessage = message;
	}
	return B_OK;
}


void
TKOVDlgWin::SetTarget(BHandler* target)
{
	fTarget = target;
}


void
TKOVDlgWin::_SetThreadPriority(int32 priority)
{
	const thread_id thread = Thread();
	if (thread >= 0)
		set_thread_priority(thread, priority);
}
