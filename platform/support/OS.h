// Kernel kit functions: threads, sleeping and time.
//
// A thread_id is the host's thread id (gettid), a team_id the process id.
// Priorities are kept in a registry of this process and read back from it;
// the kernel's scheduling is not changed, since an unprivileged process
// could not raise a lowered priority again.
#ifndef _OS_H
#define _OS_H

#include <SupportDefs.h>

#define B_OS_NAME_LENGTH	32

// Thread priorities
enum {
	B_IDLE_PRIORITY					= 0,
	B_LOWEST_ACTIVE_PRIORITY		= 1,
	B_LOW_PRIORITY					= 5,
	B_NORMAL_PRIORITY				= 10,
	B_DISPLAY_PRIORITY				= 15,
	B_URGENT_DISPLAY_PRIORITY		= 20,
	B_REAL_TIME_DISPLAY_PRIORITY	= 100,
	B_URGENT_PRIORITY				= 110,
	B_REAL_TIME_PRIORITY			= 120
};

#define B_SYSTEM_TIMEBASE	0

typedef enum {
	B_THREAD_RUNNING = 1,
	B_THREAD_READY,
	B_THREAD_RECEIVING,
	B_THREAD_ASLEEP,
	B_THREAD_SUSPENDED,
	B_THREAD_WAITING
} thread_state;

typedef struct {
	thread_id		thread;
	team_id			team;
	char			name[B_OS_NAME_LENGTH];
	thread_state	state;
	int32			priority;
	sem_id			sem;
	bigtime_t		user_time;
	bigtime_t		kernel_time;
	void*			stack_base;
	void*			stack_end;
} thread_info;

typedef status_t (*thread_func)(void* data);

// A new thread starts suspended and runs func(data) once resumed; its
// result is the exit value wait_for_thread reports. Gives the id or
// B_NO_MORE_THREADS / B_BAD_VALUE.
thread_id spawn_thread(thread_func func, const char* name, int32 priority,
	void* data);
// B_BAD_THREAD_STATE when the thread was resumed before.
status_t resume_thread(thread_id thread);
// Waits for a thread started by spawn_thread (resuming it if it still
// waits to start) or registered below, and gives its exit value.
status_t wait_for_thread(thread_id thread, status_t* exitValue);

// null: the calling thread (registered or not); otherwise the first live
// thread of this process registered under the name, or B_NAME_NOT_FOUND.
thread_id find_thread(const char* name);
status_t rename_thread(thread_id thread, const char* newName);
// Records the priority (clamped to 1..120) and gives the former one;
// a thread not recorded yet had B_NORMAL_PRIORITY.
int32 set_thread_priority(thread_id thread, int32 newPriority);
status_t get_thread_info(thread_id thread, thread_info* info);

// Sleeps for the time given in microseconds; B_OK.
status_t snooze(bigtime_t microseconds);
status_t snooze_until(bigtime_t time, int timeBase);
// Microseconds of a monotonic clock.
bigtime_t system_time();
// Seconds and microseconds since 1970.
uint32 real_time_clock();
bigtime_t real_time_clock_usecs();

// Prints the message to standard error and aborts.
[[noreturn]] void debugger(const char* message);


namespace BPrivate {

// Threads that the kits start themselves (std::thread and friends) enter
// the registry with these, so that find_thread, get_thread_info and the
// priority calls know them. register_thread names the calling thread and
// gives its id; unregister_thread, before the thread ends, removes it and
// wakes those waiting for it with exitValue.
thread_id register_thread(const char* name,
	int32 priority = B_NORMAL_PRIORITY);
void unregister_thread(status_t exitValue = B_OK);

// The id of this process.
team_id current_team();

}	// namespace BPrivate

#endif	// _OS_H
