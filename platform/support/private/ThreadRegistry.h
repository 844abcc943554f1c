// The process's record of the threads the kits know: those started with
// spawn_thread and those that registered themselves. It keeps names and
// priorities, holds spawned threads until they are resumed, and keeps the
// exit values of ended threads until someone waits for them.
#ifndef _THREAD_REGISTRY_H
#define _THREAD_REGISTRY_H

#include <OS.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace BPrivate {

class ThreadRegistry {
public:
	static	ThreadRegistry&	Default();

			thread_id		Spawn(thread_func func, const char* name,
								int32 priority, void* data);
			status_t		Resume(thread_id thread);
			status_t		Wait(thread_id thread, status_t* exitValue);

			thread_id		Find(const char* name);
			status_t		Rename(thread_id thread, const char* name);
			int32			SetPriority(thread_id thread, int32 priority);
			status_t		GetInfo(thread_id thread, thread_info* info);

			thread_id		RegisterCurrent(const char* name,
								int32 priority);
			void			UnregisterCurrent(status_t exitValue);

	// The calling thread's id, cached per thread.
	static	thread_id		CurrentThread();

private:
	struct Record {
		thread_id			id = -1;
		std::string			name;
		int32				priority = B_NORMAL_PRIORITY;
		bool				spawned = false;	// waits for Resume
		bool				resumed = false;
		bool				exited = false;
		status_t			exitValue = B_OK;
		// Waited for: the id names no thread any more, even while the
		// system still lists the ended thread for a moment.
		bool				joined = false;
		std::thread			thread;		// spawned ones, until joined
	};
	typedef std::shared_ptr<Record> RecordRef;

							ThreadRegistry() = default;

			void			_Run(RecordRef record, thread_func func,
								void* data);
			void			_Exit(const RecordRef& record,
								status_t exitValue);
			// Joins the spawned threads that have ended, so that their ids
			// leave the system; their exit values stay for Wait.
			void			_Reap();
			void			_AddLive(const RecordRef& record);
			// Records of threads that were never spawned here are
			// checked against the system: one that ended without
			// unregistering is dropped.
			RecordRef		_FindLive(thread_id thread);
			// The live record, or a fresh one when the thread is one of
			// this process's that never registered. Null otherwise.
			RecordRef		_FindOrAdopt(thread_id thread);

	static	bool			_IsThreadOfThisProcess(thread_id thread);
	static	std::string		_KernelName(thread_id thread);

			std::mutex		fLock;
			std::condition_variable fChanged;
			std::map<thread_id, RecordRef> fLive;
			std::map<thread_id, RecordRef> fExited;
			std::deque<thread_id> fExitOrder;
			std::vector<std::thread> fUnjoined;
};

}	// namespace BPrivate

#endif	// _THREAD_REGISTRY_H
