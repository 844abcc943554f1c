/*
 * Builds a recursive lock from a mutex and a condition variable. The lock itself is the state in
 * fOwner, fCount and fWaiting; fMutex only guards these fields and is not held while a thread owns
 * the lock. LockWithTimeout waits on fReleased until fOwner is negative, and the outermost Unlock
 * makes it so and wakes one waiter.
 */
#include <Locker.h>

#include "ThreadRegistry.h"

#include <chrono>
#include <cstdio>

using BPrivate::ThreadRegistry;


BLocker::BLocker()
	:
	BLocker("some BLocker", true)
{
}


BLocker::BLocker(const char* name)
	:
	BLocker(name, true)
{
}


BLocker::BLocker(bool benaphoreStyle)
	:
	BLocker("some BLocker", benaphoreStyle)
{
}


// The style flag is ignored, and a null name becomes an empty one.
BLocker::BLocker(const char* name, bool /*benaphoreStyle*/)
	:
	fName(name != nullptr ? name : "")
{
}


BLocker::~BLocker() = default;


bool
BLocker::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


status_t
BLocker::LockWithTimeout(bigtime_t timeout)
{
	thread_id self = ThreadRegistry::CurrentThread();
	std::unique_lock<std::mutex> lock(fMutex);
	// The owner never waits for itself; three nested locks need three Unlock calls.
	if (fOwner == self) {
		fCount++;
		return B_OK;
	}
	if (fOwner >= 0) {
		// Negative timeouts count as zero. A free lock is still taken with either.
		if (timeout <= 0)
			return B_WOULD_BLOCK;
		fWaiting++;
		// Checked again after each wakeup, since another thread may have taken the lock first.
		auto isFree = [this] { return fOwner < 0; };
		if (timeout == B_INFINITE_TIMEOUT) {
			fReleased.wait(lock, isFree);
		} else {
			// A timeout too large for the clock waits for ever.
			auto now = std::chrono::steady_clock::now();
			// Comparing with what is left of the clock's range avoids overflow in now + wait.
			auto limit = std::chrono::steady_clock::time_point::max() - now;
			std::chrono::microseconds wait(timeout);
			if (wait >= std::chrono::duration_cast<std::chrono::microseconds>(
					limit)) {
				fReleased.wait(lock, isFree);
			} else if (!fReleased.wait_until(lock, now + wait, isFree)) {
				fWaiting--;
				return B_TIMED_OUT;
			}
		}
		fWaiting--;
	}
	fOwner = self;
	fCount = 1;
	return B_OK;
}


void
BLocker::Unlock()
{
	thread_id self = ThreadRegistry::CurrentThread();
	std::unique_lock<std::mutex> lock(fMutex);
	if (fOwner != self) {
		// Released before printing, so that slow output does not hold up other threads.
		lock.unlock();
		fprintf(stderr, "BLocker \"%s\": Unlock by thread %d, which does not "
			"hold the lock; ignored\n", fName.c_str(), static_cast<int>(self));
		return;
	}
	if (--fCount > 0)
		return;
	fOwner = -1;
	// Under the mutex: once it is released a waiter may take the lock and
	// destroy this object.
	fReleased.notify_one();
}


bool
BLocker::IsLocked() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fOwner == ThreadRegistry::CurrentThread();
}


thread_id
BLocker::LockingThread() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fOwner >= 0 ? fOwner : B_ERROR;
}


int32
BLocker::CountLocks() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fCount;
}


int32
BLocker::CountLockRequests() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fCount + fWaiting;
}
