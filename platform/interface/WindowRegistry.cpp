/*
 * Keeps the process-wide list of windows, each paired with a messenger, and answers the
 * application object's questions about them. The first Add installs the hook those questions come
 * through. One mutex guards the list; it is not recursive, so no window is called while it is
 * held.
 */
#include "WindowRegistry.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include <Window.h>

#include "WindowListHook.h"

namespace BPrivate {

namespace {

std::mutex&
registry_lock()
{
	// Never destroyed: a window thread may still be quitting while the
	// process runs its exit handlers.
	static std::mutex* sLock = new std::mutex;
	return *sLock;
}


typedef std::pair<BWindow*, BMessenger> Entry;


std::vector<Entry>&
registry()
{
	static std::vector<Entry>* sWindows = new std::vector<Entry>;
	return *sWindows;
}

// What the application object asks about its windows.
class WindowList : public WindowListHook {
public:
	int32 CountWindows() override
	{
		return WindowRegistry::Count();
	}

	BWindow* WindowAt(int32 index) override
	{
		return WindowRegistry::At(index);
	}

	bool QuitWindows() override
	{
		// Walks a copy of the messengers, which leaves the registry mutex free for Remove while
		// windows quit.
		for (const BMessenger& messenger : WindowRegistry::Messengers()) {
			// A window that quit meanwhile cannot be locked.
			if (!messenger.LockTarget())
				continue;
			BLooper* looper = NULL;
			messenger.Target(&looper);
			BWindow* window = static_cast<BWindow*>(looper);
			// One refusal ends the walk: if the second of three windows refuses, the first has
			// already quit and the third is never asked.
			if (!window->QuitRequested()) {
				window->Unlock();
				return false;
			}
			// Quit needs the lock LockTarget took, hence no Unlock on this path.
			window->Quit();
		}
		return true;
	}
};


void
install_window_list()
{
	static std::once_flag sOnce;
	static WindowList sList;
	std::call_once(sOnce, [] { WindowListHook::Install(&sList); });
}

}	// namespace


void
WindowRegistry::Add(BWindow* window, const BMessenger& messenger)
{
	install_window_list();
	std::lock_guard<std::mutex> lock(registry_lock());
	registry().emplace_back(window, messenger);
}


void
WindowRegistry::Remove(BWindow* window)
{
	std::lock_guard<std::mutex> lock(registry_lock());
	std::vector<Entry>& windows = registry();
	// Drops every entry of this window; for one not listed, nothing changes.
	windows.erase(std::remove_if(windows.begin(), windows.end(),
		[window](const Entry& entry) { return entry.first == window; }),
		windows.end());
}


int32
WindowRegistry::Count()
{
	std::lock_guard<std::mutex> lock(registry_lock());
	return int32(registry().size());
}


BWindow*
WindowRegistry::At(int32 index)
{
	std::lock_guard<std::mutex> lock(registry_lock());
	const std::vector<Entry>& windows = registry();
	if (index < 0 || size_t(index) >= windows.size())
		return nullptr;
	return windows[size_t(index)].first;
}


std::vector<BMessenger>
WindowRegistry::Messengers()
{
	std::lock_guard<std::mutex> lock(registry_lock());
	std::vector<BMessenger> messengers;
	for (const Entry& entry : registry())
		messengers.push_back(entry.second);
	return messengers;
}

}	// namespace BPrivate
