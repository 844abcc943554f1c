#include "InPlaceCopy.h"

#include "TemporaryFiles.h"

#include <Errors.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BPrivate {
namespace in_place_copy {

namespace {

// Pieces small enough that a hook hears of the copy often, large enough
// that the calls cost nothing next to the bytes.
const size_t kKernelPiece = 8 * 1024 * 1024;
const size_t kBufferPiece = 1024 * 1024;

std::atomic<CopyHook> gCopyHook{nullptr};


void
report_progress(off_t copied, off_t size)
{
	CopyHook hook = gCopyHook.load(std::memory_order_acquire);
	if (hook != nullptr)
		hook(copied, size);
}


status_t
name_for(const struct statx& info, std::string* name)
{
	if ((info.stx_mask & STATX_INO) == 0)
		return B_NOT_SUPPORTED;
	// Without a birth time the device and inode alone tell.
	unsigned long long birth = 0;
	if ((info.stx_mask & STATX_BTIME) != 0) {
		birth = (unsigned long long)info.stx_btime.tv_sec * 1000000000ull
			+ info.stx_btime.tv_nsec;
	}
	char text[96];
	snprintf(text, sizeof(text), ".pelko-rescue-%x.%x-%llx-%llx",
		info.stx_dev_major, info.stx_dev_minor,
		(unsigned long long)info.stx_ino, birth);
	*name = text;
	return B_OK;
}


const unsigned kIdentity = STATX_INO | STATX_BTIME;


// The part past the old end is written as zeros where the file system
// cannot reserve room, which a full disk fails as well; the old content
// is not touched either way.
status_t
reserve(int fd, off_t size)
{
	struct stat info;
	if (fstat(fd, &info) != 0)
		return be_status_from_errno(errno);
	// An empty file needs no room.
	if (size == 0 || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
		return B_OK;
	status_t status = be_status_from_errno(errno);
	if (errno == EOPNOTSUPP || errno == ENOSYS) {
		status = B_OK;
		const std::vector<char> zeros(kBufferPiece, 0);
		for (off_t at = info.st_size; status == B_OK && at < size;) {
			size_t piece = size_t(std::min<off_t>(size - at, kBufferPiece));
			ssize_t done = pwrite(fd, zeros.data(), piece, at);
			if (done < 0 && errno == EINTR)
				continue;
			if (done <= 0)
				status = done < 0 ? be_status_from_errno(errno) : B_IO_ERROR;
			else
				at += done;
		}
	}
	// Whatever was reserved or written past the old end goes again; the
	// first failure is the one told.
	if (status != B_OK && ftruncate(fd, info.st_size) != 0)
		return status;
	return status;
}


// By the kernel where it can, else through a buffer. over: copying over
// a file, which the hook hears of.
status_t
copy_range(int from, int to, off_t size, bool over)
{
	bool byKernel = true;
	std::vector<char> buffer;
	for (off_t at = 0; at < size;) {
		ssize_t done;
		if (byKernel) {
			loff_t in = at;
			loff_t out = at;
			done = copy_file_range(from, &in, to, &out,
				size_t(std::min<off_t>(size - at, kKernelPiece)), 0);
			if (done < 0 && (errno == EXDEV || errno == EINVAL
					|| errno == ENOSYS || errno == EOPNOTSUPP)) {
				byKernel = false;
				continue;
			}
		} else {
			buffer.resize(kBufferPiece);
			done = pread(from, buffer.data(),
				size_t(std::min<off_t>(size - at, kBufferPiece)), at);
			if (done > 0)
				done = pwrite(to, buffer.data(), size_t(done), at);
		}
		if (done < 0 && errno == EINTR)
			continue;
		if (done < 0)
			return be_status_from_errno(errno);
		// The source is never shorter than it said.
		if (done == 0)
			return B_PARTIAL_READ;
		at += done;
		if (over)
			report_progress(at, size);
	}
	return B_OK;
}


// Only a file of our own that nobody else can have written is copied
// over another.
bool
is_ours(int fd)
{
	struct stat info;
	return fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
		&& info.st_uid == geteuid() && info.st_nlink == 1
		&& (info.st_mode & 077) == 0;
}


// Finishes destination from the rescue copy name in folder, if there is
// one.
status_t
finish_from(int destination, const std::string& folder,
	const std::string& name, std::string* rescuePath)
{
	int folderFD = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (folderFD < 0)
		return B_OK;
	int rescue = openat(folderFD, name.c_str(),
		O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
	if (rescue < 0) {
		status_t status = errno == ENOENT ? B_OK : be_status_from_errno(errno);
		close(folderFD);
		if (status != B_OK)
			*rescuePath = folder + "/" + name;
		return status;
	}
	*rescuePath = folder + "/" + name;
	status_t status = is_ours(rescue) ? B_OK : B_NOT_ALLOWED;
	// Still being copied over by a live writer.
	if (status == B_OK)
		status = temporary_files::lock(rescue);
	struct stat info;
	if (status == B_OK && fstat(rescue, &info) != 0)
		status = be_status_from_errno(errno);
	bool touched = false;
	if (status == B_OK)
		status = copy_over(rescue, destination, info.st_size, &touched);
	if (status == B_OK && unlinkat(folderFD, name.c_str(), 0) != 0)
		status = be_status_from_errno(errno);
	close(rescue);
	close(folderFD);
	if (status == B_OK) {
		rescuePath->clear();
		sync_folder(folder);
	}
	return status;
}

}	// namespace


status_t
rescue_name_of(int fd, std::string* name)
{
	struct statx info;
	if (statx(fd, "", AT_EMPTY_PATH, kIdentity, &info) != 0)
		return be_status_from_errno(errno);
	return name_for(info, name);
}


bool
find_rescue(const char* path, const std::string* folders, int folderCount,
	std::string* found)
{
	struct statx info;
	std::string name;
	if (statx(AT_FDCWD, path, 0, kIdentity, &info) != 0
		|| name_for(info, &name) != B_OK) {
		return false;
	}
	for (int i = 0; i < folderCount; i++) {
		const std::string candidate = folders[i] + "/" + name;
		struct stat entry;
		if (lstat(candidate.c_str(), &entry) == 0) {
			if (found != nullptr)
				*found = candidate;
			return true;
		}
	}
	return false;
}


status_t
copy_over(int from, int to, off_t size, bool* touched)
{
	*touched = false;
	status_t status = reserve(to, size);
	if (status != B_OK)
		return status;
	*touched = true;
	status = copy_range(from, to, size, true);
	if (status == B_OK && ftruncate(to, size) != 0)
		status = be_status_from_errno(errno);
	if (status == B_OK && fsync(to) != 0)
		status = be_status_from_errno(errno);
	return status;
}


status_t
copy_whole(int from, int to)
{
	struct stat info;
	if (fstat(from, &info) != 0)
		return be_status_from_errno(errno);
	return copy_range(from, to, info.st_size, false);
}


status_t
finish_rescue(int destination, const std::string* folders, int folderCount,
	std::string* rescuePath)
{
	rescuePath->clear();
	std::string name;
	status_t status = rescue_name_of(destination, &name);
	if (status != B_OK)
		return status == B_NOT_SUPPORTED ? B_OK : status;
	for (int i = 0; i < folderCount; i++) {
		status = finish_from(destination, folders[i], name, rescuePath);
		if (status != B_OK)
			return status;
	}
	return B_OK;
}


status_t
sync_folder(const std::string& folder)
{
	// A folder we may not open cannot be synced by us; there is nothing
	// more to do for it.
	int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
		return B_OK;
	status_t status = B_OK;
	if (fsync(fd) != 0 && errno != EINVAL)
		status = be_status_from_errno(errno);
	close(fd);
	return status;
}


void
set_copy_hook(CopyHook hook)
{
	gCopyHook.store(hook, std::memory_order_release);
}

}	// namespace in_place_copy
}	// namespace BPrivate
