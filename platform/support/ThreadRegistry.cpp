#include "ThreadRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace BPrivate {

namespace {

// Ended threads nobody waited for keep their exit value for a while; the
// oldest are forgotten beyond this many.
constexpr size_t kMaxExitedRecords = 256;

thread_local thread_id sCurrentThread = -1;


// A thread that registered itself and ends without unregistering is
// forgotten as it ends, not when the system gets round to listing it no
// more.
struct RegistrationGuard {
	ThreadRegistry*	registry = nullptr;

	~RegistrationGuard()
	{
		if (registry != nullptr)
			registry->UnregisterCurrent(B_OK);
	}
};

thread_local RegistrationGuard sRegistration;


void
forget_cached_thread_id()
{
	// After fork the only thread of the child has a new id.
	sCurrentThread = -1;
}


std::string
clip_name(const char* name)
{
	std::string result(name != nullptr ? name : "unnamed thread");
	if (result.size() > B_OS_NAME_LENGTH - 1)
		result.resize(B_OS_NAME_LENGTH - 1);
	return result;
}


int32
clip_priority(int32 priority)
{
	return std::clamp<int32>(priority, B_LOWEST_ACTIVE_PRIORITY,
		B_REAL_TIME_PRIORITY);
}


void
set_kernel_name(const std::string& name)
{
	// Only a debugging aid (ps, gdb, /proc): the kernel keeps 15 bytes,
	// and a refusal changes nothing the kits rely on.
	std::string shortName = name.substr(0, 15);
	(void)pthread_setname_np(pthread_self(), shortName.c_str());
}

}	// namespace


ThreadRegistry&
ThreadRegistry::Default()
{
	// Never destroyed: detached threads may still use it while the
	// process exits.
	static ThreadRegistry* registry = [] {
		pthread_atfork(nullptr, nullptr, forget_cached_thread_id);
		return new ThreadRegistry;
	}();
	return *registry;
}


thread_id
ThreadRegistry::CurrentThread()
{
	if (sCurrentThread < 0)
		sCurrentThread = static_cast<thread_id>(syscall(SYS_gettid));
	return sCurrentThread;
}


// #pragma mark - spawned threads


thread_id
ThreadRegistry::Spawn(thread_func func, const char* name, int32 priority,
	void* data)
{
	if (func == nullptr)
		return B_BAD_VALUE;
	_Reap();

	auto record = std::make_shared<Record>();
	record->name = clip_name(name);
	record->priority = clip_priority(priority);
	record->spawned = true;

	std::thread thread;
	try {
		thread = std::thread(&ThreadRegistry::_Run, this, record, func, data);
	} catch (const std::system_error&) {
		return B_NO_MORE_THREADS;
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}

	// The id is the new thread's own; it reports it before it waits to
	// be resumed.
	std::unique_lock<std::mutex> lock(fLock);
	record->thread = std::move(thread);
	fChanged.wait(lock, [&record] { return record->id >= 0; });
	return record->id;
}


void
ThreadRegistry::_Reap()
{
	std::vector<std::thread> ended;
	{
		std::lock_guard<std::mutex> lock(fLock);
		ended.swap(fUnjoined);
		for (auto& [id, record] : fExited) {
			if (record->thread.joinable())
				ended.push_back(std::move(record->thread));
		}
	}
	// Each has set its exit value already; joining waits only for the
	// last of its teardown.
	for (std::thread& thread : ended)
		thread.join();
}


void
ThreadRegistry::_Run(RecordRef record, thread_func func, void* data)
{
	thread_id self = CurrentThread();
	{
		std::unique_lock<std::mutex> lock(fLock);
		record->id = self;
		_AddLive(record);
		fChanged.notify_all();
		fChanged.wait(lock, [&record] { return record->resumed; });
	}
	set_kernel_name(record->name);
	status_t result = func(data);
	_Exit(record, result);
}


void
ThreadRegistry::_Exit(const RecordRef& record, status_t exitValue)
{
	std::lock_guard<std::mutex> lock(fLock);
	record->exited = true;
	record->exitValue = exitValue;
	auto live = fLive.find(record->id);
	if (live != fLive.end() && live->second == record)
		fLive.erase(live);
	fExited[record->id] = record;
	fExitOrder.push_back(record->id);
	while (fExitOrder.size() > kMaxExitedRecords) {
		thread_id oldest = fExitOrder.front();
		fExitOrder.pop_front();
		auto found = fExited.find(oldest);
		if (found != fExited.end() && found->second->exited
			&& std::find(fExitOrder.begin(), fExitOrder.end(), oldest)
				== fExitOrder.end()) {
			if (found->second->thread.joinable())
				fUnjoined.push_back(std::move(found->second->thread));
			fExited.erase(found);
		}
	}
	fChanged.notify_all();
}


status_t
ThreadRegistry::Resume(thread_id thread)
{
	std::lock_guard<std::mutex> lock(fLock);
	RecordRef record = _FindLive(thread);
	if (record == nullptr)
		return _IsThreadOfThisProcess(thread) ? B_BAD_THREAD_STATE
			: B_BAD_THREAD_ID;
	if (!record->spawned || record->resumed)
		return B_BAD_THREAD_STATE;
	record->resumed = true;
	fChanged.notify_all();
	return B_OK;
}


status_t
ThreadRegistry::Wait(thread_id thread, status_t* exitValue)
{
	if (thread == CurrentThread())
		return B_NOT_ALLOWED;
	std::unique_lock<std::mutex> lock(fLock);
	RecordRef record = _FindLive(thread);
	if (record == nullptr) {
		auto found = fExited.find(thread);
		if (found == fExited.end() || found->second->joined)
			return B_BAD_THREAD_ID;
		record = found->second;
	}
	// A thread still waiting to start would never end otherwise.
	if (record->spawned && !record->resumed) {
		record->resumed = true;
		fChanged.notify_all();
	}
	fChanged.wait(lock, [&record] { return record->exited; });
	if (exitValue != nullptr)
		*exitValue = record->exitValue;
	if (record->joined)
		return B_BAD_THREAD_ID;
	// The record stays among the exited ones (they are trimmed by age), so
	// that the id reads as gone at once; once joined, it is gone from the
	// system too.
	record->joined = true;
	std::thread ended = std::move(record->thread);
	lock.unlock();
	if (ended.joinable())
		ended.join();
	return B_OK;
}


// #pragma mark - names and priorities


thread_id
ThreadRegistry::Find(const char* name)
{
	if (name == nullptr)
		return CurrentThread();
	std::lock_guard<std::mutex> lock(fLock);
	for (auto it = fLive.begin(); it != fLive.end(); ) {
		const RecordRef& record = it->second;
		if (!record->spawned && !_IsThreadOfThisProcess(it->first)) {
			it = fLive.erase(it);
			continue;
		}
		if (record->name == name)
			return it->first;
		++it;
	}
	return B_NAME_NOT_FOUND;
}


status_t
ThreadRegistry::Rename(thread_id thread, const char* name)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(fLock);
	RecordRef record = _FindOrAdopt(thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	record->name = clip_name(name);
	if (thread == CurrentThread())
		set_kernel_name(record->name);
	return B_OK;
}


int32
ThreadRegistry::SetPriority(thread_id thread, int32 priority)
{
	std::lock_guard<std::mutex> lock(fLock);
	RecordRef record = _FindOrAdopt(thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	int32 old = record->priority;
	record->priority = clip_priority(priority);
	return old;
}


status_t
ThreadRegistry::GetInfo(thread_id thread, thread_info* info)
{
	if (info == nullptr)
		return B_BAD_VALUE;
	std::string name;
	int32 priority = B_NORMAL_PRIORITY;
	thread_state state = B_THREAD_RUNNING;
	{
		std::lock_guard<std::mutex> lock(fLock);
		RecordRef record = _FindLive(thread);
		if (record != nullptr) {
			name = record->name;
			priority = record->priority;
			if (record->spawned && !record->resumed)
				state = B_THREAD_SUSPENDED;
		} else if (fExited.count(thread) == 0
			&& _IsThreadOfThisProcess(thread)) {
			name = _KernelName(thread);
		} else {
			return B_BAD_THREAD_ID;
		}
	}
	memset(info, 0, sizeof(*info));
	info->thread = thread;
	info->team = current_team();
	strncpy(info->name, name.c_str(), B_OS_NAME_LENGTH - 1);
	info->state = state;
	info->priority = priority;
	info->sem = -1;
	return B_OK;
}


// #pragma mark - threads started elsewhere


thread_id
ThreadRegistry::RegisterCurrent(const char* name, int32 priority)
{
	thread_id self = CurrentThread();
	std::string clipped = clip_name(name);
	{
		std::lock_guard<std::mutex> lock(fLock);
		RecordRef record = _FindLive(self);
		if (record == nullptr) {
			record = std::make_shared<Record>();
			record->id = self;
			record->resumed = true;
			_AddLive(record);
			sRegistration.registry = this;
		}
		record->name = clipped;
		record->priority = clip_priority(priority);
	}
	set_kernel_name(clipped);
	return self;
}


void
ThreadRegistry::UnregisterCurrent(status_t exitValue)
{
	RecordRef record;
	{
		std::lock_guard<std::mutex> lock(fLock);
		record = _FindLive(CurrentThread());
	}
	// A spawned thread ends through its function's return.
	if (record != nullptr && !record->spawned)
		_Exit(record, exitValue);
}


// #pragma mark - private


void
ThreadRegistry::_AddLive(const RecordRef& record)
{
	// An id the system hands out again belongs to a new thread.
	fExited.erase(record->id);
	fLive[record->id] = record;
}


ThreadRegistry::RecordRef
ThreadRegistry::_FindLive(thread_id thread)
{
	auto found = fLive.find(thread);
	if (found == fLive.end())
		return nullptr;
	if (!found->second->spawned && !_IsThreadOfThisProcess(thread)) {
		fLive.erase(found);
		return nullptr;
	}
	return found->second;
}


ThreadRegistry::RecordRef
ThreadRegistry::_FindOrAdopt(thread_id thread)
{
	RecordRef record = _FindLive(thread);
	if (record != nullptr || fExited.count(thread) != 0
		|| !_IsThreadOfThisProcess(thread)) {
		return record;
	}
	record = std::make_shared<Record>();
	record->id = thread;
	record->name = clip_name(_KernelName(thread).c_str());
	record->resumed = true;
	_AddLive(record);
	return record;
}


bool
ThreadRegistry::_IsThreadOfThisProcess(thread_id thread)
{
	if (thread <= 0)
		return false;
	// Signal 0 only checks that the thread exists in this process.
	return syscall(SYS_tgkill, getpid(), thread, 0) == 0;
}


std::string
ThreadRegistry::_KernelName(thread_id thread)
{
	std::ifstream comm("/proc/self/task/" + std::to_string(thread)
		+ "/comm");
	std::string name;
	std::getline(comm, name);
	return name;
}

}	// namespace BPrivate
