#include <FileReplacement.h>

#include <Errors.h>

#include "InPlaceCopy.h"
#include "TemporaryFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows before it gives up.
const int kMaxLinkDepth = 40;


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


// Holds SIGINT, SIGTERM and SIGHUP back from the calling thread while it
// lives; they come once it is gone.
class InterruptsHeld {
public:
	InterruptsHeld()
	{
		sigset_t interrupts;
		sigemptyset(&interrupts);
		for (int signalNumber : kInterruptSignals)
			sigaddset(&interrupts, signalNumber);
		pthread_sigmask(SIG_BLOCK, &interrupts, &fPrevious);
	}

	~InterruptsHeld()
	{
		pthread_sigmask(SIG_SETMASK, &fPrevious, nullptr);
	}

	InterruptsHeld(const InterruptsHeld&) = delete;
	InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
	sigset_t	fPrevious;
};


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

// The places a rescue copy of the final file can be in.
std::vector<std::string>
rescue_folders(const std::string& finalPath)
{
	std::vector<std::string> folders = { folder_of(finalPath) };
	std::string user = BPrivate::temporary_files::user_folder();
	if (user != folders[0])
		folders.push_back(user);
	return folders;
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
	fWay = kBeside;
	fExists = false;
	fTempPath.clear();
	fRescuePath.clear();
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
		if (!S_ISREG(info.st_mode))
			return _BeginStraight(keepContent);
		// What a write cut short left is finished first: the new content
		// may build on the old.
		status = FinishRescue(fFinalPath.c_str(), &fRescuePath);
		if (status != B_OK)
			return status;
		if (info.st_nlink > 1)
			return _BeginInPlace(keepContent, false);
	} else if (errno != ENOENT) {
		return be_status_from_errno(errno);
	}

	status = _BeginBeside(folder_of(fFinalPath));
	if (fExists && (status == B_PERMISSION_DENIED
			|| status == B_READ_ONLY_DEVICE)) {
		// The folder is closed, the file itself is open to us.
		return _BeginInPlace(keepContent, true);
	}
	return status;
}


status_t
FileReplacement::_BeginStraight(bool keepContent)
{
	fWay = kStraight;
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
FileReplacement::_BeginInPlace(bool keepContent, bool folderClosed)
{
	fWay = kInPlace;
	fFinalFD = open(fFinalPath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
	if (fFinalFD < 0)
		return be_status_from_errno(errno);

	status_t status = B_PERMISSION_DENIED;
	if (!folderClosed)
		status = _BeginBeside(folder_of(fFinalPath));
	if (status == B_PERMISSION_DENIED || status == B_READ_ONLY_DEVICE)
		status = _BeginBeside(BPrivate::temporary_files::user_folder());
	if (status == B_OK && keepContent)
		status = BPrivate::in_place_copy::copy_whole(fFinalFD, fTempFD);
	if (status != B_OK) {
		_Drop();
		return status;
	}
	return B_OK;
}


status_t
FileReplacement::_BeginBeside(const std::string& folder)
{
	BPrivate::temporary_files::remove_stale(folder);
	// Private until Commit gives it the final file's bits; a new file gets
	// what the umask leaves of 0666, as any new file does. A copy to be
	// written in place stays private: it may become a rescue copy.
	const mode_t mode = fExists ? 0600 : 0666;
	status_t status = BPrivate::temporary_files::create(folder, mode,
		&fTempPath, &fTempFD);
	if (status != B_OK)
		return status;
	fRegistrySlot = register_temporary(fTempPath);
	fActive = true;

	status = fFile.SetTo(fTempPath.c_str(), B_READ_WRITE);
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
	return fWay != kBeside;
}


const char*
FileReplacement::RescuePath() const
{
	return fRescuePath.c_str();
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
	if (fWay == kBeside) {
		FileReplacement* self = this;
		status_t status = B_NO_INIT;
		CommitTogether(std::span(&self, 1), std::span(&status, 1));
		return status;
	}

	status_t status = fFile.Sync();
	if (fWay == kStraight) {
		// A pipe or a device has nothing to sync (EINVAL).
		if (status == B_BAD_VALUE)
			status = B_OK;
		fFile.Unset();
		fActive = false;
		return status;
	}
	if (status != B_OK) {
		_Drop();
		return status;
	}
	return _CommitInPlace();
}


void
FileReplacement::CommitTogether(std::span<FileReplacement* const> replacements,
	std::span<status_t> statuses)
{
	std::vector<size_t> beside;
	for (size_t i = 0; i < replacements.size() && i < statuses.size(); i++) {
		FileReplacement* replacement = replacements[i];
		if (replacement == nullptr || !replacement->fActive)
			statuses[i] = B_NO_INIT;
		else if (replacement->fWay != kBeside)
			statuses[i] = replacement->Commit();
		else
			beside.push_back(i);
	}
	_SyncAllBeside(replacements, beside, statuses);

	// Nothing is renamed before every new content is on the disk.
	std::vector<std::string> folders;
	for (size_t i : beside) {
		FileReplacement* replacement = replacements[i];
		if (statuses[i] != B_OK) {
			replacement->_Drop();
			continue;
		}
		statuses[i] = replacement->_RenameBeside();
		const std::string folder = folder_of(replacement->fFinalPath);
		if (statuses[i] == B_OK && std::find(folders.begin(), folders.end(),
				folder) == folders.end()) {
			folders.push_back(folder);
		}
	}
	// The renames themselves live in the folders.
	for (const std::string& folder : folders) {
		const status_t status = BPrivate::in_place_copy::sync_folder(folder);
		for (size_t i : beside) {
			if (statuses[i] == B_OK
				&& folder_of(replacements[i]->fFinalPath) == folder) {
				statuses[i] = status;
			}
		}
	}
}


// Each sync waits for the disk; under way together, they may reach it in
// one journal commit where one after the other takes one each. A batch of
// many small files on one file system takes one flush of it instead: one
// journal commit for all, where a sync of each still paid one or more.
void
FileReplacement::_SyncAllBeside(std::span<FileReplacement* const> replacements,
	const std::vector<size_t>& indices, std::span<status_t> statuses)
{
	if (_FlushedAsOne(replacements, indices)) {
		_FlushFileSystem(replacements, indices, statuses);
		return;
	}
	std::vector<std::thread> syncs;
	for (size_t n = 0; n + 1 < indices.size(); n++) {
		const size_t i = indices[n];
		try {
			syncs.emplace_back([&replacements, &statuses, i] {
				statuses[i] = replacements[i]->_SyncBeside();
			});
		} catch (const std::system_error&) {
			// No thread to spare: this one syncs in its turn.
			statuses[i] = replacements[i]->_SyncBeside();
		}
	}
	if (!indices.empty())
		statuses[indices.back()] = replacements[indices.back()]->_SyncBeside();
	for (std::thread& sync : syncs)
		sync.join();
}


// A flush of the whole file system also writes what others wrote there:
// worth it for many small files, not for a few or a large one, whose sync
// is mostly its own data.
bool
FileReplacement::_FlushedAsOne(std::span<FileReplacement* const> replacements,
	const std::vector<size_t>& indices)
{
	if (indices.size() < kFlushedAsOneCount)
		return false;
	dev_t device = 0;
	for (size_t n = 0; n < indices.size(); n++) {
		struct stat info;
		if (fstat(replacements[indices[n]]->fTempFD, &info) != 0
			|| info.st_size >= kFlushedAsOneSize
			|| (n > 0 && info.st_dev != device)) {
			return false;
		}
		device = info.st_dev;
	}
	return true;
}


// syncfs tells only the write-back errors that came after its own
// descriptor was opened, so each file's own sync follows it: with the
// content already on the disk it writes nothing more, and it tells that
// file's errors since it was opened, as a sync of each alone would have.
void
FileReplacement::_FlushFileSystem(
	std::span<FileReplacement* const> replacements,
	const std::vector<size_t>& indices, std::span<status_t> statuses)
{
	int flushedBy = -1;
	for (size_t i : indices) {
		FileReplacement* replacement = replacements[i];
		statuses[i] = replacement->fExists
			? replacement->_CarryOverMetadata() : B_OK;
		if (statuses[i] == B_OK && flushedBy < 0)
			flushedBy = replacement->fTempFD;
	}
	if (flushedBy < 0)
		return;
	const status_t flushed = syncfs(flushedBy) == 0
		? B_OK : be_status_from_errno(errno);
	for (size_t i : indices) {
		if (statuses[i] != B_OK)
			continue;
		statuses[i] = flushed;
		if (statuses[i] == B_OK && fsync(replacements[i]->fTempFD) != 0)
			statuses[i] = be_status_from_errno(errno);
	}
}


// The metadata goes over first: the one sync then puts the content and
// the metadata on the disk, both before the rename.
status_t
FileReplacement::_SyncBeside()
{
	status_t status = B_OK;
	if (fExists)
		status = _CarryOverMetadata();
	if (status == B_OK && fsync(fTempFD) != 0)
		status = be_status_from_errno(errno);
	return status;
}


status_t
FileReplacement::_RenameBeside()
{
	if (rename(fTempPath.c_str(), fFinalPath.c_str()) != 0) {
		const status_t status = be_status_from_errno(errno);
		_Drop();
		return status;
	}
	unregister_temporary(fRegistrySlot);
	fRegistrySlot = -1;
	fFile.Unset();
	close(fTempFD);
	fTempFD = -1;
	fActive = false;
	return B_OK;
}


// The complete content becomes the rescue copy under its own name, on the
// disk before the first byte of the final file changes; it goes only once
// the final file is synced.
status_t
FileReplacement::_CommitInPlace()
{
	using namespace BPrivate::in_place_copy;
	const std::string folder = folder_of(fTempPath);
	std::string name;
	struct stat info;
	status_t status = rescue_name_of(fFinalFD, &name);
	if (status == B_OK && fstat(fTempFD, &info) != 0)
		status = be_status_from_errno(errno);
	if (status != B_OK) {
		_Drop();
		return status;
	}
	const std::string rescuePath = folder + "/" + name;
	// From here on an interrupt must not take the copy away.
	unregister_temporary(fRegistrySlot);
	fRegistrySlot = -1;
	if (rename(fTempPath.c_str(), rescuePath.c_str()) != 0) {
		status = be_status_from_errno(errno);
		_Drop();
		return status;
	}
	fTempPath = rescuePath;
	status = sync_folder(folder);

	// An interrupt waits until the file is whole and the rescue copy gone:
	// only a kill (or an I/O error) can cut the copy short.
	InterruptsHeld held;
	bool touched = false;
	if (status == B_OK)
		status = copy_over(fTempFD, fFinalFD, info.st_size, &touched);
	if (status != B_OK && touched) {
		fRescuePath = rescuePath;
		fFile.Unset();
		close(fTempFD);
		fTempFD = -1;
		close(fFinalFD);
		fFinalFD = -1;
		fActive = false;
		return status;
	}
	_Drop();
	// The file is whole on the disk; should the removal of its rescue copy
	// not reach the disk, the copy that may come back holds what the file
	// holds.
	if (status == B_OK)
		sync_folder(folder);
	return status;
}


void
FileReplacement::Abort()
{
	if (!fActive)
		return;
	if (fWay == kStraight) {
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
	if (fFinalFD >= 0) {
		close(fFinalFD);
		fFinalFD = -1;
	}
	if (!fTempPath.empty())
		unlink(fTempPath.c_str());
	fTempPath.clear();
	unregister_temporary(fRegistrySlot);
	fRegistrySlot = -1;
	fActive = false;
}


status_t
FileReplacement::FinishRescue(const char* path, std::string* rescuePath)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	std::string finalPath;
	status_t status = follow_links(path, &finalPath);
	if (status != B_OK)
		return status;
	const std::vector<std::string> folders = rescue_folders(finalPath);
	if (!BPrivate::in_place_copy::find_rescue(finalPath.c_str(),
			folders.data(), int(folders.size()), nullptr)) {
		return B_OK;
	}
	int fd = open(finalPath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
	if (fd < 0)
		return be_status_from_errno(errno);
	std::string kept;
	status = BPrivate::in_place_copy::finish_rescue(fd, folders.data(),
		int(folders.size()), &kept);
	close(fd);
	if (rescuePath != nullptr)
		*rescuePath = kept;
	return status;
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


bool
FileReplacement::FindRescue(const char* path, std::string* rescuePath)
{
	std::string finalPath;
	if (path == nullptr || path[0] == '\0'
		|| follow_links(path, &finalPath) != B_OK) {
		return false;
	}
	const std::vector<std::string> folders = rescue_folders(finalPath);
	return BPrivate::in_place_copy::find_rescue(finalPath.c_str(),
		folders.data(), int(folders.size()), rescuePath);
}
