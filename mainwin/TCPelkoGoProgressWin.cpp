/*
 * Shows the progress of a write in a window with its own thread. SetProgress only posts the
 * counts; MessageReceived takes them out on the window's thread and _Update puts them into the
 * views, so the feeding thread needs no lock. Cancel goes straight to the canceller, and the
 * window stays until Finish quits it. The delay and the count of shown windows are shared by all
 * instances and atomic.
 */
#include "mainwin/TCPelkoGoProgressWin.h"

#include "lang/CPelkoMsgIDs.h"
#include "settings/CPelkoGlobals.h"

#include <AppDefs.h>
#include <Application.h>
#include <Button.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Screen.h>
#include <StatusBar.h>
#include <String.h>
#include <StringView.h>
#include <View.h>

#include <atomic>
#include <cstdio>

namespace {

const float kWinWidth = 300;
const float kWinHeight = 100;
const BRect kStatusBarFrame(10, 10, 290, 30);
const BRect kCountFrame(10, 40, 150, 56);
const BRect kBytesFrame(150, 40, 290, 56);
const BRect kCancelFrame(200, 66, 290, 90);

const char kDoneField[] = "done";
const char kTotalField[] = "total";
const char kBytesField[] = "bytes";

// Half a second: a Go that is done by then needs no window.
std::atomic<bigtime_t> sDelay(500000);
std::atomic<int32> sShownCount(0);


// BRect's Width() is right minus left, one less than the pixels covered, hence the -1 on the far
// edges. On a screen 1024 pixels wide Width() is 1023, so left is 361.5 and right 660.5: a Width()
// of 299, which covers 300 pixels.
BRect
centred_frame()
{
	BRect screen = BScreen().Frame();
	float left = screen.left + (screen.Width() - kWinWidth) / 2;
	float top = screen.top + (screen.Height() - kWinHeight) / 2;
	return BRect(left, top, left + kWinWidth - 1, top + kWinHeight - 1);
}

}	// namespace


TCPelkoGoProgressWin::TCPelkoGoProgressWin(int32 total,
	const BMessenger& canceller)
	:
	BWindow(centred_frame(), gxLLM.Msg(kMsgAppName), B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_CLOSABLE),
	fStatusBar(NULL),
	fCountView(NULL),
	fBytesView(NULL),
	fCancelButton(NULL),
	fCanceller(canceller)
{
	BView* panel = new BView(Bounds(), "ProgressView", B_FOLLOW_ALL_SIDES,
		B_WILL_DRAW);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	fStatusBar = new BStatusBar(kStatusBarFrame, "StatusBarGo");
	fCountView = new BStringView(kCountFrame, "StrViewCount", "");
	fBytesView = new BStringView(kBytesFrame, "StrViewBytes", "");
	fBytesView->SetAlignment(B_ALIGN_RIGHT);
	fCancelButton = new BButton(kCancelFrame, "ButtonCancel",
		gxLLM.Msg(kMsgCancel), new BMessage(kMsgCancelGo));
	panel->AddChild(fStatusBar);
	panel->AddChild(fCountView);
	panel->AddChild(fBytesView);
	panel->AddChild(fCancelButton);
	AddChild(panel);
	// A control's message goes to its own window by default, where MessageReceived does not handle
	// kMsgCancelGo.
	fCancelButton->SetTarget(fCanceller);
	// The only button: Enter cancels, as in any progress dialog.
	SetDefaultButton(fCancelButton);
	AddShortcut('Q', 0, new BMessage(B_QUIT_REQUESTED));
	// Direct access to the views is fine here, as the window's thread does not run before Show.
	_Update(0, total, 0);
}


TCPelkoGoProgressWin::~TCPelkoGoProgressWin()
{
}


void
TCPelkoGoProgressWin::MessageReceived(BMessage* msg)
{
	if (msg->what != kMsgProgress) {
		BWindow::MessageReceived(msg);
		return;
	}
	int32 done = 0;
	int32 total = 0;
	int64 bytes = 0;
	msg->FindInt32(kDoneField, &done);
	msg->FindInt32(kTotalField, &total);
	msg->FindInt64(kBytesField, &bytes);
	_Update(done, total, bytes);
}


bool
TCPelkoGoProgressWin::QuitRequested()
{
	// Only the main window finishes the progress: it holds on to it.
	if (CurrentMessage() != NULL && be_app != NULL)
		be_app->PostMessage(B_QUIT_REQUESTED);
	// Answering true would let the window delete itself while its owner still keeps the pointer
	// for SetProgress and Finish.
	return false;
}


void
TCPelkoGoProgressWin::Show()
{
	BWindow::Show();
	sShownCount++;
}


void
TCPelkoGoProgressWin::SetProgress(int32 done, int32 total, off_t bytes)
{
	BMessage progress(kMsgProgress);
	progress.AddInt32(kDoneField, done);
	progress.AddInt32(kTotalField, total);
	progress.AddInt64(kBytesField, bytes);
	PostMessage(&progress);
}


void
TCPelkoGoProgressWin::Finish()
{
	// Quit needs the window locked and, called from another thread, waits for the window's thread
	// to end. The lock goes with the object, so no Unlock follows.
	if (Lock())
		Quit();
}


void
TCPelkoGoProgressWin::SetDelay(bigtime_t delay)
{
	sDelay = delay;
}


bigtime_t
TCPelkoGoProgressWin::Delay()
{
	return sDelay;
}


int32
TCPelkoGoProgressWin::CountShown()
{
	return sShownCount;
}


// Divides as floating point to keep the fraction: 1572864 bytes give "1.5 MiB".
BString
TCPelkoGoProgressWin::BytesText(off_t bytes)
{
	char text[32];
	snprintf(text, sizeof(text), "%.1f MiB", bytes / (1024.0 * 1024.0));
	return BString(text);
}


// Runs with the window locked, or before its thread has started. With a total of 0 the bar's
// maximum becomes 1, so its range is never empty; the text still reads "0 / 0".
void
TCPelkoGoProgressWin::_Update(int32 done, int32 total, off_t bytes)
{
	fStatusBar->SetMaxValue(total > 0 ? (float)total : 1);
	fStatusBar->SetTo((float)done);
	BString count;
	count << done << " / " << total;
	fCountView->SetText(count.String());
	fBytesView->SetText(BytesText(bytes).String());
}
