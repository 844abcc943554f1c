// Finds a folder's path from its device and inode, which is what an
// entry_ref keeps. Every path the storage classes meet is remembered here
// under its folder's node; a lookup checks with stat that the path still
// leads to that node, so a folder that was deleted (or replaced) no longer
// resolves. Folders moved through BEntry are followed.
#ifndef _FOLDER_PATH_CACHE_H
#define _FOLDER_PATH_CACHE_H

#include <SupportDefs.h>

#include <sys/types.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace BPrivate {

class FolderPathCache {
public:
	static	FolderPathCache& Default();

			void			Remember(dev_t device, ino_t node,
								const std::string& path);
	// B_ENTRY_NOT_FOUND when no known path leads to the folder any more.
			status_t		Lookup(dev_t device, ino_t node,
								std::string* path);
	// A folder moved from one path to another: it and everything below.
			void			Moved(const std::string& from,
								const std::string& to);

private:
	typedef std::pair<dev_t, ino_t> Key;

			std::mutex		fLock;
			std::map<Key, std::string> fPaths;
};

}	// namespace BPrivate

#endif	// _FOLDER_PATH_CACHE_H
