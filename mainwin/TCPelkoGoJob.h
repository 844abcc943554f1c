// One Go's writing, on a thread of its own, so that the main window keeps
// drawing and answering meanwhile. The job writes what its packer was
// given when Go was pressed; what happens in the window afterwards does not
// reach it. It tells the window how far it has come and that it is done
// only by messages, and never waits for the window: the window may always
// wait for the job. The end is told however full the window's queue is:
// the telling is tried again until it gets through.
#ifndef TCPELKO_GO_JOB_H
#define TCPELKO_GO_JOB_H

#include "tools/TRsrcPacker.h"

#include <Messenger.h>
#include <String.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class TCPelkoGoJob {
public:
	// What the job sends its target.
	enum {
		kMsgTick = 'gotk',		// a while has passed; look at the counts
		kMsgDone = 'godn'		// the write is over; Status() tells how
	};

	// Ticks go to target every tickInterval once firstTick has passed,
	// until the write is over.
						TCPelkoGoJob(const BMessenger& target,
							bigtime_t firstTick, bigtime_t tickInterval);
	// Cancels and waits for the thread.
						~TCPelkoGoJob();

	// The sources go in before Start. B_NO_MORE_THREADS when the write
	// could not be started; then Status() says so as well.
			TRsrcPacker& Packer() { return fPacker; }
			status_t	Start(const char* destPath);

	// From any thread; the write ends with B_CANCELED soon after.
			void		Cancel();
	// Waits until the write is over and kMsgDone was sent; quick once
	// Cancel was called.
			void		Wait();
	// Cancels and waits, and sends nothing more: for a target that is
	// going away and will not read its queue again.
			void		Stop();

	// The counts so far, from any thread.
			int32		FilesDone() const { return fFilesDone; }
			int32		FilesTotal() const { return fFilesTotal; }
			off_t		BytesDone() const { return fBytesDone; }
	// The target handled the last tick; the next may be sent.
			void		TickHandled() { fTickPending = false; }

	// Once Wait returned (or kMsgDone came).
			status_t	Status() const { return fStatus; }
			const char*	DestPath() const { return fDestPath.String(); }
			const char*	FailedPath() const { return fPacker.FailedPath(); }

private:
			void		_Write();
			void		_Tick();
	static	void		_FileDone(int32 done, int32 total, void* cookie);
	static	void		_BytesDone(off_t done, void* cookie);

			BMessenger	fTarget;
			bigtime_t	fFirstTick;
			bigtime_t	fTickInterval;
			TRsrcPacker	fPacker;
			BString		fDestPath;
			status_t	fStatus;

			std::atomic<int32> fFilesDone;
			std::atomic<int32> fFilesTotal;
			std::atomic<off_t> fBytesDone;
			std::atomic<bool> fTickPending;

			std::mutex	fLock;
			std::condition_variable fOver;
			bool		fIsOver;
			bool		fStopping;
			std::thread	fWriter;
			std::thread	fTicker;
};

#endif	// TCPELKO_GO_JOB_H
