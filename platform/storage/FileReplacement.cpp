#include <FileReplacement.h>

#include <Errors.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows before it gives up.
const int kMaxLinkDepth = 40;
const int kTempNameAttempts = 100;


// #pragma mark - live temporary files

// The temporary files being written, for a signal handler to remove. A
// handler may only read what is complete: a slot is claimed (kClaimed),
// filled, and only then published (kLive).
enum SlotState { kFree = 0, kClaimed = 1, kLive = 2 };
const int kRegistrySlots = 32;

struct RegistrySlot {
	std::atomic<int>	state{kFree};
	char				path[PATH_MAX];
};

RegistrySlot gRegistry[kRegistrySlots];

const int kInterruptSignals[] = { SIGINT, SIGTERM, SIGHUP };


int
register_temporary(const std::string& path)
{
	if (path.size() >= PATH_MAX)
		return -1;
	for (int i = 0; i < kRegistrySlots; i++) {
		int expected = kFree;
		if (!gRegistry[i].state.compare_exchange_strong(expected, kClaimed))
			continue;
		memcpy(gRegistry[i].path, path.c_str(), path.size() + 1);
		gRegistry[i].state.store(kLive, std::memory_order_release);
		return i;
	}
	// More live files than slots: they are still removed on every failure,
	// only an interrupt may leave this one behind.
	return -1;
}


void
unregister_temporary(int slot)
{
	if (slot >= 0)
		gRegistry[slot].state.store(kFree, std::memory_order_release);
}


// Only async-signal-safe calls from here on.
void
remove_temporaries_and_reraise(int signalNumber)
{
	for (RegistrySlot& slot : gRegistry) {
		if (slot.state.load(std::memory_order_acquire) == kLive)
			unlink(slot.path);
	}
	struct sigaction action;
	memset(&action, 0, sizeof(action));
	action.sa_handler = SIG_DFL;
	sigemptyset(&action.sa_mask);
	sigaction(signalNumber, &action, nullptr);
	raise(signalNumber);
}


// #pragma mark - paths


std::string
folder_of(const std::string& path)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return ".";
	if (slash == 0)
		return "/";
	return path.substr(0, slash);
}


// Follows the links that path names, one after the other, to the entry
// that is not a link (which need not exist: a dangling link names the file
// to create).
status_t
follow_links(const std::string& path, std::string* target)
{
	std::string current = path;
	for (int depth = 0; depth <= kMaxLinkDepth; depth++) {
		struct stat info;
		if (lstat(current.c_str(), &info) != 0) {
			if (errno == ENOENT) {
				*target = current;
				return B_OK;
			}
			return be_status_from_errno(errno);
		}
		if (!S_ISLNK(info.st_mode)) {
			*target = current;
			return B_OK;
		}
		std::vector<char> buffer(PATH_MAX + 1);
		ssize_t length = readlink(current.c_str(), buffer.data(),
			buffer.size() - 1);
		if (length < 0)
			return be_status_from_errno(errno);
		std::string link(buffer.data(), size_t(length));
		if (link.empty())
			return B_ENTRY_NOT_FOUND;
		if (link[0] == '/')
			current = link;
		else
			current = folder_of(current) + "/" + link;
	}
	return B_LINK_LIMIT;
}


// Short whatever the final name, so that a long name never makes the
// temporary one too long.
std::string
temporary_name(const std::string& folder)
{
	static thread_local std::mt19937 generator{std::random_device{}()};
	char name[32];
	snprintf(name, sizeof(name), "/.pelko-%08x",
		static_cast<unsigned>(generator()));
	return folder + name;
}


status_t
copy_extended_attributes(const char* from, int toFD)
{
	ssize_t listSize = listxattr(from, nullptr, 0);
	if (listSize < 0) {
		if (errno == ENOTSUP)
			return B_OK;
		return be_status_from_errno(errno);
	}
	std::vector<char> names(size_t(listSize) + 1, '\0');
	listSize = listxattr(from, names.data(), size_t(listSize));
	if (listSize < 0)
		return be_status_from_errno(errno);

	for (ssize_t at = 0; at < listSize;) {
		const char* name = names.data() + at;
		at += ssize_t(strlen(name)) + 1;
		ssize_t size = getxattr(from, name, nullptr, 0);
		if (size < 0)
			return be_status_from_errno(errno);
		std::vector<char> value(size_t(size) + 1);
		size = getxattr(from, name, value.data(), size_t(size));
		if (size < 0)
			return be_status_from_errno(errno);
		if (fsetxattr(toFD, name, value.data(), size_t(size), 0) != 0) {
			// The kernel's own namespaces (security labels, ACLs held by
			// root) may be closed to this process; the user's are not.
			if ((errno == EPERM || errno == ENOTSUP)
				&& strncmp(name, "user.", 5) != 0) {
				continue;
			}
			return be_status_from_errno(errno);
		}
	}
	return B_OK;
}

}	// namespace


FileReplacement::FileReplacement()
{
}


FileReplacement::~FileReplacement()
{
	Abort();
}


status_t
FileReplacement::Begin(const char* path)
{
	return _Begin(path, false);
}


status_t
FileReplacement::BeginKeepingContent(const char* path)
{
	return _Begin(path, true);
}


status_t
FileReplacement::_Begin(const char* path, bool keepContent)
{
	Abort();
	fInPlace = false;
	fExists = false;
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	std::string given = path;
	if (given.back() == '/')
		return B_IS_A_DIRECTORY;

	status_t status = follow_links(given, &fFinalPath);
	if (status != B_OK)
		return status;

	struct stat info;
	if (stat(fFinalPath.c_str(), &info) == 0) {
		fExists = true;
		if (S_ISDIR(info.st_mode))
			return B_IS_A_DIRECTORY;
		// The rights the process acts with, not those it was started by.
		if (faccessat(AT_FDCWD, fFinalPath.c_str(), W_OK, AT_EACCESS) != 0)
			return be_status_from_errno(errno);
		if (!S_ISREG(info.st_mode) || info.st_nlink > 1)
			return _BeginInPlace(keepContent);
	} else if (errno != ENOENT) {
		return be_status_from_errno(errno);
	}

	status = _BeginBeside();
	if (fExists && (status == B_PERMISSION_DENIED
			|| status == B_READ_ONLY_DEVICE)) {
		// The folder is closed, the file itself is open to us.
		return _BeginInPlace(keepContent);
	}
	return status;
}


status_t
FileReplacement::_BeginInPlace(bool keepContent)
{
	fInPlace = true;
	status_t status = fFile.SetTo(fFinalPath.c_str(), B_READ_WRITE);
	if (status == B_OK && !keepContent) {
		off_t size = 0;
		// Pipes and devices have no size to cut.
		if (fFile.GetSize(&size) == B_OK && size > 0)
			status = fFile.SetSize(0);
	}
	if (status != B_OK) {
		fFile.Unset();
		return status;
	}
	fActive = true;
	return B_OK;
}


status_t
FileReplacement::_BeginBeside()
{
	const std::string folder = folder_of(fFinalPath);
	// Private until Commit gives it the final file's bits; a new file gets
	// what the umask leaves of 0666, as any new file does.
	const mode_t mode = fExists ? 0600 : 0666;
	int fd = -1;
	for (int attempt = 0; fd < 0 && attempt < kTempNameAttempts; attempt++) {
		fTempPath = temporary_name(folder);
		fd = open(fTempPath.c_str(),
			O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
		if (fd < 0 && errno != EEXIST)
			return be_status_from_errno(errno);
	}
	if (fd < 0)
		return B_FILE_EXISTS;
	fTempFD = fd;
	fRegistrySlot = register_temporary(fTempPath);
	fActive = true;

	status_t status = fFile.SetTo(fTempPath.c_str(), B_READ_WRITE);
	if (status != B_OK)
		_Drop();
	return status;
}


BFile&
FileReplacement::File()
{
	return fFile;
}


const char*
FileReplacement::FinalPath() const
{
	return fFinalPath.c_str();
}


bool
FileReplacement::InPlace() const
{
	return fInPlace;
}


// The owner first: a change of owner clears the set-ID bits that chmod
// then puts back.
status_t
FileReplacement::_CarryOverMetadata()
{
	struct stat info;
	if (stat(fFinalPath.c_str(), &info) != 0) {
		// Gone meanwhile: the new file takes its place as a new file.
		if (errno == ENOENT)
			return B_OK;
		return be_status_from_errno(errno);
	}
	if (fchown(fTempFD, info.st_uid, info.st_gid) != 0) {
		// Not ours to give away: keep at least the group where we may.
		if (fchown(fTempFD, uid_t(-1), info.st_gid) != 0 && errno != EPERM)
			return be_status_from_errno(errno);
	}
	if (fchmod(fTempFD, info.st_mode & 07777) != 0)
		return be_status_from_errno(errno);
	return copy_extended_attributes(fFinalPath.c_str(), fTempFD);
}


status_t
FileReplacement::Commit()
{
	if (!fActive)
		return B_NO_INIT;

	status_t status = fFile.Sync();
	if (fInPlace) {
		// A pipe or a device has nothing to sync (EINVAL).
		if (status == B_BAD_VALUE)
			status = B_OK;
		fFile.Unset();
		fActive = false;
		return status;
	}

	if (status == B_OK && fExists)
		status = _CarryOverMetadata();
	// The metadata is part of what must be on the disk before the rename.
	if (status == B_OK && fsync(fTempFD) != 0)
		status = be_status_from_errno(errno);
	if (status == B_OK && rename(fTempPath.c_str(), fFinalPath.c_str()) != 0)
		status = be_status_from_errno(errno);
	if (status != B_OK) {
		_Drop();
		return status;
	}

	unregister_temporary(fRegistrySlot);
	fRegistrySlot = -1;
	fFile.Unset();
	close(fTempFD);
	fTempFD = -1;
	fActive = false;

	// The rename itself lives in the folder.
	int folder = open(folder_of(fFinalPath).c_str(),
		O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (folder < 0)
		return B_OK;
	if (fsync(folder) != 0 && errno != EINVAL)
		status = be_status_from_errno(errno);
	close(folder);
	return status;
}


void
FileReplacement::Abort()
{
	if (!fActive)
		return;
	if (fInPlace) {
		fFile.Unset();
		fActive = false;
		return;
	}
	_Drop();
}


void
FileReplacement::_Drop()
{
	fFile.Unset();
	if (fTempFD >= 0) {
		close(fTempFD);
		fTempFD = -1;
	}
	unlink(fTempPath.c_str());
	unregister_temporary(fRegistrySlot);
	fRegistrySlot = -1;
	fActive = false;
}


status_t
FileReplacement::RemoveTemporaryFilesOnInterrupt()
{
	for (int signalNumber : kInterruptSignals) {
		struct sigaction old;
		if (sigaction(signalNumber, nullptr, &old) != 0)
			return be_status_from_errno(errno);
		if (old.sa_handler == SIG_IGN)
			continue;
		struct sigaction action;
		memset(&action, 0, sizeof(action));
		action.sa_handler = remove_temporaries_and_reraise;
		sigemptyset(&action.sa_mask);
		for (int other : kInterruptSignals)
			sigaddset(&action.sa_mask, other);
		if (sigaction(signalNumber, &action, nullptr) != 0)
			return be_status_from_errno(errno);
	}
	return B_OK;
}
