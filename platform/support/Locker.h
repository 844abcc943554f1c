// A recursive lock owned by a thread: the owner may lock again and must
// unlock as often as it locked.
#ifndef _LOCKER_H
#define _LOCKER_H

#include <OS.h>
#include <SupportDefs.h>

#include <condition_variable>
#include <mutex>
#include <string>

class BLocker {
public:
							BLocker();
							BLocker(const char* name);
							BLocker(bool benaphoreStyle);
							BLocker(const char* name, bool benaphoreStyle);
	virtual					~BLocker();

			status_t		InitCheck() const { return B_OK; }

			bool			Lock();
	// timeout in microseconds; B_INFINITE_TIMEOUT waits for ever. Gives
	// B_OK, B_TIMED_OUT, or B_WOULD_BLOCK for a zero timeout.
			status_t		LockWithTimeout(bigtime_t timeout);
	// Unlocking a lock the calling thread does not hold is reported on
	// standard error and ignored.
			void			Unlock();

			const char*		Name() const { return fName.c_str(); }

	// Whether the calling thread holds the lock.
			bool			IsLocked() const;
	// The owner, or B_ERROR when nobody holds the lock.
			thread_id		LockingThread() const;
	// How often the owner locked it (0 when free).
			int32			CountLocks() const;
	// The locks held plus the threads waiting.
			int32			CountLockRequests() const;

private:
							BLocker(const BLocker&) = delete;
			BLocker&		operator=(const BLocker&) = delete;

			std::string		fName;
	mutable	std::mutex		fMutex;
			std::condition_variable fReleased;
			thread_id		fOwner = -1;
			int32			fCount = 0;
			int32			fWaiting = 0;
};

#endif	// _LOCKER_H
