/*
 * Maps kernel-style thread and time calls onto the host. The thread functions hold no state and
 * forward to ThreadRegistry. The time functions convert between microseconds and POSIX clocks:
 * system_time and both snooze calls share the monotonic clock, so a deadline computed from
 * system_time() suits snooze_until, while the real_time functions read the wall clock.
 */
#include <OS.h>

#include "ThreadRegistry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

using BPrivate::ThreadRegistry;


thread_id
spawn_thread(thread_func func, const char* name, int32 priority, void* data)
{
	return ThreadRegistry::Default().Spawn(func, name, priority, data);
}


status_t
resume_thread(thread_id thread)
{
	return ThreadRegistry::Default().Resume(thread);
}


status_t
wait_for_thread(thread_id thread, status_t* exitValue)
{
	return ThreadRegistry::Default().Wait(thread, exitValue);
}


thread_id
find_thread(const char* name)
{
	if (name == nullptr)
		return ThreadRegistry::CurrentThread();
	return ThreadRegistry::Default().Find(name);
}


status_t
rename_thread(thread_id thread, const char* newName)
{
	return ThreadRegistry::Default().Rename(thread, newName);
}


int32
set_thread_priority(thread_id thread, int32 newPriority)
{
	return ThreadRegistry::Default().SetPriority(thread, newPriority);
}


status_t
get_thread_info(thread_id thread, thread_info* info)
{
	return ThreadRegistry::Default().GetInfo(thread, info);
}


// #pragma mark - time


namespace {

timespec
to_timespec(bigtime_t microseconds)
{
	timespec time;
	// 1500000 becomes 1 second and 500000000 nanoseconds. The time must not be negative, since
	// tv_nsec may not be; snooze_until sorts such values out first.
	time.tv_sec = static_cast<time_t>(microseconds / 1000000);
	time.tv_nsec = static_cast<long>(microseconds % 1000000) * 1000;
	return time;
}


bigtime_t
clock_microseconds(clockid_t clock)
{
	timespec now;
	clock_gettime(clock, &now);
	// The seconds are widened before multiplying, so that a narrow time_t cannot overflow.
	return static_cast<bigtime_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}	// namespace


status_t
snooze(bigtime_t microseconds)
{
	if (microseconds <= 0)
		return B_OK;
	// An absolute deadline, so that signals do not stretch the sleep.
	return snooze_until(system_time() + microseconds, B_SYSTEM_TIMEBASE);
}


status_t
snooze_until(bigtime_t time, int timeBase)
{
	if (timeBase != B_SYSTEM_TIMEBASE)
		return B_BAD_VALUE;
	// Such a deadline has already passed.
	if (time <= 0)
		return B_OK;
	timespec deadline = to_timespec(time);
	int error;
	// clock_nanosleep returns the error instead of setting errno. After a signal the same absolute
	// deadline is simply used again.
	do {
		error = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline,
			nullptr);
	} while (error == EINTR);
	return error == 0 ? B_OK : be_status_from_errno(error);
}


bigtime_t
system_time()
{
	return clock_microseconds(CLOCK_MONOTONIC);
}


uint32
real_time_clock()
{
	return static_cast<uint32>(::time(nullptr));
}


bigtime_t
real_time_clock_usecs()
{
	// This clock can be set back or forward while the program runs; measure intervals with
	// system_time().
	return clock_microseconds(CLOCK_REALTIME);
}


void
debugger(const char* message)
{
	// stderr is unbuffered, so the message is out before abort(), which need not flush streams.
	fprintf(stderr, "debugger: %s\n", message != nullptr ? message : "");
	abort();
}


// #pragma mark - platform extensions


namespace BPrivate {

thread_id
register_thread(const char* name, int32 priority)
{
	return ThreadRegistry::Default().RegisterCurrent(name, priority);
}


void
unregister_thread(status_t exitValue)
{
	ThreadRegistry::Default().UnregisterCurrent(exitValue);
}


team_id
current_team()
{
	return static_cast<team_id>(getpid());
}

}	// namespace BPrivate
