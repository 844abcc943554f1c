/*
 * Ties an open folder descriptor to the path, device and inode it was opened with, so that the
 * folder can still be found after it is renamed or moved. The SetTo overloads reduce their
 * argument to a path and hand it to _SetToPath, which opens it and fills those fields. Work that
 * needs a path asks _CurrentPath, which checks the stored one before trusting it; other calls go
 * straight through the descriptor. GetNextEntry and GetNextRef share one directory stream, opened
 * on the first read, so calls to them advance the same position. create_directory stands apart and
 * works on paths alone.
 */
#include <Directory.h>

#include <Entry.h>
#include <File.h>
#include <Path.h>

#include "FolderPathCache.h"
#include "StoragePaths.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using BPrivate::FolderPathCache;
using BPrivate::join_path;
using BPrivate::normalize_path;

namespace {

bool
is_dot_or_dot_dot(const char* name)
{
	return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}


bool
matches_flavor(mode_t mode, int32 nodeFlags)
{
	if (S_ISLNK(mode))
		return (nodeFlags & B_SYMLINK_NODE) != 0;
	if (S_ISDIR(mode))
		return (nodeFlags & B_DIRECTORY_NODE) != 0;
	// Whatever is neither a link nor a folder counts as a file, so devices, sockets and pipes
	// match B_FILE_NODE.
	return (nodeFlags & B_FILE_NODE) != 0;
}

}	// namespace


BDirectory::BDirectory() = default;


// The directory stream is not copied: fIterator stays null, and the copy begins its own iteration
// at the first entry.
BDirectory::BDirectory(const BDirectory& dir)
	:
	BNode(dir),
	fPath(dir.fPath),
	fDevice(dir.fDevice),
	fNode(dir.fNode)
{
}


BDirectory::BDirectory(const entry_ref* ref)
{
	SetTo(ref);
}


BDirectory::BDirectory(const node_ref* nref)
{
	SetTo(nref);
}


BDirectory::BDirectory(const BEntry* entry)
{
	SetTo(entry);
}


BDirectory::BDirectory(const char* path)
{
	SetTo(path);
}


BDirectory::BDirectory(const BDirectory* dir, const char* path)
{
	SetTo(dir, path);
}


BDirectory::~BDirectory()
{
	_CloseIteration();
}


BDirectory&
BDirectory::operator=(const BDirectory& dir)
{
	if (this != &dir) {
		// The open stream belongs to the old folder; the next read opens one on the new folder,
		// from its start.
		_CloseIteration();
		BNode::operator=(dir);
		fPath = dir.fPath;
		fDevice = dir.fDevice;
		fNode = dir.fNode;
	}
	return *this;
}


// Every successful SetTo ends here. path must not refer to fPath, because Unset clears that before
// the path is opened.
status_t
BDirectory::_SetToPath(const std::string& path)
{
	Unset();
	int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0 && errno == EACCES) {
		// Without read access the folder still serves as a base for
		// paths; only iteration is refused.
		fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
	}
	if (fd < 0) {
		status_t status = be_status_from_errno(errno);
		_SetDescriptor(-1, status);
		return status;
	}
	struct stat st;
	if (fstat(fd, &st) != 0) {
		// The error is converted before close, which may overwrite errno.
		status_t status = be_status_from_errno(errno);
		close(fd);
		_SetDescriptor(-1, status);
		return status;
	}
	_SetDescriptor(fd, B_OK);
	fPath = path;
	fDevice = st.st_dev;
	fNode = st.st_ino;
	// Later lookups by device and inode, such as SetTo with a node_ref, can then find this
	// folder's path.
	FolderPathCache::Default().Remember(fDevice, fNode, fPath);
	return B_OK;
}


status_t
BDirectory::SetTo(const char* path)
{
	std::string normalized;
	status_t status = normalize_path(path, &normalized);
	if (status != B_OK) {
		Unset();
		_SetDescriptor(-1, status);
		return status;
	}
	return _SetToPath(normalized);
}


status_t
BDirectory::SetTo(const entry_ref* ref)
{
	std::string path;
	status_t status = BPrivate::path_for_ref(ref, &path);
	if (status != B_OK) {
		Unset();
		_SetDescriptor(-1, status);
		return status;
	}
	return _SetToPath(path);
}


status_t
BDirectory::SetTo(const node_ref* nref)
{
	std::string path;
	// A node_ref holds no path, so this succeeds only when the cache can supply one for that
	// device and inode.
	status_t status = nref == nullptr ? B_BAD_VALUE
		: FolderPathCache::Default().Lookup(nref->device, nref->node, &path);
	if (status != B_OK) {
		Unset();
		_SetDescriptor(-1, status);
		return status;
	}
	return _SetToPath(path);
}


status_t
BDirectory::SetTo(const BEntry* entry)
{
	BPath path;
	status_t status = entry == nullptr ? B_BAD_VALUE : entry->GetPath(&path);
	if (status != B_OK) {
		Unset();
		_SetDescriptor(-1, status);
		return status;
	}
	return _SetToPath(path.Path());
}


status_t
BDirectory::SetTo(const BDirectory* dir, const char* path)
{
	std::string full;
	status_t status = B_OK;
	// An absolute path does not use dir's location, yet dir must still be initialised. The full
	// path is built in a local before anything is unset, so dir may be this same object.
	if (dir == nullptr || path == nullptr || dir->InitCheck() != B_OK)
		status = B_BAD_VALUE;
	else if (path[0] == '/')
		full = path;
	else if ((status = dir->_CurrentPath(&full)) == B_OK)
		full = join_path(full, path);
	std::string normalized;
	if (status == B_OK)
		status = normalize_path(full.c_str(), &normalized);
	if (status != B_OK) {
		Unset();
		_SetDescriptor(-1, status);
		return status;
	}
	return _SetToPath(normalized);
}


void
BDirectory::Unset()
{
	_CloseIteration();
	BNode::Unset();
	fPath.clear();
	fDevice = 0;
	fNode = 0;
}


status_t
BDirectory::_CurrentPath(std::string* path) const
{
	if (InitCheck() != B_OK)
		return B_NO_INIT;
	struct stat st;
	// A path that still exists may now lead to another folder, for instance when the old one was
	// renamed and a new one made in its place; device and inode tell them apart.
	if (stat(fPath.c_str(), &st) == 0 && st.st_dev == fDevice
		&& st.st_ino == fNode) {
		*path = fPath;
		return B_OK;
	}
	if (FolderPathCache::Default().Lookup(fDevice, fNode, path) == B_OK)
		return B_OK;
	// Moved by someone else: the system still knows where the open
	// folder is, unless it was deleted.
	if (fstat(_Descriptor(), &st) != 0 || st.st_nlink == 0)
		return B_ENTRY_NOT_FOUND;
	std::vector<char> buffer(B_PATH_NAME_LENGTH + 1);
	std::string link = "/proc/self/fd/" + std::to_string(_Descriptor());
	ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
	// readlink adds no terminator and cuts long results silently, so a length that fills the
	// buffer is treated as possibly cut.
	if (length <= 0 || static_cast<size_t>(length) >= buffer.size()
		|| buffer[0] != '/') {
		return B_ENTRY_NOT_FOUND;
	}
	std::string moved(buffer.data(), length);
	// The folder may have moved again or been deleted since the link was read, so the path counts
	// only if it leads to the same inode.
	if (stat(moved.c_str(), &st) != 0 || st.st_dev != fDevice
		|| st.st_ino != fNode) {
		return B_ENTRY_NOT_FOUND;
	}
	FolderPathCache::Default().Remember(fDevice, fNode, moved);
	*path = std::move(moved);
	return B_OK;
}


status_t
BDirectory::GetEntry(BEntry* entry) const
{
	if (entry == nullptr)
		return B_BAD_VALUE;
	std::string path;
	status_t status = _CurrentPath(&path);
	if (status != B_OK) {
		entry->Unset();
		return status;
	}
	return entry->SetTo(path.c_str());
}


bool
BDirectory::IsRootDirectory() const
{
	if (InitCheck() != B_OK)
		return false;
	// The root of a volume: its parent lies on another device, or is
	// itself (the root of the tree).
	struct stat parent;
	if (fstatat(_Descriptor(), "..", &parent, 0) != 0)
		return false;
	// At the top of the tree ".." is the folder itself, so the inodes match. At a mount point such
	// as /mnt/disk, ".." is /mnt on another device, so the first test holds.
	return parent.st_dev != fDevice || parent.st_ino == fNode;
}


status_t
BDirectory::FindEntry(const char* path, BEntry* entry, bool traverse) const
{
	if (path == nullptr || entry == nullptr)
		return B_BAD_VALUE;
	status_t status = entry->SetTo(this, path, traverse);
	if (status != B_OK)
		return status;
	if (!entry->Exists()) {
		entry->Unset();
		return B_ENTRY_NOT_FOUND;
	}
	return B_OK;
}


bool
BDirectory::Contains(const char* path, int32 nodeFlags) const
{
	if (path == nullptr || InitCheck() != B_OK)
		return false;
	BEntry entry(this, path);
	return Contains(&entry, nodeFlags);
}


bool
BDirectory::Contains(const BEntry* entry, int32 nodeFlags) const
{
	if (entry == nullptr || entry->InitCheck() != B_OK)
		return false;
	struct stat st;
	if (entry->GetStat(&st) != B_OK || !matches_flavor(st.st_mode, nodeFlags))
		return false;
	std::string folder;
	std::string entryPath;
	if (_CurrentPath(&folder) != B_OK || entry->_CurrentPath(&entryPath) != B_OK)
		return false;
	// A folder does not contain itself, hence the separate test for equal paths.
	return entryPath != folder && BPrivate::path_is_within(entryPath, folder);
}


status_t
BDirectory::GetStatFor(const char* path, struct stat* st) const
{
	if (path == nullptr || st == nullptr)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return B_NO_INIT;
	// A symbolic link is described itself, not its target. A relative path is resolved from the
	// descriptor, so a moved folder needs no path lookup.
	if (fstatat(_Descriptor(), path, st, AT_SYMLINK_NOFOLLOW) != 0)
		return be_status_from_errno(errno);
	return B_OK;
}


// #pragma mark - iteration


status_t
BDirectory::_OpenIteration()
{
	if (fIterator != nullptr)
		return B_OK;
	if (InitCheck() != B_OK)
		return B_NO_INIT;
	// A descriptor of its own, so that the position is ours alone.
	int fd = openat(_Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	// A folder opened with O_PATH passes InitCheck but is refused here, as reading it needs the
	// permission it lacked.
	if (fd < 0)
		return be_status_from_errno(errno);
	fIterator = fdopendir(fd);
	// On success the stream owns fd and closedir closes it; on failure fd is still ours to close.
	if (fIterator == nullptr) {
		status_t status = be_status_from_errno(errno);
		close(fd);
		return status;
	}
	// The references GetNextRef hands out name this folder; make sure it
	// is known by its present path. (Finding it remembers it.)
	std::string current;
	// The result is ignored on purpose: names can be read even when no path is found.
	_CurrentPath(&current);
	return B_OK;
}


void
BDirectory::_CloseIteration()
{
	if (fIterator != nullptr)
		closedir(fIterator);
	fIterator = nullptr;
}


status_t
BDirectory::_NextName(std::string* name)
{
	status_t status = _OpenIteration();
	if (status != B_OK)
		return status;
	for (;;) {
		// readdir returns null both at the end and on an error; only errno, cleared beforehand,
		// tells which.
		errno = 0;
		dirent* entry = readdir(fIterator);
		if (entry == nullptr)
			return errno != 0 ? be_status_from_errno(errno) : B_ENTRY_NOT_FOUND;
		if (!is_dot_or_dot_dot(entry->d_name)) {
			*name = entry->d_name;
			return B_OK;
		}
	}
}


status_t
BDirectory::GetNextEntry(BEntry* entry, bool traverse)
{
	if (entry == nullptr)
		return B_BAD_VALUE;
	std::string name;
	status_t status = _NextName(&name);
	if (status != B_OK) {
		entry->Unset();
		return status;
	}
	return entry->SetTo(this, name.c_str(), traverse);
}


status_t
BDirectory::GetNextRef(entry_ref* ref)
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	std::string name;
	status_t status = _NextName(&name);
	if (status != B_OK)
		return status;
	// The reference is built aside, so the caller's is left untouched on failure.
	entry_ref result(fDevice, fNode, name.c_str());
	if (result.name == nullptr)
		return B_NO_MEMORY;
	*ref = std::move(result);
	return B_OK;
}


status_t
BDirectory::Rewind()
{
	if (InitCheck() != B_OK)
		return B_NO_INIT;
	// Without a stream there is nothing to rewind, since the first read starts at the beginning.
	if (fIterator != nullptr)
		rewinddir(fIterator);
	return B_OK;
}


int32
BDirectory::CountEntries() const
{
	if (InitCheck() != B_OK)
		return B_NO_INIT;
	// A separate stream keeps the position of a running iteration. An error status is returned in
	// place of the count.
	int fd = openat(_Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
		return be_status_from_errno(errno);
	DIR* dir = fdopendir(fd);
	if (dir == nullptr) {
		status_t status = be_status_from_errno(errno);
		close(fd);
		return status;
	}
	int32 count = 0;
	while (dirent* entry = readdir(dir)) {
		if (!is_dot_or_dot_dot(entry->d_name))
			count++;
	}
	closedir(dir);
	return count;
}


// #pragma mark - creation


status_t
BDirectory::CreateDirectory(const char* path, BDirectory* dir)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return B_NO_INIT;
	if (mkdirat(_Descriptor(), path, 0777) != 0)
		return be_status_from_errno(errno);
	// If this fails, the error is returned although the new folder exists on disk.
	if (dir != nullptr)
		return dir->SetTo(this, path);
	return B_OK;
}


status_t
BDirectory::CreateFile(const char* path, BFile* file, bool failIfExists)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return B_NO_INIT;
	uint32 mode = B_READ_WRITE | B_CREATE_FILE
		| (failIfExists ? B_FAIL_IF_EXISTS : B_ERASE_FILE);
	BFile local;
	BFile* target = file != nullptr ? file : &local;
	return target->SetTo(this, path, mode);
}


// #pragma mark - create_directory


status_t
create_directory(const char* path, mode_t mode)
{
	std::string normalized;
	status_t status = normalize_path(path, &normalized);
	if (status != B_OK)
		return status;

	// Walk down from the root, making each missing level.
	size_t end = 0;
	while (end != std::string::npos) {
		// For "/a/b" the search from index 1 finds the slash at 2, giving the level "/a"; the next
		// finds none, giving "/a/b" and ending the loop. For "/" the only level is "/" itself.
		end = normalized.find('/', end + 1);
		std::string level = normalized.substr(0, end);
		struct stat st;
		if (stat(level.c_str(), &st) == 0) {
			if (!S_ISDIR(st.st_mode))
				return B_NOT_A_DIRECTORY;
			continue;
		}
		if (errno != ENOENT)
			return be_status_from_errno(errno);
		if (mkdir(level.c_str(), mode) != 0) {
			// Someone else may have made it in between.
			int error = errno;
			// A dangling link also comes here: stat reports it missing, mkdir reports EEXIST, and
			// the second stat fails, so the mkdir error is returned.
			if (error != EEXIST || stat(level.c_str(), &st) != 0)
				return be_status_from_errno(error);
			if (!S_ISDIR(st.st_mode))
				return B_NOT_A_DIRECTORY;
		}
	}
	return B_OK;
}
