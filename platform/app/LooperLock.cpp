/*
 * A recursive lock owned by one thread, made of a mutex, a condition variable and an owner with a
 * count. Both ways of taking it end in _Lock, which waits until the lock is free or closed or, for
 * the loop alone, interrupted. Close is final: it wakes the waiters, which then get B_BAD_VALUE.
 */
#include "LooperLock.h"

#include <OS.h>

#include "Deadline.h"

namespace BPrivate {

status_t
LooperLock::Lock(bigtime_t timeout)
{
	return _Lock(timeout, false);
}


status_t
LooperLock::LockForLoop()
{
	return _Lock(B_INFINITE_TIMEOUT, true);
}


// Other waiters wake too, find their condition unchanged and go on waiting.
void
LooperLock::InterruptLoop()
{
	std::lock_guard<std::mutex> lock(fMutex);
	fLoopInterrupted = true;
	fReleased.notify_all();
}


bool
LooperLock::Unlock()
{
	std::lock_guard<std::mutex> lock(fMutex);
	if (fOwner != find_thread(NULL) || fCount <= 0)
		return false;
	if (--fCount == 0) {
		fOwner = -1;
		fReleased.notify_all();
	}
	return true;
}


status_t
LooperLock::_Lock(bigtime_t timeout, bool forLoop)
{
	const thread_id self = find_thread(NULL);
	std::unique_lock<std::mutex> lock(fMutex);
	if (fClosed)
		return B_BAD_VALUE;
	// The owner gets in again without waiting, even once interrupted; each Lock needs its own
	// Unlock.
	if (fOwner == self) {
		fCount++;
		return B_OK;
	}

	auto interrupted = [this, forLoop] { return forLoop && fLoopInterrupted; };
	const Deadline deadline(timeout);
	if (!deadline.Wait(fReleased, lock, [this, &interrupted] {
			return fClosed || interrupted() || fOwner < 0;
		}))
		return deadline.TimeoutError();
	// Tested before taking ownership, because Close clears the owner and so makes the lock look
	// free.
	if (fClosed)
		return B_BAD_VALUE;
	if (interrupted())
		return B_INTERRUPTED;

	fOwner = self;
	fCount = 1;
	return B_OK;
}


bool
LooperLock::IsLockedByCaller() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fOwner >= 0 && fOwner == find_thread(NULL);
}


thread_id
LooperLock::Owner() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fOwner;
}


int32
LooperLock::Count() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fCount;
}


void
LooperLock::Close()
{
	std::lock_guard<std::mutex> lock(fMutex);
	fClosed = true;
	fOwner = -1;
	fCount = 0;
	fReleased.notify_all();
}


bool
LooperLock::IsClosed() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fClosed;
}

}	// namespace BPrivate
