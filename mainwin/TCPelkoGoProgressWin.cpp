#include "mainwin/TCPelkoGoProgressWin.h"

#include "lang/CPelkoMsgIDs.h"
#include "settings/CPelkoGlobals.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <Screen.h>
#include <StatusBar.h>
#include <String.h>
#include <StringView.h>
#include <View.h>

#include <atomic>
#include <chrono>

namespace {

const float kWinWidth = 300;
const float kWinHeight = 70;
const BRect kStatusBarFrame(10, 10, 290, 30);
const BRect kCountFrame(10, 40, 290, 56);

// Half a second: a Go that is done by then needs no window.
std::atomic<bigtime_t> sDelay(500000);
std::atomic<int32> sShownCount(0);



BRect
centred_frame()
{
	BRect screen = BScreen().Frame();
	float left = screen.left + (screen.Width() - kWinWidth) / 2;
	float top = screen.top + (screen.Height() - kWinHeight) / 2;
	return BRect(left, top, left + kWinWidth - 1, top + kWinHeight - 1);
}

}	// namespace


TCPelkoGoProgressWin::TCPelkoGoProgressWin(int32 total)
	:
	BWindow(centred_frame(), gxLLM.Msg(kMsgAppName), B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_CLOSABLE),
	fStatusBar(NULL),
	fCountView(NULL),
	fDoneCount(0),
	fTotalCount(total),
	fUpdatePending(false),
	fDone(false)
{
	BView* panel = new BView(Bounds(), "ProgressView", B_FOLLOW_ALL_SIDES,
		B_WILL_DRAW);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	fStatusBar = new BStatusBar(kStatusBarFrame, "StatusBarGo");
	fCountView = new BStringView(kCountFrame, "StrViewCount", "");
	fCountView->SetAlignment(B_ALIGN_CENTER);
	panel->AddChild(fStatusBar);
	panel->AddChild(fCountView);
	AddChild(panel);
	_Update(0, total);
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
	// Cleared first: a newer count posted meanwhile brings another message.
	fUpdatePending = false;
	_Update(fDoneCount, fTotalCount);
}


void
TCPelkoGoProgressWin::Start()
{
	const bigtime_t delay = sDelay;
	if (delay <= 0) {
		_ShowNow();
		return;
	}
	fTimer = std::thread(&TCPelkoGoProgressWin::_WaitThenShow, this, delay);
}


void
TCPelkoGoProgressWin::SetProgress(int32 done, int32 total)
{
	// One message at a time in the window's queue carries the latest
	// count, however fast the sources go by.
	fDoneCount = done;
	fTotalCount = total;
	if (!fUpdatePending.exchange(true) && PostMessage(kMsgProgress) != B_OK)
		fUpdatePending = false;
}


void
TCPelkoGoProgressWin::Finish()
{
	{
		std::lock_guard<std::mutex> locker(fLock);
		fDone = true;
	}
	fFinished.notify_all();
	if (fTimer.joinable())
		fTimer.join();
	// Hidden and gone before the caller goes on; Run was never called for
	// a window that never appeared, and Quit deletes it all the same.
	Lock();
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


BStatusBar*
TCPelkoGoProgressWin::StatusBar() const
{
	return fStatusBar;
}


BStringView*
TCPelkoGoProgressWin::CountView() const
{
	return fCountView;
}


void
TCPelkoGoProgressWin::_WaitThenShow(bigtime_t delay)
{
	std::unique_lock<std::mutex> locker(fLock);
	if (fFinished.wait_for(locker, std::chrono::microseconds(delay),
			[this] { return fDone; })) {
		return;
	}
	locker.unlock();
	_ShowNow();
}


void
TCPelkoGoProgressWin::_ShowNow()
{
	if (!Lock())
		return;
	Show();
	Unlock();
	sShownCount++;
}


void
TCPelkoGoProgressWin::_Update(int32 done, int32 total)
{
	fStatusBar->SetMaxValue(total > 0 ? (float)total : 1);
	fStatusBar->SetTo((float)done);
	BString count;
	count << done << " / " << total;
	fCountView->SetText(count.String());
}
