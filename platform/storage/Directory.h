// An open folder: iteration over its entries (never "." and ".."), lookup
// and creation of entries inside it.
#ifndef _DIRECTORY_H
#define _DIRECTORY_H

#include <Node.h>
#include <StorageDefs.h>

#include <dirent.h>

#include <string>

class BEntry;
class BFile;
struct entry_ref;

class BDirectory : public BNode {
public:
							BDirectory();
							BDirectory(const BDirectory& dir);
							BDirectory(const entry_ref* ref);
							BDirectory(const node_ref* nref);
							BDirectory(const BEntry* entry);
							BDirectory(const char* path);
							BDirectory(const BDirectory* dir,
								const char* path);
	virtual					~BDirectory();

	// A non-folder gives B_NOT_A_DIRECTORY.
			status_t		SetTo(const entry_ref* ref);
			status_t		SetTo(const node_ref* nref);
			status_t		SetTo(const BEntry* entry);
			status_t		SetTo(const char* path);
			status_t		SetTo(const BDirectory* dir, const char* path);
			void			Unset();

			status_t		GetEntry(BEntry* entry) const;
			bool			IsRootDirectory() const;

	// path relative to this folder, or absolute.
			status_t		FindEntry(const char* path, BEntry* entry,
								bool traverse = false) const;
	// A relative path: whether it exists here, of a kind in nodeFlags. An
	// absolute one: whether it lies in this folder's tree.
			bool			Contains(const char* path,
								int32 nodeFlags = B_ANY_NODE) const;
			bool			Contains(const BEntry* entry,
								int32 nodeFlags = B_ANY_NODE) const;
			status_t		GetStatFor(const char* path, struct stat* st) const;

	// Iteration; B_ENTRY_NOT_FOUND after the last entry.
			status_t		GetNextEntry(BEntry* entry, bool traverse = false);
			status_t		GetNextRef(entry_ref* ref);
			status_t		Rewind();
	// Counts the entries without disturbing the iteration.
			int32			CountEntries() const;

	// Creation. CreateFile erases an existing file unless failIfExists;
	// dir / file, when given, are set to what was created.
			status_t		CreateDirectory(const char* path, BDirectory* dir);
			status_t		CreateFile(const char* path, BFile* file,
								bool failIfExists = false);

			BDirectory&		operator=(const BDirectory& dir);

private:
	friend class BEntry;
	friend class BPath;

			status_t		_SetToPath(const std::string& path);
			// The folder's path now: the one it was opened by while that
			// still leads to it, else where the system says it moved.
			status_t		_CurrentPath(std::string* path) const;
			status_t		_OpenIteration();
			status_t		_NextName(std::string* name);
			void			_CloseIteration();

			std::string		fPath;
			DIR*			fIterator = nullptr;
			dev_t			fDevice = 0;
			ino_t			fNode = 0;
};

// Creates path with every missing level. An existing folder is B_OK, an
// existing non-folder in the way B_NOT_A_DIRECTORY.
status_t create_directory(const char* path, mode_t mode);

#endif	// _DIRECTORY_H
