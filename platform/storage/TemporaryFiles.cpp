#include "TemporaryFiles.h"

#include <Errors.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BPrivate {
namespace temporary_files {

namespace {

const int kNameAttempts = 100;
const char kPrefix[] = ".pelko-";


// The start of a process in clock ticks since boot, 0 when it cannot be
// read (no such process, no /proc).
uint64
start_of_process(pid_t pid)
{
	char path[64];
	snprintf(path, sizeof(path), "/proc/%d/stat", int(pid));
	FILE* file = fopen(path, "re");
	if (file == nullptr)
		return 0;
	char line[1024];
	size_t length = fread(line, 1, sizeof(line) - 1, file);
	fclose(file);
	line[length] = '\0';
	// The name in parentheses may hold anything; the fields after it are
	// numbers, the start the 20th of them.
	const char* at = strrchr(line, ')');
	if (at == nullptr)
		return 0;
	at++;
	for (int field = 0; field < 19 && at != nullptr; field++)
		at = strchr(at + 1, ' ');
	if (at == nullptr)
		return 0;
	return strtoull(at + 1, nullptr, 10);
}


// Whether name is a temporary file's, and if so whose.
bool
parse_name(const char* name, pid_t* pid, uint64* start)
{
	int process = 0;
	unsigned long long ticks = 0;
	unsigned random = 0;
	int end = 0;
	if (sscanf(name, ".pelko-%d-%llu-%8x%n", &process, &ticks, &random,
			&end) != 3 || name[end] != '\0' || process <= 0) {
		return false;
	}
	*pid = pid_t(process);
	*start = uint64(ticks);
	return true;
}


// Removes one temporary file if its writer is gone. Without /proc
// (processKnown false) the lock alone tells.
void
remove_if_stale(int folderFD, const char* name, bool processKnown)
{
	pid_t pid;
	uint64 start;
	if (!parse_name(name, &pid, &start)
		|| (processKnown && start_of_process(pid) == start)) {
		return;
	}
	int fd = openat(folderFD, name,
		O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
	if (fd < 0)
		return;
	struct stat info;
	// Another user's files are theirs to clear.
	if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
		&& info.st_uid == geteuid() && lock(fd) == B_OK) {
		unlinkat(folderFD, name, 0);
	}
	close(fd);
}

}	// namespace


std::string
user_folder()
{
	const char* folder = getenv("TMPDIR");
	struct stat info;
	if (folder != nullptr && folder[0] == '/' && stat(folder, &info) == 0
		&& S_ISDIR(info.st_mode)) {
		return folder;
	}
	return "/tmp";
}


status_t
create(const std::string& folder, mode_t mode, std::string* path, int* fd)
{
	static thread_local std::mt19937 generator{std::random_device{}()};
	for (int attempt = 0; attempt < kNameAttempts; attempt++) {
		char name[80];
		// Read each time: a child made by fork is a process of its own.
		snprintf(name, sizeof(name), "/%s%d-%" PRIu64 "-%08x", kPrefix,
			int(getpid()), start_of_process(getpid()),
			static_cast<unsigned>(generator()));
		const std::string candidate = folder + name;
		int made = open(candidate.c_str(),
			O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
		if (made >= 0) {
			lock(made);
			*path = candidate;
			*fd = made;
			return B_OK;
		}
		if (errno != EEXIST)
			return be_status_from_errno(errno);
	}
	return B_FILE_EXISTS;
}


void
remove_stale(const std::string& folder)
{
	DIR* dir = opendir(folder.c_str());
	if (dir == nullptr)
		return;
	const int folderFD = dirfd(dir);
	const bool processKnown = start_of_process(getpid()) != 0;
	while (dirent* entry = readdir(dir)) {
		if (strncmp(entry->d_name, kPrefix, sizeof(kPrefix) - 1) == 0)
			remove_if_stale(folderFD, entry->d_name, processKnown);
	}
	closedir(dir);
}


status_t
lock(int fd)
{
	struct flock whole;
	memset(&whole, 0, sizeof(whole));
	whole.l_type = F_WRLCK;
	whole.l_whence = SEEK_SET;
	// Held by the open file, not the process: closing another descriptor
	// of the same file keeps it.
	if (fcntl(fd, F_OFD_SETLK, &whole) == 0)
		return B_OK;
	if (errno == EAGAIN || errno == EACCES)
		return B_BUSY;
	return B_OK;
}

}	// namespace temporary_files
}	// namespace BPrivate
