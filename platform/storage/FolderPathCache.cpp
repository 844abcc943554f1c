#include "FolderPathCache.h"

#include "StoragePaths.h"

#include <Errors.h>

#include <cerrno>
#include <climits>

#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BPrivate {

namespace {

// Everything that can make a path stop leading to a folder: the folder or
// one above it deleted, moved, renamed over, or its permissions changed.
// A link on the way is never watched (IN_DONT_FOLLOW with IN_ONLYDIR fails
// on it), so a watched path is made of real folders only. Creations need
// no watching: no new name can take the place of one that still exists
// except by a move over it.
const uint32_t kWatchMask = IN_ATTRIB | IN_DELETE | IN_MOVED_FROM
	| IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR
	| IN_DONT_FOLLOW;

// Events that leave the watched folders where they are.
const uint32_t kStaysInPlace = IN_ATTRIB;

bool
leads_to(const std::string& path, dev_t device, ino_t node)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)
		&& st.st_dev == device && st.st_ino == node;
}


// An inotify instance and an epoll instance watching it; both -1 when
// either cannot be made.
void
open_notify(int* notify, int* ready)
{
	*notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
	*ready = *notify >= 0 ? epoll_create1(EPOLL_CLOEXEC) : -1;
	struct epoll_event event = {};
	event.events = EPOLLIN;
	event.data.fd = *notify;
	if (*ready >= 0
		&& epoll_ctl(*ready, EPOLL_CTL_ADD, *notify, &event) == 0) {
		return;
	}
	if (*ready >= 0)
		close(*ready);
	if (*notify >= 0)
		close(*notify);
	*notify = -1;
	*ready = -1;
}

// Batches of this thread begun and not ended.
thread_local int sBatchDepth = 0;

}	// namespace


FolderPathCache::FolderPathCache(bool watch)
	:
	fWatching(watch)
{
	if (fWatching) {
		open_notify(&fNotify, &fReady);
		fWatching = fNotify >= 0;
	}
}


FolderPathCache::~FolderPathCache()
{
	_Close();
}


FolderPathCache&
FolderPathCache::Default()
{
	static FolderPathCache cache;
	return cache;
}


void
FolderPathCache::Remember(dev_t device, ino_t node, const std::string& path)
{
	std::lock_guard<std::mutex> lock(fLock);
	_DrainUnlessBatched();
	const Key key(device, node);
	auto [place, added] = fFolders.try_emplace(key);
	if (!added && place->second.path == path)
		return;
	_SetPath(key, place->second, path);
}


status_t
FolderPathCache::Lookup(dev_t device, ino_t node, std::string* path)
{
	const Key key(device, node);
	std::string candidate;
	{
		std::lock_guard<std::mutex> lock(fLock);
		_DrainUnlessBatched();
		auto found = fFolders.find(key);
		if (found == fFolders.end())
			return B_ENTRY_NOT_FOUND;
		Folder& folder = found->second;
		if (folder.watched) {
			*path = folder.path;
			return B_OK;
		}
		switch (_Confirm(key, folder)) {
			case kConfirmed:
				*path = folder.path;
				return B_OK;
			case kElsewhere:
				_Erase(found);
				return B_ENTRY_NOT_FOUND;
			case kNotWatchable:
				break;
		}
		candidate = folder.path;
	}
	// stat outside the lock: it may block on a slow file system.
	if (!leads_to(candidate, device, node)) {
		std::lock_guard<std::mutex> lock(fLock);
		fVersion++;
		auto found = fFolders.find(key);
		if (found != fFolders.end() && found->second.path == candidate)
			_Erase(found);
		return B_ENTRY_NOT_FOUND;
	}
	{
		// Nothing will tell when this answer stops holding.
		std::lock_guard<std::mutex> lock(fLock);
		fVersion++;
	}
	*path = std::move(candidate);
	return B_OK;
}


status_t
FolderPathCache::Find(std::string_view path, dev_t* device, ino_t* node)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		_DrainUnlessBatched();
		auto indexed = fByPath.find(path);
		if (indexed != fByPath.end()) {
			const Key key = indexed->second;
			auto found = fFolders.find(key);
			Folder& folder = found->second;
			Confirmation confirmation = folder.watched ? kConfirmed
				: _Confirm(key, folder);
			if (confirmation == kConfirmed) {
				*device = key.first;
				*node = key.second;
				return B_OK;
			}
			if (confirmation == kElsewhere)
				_Erase(found);
		}
	}
	const std::string folder(path);
	struct stat st;
	if (stat(folder.c_str(), &st) != 0)
		return be_status_from_errno(errno);
	if (!S_ISDIR(st.st_mode))
		return B_NOT_A_DIRECTORY;
	Remember(st.st_dev, st.st_ino, folder);
	{
		std::lock_guard<std::mutex> lock(fLock);
		fVersion++;
	}
	*device = st.st_dev;
	*node = st.st_ino;
	return B_OK;
}


bool
FolderPathCache::Confirms(dev_t device, ino_t node, const std::string& path)
{
	std::lock_guard<std::mutex> lock(fLock);
	_DrainUnlessBatched();
	auto found = fFolders.find(Key(device, node));
	return found != fFolders.end() && found->second.watched
		&& found->second.path == path;
}


void
FolderPathCache::Moved(const std::string& from, const std::string& to)
{
	std::lock_guard<std::mutex> lock(fLock);
	// The move's own events are queued already: they unwatch the old
	// places before the paths are carried over.
	_Drain();
	for (auto& [key, folder] : fFolders) {
		if (path_is_within(folder.path, from))
			_SetPath(key, folder, to + folder.path.substr(from.size()));
	}
}


bool
FolderPathCache::IsWatched(dev_t device, ino_t node)
{
	std::lock_guard<std::mutex> lock(fLock);
	_DrainUnlessBatched();
	auto found = fFolders.find(Key(device, node));
	return found != fFolders.end() && found->second.watched;
}


uint64
FolderPathCache::Version()
{
	std::lock_guard<std::mutex> lock(fLock);
	_DrainUnlessBatched();
	return fVersion;
}


void
FolderPathCache::BeginBatch()
{
	std::lock_guard<std::mutex> lock(fLock);
	_Drain();
	sBatchDepth++;
}


void
FolderPathCache::EndBatch()
{
	sBatchDepth--;
}


void
FolderPathCache::StopWatching()
{
	std::lock_guard<std::mutex> lock(fLock);
	_Drain();
	for (const auto& [watch, place] : fWatches)
		inotify_rm_watch(fNotify, watch);
	fWatches.clear();
	fWatchByPath.clear();
	// A path to confirm from now on cannot be watched: stat checks it.
	fWatching = false;
}


// #pragma mark - private


// Whether a read would find events. An instance that cannot be asked is
// read all the same: the read tells whether it still works.
bool
FolderPathCache::_EventsQueued()
{
	for (;;) {
		struct epoll_event event;
		const int ready = epoll_wait(fReady, &event, 1, 0);
		if (ready >= 0)
			return ready > 0;
		if (errno != EINTR)
			return true;
	}
}


void
FolderPathCache::_DrainUnlessBatched()
{
	if (sBatchDepth == 0)
		_Drain();
}


void
FolderPathCache::_Drain()
{
	if (fNotify < 0 || !_EventsQueued())
		return;
	// Room for at least one event of the longest name besides others.
	alignas(struct inotify_event) char buffer[16 * 1024];
	const size_t largestEvent = sizeof(struct inotify_event) + NAME_MAX + 1;
	while (fNotify >= 0) {
		const ssize_t length = read(fNotify, buffer, sizeof(buffer));
		if (length < 0) {
			if (errno == EINTR)
				continue;
			if (errno != EAGAIN) {
				// An instance that cannot be read tells nothing more.
				_Restart();
			}
			return;
		}
		// After an overflow the rest of the buffer names watches that are
		// gone; they are not known any more and pass unheeded.
		for (ssize_t offset = 0; offset < length; ) {
			const struct inotify_event* event
				= reinterpret_cast<const struct inotify_event*>(
					buffer + offset);
			const std::string_view name = event->len > 0
				? std::string_view(event->name) : std::string_view();
			_Handle(event->wd, event->mask, name);
			offset += sizeof(struct inotify_event) + event->len;
		}
		// A read that left room for more emptied the queue.
		if (static_cast<size_t>(length) + largestEvent <= sizeof(buffer))
			return;
	}
}


void
FolderPathCache::_Handle(int watch, uint32_t mask, std::string_view name)
{
	if ((mask & IN_Q_OVERFLOW) != 0) {
		// Events were lost: nothing watched can be trusted.
		_Restart();
		return;
	}
	auto found = fWatches.find(watch);
	if (found == fWatches.end())
		return;
	const bool unwatch = (mask & kStaysInPlace) == 0;
	if (name.empty()) {
		const std::string path = found->second.path;
		_Forget(path, unwatch);
		return;
	}
	fScratch = found->second.path;
	if (fScratch != "/")
		fScratch += '/';
	fScratch += name;
	// Most events are about files; only a name on the way to a watched
	// folder matters.
	if (fWatchByPath.find(fScratch) == fWatchByPath.end())
		return;
	_Forget(fScratch, unwatch);
}


void
FolderPathCache::_Forget(const std::string& path, bool unwatch)
{
	fVersion++;
	for (auto& [key, folder] : fFolders) {
		if (folder.watched && path_is_within(folder.path, path))
			folder.watched = false;
	}
	if (!unwatch)
		return;
	for (auto watch = fWatchByPath.begin(); watch != fWatchByPath.end(); ) {
		if (!path_is_within(watch->first, path)) {
			++watch;
			continue;
		}
		inotify_rm_watch(fNotify, watch->second);
		fWatches.erase(watch->second);
		watch = fWatchByPath.erase(watch);
	}
}


void
FolderPathCache::_Close()
{
	if (fReady >= 0)
		close(fReady);
	if (fNotify >= 0)
		close(fNotify);
	fReady = -1;
	fNotify = -1;
}


void
FolderPathCache::_Restart()
{
	fVersion++;
	// A cache that stopped watching stays stopped.
	const bool watching = fWatching;
	_Close();
	if (watching)
		open_notify(&fNotify, &fReady);
	fWatching = fNotify >= 0;
	fWatches.clear();
	fWatchByPath.clear();
	for (auto& [key, folder] : fFolders) {
		folder.watched = false;
		folder.unwatchable = false;
	}
}


FolderPathCache::Confirmation
FolderPathCache::_Confirm(const Key& key, Folder& folder)
{
	if (!fWatching || folder.unwatchable)
		return kNotWatchable;
	if (!_WatchChain(folder.path)) {
		folder.unwatchable = true;
		return kNotWatchable;
	}
	// Watched first, then checked: a change after the check is queued.
	if (!leads_to(folder.path, key.first, key.second))
		return kElsewhere;
	folder.watched = true;
	return kConfirmed;
}


bool
FolderPathCache::_WatchChain(const std::string& path)
{
	if (path.empty() || path[0] != '/')
		return false;
	size_t end = 0;
	for (;;) {
		// "/", then each folder below it down to path itself.
		const size_t length = end == 0 ? 1 : end;
		const std::string_view prefix(path.data(), length);
		if (fWatchByPath.find(prefix) == fWatchByPath.end()) {
			std::string place(prefix);
			const int watch = inotify_add_watch(fNotify, place.c_str(),
				kWatchMask);
			if (watch < 0)
				return false;
			auto [known, added] = fWatches.try_emplace(watch, Watch{place});
			if (!added && known->second.path != place) {
				// The same folder under another path: a mount, or a
				// move not read yet. Neither path can be trusted.
				return false;
			}
			fWatchByPath.emplace(std::move(place), watch);
		}
		if (length == path.size())
			return true;
		end = path.find('/', length + 1);
		if (end == std::string::npos)
			end = path.size();
	}
}


void
FolderPathCache::_SetPath(const Key& key, Folder& folder, std::string path)
{
	auto indexed = fByPath.find(folder.path);
	if (indexed != fByPath.end() && indexed->second == key)
		fByPath.erase(indexed);
	fVersion++;
	folder.path = std::move(path);
	folder.watched = false;
	folder.unwatchable = false;
	fByPath.insert_or_assign(folder.path, key);
}


void
FolderPathCache::_Erase(std::map<Key, Folder>::iterator found)
{
	fVersion++;
	auto indexed = fByPath.find(found->second.path);
	if (indexed != fByPath.end() && indexed->second == found->first)
		fByPath.erase(indexed);
	fFolders.erase(found);
}

}	// namespace BPrivate
