#include "FolderPathCache.h"

#include "StoragePaths.h"

#include <sys/stat.h>

namespace BPrivate {

namespace {

bool
leads_to(const std::string& path, dev_t device, ino_t node)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)
		&& st.st_dev == device && st.st_ino == node;
}

}	// namespace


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
	auto [place, added] = fPaths.try_emplace(Key(device, node), path);
	if (!added && place->second != path)
		place->second = path;
}


status_t
FolderPathCache::Lookup(dev_t device, ino_t node, std::string* path)
{
	std::string candidate;
	{
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fPaths.find(Key(device, node));
		if (found == fPaths.end())
			return B_ENTRY_NOT_FOUND;
		candidate = found->second;
	}
	// stat outside the lock: it may block on a slow file system.
	if (!leads_to(candidate, device, node)) {
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fPaths.find(Key(device, node));
		if (found != fPaths.end() && found->second == candidate)
			fPaths.erase(found);
		return B_ENTRY_NOT_FOUND;
	}
	*path = std::move(candidate);
	return B_OK;
}


void
FolderPathCache::Moved(const std::string& from, const std::string& to)
{
	std::lock_guard<std::mutex> lock(fLock);
	for (auto& [key, path] : fPaths) {
		if (path_is_within(path, from))
			path = to + path.substr(from.size());
	}
}

}	// namespace BPrivate
