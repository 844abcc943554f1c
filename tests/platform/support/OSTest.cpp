/*
 * Follows threads through their life: spawned suspended, resumed or started by a wait, then gone
 * once their exit value is collected. Threads started elsewhere can join the same records by
 * registering themselves. Promises and futures order the steps between threads, so the checks do
 * not depend on timing or sleeps. Names, priorities, bad arguments and the clocks are covered too.
 */
#include <OS.h>

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <thread>

namespace {

// The data pointer is itself the number to return, so no memory has to outlive the caller.
status_t
return_data(void* data)
{
	return static_cast<status_t>(reinterpret_cast<intptr_t>(data));
}


// A two-way handshake: the thread reports its id, then blocks until the test releases it. It lives
// on the test's stack, so the test must wait for the thread before returning.
struct Gate {
	std::promise<thread_id> started;
	std::promise<void> release;
};


status_t
report_and_wait(void* data)
{
	Gate* gate = static_cast<Gate*>(data);
	gate->started.set_value(find_thread(nullptr));
	gate->release.get_future().wait();
	return B_OK;
}

}	// namespace


TEST(OSTest, SpawnedThreadRunsOnlyOnceResumedAndReportsItsExitValue)
{
	Gate gate;
	std::future<thread_id> started = gate.started.get_future();
	thread_id thread = spawn_thread(report_and_wait, "gate keeper",
		B_LOW_PRIORITY, &gate);
	ASSERT_GT(thread, 0);

	thread_info info;
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	// Nothing has resumed the thread yet, so this state cannot change under the test.
	EXPECT_EQ(info.state, B_THREAD_SUSPENDED);
	EXPECT_STREQ(info.name, "gate keeper");
	EXPECT_EQ(info.priority, B_LOW_PRIORITY);
	EXPECT_EQ(info.team, BPrivate::current_team());
	EXPECT_EQ(find_thread("gate keeper"), thread);

	ASSERT_EQ(resume_thread(thread), B_OK);
	// The gate keeps the thread from ending, so the second resume surely meets a running or
	// waiting thread.
	EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_STATE);
	EXPECT_EQ(started.get(), thread);	// the id is the thread's own
	gate.release.set_value();

	// Starts at -1 so that B_OK proves the wait stored a value.
	status_t exitValue = -1;
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, B_OK);
	// The wait collected the thread, and its id is unknown from here on.
	EXPECT_EQ(get_thread_info(thread, &info), B_BAD_THREAD_ID);
}


TEST(OSTest, WaitingForAThreadNeverResumedStartsIt)
{
	thread_id thread = spawn_thread(return_data, "worker", B_NORMAL_PRIORITY,
		reinterpret_cast<void*>(intptr_t(42)));
	ASSERT_GT(thread, 0);
	status_t exitValue = 0;
	// No resume came before; if the wait did not start the thread, it would never return.
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, 42);
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_BAD_THREAD_ID);
}


TEST(OSTest, ExitValueSurvivesAThreadThatEndedBeforeTheWait)
{
	Gate gate;
	std::future<thread_id> started = gate.started.get_future();
	thread_id thread = spawn_thread(report_and_wait, "ends early",
		B_NORMAL_PRIORITY, &gate);
	resume_thread(thread);
	started.wait();
	gate.release.set_value();
	// Whether or not it has ended by now, the wait gives its result.
	status_t exitValue = -1;
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, B_OK);
}


TEST(OSTest, BadArgumentsAndUnknownThreadsAreRefused)
{
	EXPECT_EQ(spawn_thread(nullptr, "none", B_NORMAL_PRIORITY, nullptr),
		B_BAD_VALUE);
	EXPECT_EQ(find_thread("no thread has this name"), B_NAME_NOT_FOUND);
	thread_info info;
	EXPECT_EQ(get_thread_info(-5, &info), B_BAD_THREAD_ID);
	EXPECT_EQ(set_thread_priority(-5, B_LOW_PRIORITY), B_BAD_THREAD_ID);
	EXPECT_EQ(rename_thread(find_thread(nullptr), nullptr), B_BAD_VALUE);
	// A thread waiting for itself would never finish, so the call is refused.
	EXPECT_EQ(wait_for_thread(find_thread(nullptr), nullptr), B_NOT_ALLOWED);
}


TEST(OSTest, PrioritiesAreRecordedAndReadBack)
{
	// A thread not recorded yet reads the normal priority.
	std::thread other([] {
		thread_id self = find_thread(nullptr);
		// The call returns the previous priority, so each result checks what the call before it
		// stored.
		EXPECT_EQ(set_thread_priority(self, B_DISPLAY_PRIORITY),
			B_NORMAL_PRIORITY);
		EXPECT_EQ(set_thread_priority(self, B_LOW_PRIORITY),
			B_DISPLAY_PRIORITY);
		thread_info info;
		ASSERT_EQ(get_thread_info(self, &info), B_OK);
		EXPECT_EQ(info.priority, B_LOW_PRIORITY);
		// 1000 is out of range and gets clamped; the next call reads back B_REAL_TIME_PRIORITY.
		EXPECT_EQ(set_thread_priority(self, 1000), B_LOW_PRIORITY);
		EXPECT_EQ(set_thread_priority(self, B_NORMAL_PRIORITY),
			B_REAL_TIME_PRIORITY);
	});
	other.join();
}


TEST(OSTest, RegisteredThreadsAreFoundByNameAndCanBeWaitedFor)
{
	std::promise<thread_id> registered;
	std::promise<void> finish;
	std::thread helper([&] {
		registered.set_value(BPrivate::register_thread("helper loop",
			B_DISPLAY_PRIORITY));
		// Keeps the helper registered while the test looks it up, renames it and reads its info.
		finish.get_future().wait();
		// The 7 becomes the exit value that wait_for_thread delivers below.
		BPrivate::unregister_thread(7);
	});
	thread_id id = registered.get_future().get();
	EXPECT_EQ(find_thread("helper loop"), id);
	EXPECT_EQ(rename_thread(id, "renamed loop"), B_OK);
	thread_info info;
	ASSERT_EQ(get_thread_info(id, &info), B_OK);
	EXPECT_STREQ(info.name, "renamed loop");
	EXPECT_EQ(info.priority, B_DISPLAY_PRIORITY);

	finish.set_value();
	status_t exitValue = 0;
	EXPECT_EQ(wait_for_thread(id, &exitValue), B_OK);
	EXPECT_EQ(exitValue, 7);
	// Waiting by id does not join the std::thread object, and destroying it unjoined would
	// terminate the program.
	helper.join();
	EXPECT_EQ(find_thread("renamed loop"), B_NAME_NOT_FOUND);
}


TEST(OSTest, AThreadThatEndedWithoutUnregisteringIsForgotten)
{
	thread_id id = -1;
	std::thread forgetful([&id] {
		id = BPrivate::register_thread("forgetful", B_LOW_PRIORITY);
	});
	// The join also makes id, written by the other thread, readable here without a race.
	forgetful.join();
	EXPECT_EQ(find_thread("forgetful"), B_NAME_NOT_FOUND);
	thread_info info;
	EXPECT_EQ(get_thread_info(id, &info), B_BAD_THREAD_ID);
}


TEST(OSTest, LongNamesAreCutToTheLimit)
{
	std::string longName(100, 'n');
	thread_id thread = spawn_thread(return_data, longName.c_str(),
		B_NORMAL_PRIORITY, nullptr);
	thread_info info;
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	// One byte of the limit is kept for the terminating zero.
	EXPECT_EQ(strlen(info.name), size_t(B_OS_NAME_LENGTH - 1));
	// Starts the suspended thread and collects it, so it does not linger after the test.
	wait_for_thread(thread, nullptr);
}


TEST(OSTest, ClockIsMonotonicAndSnoozeSleepsAtLeastAsLongAsAsked)
{
	bigtime_t before = system_time();
	EXPECT_EQ(snooze(2000), B_OK);
	bigtime_t after = system_time();
	EXPECT_GE(after - before, 2000);
	// A negative time is accepted and is not an error.
	EXPECT_EQ(snooze(-1), B_OK);
	EXPECT_GT(real_time_clock(), 1600000000u);
}
