// Entries: a place in a folder, named by the folder's node and a leaf
// name. The entry need not exist yet; its folder must.
#ifndef _ENTRY_H
#define _ENTRY_H

#include <StorageDefs.h>
#include <Statable.h>

#include <sys/types.h>

#include <string>

class BDirectory;
class BPath;

// A reference to an entry: the device and inode of its folder and its leaf
// name. Only meaningful inside this machine. Resolving it needs the folder
// to still exist.
struct entry_ref {
							entry_ref();
							entry_ref(dev_t dev, ino_t dir,
								const char* name);
							entry_ref(const entry_ref& ref);
							entry_ref(entry_ref&& ref) noexcept;
							~entry_ref();

			entry_ref&		operator=(const entry_ref& ref);
			entry_ref&		operator=(entry_ref&& ref) noexcept;

	// Copies name (null clears it). B_NO_MEMORY when the copy fails.
			status_t		set_name(const char* name);

			bool			operator==(const entry_ref& ref) const;
			bool			operator!=(const entry_ref& ref) const;

			dev_t			device;
			ino_t			directory;
			char*			name;		// owned; null when unset
};

// The reference of the entry at path (relative paths are taken against
// the current folder; a link at the end is not followed).
status_t get_ref_for_path(const char* path, entry_ref* ref);

bool operator<(const entry_ref& a, const entry_ref& b);

namespace BPrivate {

// For the program's last saves, when nothing can move its files any more
// that it could still follow: paths are answered from here on as the
// folders stood at this call, every move made before it seen, and the
// folders are no longer watched for moves. The kernel then lets the
// watches go while the saves run, not at the exit, which would wait for
// it.
void stop_following_folders();

// A count that changes whenever a path made from a reference before may
// come out otherwise now (a folder moved, deleted, or one that nothing
// watches looked up); what was made from paths at one count still holds
// while the count is the same.
uint64 folder_paths_version();

}	// namespace BPrivate


class BEntry : public BStatable {
public:
							BEntry();
							BEntry(const BDirectory* dir, const char* path,
								bool traverse = false);
							BEntry(const entry_ref* ref,
								bool traverse = false);
							BEntry(const char* path, bool traverse = false);
							BEntry(const BEntry& entry);
	virtual					~BEntry();

	// B_OK, B_NO_INIT, or why the last SetTo failed (B_ENTRY_NOT_FOUND
	// for a missing folder, B_BAD_VALUE for a null path, B_LINK_LIMIT...).
			status_t		InitCheck() const { return fStatus; }
			bool			Exists() const;

	virtual	status_t		GetStat(struct stat* st) const override;

	// With traverse, a link at the end of the path is followed (links in
	// its folder part always are, by the system). A path relative to dir
	// (null: dir itself); an absolute path ignores dir.
			status_t		SetTo(const BDirectory* dir, const char* path,
								bool traverse = false);
			status_t		SetTo(const entry_ref* ref,
								bool traverse = false);
			status_t		SetTo(const char* path, bool traverse = false);
			void			Unset();

			status_t		GetRef(entry_ref* ref) const;
			status_t		GetPath(BPath* path) const;
			status_t		GetParent(BEntry* entry) const;
			status_t		GetParent(BDirectory* dir) const;
	// buffer must hold B_FILE_NAME_LENGTH bytes.
			status_t		GetName(char* buffer) const;

	// Renames within the folder (a relative path is taken against the
	// entry's folder) or moves to an absolute path. Without clobber an
	// existing target gives B_FILE_EXISTS. The entry follows the move.
			status_t		Rename(const char* path, bool clobber = false);
			status_t		MoveTo(BDirectory* dir, const char* path = nullptr,
								bool clobber = false);
	// Deletes the file, link or empty folder; the entry stays set to the
	// now missing name.
			status_t		Remove();

			bool			operator==(const BEntry& item) const;
			bool			operator!=(const BEntry& item) const;
			BEntry&			operator=(const BEntry& item);

private:
	friend class BDirectory;

			status_t		_SetToPath(const std::string& path,
								bool traverse);
			// The folder's path now (it may have moved since SetTo).
			status_t		_CurrentFolder(std::string* folder) const;
			status_t		_CurrentPath(std::string* path) const;
			// The parent's path; B_ENTRY_NOT_FOUND for the root.
			status_t		_ParentPath(std::string* parent) const;
			status_t		_MoveToPath(const std::string& target,
								bool clobber);

			std::string		fFolder;	// absolute, normalised
			std::string		fLeaf;		// "." for the root
			dev_t			fDevice = 0;	// of the folder
			ino_t			fDirectory = 0;
			status_t		fStatus = B_NO_INIT;
};

#endif	// _ENTRY_H
