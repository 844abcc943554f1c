#include <Autolock.h>
#include <Locker.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

TEST(LockerTest, OwnerLocksRecursivelyAndUnlocksAsOften)
{
	BLocker locker("test");
	EXPECT_FALSE(locker.IsLocked());
	EXPECT_EQ(locker.LockingThread(), B_ERROR);
	ASSERT_TRUE(locker.Lock());
	ASSERT_TRUE(locker.Lock());
	EXPECT_EQ(locker.CountLocks(), 2);
	EXPECT_TRUE(locker.IsLocked());
	EXPECT_EQ(locker.LockingThread(), find_thread(nullptr));
	locker.Unlock();
	EXPECT_TRUE(locker.IsLocked());
	locker.Unlock();
	EXPECT_FALSE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 0);
}


TEST(LockerTest, OtherThreadsTimeOutWhileTheOwnerHoldsIt)
{
	BLocker locker;
	ASSERT_TRUE(locker.Lock());
	auto attempt = std::async(std::launch::async, [&locker] {
		status_t zero = locker.LockWithTimeout(0);
		status_t shortWait = locker.LockWithTimeout(2000);
		bool seesItLocked = locker.IsLocked();
		return std::make_tuple(zero, shortWait, seesItLocked);
	});
	auto [zero, shortWait, seesItLocked] = attempt.get();
	EXPECT_EQ(zero, B_WOULD_BLOCK);
	EXPECT_EQ(shortWait, B_TIMED_OUT);
	EXPECT_FALSE(seesItLocked);	// locked, but not by that thread
	locker.Unlock();
}


TEST(LockerTest, AWaiterGetsTheLockWhenTheOwnerLetsGo)
{
	// The waiter's own timeout only keeps a lost wake-up from hanging the
	// run; the test gives up on the waiter well before it.
	const bigtime_t waiterTimeout = 30000000;
	const auto wokenWithin = std::chrono::seconds(10);

	BLocker locker;
	ASSERT_TRUE(locker.Lock());
	auto acquired = std::async(std::launch::async, [&] {
		status_t status = locker.LockWithTimeout(waiterTimeout);
		bool mine = locker.LockingThread() == find_thread(nullptr);
		if (status == B_OK)
			locker.Unlock();
		return status == B_OK && mine;
	});
	// Only once the waiter counts among the requests is it surely
	// waiting, so that letting go must wake it.
	while (locker.CountLockRequests() < 2)
		std::this_thread::yield();
	locker.Unlock();

	ASSERT_EQ(acquired.wait_for(wokenWithin), std::future_status::ready)
		<< "the waiter was not woken when the owner let go";
	EXPECT_TRUE(acquired.get());
}


TEST(LockerTest, UnlockByAThreadThatDoesNotHoldItChangesNothing)
{
	BLocker locker;
	ASSERT_TRUE(locker.Lock());
	std::thread([&locker] { locker.Unlock(); }).join();
	EXPECT_TRUE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 1);
	locker.Unlock();
}


namespace {

// Anything with Lock and Unlock, as a looper will be.
struct FakeLooper {
	bool allow = true;
	int locks = 0;
	bool Lock() { if (!allow) return false; locks++; return true; }
	void Unlock() { locks--; }
};

}	// namespace


TEST(LockerTest, AutolockHoldsForTheScopeAndReportsFailure)
{
	BLocker locker;
	{
		BAutolock lock(locker);
		EXPECT_TRUE(lock.IsLocked());
		EXPECT_TRUE(locker.IsLocked());
	}
	EXPECT_FALSE(locker.IsLocked());

	FakeLooper looper;
	{
		BAutolock lock(&looper);
		EXPECT_TRUE(lock.IsLocked());
		EXPECT_EQ(looper.locks, 1);
	}
	EXPECT_EQ(looper.locks, 0);

	looper.allow = false;
	BAutolock refused(&looper);
	EXPECT_FALSE(refused.IsLocked());

	BAutolock none(static_cast<BLocker*>(nullptr));
	EXPECT_FALSE(none.IsLocked());
}
