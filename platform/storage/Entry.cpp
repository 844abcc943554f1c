/*
 * Implements references and entries that name a place by its folder's device and inode plus a leaf
 * name, so they survive a move of the folder. Setting an entry reduces a path or reference to that
 * form and keeps the result in fStatus. Operations that touch the disk first turn the form back
 * into a present path through _CurrentFolder, then make the system call. All entries share the
 * default FolderPathCache, which answers between paths and folder nodes and has to be told when a
 * folder is moved here.
 */
#include <Entry.h>

#include <Directory.h>
#include <Path.h>

#include "FolderPathCache.h"
#include "StoragePaths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using BPrivate::FolderPathCache;
using BPrivate::is_normal_path;
using BPrivate::join_path;
using BPrivate::normalize_path;
using BPrivate::path_for_ref;
using BPrivate::split_path;

namespace {

status_t
read_link(const std::string& path, std::string* target)
{
	std::vector<char> buffer(256);
	for (;;) {
		ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
		if (length < 0)
			return be_status_from_errno(errno);
		// readlink cuts a long target without an error and adds no terminator, so a completely
		// filled buffer counts as possibly cut. A target of exactly 256 bytes is therefore read
		// again with 512.
		if (static_cast<size_t>(length) < buffer.size()) {
			target->assign(buffer.data(), length);
			return B_OK;
		}
		buffer.resize(buffer.size() * 2);
	}
}


char*
copy_name(const char* name)
{
	return name != nullptr ? strdup(name) : nullptr;
}

}	// namespace


// #pragma mark - entry_ref


entry_ref::entry_ref()
	:
	device(0),
	directory(0),
	name(nullptr)
{
}


entry_ref::entry_ref(dev_t dev, ino_t dir, const char* name)
	:
	device(dev),
	directory(dir),
	name(copy_name(name))
{
}


entry_ref::entry_ref(const entry_ref& ref)
	:
	device(ref.device),
	directory(ref.directory),
	name(copy_name(ref.name))
{
}


entry_ref::entry_ref(entry_ref&& ref) noexcept
	:
	device(ref.device),
	directory(ref.directory),
	name(ref.name)
{
	// Ownership of the string has moved here; left in place, the pointer would be freed by both
	// destructors.
	ref.name = nullptr;
}


entry_ref::~entry_ref()
{
	free(name);
}


entry_ref&
entry_ref::operator=(const entry_ref& ref)
{
	if (this != &ref) {
		device = ref.device;
		directory = ref.directory;
		set_name(ref.name);
	}
	return *this;
}


entry_ref&
entry_ref::operator=(entry_ref&& ref) noexcept
{
	if (this != &ref) {
		device = ref.device;
		directory = ref.directory;
		free(name);
		name = ref.name;
		ref.name = nullptr;
	}
	return *this;
}


status_t
entry_ref::set_name(const char* newName)
{
	// The copy is made before the old name is freed, so a failed allocation leaves the old name in
	// place, and newName may point into the name being replaced.
	char* copy = nullptr;
	if (newName != nullptr) {
		copy = strdup(newName);
		if (copy == nullptr)
			return B_NO_MEMORY;
	}
	free(name);
	name = copy;
	return B_OK;
}


bool
entry_ref::operator==(const entry_ref& ref) const
{
	if (device != ref.device || directory != ref.directory)
		return false;
	// A null name equals only another null name, not an empty one; strcmp must not see either
	// null.
	if (name == nullptr || ref.name == nullptr)
		return name == ref.name;
	return strcmp(name, ref.name) == 0;
}


bool
entry_ref::operator!=(const entry_ref& ref) const
{
	return !(*this == ref);
}


bool
operator<(const entry_ref& a, const entry_ref& b)
{
	if (a.device != b.device)
		return a.device < b.device;
	if (a.directory != b.directory)
		return a.directory < b.directory;
	const char* nameA = a.name != nullptr ? a.name : "";
	const char* nameB = b.name != nullptr ? b.name : "";
	return strcmp(nameA, nameB) < 0;
}


// A path that is normal as it stands holds its folder and leaf already:
// the folder is found from a view of it, and the leaf is the only thing
// copied. Any other path takes the way of an entry.
status_t
get_ref_for_path(const char* path, entry_ref* ref)
{
	if (path == nullptr || ref == nullptr)
		return B_BAD_VALUE;
	size_t length = 0;
	if (!is_normal_path(path, &length)) {
		BEntry entry(path);
		status_t status = entry.InitCheck();
		if (status != B_OK)
			return status;
		return entry.GetRef(ref);
	}
	// For "/boot/notes" the last slash is at 5, which gives the folder "/boot" and the leaf
	// "notes". For "/boot" it is at 0, and the length of 1 keeps the slash so that the folder is
	// "/" and not empty.
	const std::string_view whole(path, length);
	const size_t slash = whole.rfind('/');
	dev_t device;
	ino_t directory;
	status_t status = FolderPathCache::Default().Find(
		whole.substr(0, slash == 0 ? 1 : slash), &device, &directory);
	if (status != B_OK)
		return status;
	// The name is set first because it is the only step left that can fail; on failure ref keeps
	// its former device, directory and name together.
	status = ref->set_name(path + slash + 1);
	if (status != B_OK)
		return status;
	ref->device = device;
	ref->directory = directory;
	return B_OK;
}


// #pragma mark - BEntry


BEntry::BEntry() = default;


// A constructor cannot return the status of SetTo, so callers have to ask InitCheck afterwards.
// The same holds for the other constructors that take a place.
BEntry::BEntry(const BDirectory* dir, const char* path, bool traverse)
{
	SetTo(dir, path, traverse);
}


BEntry::BEntry(const entry_ref* ref, bool traverse)
{
	SetTo(ref, traverse);
}


BEntry::BEntry(const char* path, bool traverse)
{
	SetTo(path, traverse);
}


BEntry::BEntry(const BEntry& entry)
	:
	BStatable(),
	fFolder(entry.fFolder),
	fLeaf(entry.fLeaf),
	fDevice(entry.fDevice),
	fDirectory(entry.fDirectory),
	fStatus(entry.fStatus)
{
}


BEntry::~BEntry() = default;


BEntry&
BEntry::operator=(const BEntry& item)
{
	if (this != &item) {
		fFolder = item.fFolder;
		fLeaf = item.fLeaf;
		fDevice = item.fDevice;
		fDirectory = item.fDirectory;
		fStatus = item.fStatus;
	}
	return *this;
}


status_t
BEntry::SetTo(const char* path, bool traverse)
{
	std::string normalized;
	status_t status = normalize_path(path, &normalized);
	if (status != B_OK) {
		// Unset puts B_NO_INIT into fStatus, so the real reason has to be stored after it.
		Unset();
		return fStatus = status;
	}
	return _SetToPath(normalized, traverse);
}


status_t
BEntry::SetTo(const BDirectory* dir, const char* path, bool traverse)
{
	if (dir == nullptr || dir->InitCheck() != B_OK) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	if (path != nullptr && path[0] == '/')
		return SetTo(path, traverse);
	std::string folder;
	status_t status = dir->_CurrentPath(&folder);
	if (status == B_OK && path != nullptr)
		folder = join_path(folder, path);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	return SetTo(folder.c_str(), traverse);
}


status_t
BEntry::SetTo(const entry_ref* ref, bool traverse)
{
	// An entry that does not follow a link at its end needs no more than
	// the folder's path, which the lookup has just found to lead to the
	// reference's folder. Names that normalising would change, and paths
	// at the limits, take the general way.
	const size_t nameLength = ref != nullptr && ref->name != nullptr
		? strlen(ref->name) : 0;
	if (!traverse && nameLength > 0 && nameLength < B_FILE_NAME_LENGTH
		&& strchr(ref->name, '/') == nullptr && strcmp(ref->name, ".") != 0
		&& strcmp(ref->name, "..") != 0) {
		std::string folder;
		status_t status = FolderPathCache::Default().Lookup(ref->device,
			ref->directory, &folder);
		if (status != B_OK) {
			Unset();
			return fStatus = status;
		}
		// The 1 stands for the slash between folder and name. For the folder "/" this counts one
		// byte too many, which merely sends a path right at the limit the general way.
		if (folder.size() + 1 + nameLength < B_PATH_NAME_LENGTH) {
			fFolder = std::move(folder);
			fLeaf = ref->name;
			fDevice = ref->device;
			fDirectory = ref->directory;
			return fStatus = B_OK;
		}
	}
	std::string path;
	status_t status = path_for_ref(ref, &path);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	return _SetToPath(path, traverse);
}


// Splits the path, finds the node of its folder, and stores both with the leaf. With traverse, a
// link at the end is replaced by its target and the loop starts over: if "/a/link" points to
// "file", the next round works on "/a/file". A missing leaf is accepted, also at the end of a
// link, but a missing folder is an error. As Unset runs first, a failure leaves nothing but the
// status.
status_t
BEntry::_SetToPath(const std::string& path, bool traverse)
{
	Unset();
	std::string current = path;
	for (int links = 0; ; links++) {
		std::string folder;
		std::string leaf;
		split_path(current, &folder, &leaf);
		if (leaf.empty()) {
			// The root: its own folder.
			leaf = ".";
		}

		dev_t device;
		ino_t directory;
		status_t status = FolderPathCache::Default().Find(folder, &device,
			&directory);
		if (status != B_OK)
			return fStatus = status;

		struct stat leafStat;
		std::string target;
		if (traverse && leaf != "."
			&& lstat(current.c_str(), &leafStat) == 0
			&& S_ISLNK(leafStat.st_mode)) {
			// links counts the links already followed, so B_MAX_SYMLINKS of them are allowed and
			// the next one fails. This also ends a circle of links.
			if (links >= B_MAX_SYMLINKS)
				return fStatus = B_LINK_LIMIT;
			status = read_link(current, &target);
			if (status != B_OK)
				return fStatus = status;
			if (target.empty())
				return fStatus = B_ENTRY_NOT_FOUND;
			// A relative target is meant from the folder that holds the link, not from the
			// program's current folder.
			if (target[0] != '/')
				target = join_path(folder, target);
			status = normalize_path(target.c_str(), &current);
			if (status != B_OK)
				return fStatus = status;
			continue;
		}

		fFolder = std::move(folder);
		fLeaf = std::move(leaf);
		fDevice = device;
		fDirectory = directory;
		return fStatus = B_OK;
	}
}


void
BEntry::Unset()
{
	fFolder.clear();
	fLeaf.clear();
	fDevice = 0;
	fDirectory = 0;
	fStatus = B_NO_INIT;
}


// Tries the cheapest answer first: the cache confirms the stored path, or stat shows that it still
// leads to the same device and inode, or the folder is looked up by its node. A new path goes only
// to the caller; fFolder keeps the old one, so the search is repeated on the next call.
status_t
BEntry::_CurrentFolder(std::string* folder) const
{
	if (fStatus != B_OK)
		return B_NO_INIT;
	if (FolderPathCache::Default().Confirms(fDevice, fDirectory, fFolder)) {
		*folder = fFolder;
		return B_OK;
	}
	struct stat st;
	if (stat(fFolder.c_str(), &st) == 0 && st.st_dev == fDevice
		&& st.st_ino == fDirectory) {
		*folder = fFolder;
		return B_OK;
	}
	return FolderPathCache::Default().Lookup(fDevice, fDirectory, folder);
}


status_t
BEntry::_CurrentPath(std::string* path) const
{
	status_t status = _CurrentFolder(path);
	if (status != B_OK)
		return status;
	// The root's leaf "." adds nothing to its folder "/". For other entries the slash is added
	// only where it is missing, so that "/" and "etc" give "/etc" and not "//etc".
	if (fLeaf != ".") {
		if (path->empty() || path->back() != '/')
			*path += '/';
		*path += fLeaf;
	}
	return B_OK;
}


status_t
BEntry::_ParentPath(std::string* parent) const
{
	const status_t status = _CurrentFolder(parent);
	if (status != B_OK)
		return status;
	return fLeaf == "." ? B_ENTRY_NOT_FOUND : B_OK;
}


bool
BEntry::Exists() const
{
	struct stat st;
	return GetStat(&st) == B_OK;
}


// Uses lstat, so a link is described itself and a link whose target is missing still exists. Since
// Exists relies on this, it also answers false when the path cannot be reached for some other
// reason.
status_t
BEntry::GetStat(struct stat* st) const
{
	if (st == nullptr)
		return B_BAD_VALUE;
	std::string path;
	status_t status = _CurrentPath(&path);
	if (status != B_OK)
		return status;
	if (lstat(path.c_str(), st) != 0)
		return be_status_from_errno(errno);
	return B_OK;
}


status_t
BEntry::GetRef(entry_ref* ref) const
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return B_NO_INIT;
	// No path is needed here, as the node numbers stay valid when the folder moves. The reference
	// is built aside so that the caller's stays unchanged if its name cannot be copied.
	entry_ref result(fDevice, fDirectory, fLeaf.c_str());
	if (result.name == nullptr)
		return B_NO_MEMORY;
	*ref = std::move(result);
	return B_OK;
}


status_t
BEntry::GetPath(BPath* path) const
{
	if (path == nullptr)
		return B_BAD_VALUE;
	std::string current;
	status_t status = _CurrentPath(&current);
	if (status != B_OK) {
		path->Unset();
		return status;
	}
	return path->SetTo(current.c_str());
}


status_t
BEntry::GetParent(BEntry* entry) const
{
	if (entry == nullptr)
		return B_BAD_VALUE;
	std::string parent;
	const status_t status = _ParentPath(&parent);
	if (status != B_OK)
		return status;
	return entry->SetTo(parent.c_str());
}


status_t
BEntry::GetParent(BDirectory* dir) const
{
	if (dir == nullptr)
		return B_BAD_VALUE;
	std::string parent;
	const status_t status = _ParentPath(&parent);
	if (status != B_OK)
		return status;
	return dir->SetTo(parent.c_str());
}


status_t
BEntry::GetName(char* buffer) const
{
	if (buffer == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return B_NO_INIT;
	// The two branches give a temporary string, which the reference keeps alive to the end of the
	// function. The root reads as "/", and the copy takes the terminating zero along.
	const std::string& name = fLeaf == "." ? std::string("/") : fLeaf;
	// Components are shorter than B_FILE_NAME_LENGTH by construction.
	memcpy(buffer, name.c_str(), name.size() + 1);
	return B_OK;
}


status_t
BEntry::Rename(const char* path, bool clobber)
{
	if (path == nullptr || *path == '\0')
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return B_NO_INIT;
	std::string folder;
	status_t status = _CurrentFolder(&folder);
	if (status != B_OK)
		return status;
	std::string target;
	// The string made by join_path lives until the end of this whole statement, so its c_str is
	// still valid inside normalize_path. Storing that pointer in a variable first would leave it
	// dangling.
	status = normalize_path(path[0] == '/' ? path
		: join_path(folder, path).c_str(), &target);
	if (status != B_OK)
		return status;
	return _MoveToPath(target, clobber);
}


status_t
BEntry::MoveTo(BDirectory* dir, const char* path, bool clobber)
{
	if (fStatus != B_OK)
		return B_NO_INIT;
	if (path != nullptr && path[0] == '/')
		return Rename(path, clobber);
	if (dir == nullptr || dir->InitCheck() != B_OK)
		return B_BAD_VALUE;
	std::string folder;
	status_t status = dir->_CurrentPath(&folder);
	if (status != B_OK)
		return status;
	std::string target;
	// Without a path the entry keeps its leaf name: "/a/x" moved to the folder "/b" becomes
	// "/b/x".
	status = normalize_path(join_path(folder,
		path != nullptr ? path : fLeaf).c_str(), &target);
	if (status != B_OK)
		return status;
	return _MoveToPath(target, clobber);
}


status_t
BEntry::_MoveToPath(const std::string& target, bool clobber)
{
	std::string current;
	status_t status = _CurrentPath(&current);
	if (status != B_OK)
		return status;
	if (fLeaf == ".")
		return B_NOT_ALLOWED;
	// Moving an entry onto itself succeeds without touching the disk. Without this test, a move
	// that may not clobber would find the entry itself in the way and report B_FILE_EXISTS.
	if (current == target)
		return B_OK;
	// The kind has to be read before the move, because afterwards nothing is left at the old path
	// to ask about.
	struct stat st;
	if (lstat(current.c_str(), &st) != 0)
		return be_status_from_errno(errno);

	int result;
	if (clobber) {
		result = rename(current.c_str(), target.c_str());
	} else {
		// The kernel tests for an existing target and moves in one step, so a file that appears in
		// between is not overwritten.
		result = renameat2(AT_FDCWD, current.c_str(), AT_FDCWD,
			target.c_str(), RENAME_NOREPLACE);
		if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
			// A file system without the atomic form: check, then move.
			struct stat existing;
			if (lstat(target.c_str(), &existing) == 0)
				return B_FILE_EXISTS;
			result = rename(current.c_str(), target.c_str());
		}
	}
	if (result != 0)
		return be_status_from_errno(errno);

	// Only a moved folder changes the paths of what lies beneath it. The cache is told before
	// _SetToPath asks it about the new place.
	if (S_ISDIR(st.st_mode))
		FolderPathCache::Default().Moved(current, target);
	return _SetToPath(target, false);
}


status_t
BEntry::Remove()
{
	std::string path;
	status_t status = _CurrentPath(&path);
	if (status != B_OK)
		return status;
	struct stat st;
	if (lstat(path.c_str(), &st) != 0)
		return be_status_from_errno(errno);
	// lstat does not follow links, so a link to a folder is unlinked and the folder stays. rmdir
	// refuses a folder that still has entries, and that error is returned.
	int result = S_ISDIR(st.st_mode) ? rmdir(path.c_str())
		: unlink(path.c_str());
	if (result != 0)
		return be_status_from_errno(errno);
	return B_OK;
}


bool
BEntry::operator==(const BEntry& item) const
{
	// Two entries that are not set are equal whatever their status says, while a set one never
	// equals an unset one. Set entries are compared by folder node and leaf, so different paths to
	// the same folder still match.
	if (fStatus != B_OK || item.fStatus != B_OK)
		return fStatus != B_OK && item.fStatus != B_OK;
	return fDevice == item.fDevice && fDirectory == item.fDirectory
		&& fLeaf == item.fLeaf;
}


bool
BEntry::operator!=(const BEntry& item) const
{
	return !(*this == item);
}


void
BPrivate::stop_following_folders()
{
	FolderPathCache::Default().StopWatching();
}


uint64
BPrivate::folder_paths_version()
{
	return FolderPathCache::Default().Version();
}
