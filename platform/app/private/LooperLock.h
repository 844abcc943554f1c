// The lock of one looper: recursive, owned by one thread at a time, with
// timeouts. It is shared by the looper, its messengers and the looper
// registry and outlives the looper, so that a thread that asks for the
// lock of a looper being deleted gets an error instead of touching freed
// memory: closing the lock wakes every waiter with B_BAD_VALUE.
#ifndef _LOOPER_LOCK_H
#define _LOOPER_LOCK_H

#include <SupportDefs.h>

#include <condition_variable>
#include <mutex>

namespace BPrivate {

class LooperLock {
public:
							LooperLock() = default;
							LooperLock(const LooperLock&) = delete;
			LooperLock&		operator=(const LooperLock&) = delete;

	// B_OK; B_WOULD_BLOCK (timeout 0) or B_TIMED_OUT; B_BAD_VALUE once
	// the lock is closed.
			status_t		Lock(bigtime_t timeout = B_INFINITE_TIMEOUT);
	// The loop's wait for the lock before each message: like Lock, but
	// B_INTERRUPTED as soon as the loop is to end, so that a thread that
	// quits the looper while holding the lock need not let go of it.
			status_t		LockForLoop();
	// Ends every LockForLoop wait, now and later.
			void			InterruptLoop();

	// False when the calling thread does not hold the lock.
			bool			Unlock();

			bool			IsLockedByCaller() const;
	// -1 when nobody holds it.
			thread_id		Owner() const;
	// The holds of the owner.
			int32			Count() const;

	// Wakes all waiters with B_BAD_VALUE and refuses every later Lock.
	// The caller holds the lock; afterwards nobody does.
			void			Close();
			bool			IsClosed() const;

private:
			status_t		_Lock(bigtime_t timeout, bool forLoop);

	mutable	std::mutex		fMutex;
			std::condition_variable fReleased;
			thread_id		fOwner = -1;
			int32			fCount = 0;
			bool			fClosed = false;
			bool			fLoopInterrupted = false;
};

}	// namespace BPrivate

#endif	// _LOOPER_LOCK_H
