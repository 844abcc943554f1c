#include "mainwin/TCPelkoGoJob.h"

#include <Errors.h>
#include <Message.h>

#include <chrono>
#include <system_error>


TCPelkoGoJob::TCPelkoGoJob(const BMessenger& target, bigtime_t firstTick,
	bigtime_t tickInterval)
	:
	fTarget(target),
	fFirstTick(firstTick),
	fTickInterval(tickInterval > 0 ? tickInterval : 1),
	fStatus(B_NO_INIT),
	fFilesDone(0),
	fFilesTotal(0),
	fBytesDone(0),
	fTickPending(false),
	fIsOver(false),
	fStopping(false)
{
	fPacker.SetProgressHook(_FileDone, this);
	fPacker.SetBytesHook(_BytesDone, this);
}


TCPelkoGoJob::~TCPelkoGoJob()
{
	Stop();
}


status_t
TCPelkoGoJob::Start(const char* destPath)
{
	fDestPath = destPath;
	fFilesTotal = fPacker.CountSources();
	// The ticker first: it is what tells the end of the write.
	try {
		fTicker = std::thread(&TCPelkoGoJob::_Tick, this);
		fWriter = std::thread(&TCPelkoGoJob::_Write, this);
	} catch (const std::system_error&) {
		Stop();
		fStatus = B_NO_MORE_THREADS;
		return fStatus;
	}
	return B_OK;
}


void
TCPelkoGoJob::Cancel()
{
	fPacker.Cancel();
}


void
TCPelkoGoJob::Wait()
{
	if (fWriter.joinable())
		fWriter.join();
	if (fTicker.joinable())
		fTicker.join();
}


void
TCPelkoGoJob::Stop()
{
	{
		std::lock_guard<std::mutex> locker(fLock);
		fStopping = true;
	}
	fOver.notify_all();
	Cancel();
	Wait();
}


void
TCPelkoGoJob::_Write()
{
	fStatus = fPacker.Pack(fDestPath.String());
	{
		std::lock_guard<std::mutex> locker(fLock);
		fIsOver = true;
	}
	fOver.notify_all();
}


// Ticks while the write runs, then tells the end. It only waits on its own
// condition and posts without waiting: whoever waits for it waits briefly.
// A full queue makes the end be told again a tick later; a target that is
// gone or stopped listening ends it.
void
TCPelkoGoJob::_Tick()
{
	std::unique_lock<std::mutex> locker(fLock);
	bigtime_t wait = fFirstTick;
	bool retrying = false;
	for (;;) {
		fOver.wait_for(locker, std::chrono::microseconds(wait), [&] {
			return fStopping || (fIsOver && !retrying);
		});
		if (fStopping)
			return;
		wait = fTickInterval;
		if (fIsOver) {
			BMessage done(kMsgDone);
			if (fTarget.SendMessage(&done, (BHandler*)NULL, 0)
					!= B_WOULD_BLOCK)
				return;
			retrying = true;
			continue;
		}
		if (fTickPending.exchange(true))
			continue;
		BMessage tick(kMsgTick);
		if (fTarget.SendMessage(&tick, (BHandler*)NULL, 0) != B_OK)
			fTickPending = false;
	}
}


void
TCPelkoGoJob::_FileDone(int32 done, int32 /*total*/, void* cookie)
{
	static_cast<TCPelkoGoJob*>(cookie)->fFilesDone = done;
}


void
TCPelkoGoJob::_BytesDone(off_t done, void* cookie)
{
	static_cast<TCPelkoGoJob*>(cookie)->fBytesDone = done;
}
