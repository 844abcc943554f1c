/*
 * Holds a path as text together with a status, and the text counts only while the status is B_OK.
 * The setters for refs, entries and folders first obtain a path string from the storage classes;
 * strings, folders and Append() all end in the SetTo() that normalises. A failed setter leaves the
 * object without a path and keeps the error for InitCheck(), which is how constructors and
 * assignment report it.
 */
#include <Path.h>

#include <Directory.h>
#include <Entry.h>

#include "StoragePaths.h"

using BPrivate::join_path;
using BPrivate::normalize_path;


BPath::BPath() = default;


BPath::BPath(const BPath& path)
	:
	fPath(path.fPath),
	fStatus(path.fStatus)
{
}


BPath::BPath(const entry_ref* ref)
{
	SetTo(ref);
}


BPath::BPath(const BEntry* entry)
{
	SetTo(entry);
}


BPath::BPath(const char* dir, const char* leaf, bool normalize)
{
	SetTo(dir, leaf, normalize);
}


BPath::BPath(const BDirectory* dir, const char* leaf, bool normalize)
{
	SetTo(dir, leaf, normalize);
}


BPath::~BPath() = default;


status_t
BPath::SetTo(const entry_ref* ref)
{
	if (ref == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	BEntry entry(ref);
	if (entry.InitCheck() != B_OK) {
		Unset();
		return fStatus = entry.InitCheck();
	}
	return SetTo(&entry);
}


status_t
BPath::SetTo(const BEntry* entry)
{
	if (entry == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	status_t status = entry->GetPath(this);
	if (status != B_OK) {
		// Unset() resets the status to B_NO_INIT, so the error is stored after it.
		Unset();
		fStatus = status;
	}
	return status;
}


status_t
BPath::SetTo(const char* path, const char* leaf, bool /*normalize*/)
{
	if (path == nullptr || (leaf != nullptr && leaf[0] == '/')) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	// Normalised aside first: path may be our own Path().
	std::string normalized;
	status_t status = leaf != nullptr
		? normalize_path(join_path(path, leaf).c_str(), &normalized)
		: normalize_path(path, &normalized);
	Unset();
	if (status != B_OK)
		return fStatus = status;
	fPath = std::move(normalized);
	return fStatus = B_OK;
}


status_t
BPath::SetTo(const BDirectory* dir, const char* leaf, bool normalize)
{
	// A folder that failed to initialise gives B_BAD_VALUE, not its own error.
	if (dir == nullptr || dir->InitCheck() != B_OK) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	std::string folder;
	status_t status = dir->_CurrentPath(&folder);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	return SetTo(folder.c_str(), leaf, normalize);
}


void
BPath::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}


status_t
BPath::Append(const char* path, bool normalize)
{
	// An unset path stays as it is, but a failure in SetTo() below, such as for an absolute path,
	// loses the old path too.
	if (fStatus != B_OK)
		return B_BAD_VALUE;
	if (path == nullptr)
		return B_OK;
	std::string current = fPath;
	return SetTo(current.c_str(), path, normalize);
}


const char*
BPath::Path() const
{
	return fStatus == B_OK ? fPath.c_str() : nullptr;
}


const char*
BPath::Leaf() const
{
	if (fStatus != B_OK)
		return nullptr;
	// For "/boot/home" the last slash is at 5, so the result points at "home" inside fPath; it is
	// valid only until the path changes.
	return fPath.c_str() + fPath.rfind('/') + 1;
}


status_t
BPath::GetParent(BPath* path) const
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return B_NO_INIT;
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	size_t slash = fPath.rfind('/');
	// "/boot/home" gives "/boot"; "/boot" has its only slash at 0 and would give "", hence the
	// special case. Built before the assignment, so path may be this object.
	std::string parent = slash == 0 ? std::string("/")
		: fPath.substr(0, slash);
	path->fPath = std::move(parent);
	path->fStatus = B_OK;
	return B_OK;
}


bool
BPath::operator==(const BPath& item) const
{
	return *this == item.Path();
}


bool
BPath::operator==(const char* path) const
{
	const char* mine = Path();
	// With a null on either side, only two nulls are equal: two unset paths match even when their
	// errors differ.
	if (mine == nullptr || path == nullptr)
		return mine == path;
	return fPath == path;
}


bool
BPath::operator!=(const BPath& item) const
{
	return !(*this == item);
}


bool
BPath::operator!=(const char* path) const
{
	return !(*this == path);
}


BPath&
BPath::operator=(const BPath& item)
{
	if (this != &item) {
		fPath = item.fPath;
		fStatus = item.fStatus;
	}
	return *this;
}


BPath&
BPath::operator=(const char* path)
{
	if (path == nullptr)
		Unset();
	else
		SetTo(path);
	return *this;
}
