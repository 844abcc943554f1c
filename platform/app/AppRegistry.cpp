/*
 * Keeps the directory of applications inside this process: signatures map to a looper and its
 * messenger, and one more messenger stands for the application itself. Every access to this state
 * takes the same mutex. Lookups hand out copies of messengers, so a caller may hold one whose
 * looper has since gone and has to check it. Application details are put together outside the
 * lock, from the looper's port, the process and its executable file.
 */
#include "AppRegistry.h"

#include <Entry.h>
#include <Looper.h>
#include <OS.h>
#include <Roster.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include <unistd.h>

#include "LooperPort.h"
#include "LooperRegistry.h"

namespace BPrivate {

namespace {

struct Entry {
	// Compared and used to look up the port, but not followed in this file once stored; whether
	// the looper still lives is asked of the messenger.
	BLooper*	looper;
	BMessenger	messenger;
};


struct Registry {
	std::mutex mutex;
	std::map<std::string, Entry> apps;
	BMessenger application;
};


// Never destroyed, like the looper registry: the application object may
// be a static object destroyed after this file's statics.
Registry&
registry()
{
	static Registry* sRegistry = new Registry;
	return *sRegistry;
}


std::string
key_for(const char* signature)
{
	std::string key(signature);
	// Signatures differing only in case share one entry. The unsigned parameter matters, as
	// tolower is undefined for negative characters.
	std::transform(key.begin(), key.end(), key.begin(),
		[](unsigned char c) { return std::tolower(c); });
	return key;
}


bool
is_valid_signature(const char* signature)
{
	return signature != nullptr && signature[0] != '\0';
}


// The running program's file, links resolved as the kernel reports it.
status_t
get_executable_ref(entry_ref* ref)
{
	char path[PATH_MAX];
	// readlink writes no terminating zero, so one byte is held back for it.
	const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length < 0)
		return be_status_from_errno(errno);
	path[length] = '\0';
	return get_ref_for_path(path, ref);
}

}	// namespace


status_t
AppRegistry::Register(const char* signature, BLooper* looper)
{
	if (!is_valid_signature(signature) || looper == nullptr)
		return B_BAD_VALUE;

	BMessenger messenger(NULL, looper);
	if (!messenger.IsValid())
		return B_BAD_VALUE;

	Registry& r = registry();
	std::lock_guard<std::mutex> lock(r.mutex);
	// An existing entry is left untouched by try_emplace, so the live owner of a signature keeps
	// it.
	auto [where, added] = r.apps.try_emplace(key_for(signature),
		Entry{looper, messenger});
	if (!added) {
		// A looper that died without leaving (it cannot, but a stale
		// entry must never block the signature) gives way.
		if (where->second.messenger.IsValid())
			return B_ALREADY_RUNNING;
		where->second = Entry{looper, messenger};
	}
	return B_OK;
}


status_t
AppRegistry::Unregister(const char* signature)
{
	if (!is_valid_signature(signature))
		return B_BAD_VALUE;
	Registry& r = registry();
	std::lock_guard<std::mutex> lock(r.mutex);
	return r.apps.erase(key_for(signature)) > 0 ? B_OK : B_NAME_NOT_FOUND;
}


void
AppRegistry::UnregisterLooper(const BLooper* looper)
{
	Registry& r = registry();
	std::lock_guard<std::mutex> lock(r.mutex);
	// One looper may be registered under several signatures; all of them go.
	std::erase_if(r.apps,
		[looper](const auto& item) { return item.second.looper == looper; });
}


BMessenger
AppRegistry::MessengerFor(const char* signature)
{
	if (!is_valid_signature(signature))
		return BMessenger();
	Registry& r = registry();
	std::lock_guard<std::mutex> lock(r.mutex);
	auto found = r.apps.find(key_for(signature));
	return found == r.apps.end() ? BMessenger() : found->second.messenger;
}


bool
AppRegistry::IsRegistered(const char* signature)
{
	// An entry whose looper has died counts as not registered, although it is still in the map.
	return MessengerFor(signature).IsValid();
}


status_t
AppRegistry::GetAppInfo(const char* signature, app_info* info)
{
	if (!is_valid_signature(signature) || info == nullptr)
		return B_BAD_VALUE;
	BLooper* looper = nullptr;
	{
		Registry& r = registry();
		std::lock_guard<std::mutex> lock(r.mutex);
		auto found = r.apps.find(key_for(signature));
		if (found == r.apps.end() || !found->second.messenger.IsValid())
			return B_ERROR;
		// Only the pointer leaves the locked block, so the mutex is not held during the port
		// lookup and the file access that follow.
		looper = found->second.looper;
	}
	return FillAppInfo(looper, signature, info);
}


status_t
AppRegistry::FillAppInfo(const BLooper* looper, const char* signature,
	app_info* info)
{
	if (info == nullptr)
		return B_BAD_VALUE;
	*info = app_info();

	// Without a port, thread and port keep the defaults just assigned.
	if (std::shared_ptr<LooperPort> port = LooperRegistry::PortFor(looper)) {
		info->thread = port->Thread();
		info->port = port->ID();
	}
	info->team = current_team();
	info->flags = B_SINGLE_LAUNCH;
	if (signature != nullptr)
		snprintf(info->signature, sizeof(info->signature), "%s", signature);
	// The result speaks for the file reference alone; the other fields are already filled when
	// this fails.
	return get_executable_ref(&info->ref);
}


void
AppRegistry::SetApplicationMessenger(const BMessenger& messenger)
{
	Registry& r = registry();
	std::lock_guard<std::mutex> lock(r.mutex);
	r.application = messenger;
}


BMessenger
AppRegistry::ApplicationMessenger()
{
	Registry& r = registry();
	std::lock_guard<std::mutex> lock(r.mutex);
	return r.application;
}

}	// namespace BPrivate
