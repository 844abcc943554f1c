// One Go, from the start of its write until it is over: the job that writes
// on a thread of its own, the progress that appears when the write takes a
// while, and the user's Cancel. The job (TCPelkoGoJob::kMsgTick, kMsgDone)
// and the progress window (TCPelkoGoProgressWin::kMsgCancelGo) tell the
// target, the main view, by messages; it hands them back here.
// What the user is told of the outcome is the target's to show.
#ifndef TCPELKO_GO_H
#define TCPELKO_GO_H

#include <String.h>
#include <SupportDefs.h>

class BHandler;
class TCPelkoGoJob;
class TCPelkoGoProgressWin;
class TProjProf;

class TCPelkoGo {
public:
	// target is reached through its looper, once it has one.
							TCPelkoGo(BHandler* target);
	// Stops a write still running.
							~TCPelkoGo();

	// True from Start until End.
			bool			IsGoing() const;
	// Starts writing proj's sources, in their order, into destPath; the
	// view may change meanwhile. False when the write could not start:
	// FailureText then says why, and End follows.
			bool			Start(const TProjProf& proj, const char* destPath);

	// A while has passed: the progress appears and follows.
			void			Ticked();
	// The write is over and the progress gone; End follows. True when the
	// outcome is to be told (the write was not stopped by a quit);
	// succeeded says how it went.
			bool			Done(bool* succeeded);
	// The user's Cancel: the write stops, and Done follows. At quit
	// (forQuit) as well, but Done then tells nothing: no alert may hold up
	// a program on its way out.
			void			Cancel(bool forQuit = false);
	// The write stops and is over when this returns; nothing is told and
	// End need not follow.
			void			Stop();
	// After the outcome was told: the next Go may start.
			void			End();

	// The destination, why the write failed, and the source it failed on
	// when it was a source's fault.
			BString			FailureText() const;

private:
			void			_CloseProgress();

			BHandler*		fTarget;
			TCPelkoGoJob*	fJob;
			TCPelkoGoProgressWin* fProgress;
	// The write was stopped by a quit: it ends without telling.
			bool			fQuiet;
};

#endif	// TCPELKO_GO_H
