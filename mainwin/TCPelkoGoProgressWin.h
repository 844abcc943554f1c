// How far Go has come, for a Go that takes a while: a small window of its
// own (its own thread) with a bar and "done / all". It appears only when
// Go is still running after a delay, and is gone once Finish returns.
#ifndef TCPELKO_GO_PROGRESS_WIN_H
#define TCPELKO_GO_PROGRESS_WIN_H

#include <Window.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class BStatusBar;
class BStringView;

class TCPelkoGoProgressWin : public BWindow {
public:
	// The window's own message: a newer count is there to show.
	enum {
		kMsgProgress = 'gopr'
	};

	// For total sources; hidden until Start's delay has passed.
						TCPelkoGoProgressWin(int32 total);
	virtual				~TCPelkoGoProgressWin();

	virtual	void		MessageReceived(BMessage* msg);

	// Shows the window once the delay has passed, unless Finish came
	// first. Called once, by the thread running Go.
			void		Start();
	// From any thread: the window follows when its thread gets to it.
			void		SetProgress(int32 done, int32 total);
	// Stops the delay, hides the window and quits it; the object is gone
	// when this returns.
			void		Finish();

	// How long Go runs before the window appears; half a second unless a
	// caller (a test) sets another.
	static	void		SetDelay(bigtime_t delay);
	static	bigtime_t	Delay();
	// How many progress windows have appeared so far.
	static	int32		CountShown();

			BStatusBar*	StatusBar() const;
			BStringView* CountView() const;

private:
			void		_WaitThenShow(bigtime_t delay);
			void		_Update(int32 done, int32 total);
			void		_ShowNow();

			BStatusBar*	fStatusBar;
			BStringView* fCountView;

	// The latest count, for the window's thread to show.
			std::atomic<int32> fDoneCount;
			std::atomic<int32> fTotalCount;
			std::atomic<bool> fUpdatePending;

			std::mutex	fLock;
			std::condition_variable fFinished;
			bool		fDone;
			std::thread	fTimer;
};

#endif	// TCPELKO_GO_PROGRESS_WIN_H
