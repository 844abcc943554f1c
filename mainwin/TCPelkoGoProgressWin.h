// How far Go has come, for a Go that takes a while: a small window of its
// own (its own thread) with a bar, "done / all" files, the bytes written
// and a Cancel button. The main window makes it, feeds it and quits it from
// its own thread; the progress window's thread only draws and sends the
// cancel request, so neither ever waits for the other.
#ifndef TCPELKO_GO_PROGRESS_WIN_H
#define TCPELKO_GO_PROGRESS_WIN_H

#include <Messenger.h>
#include <String.h>
#include <Window.h>

class BButton;
class BStatusBar;
class BStringView;

class TCPelkoGoProgressWin : public BWindow {
public:
	enum {
		// The window's own message: "done", "total" (int32) and
		// "bytes" (int64) to show.
		kMsgProgress = 'gopr',
		// What Cancel sends the canceller.
		kMsgCancelGo = 'gocn'
	};

	// Hidden until shown; Cancel sends kMsgCancelGo to canceller.
						TCPelkoGoProgressWin(int32 total,
							const BMessenger& canceller);
	virtual				~TCPelkoGoProgressWin();

	virtual	void		MessageReceived(BMessage* msg);
	// Command+Q while the progress has the keyboard: the application is
	// asked to quit, which stops the write; the window itself stays until
	// the main window finishes it.
	virtual	bool		QuitRequested();

	// From any thread: the window follows when its thread gets to it.
			void		SetProgress(int32 done, int32 total, off_t bytes);
	// Hides the window and quits it; the object is gone when this
	// returns. Not from the window's own thread.
			void		Finish();

	// How long Go runs before the window appears; half a second unless a
	// caller (a test) sets another.
	static	void		SetDelay(bigtime_t delay);
	static	bigtime_t	Delay();
	// How many progress windows have appeared so far.
	static	int32		CountShown();

	virtual	void		Show();

			BStatusBar*	StatusBar() const { return fStatusBar; }
			BStringView* CountView() const { return fCountView; }
			BStringView* BytesView() const { return fBytesView; }
			BButton*	CancelButton() const { return fCancelButton; }

	// "12.5 MiB" and the like, for the bytes line.
	static	BString		BytesText(off_t bytes);

private:
			void		_Update(int32 done, int32 total, off_t bytes);

			BStatusBar*	fStatusBar;
			BStringView* fCountView;
			BStringView* fBytesView;
			BButton*	fCancelButton;
			BMessenger	fCanceller;
};

#endif	// TCPELKO_GO_PROGRESS_WIN_H
