// Finds a folder's path from its device and inode, which is what an
// entry_ref keeps, and a folder's device and inode from its path, which is
// what making a reference needs. Every path the storage classes meet is
// remembered here under its folder's node. An answer holds only while the
// path still leads to that node, so a folder that was deleted, moved or
// replaced no longer resolves. Folders moved through BEntry are followed.
//
// Checking with stat at every lookup walks the whole path in the kernel.
// Instead, once a path has been confirmed, the folder and every folder
// above it are watched through inotify; the kernel queues an event as soon
// as one of them is deleted, moved or renamed over, and every lookup first
// reads what is queued, without waiting. Whether anything is queued is
// asked of an epoll instance that holds the inotify descriptor: that
// answer is ready the moment the kernel queues an event, as reading is,
// and asking costs far less than a read that finds nothing. A confirmed
// answer nothing has touched since needs no path walk. Where watching is not possible (no
// inotify, out of watches, a link on the way) or the queue overflowed, the
// answers are checked with stat again, as without watching.
#ifndef _FOLDER_PATH_CACHE_H
#define _FOLDER_PATH_CACHE_H

#include <SupportDefs.h>

#include <sys/types.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace BPrivate {

class FolderPathCache {
public:
	// Without watch, every answer is checked with stat.
	explicit				FolderPathCache(bool watch = true);
							~FolderPathCache();
							FolderPathCache(const FolderPathCache&) = delete;
			FolderPathCache& operator=(const FolderPathCache&) = delete;

	static	FolderPathCache& Default();

			void			Remember(dev_t device, ino_t node,
								const std::string& path);
	// B_ENTRY_NOT_FOUND when no known path leads to the folder any more.
			status_t		Lookup(dev_t device, ino_t node,
								std::string* path);
	// The folder at a normalised path (links on the way followed): what
	// stat tells, B_NOT_A_DIRECTORY for something else. Remembers it.
			status_t		Find(std::string_view path, dev_t* device,
								ino_t* node);
	// Whether path is known to lead to the folder still, without a look
	// at the disk; false means "check it", not "it does not".
			bool			Confirms(dev_t device, ino_t node,
								const std::string& path);
	// A folder moved from one path to another: it and everything below.
			void			Moved(const std::string& from,
								const std::string& to);

	// Whether the folder's answer is currently kept valid by watching.
			bool			IsWatched(dev_t device, ino_t node);

	// For a program's last work: what is queued is read, so every change
	// made before the call is seen, then every watch is removed. Answers
	// confirmed by then hold from now on as they are; others are checked
	// with stat. The kernel frees removed watches in the background, but
	// frees those still held when the descriptor closes before the
	// closing process may end: a cache that watched until the exit would
	// add that wait to it.
			void			StopWatching();

	// Between the two, this thread's lookups do not read what was queued
	// since BeginBatch: a folder moved since may still be answered at its
	// old place until EndBatch. For the thousands of lookups of one act
	// (a settings file read or written), each of which would ask the
	// kernel otherwise. Other threads' lookups are not touched; moves
	// made through the kit are followed all the same.
			void			BeginBatch();
			void			EndBatch();

	// A count that changes whenever a path found before may be found
	// otherwise now: a change seen or made, an answer forgotten, or an
	// answer given that no watch keeps valid. What was made from paths
	// at one version still holds while the version is the same.
			uint64			Version();

private:
	typedef std::pair<dev_t, ino_t> Key;

	struct Folder {
		std::string		path;
		bool			watched = false;	// confirmed, nothing seen since
		bool			unwatchable = false;	// check with stat instead
	};

	struct Watch {
		std::string		path;
	};

	struct StringHash {
		using is_transparent = void;
		size_t operator()(std::string_view text) const
			{ return std::hash<std::string_view>()(text); }
	};

	typedef std::unordered_map<std::string, Key, StringHash,
		std::equal_to<>> PathIndex;
	typedef std::unordered_map<std::string, int, StringHash,
		std::equal_to<>> WatchIndex;

	enum Confirmation { kConfirmed, kElsewhere, kNotWatchable };

			void			_Drain();
			void			_DrainUnlessBatched();
			bool			_EventsQueued();
			void			_Close();
			void			_Handle(int watch, uint32_t mask,
								std::string_view name);
			void			_Forget(const std::string& path, bool unwatch);
			void			_Restart();
			Confirmation	_Confirm(const Key& key, Folder& folder);
			bool			_WatchChain(const std::string& path);
			void			_SetPath(const Key& key, Folder& folder,
								std::string path);
			void			_Erase(std::map<Key, Folder>::iterator found);

			std::mutex		fLock;
			std::map<Key, Folder> fFolders;
			PathIndex		fByPath;
			std::unordered_map<int, Watch> fWatches;
			WatchIndex		fWatchByPath;
			int				fNotify = -1;
	// Holds fNotify alone: readable exactly when events are queued.
			int				fReady = -1;
			bool			fWatching;
			std::string		fScratch;
			uint64			fVersion = 0;
};

}	// namespace BPrivate

#endif	// _FOLDER_PATH_CACHE_H
