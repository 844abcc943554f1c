/*
 * Opens files through openat and carries reads, writes, seeks and resizing over to the matching
 * system calls. Each SetTo turns its argument into a path and hands it to _OpenAt, or to _Fail
 * when no path can be had; both drop the earlier file and record the outcome. fMode keeps the mode
 * of the last successful open. The I/O calls check InitCheck first, and the transfers and SetSize
 * then check fMode, so a refused call never reaches the system.
 */
#include <File.h>

#include <Directory.h>
#include <Entry.h>
#include <Path.h>

#include "StoragePaths.h"

#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opened to be read and nothing else: neither created nor written.
bool
is_reading_only(uint32 openMode)
{
	return (openMode & B_ACCESS_MODE_MASK) == B_READ_ONLY
		&& (openMode & (B_CREATE_FILE | B_ERASE_FILE)) == 0;
}


// Example: B_WRITE_ONLY with B_CREATE_FILE and B_FAIL_IF_EXISTS gives O_WRONLY, O_CREAT and O_EXCL
// on top of the two flags set for every open.
int
host_flags(uint32 openMode)
{
	int flags = O_CLOEXEC | O_NOCTTY;
	switch (openMode & B_ACCESS_MODE_MASK) {
		case B_WRITE_ONLY:	flags |= O_WRONLY; break;
		case B_READ_WRITE:	flags |= O_RDWR; break;
		default:			flags |= O_RDONLY; break;
	}
	if ((openMode & B_CREATE_FILE) != 0) {
		flags |= O_CREAT;
		// Looked at only together with B_CREATE_FILE, since O_EXCL has no defined meaning without
		// O_CREAT.
		if ((openMode & B_FAIL_IF_EXISTS) != 0)
			flags |= O_EXCL;
	}
	if ((openMode & B_ERASE_FILE) != 0)
		flags |= O_TRUNC;
	if ((openMode & B_OPEN_AT_END) != 0)
		flags |= O_APPEND;
	// A named pipe would hold the open until a writer comes; the file is
	// looked at before anything waits on it.
	if (is_reading_only(openMode))
		flags |= O_NONBLOCK;
	return flags;
}


// A transfer larger than a signed count can report is cut to what it can.
size_t
clip_size(size_t size)
{
	return std::min<size_t>(size, std::numeric_limits<ssize_t>::max());
}

}	// namespace


BFile::BFile() = default;


// A constructor cannot return the status of SetTo; the caller asks InitCheck.
BFile::BFile(const entry_ref* ref, uint32 openMode)
{
	SetTo(ref, openMode);
}


BFile::BFile(const BEntry* entry, uint32 openMode)
{
	SetTo(entry, openMode);
}


BFile::BFile(const char* path, uint32 openMode)
{
	SetTo(path, openMode);
}


BFile::BFile(const BDirectory* dir, const char* path, uint32 openMode)
{
	SetTo(dir, path, openMode);
}


BFile::BFile(const BFile& file)
	:
	BNode(file),
	BPositionIO(),
	fMode(file.fMode)
{
}


BFile::~BFile() = default;


BFile&
BFile::operator=(const BFile& file)
{
	if (this != &file) {
		BNode::operator=(file);
		fMode = file.fMode;
	}
	return *this;
}


// Unset comes first because it clears fMode and lets go of the old file; the status is recorded
// after it so that it is what remains.
status_t
BFile::_Fail(status_t status)
{
	Unset();
	_SetDescriptor(-1, status);
	return status;
}


status_t
BFile::SetTo(const char* path, uint32 openMode)
{
	std::string normalized;
	status_t status = BPrivate::normalize_path(path, &normalized);
	if (status != B_OK)
		return _Fail(status);
	return _OpenAt(AT_FDCWD, normalized.c_str(), openMode);
}


status_t
BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
	std::string path;
	status_t status = BPrivate::path_for_ref(ref, &path);
	if (status != B_OK)
		return _Fail(status);
	return _OpenAt(AT_FDCWD, path.c_str(), openMode);
}


status_t
BFile::SetTo(const BEntry* entry, uint32 openMode)
{
	if (entry == nullptr)
		return _Fail(B_BAD_VALUE);
	BPath path;
	status_t status = entry->GetPath(&path);
	if (status != B_OK)
		return _Fail(status);
	return _OpenAt(AT_FDCWD, path.Path(), openMode);
}


status_t
BFile::SetTo(const BDirectory* dir, const char* path, uint32 openMode)
{
	if (dir == nullptr || dir->InitCheck() != B_OK || path == nullptr)
		return _Fail(B_BAD_VALUE);
	// An absolute path does not depend on dir and takes the normalizing overload; a relative one
	// is resolved by the kernel against the folder's descriptor.
	if (path[0] == '/')
		return SetTo(path, openMode);
	return _OpenAt(_DescriptorOf(dir), path, openMode);
}


status_t
BFile::_OpenAt(int folderFD, const char* path, uint32 openMode)
{
	int fd = openat(folderFD, path, host_flags(openMode), 0666);
	status_t status = B_OK;
	if (fd < 0) {
		// errno is read before fstatat, which may overwrite it. A regular file or a folder keeps
		// this error.
		status = be_status_from_errno(errno);
		// A socket cannot be opened at all (ENXIO); what it is says more.
		struct stat st;
		if (is_reading_only(openMode) && fstatat(folderFD, path, &st, 0) == 0
				&& !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
			status = be_status_from_file_type(st.st_mode);
		}
	} else {
		struct stat st;
		// The type is checked on the open descriptor, so the answer is about the very file that
		// was opened. Other modes refuse only folders, which lets FileReplacement write straight
		// into a pipe or device.
		if (fstat(fd, &st) != 0)
			status = be_status_from_errno(errno);
		else if (is_reading_only(openMode))
			status = be_status_from_file_type(st.st_mode);
		else if (S_ISDIR(st.st_mode))
			status = B_IS_A_DIRECTORY;
		// Reads of a regular file never wait; the flag only had to keep
		// the open from waiting. The flags are known: no need to ask.
		if (status == B_OK && is_reading_only(openMode)
				&& fcntl(fd, F_SETFL, host_flags(openMode) & ~O_NONBLOCK) != 0)
			status = be_status_from_errno(errno);
		if (status != B_OK) {
			close(fd);
			fd = -1;
		}
	}
	// The descriptor held so far closes once the new one is open.
	Unset();
	_SetDescriptor(fd, status);
	// After a failure fMode stays at the 0 that Unset left.
	if (status == B_OK)
		fMode = openMode;
	return status;
}


void
BFile::Unset()
{
	BNode::Unset();
	fMode = 0;
}


bool
BFile::IsReadable() const
{
	return InitCheck() == B_OK
		&& (fMode & B_ACCESS_MODE_MASK) != B_WRITE_ONLY;
}


bool
BFile::IsWritable() const
{
	uint32 access = fMode & B_ACCESS_MODE_MASK;
	return InitCheck() == B_OK
		&& (access == B_WRITE_ONLY || access == B_READ_WRITE);
}


ssize_t
BFile::Read(void* buffer, size_t size)
{
	// Checked apart from IsReadable, which is also false without an open file, so that the caller
	// can tell B_NO_INIT from B_NOT_ALLOWED.
	if (InitCheck() != B_OK)
		return B_NO_INIT;
	if (!IsReadable())
		return B_NOT_ALLOWED;
	ssize_t result;
	// EINTR means that nothing was transferred yet, so repeating the call loses no data. A short
	// count is returned as it is, and 0 means the end of the file.
	do {
		result = read(_Descriptor(), buffer, clip_size(size));
	} while (result < 0 && errno == EINTR);
	return result < 0 ? be_status_from_errno(errno) : result;
}


ssize_t
BFile::ReadAt(off_t position, void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return B_NO_INIT;
	if (position < 0)
		return B_BAD_VALUE;
	if (!IsReadable())
		return B_NOT_ALLOWED;
	ssize_t result;
	do {
		// pread leaves the file position alone, so ReadAt does not disturb a run of Read calls.
		result = pread(_Descriptor(), buffer, clip_size(size), position);
	} while (result < 0 && errno == EINTR);
	return result < 0 ? be_status_from_errno(errno) : result;
}


ssize_t
BFile::Write(const void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return B_NO_INIT;
	if (!IsWritable())
		return B_NOT_ALLOWED;
	ssize_t result;
	do {
		// With B_OPEN_AT_END the descriptor has O_APPEND, and each write goes to the end wherever
		// Seek left the position.
		result = write(_Descriptor(), buffer, clip_size(size));
	} while (result < 0 && errno == EINTR);
	return result < 0 ? be_status_from_errno(errno) : result;
}


ssize_t
BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return B_NO_INIT;
	if (position < 0)
		return B_BAD_VALUE;
	if (!IsWritable())
		return B_NOT_ALLOWED;
	ssize_t result;
	do {
		result = pwrite(_Descriptor(), buffer, clip_size(size), position);
	} while (result < 0 && errno == EINTR);
	return result < 0 ? be_status_from_errno(errno) : result;
}


off_t
BFile::Seek(off_t position, uint32 seekMode)
{
	if (InitCheck() != B_OK)
		return B_NO_INIT;
	// Example: in a file of 100 bytes, Seek(-10, SEEK_END) returns 90.
	if (seekMode != SEEK_SET && seekMode != SEEK_CUR && seekMode != SEEK_END)
		return B_BAD_VALUE;
	off_t result = lseek(_Descriptor(), position, static_cast<int>(seekMode));
	return result < 0 ? be_status_from_errno(errno) : result;
}


off_t
BFile::Position() const
{
	if (InitCheck() != B_OK)
		return B_NO_INIT;
	// Moving by 0 from the current place reports the position without changing it.
	off_t result = lseek(_Descriptor(), 0, SEEK_CUR);
	return result < 0 ? be_status_from_errno(errno) : result;
}


status_t
BFile::GetSize(off_t* size) const
{
	// The qualified name is needed: a plain GetSize would call this override again.
	return BNode::GetSize(size);
}


status_t
BFile::SetSize(off_t size)
{
	if (InitCheck() != B_OK)
		return B_NO_INIT;
	if (size < 0)
		return B_BAD_VALUE;
	if (!IsWritable())
		return B_NOT_ALLOWED;
	int result;
	do {
		// Growing the file fills it with zeros. The position does not move: after writing 100
		// bytes and SetSize(0), the next Write still starts at 100 unless the file is open for
		// appending.
		result = ftruncate(_Descriptor(), size);
	} while (result != 0 && errno == EINTR);
	return result != 0 ? be_status_from_errno(errno) : B_OK;
}
