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
	fIsOver(false)
{
	fPacker.SetProgressHook(_FileDone, this);
	fPacker.SetBytesHook(_BytesDone, this);
}


TCPelkoGoJob::~TCPelkoGoJob()
{
	Cancel();
	Wait();
}


status_t
TCPelkoGoJob::Start(const char* destPath)
{
	fDestPath = destPath;
	fFilesTotal = fPacker.CountSources();
	try {
		fWriter = std::thread(&TCPelkoGoJob::_Write, this);
	} catch (const std::system_error&) {
		fStatus = B_NO_MORE_THREADS;
		return fStatus;
	}
	try {
		fTicker = std::thread(&TCPelkoGoJob::_Tick, this);
	} catch (const std::system_error&) {
		// The write goes on; only its progress is not shown.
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
TCPelkoGoJob::_Write()
{
	fStatus = fPacker.Pack(fDestPath.String());
	{
		std::lock_guard<std::mutex> locker(fLock);
		fIsOver = true;
	}
	fOver.notify_all();
	// Never waits: a window that is gone or full simply does not hear it.
	BMessage done(kMsgDone);
	fTarget.SendMessage(&done, (BHandler*)NULL, 0);
}


// Only waits for the write to be over and posts; it takes no lock that
// anyone else holds for long, so waiting for it is always short.
void
TCPelkoGoJob::_Tick()
{
	std::unique_lock<std::mutex> locker(fLock);
	bigtime_t wait = fFirstTick;
	while (!fOver.wait_for(locker, std::chrono::microseconds(wait),
			[this] { return fIsOver; })) {
		wait = fTickInterval;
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
