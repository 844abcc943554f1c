// Status codes as the kits' callers meet them: a system call fails, its
// errno becomes the status a caller compares with, and the status reads as
// the words a user is shown.
#include <Errors.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>

#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "common/TestSupport.h"

using namespace pelko_test;

namespace {

// The errno a failing call leaves, or 0 when it did not fail.
int
error_of(int result)
{
	return result < 0 ? errno : 0;
}


// Catches the signal, so that it breaks into the wait instead of ending
// the process.
void
note_signal(int)
{
}


// The errno of a call that a caught signal broke into.
int
interrupted_wait()
{
	struct sigaction action = {};
	struct sigaction previous;
	action.sa_handler = note_signal;
	sigemptyset(&action.sa_mask);
	sigaction(SIGUSR1, &action, &previous);
	sigset_t blocked, before;
	sigemptyset(&blocked);
	sigaddset(&blocked, SIGUSR1);
	pthread_sigmask(SIG_BLOCK, &blocked, &before);
	// Pending until the wait lets it in.
	raise(SIGUSR1);
	sigset_t during = before;
	sigdelset(&during, SIGUSR1);
	const int error = error_of(sigsuspend(&during));
	pthread_sigmask(SIG_SETMASK, &before, nullptr);
	sigaction(SIGUSR1, &previous, nullptr);
	return error;
}


// The errno of a file made on a read-only disk, mounted in a child of
// its own; kNoDiskHere when the child may not mount one (in a chroot the
// root is no mount point that could be kept from the parent's mounts).
const int kCannotMount = 255;
const int kNoDiskHere = -2;

int
read_only_create(const std::string& folder)
{
	const pid_t child = fork();
	if (child == 0) {
		if (unshare(CLONE_NEWNS) != 0
			|| mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
			|| mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, nullptr)
				!= 0) {
			_exit(kCannotMount);
		}
		_exit(error_of(open((folder + "/new").c_str(), O_CREAT | O_WRONLY,
			0644)));
	}
	int status = 0;
	if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
		return -1;
	if (WEXITSTATUS(status) == kCannotMount)
		return kNoDiskHere;
	return WEXITSTATUS(status);
}


class ErrorsTest : public ::testing::Test {
public:
	void SetUp() override
	{
		fFile = fDir.Join("file");
		WriteFile(fFile, "content");
		ASSERT_EQ(chmod(fFile.c_str(), 0644), 0);
		fFolder = fDir.Join("folder");
		ASSERT_EQ(mkdir(fFolder.c_str(), 0755), 0);
		WriteFile(fFolder + "/inside", "");
	}

	ScopedTempDir	fDir;
	std::string		fFile;
	std::string		fFolder;
};

}	// namespace


// What each failure the kits pass on reads as: the status callers test
// for (a missing file, a folder, a pipe that cannot be synced, a missing
// attribute, nothing to read yet) and its words.
TEST_F(ErrorsTest, FailedCallsGiveTheStatusAndTheWordsOfTheirCause)
{
	struct Case {
		const char*	name;
		// Fails, answering the errno it failed with.
		std::function<int(ErrorsTest&)> fail;
		int			status;
		const char*	words;
		// Mounts a disk of its own: only root may.
		bool		needsRoot = false;
	};
	const Case cases[] = {
		{ "a missing file", [](ErrorsTest& t) {
			return error_of(open((t.fFolder + "/missing").c_str(), O_RDONLY));
		}, B_ENTRY_NOT_FOUND, "no such file or folder" },
		{ "a missing attribute", [](ErrorsTest& t) {
			char value[16];
			return error_of(int(getxattr(t.fFile.c_str(), "user.missing",
				value, sizeof(value))));
		}, B_ENTRY_NOT_FOUND, "no such file or folder" },
		{ "a folder opened to be written", [](ErrorsTest& t) {
			return error_of(open(t.fFolder.c_str(), O_WRONLY));
		}, B_IS_A_DIRECTORY, "is a folder" },
		{ "a path through a file", [](ErrorsTest& t) {
			return error_of(open((t.fFile + "/inside").c_str(), O_RDONLY));
		}, B_NOT_A_DIRECTORY, "not a folder" },
		{ "a name too long", [](ErrorsTest& t) {
			const std::string name = t.fFolder + "/" + std::string(300, 'n');
			return error_of(open(name.c_str(), O_RDONLY));
		}, B_NAME_TOO_LONG, "file name too long" },
		{ "a folder made again", [](ErrorsTest& t) {
			return error_of(mkdir(t.fFolder.c_str(), 0755));
		}, B_FILE_EXISTS, "file exists" },
		{ "a full folder removed", [](ErrorsTest& t) {
			return error_of(rmdir(t.fFolder.c_str()));
		}, B_DIRECTORY_NOT_EMPTY, "folder not empty" },
		{ "a loop of links", [](ErrorsTest& t) {
			const std::string loop = t.fDir.Join("loop");
			EXPECT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
			return error_of(open(loop.c_str(), O_RDONLY));
		}, B_LINK_LIMIT, "too many levels of symbolic links" },
		{ "a file that may not run", [](ErrorsTest& t) {
			// Even root needs an execute bit.
			return error_of(faccessat(AT_FDCWD, t.fFile.c_str(), X_OK,
				AT_EACCESS));
		}, B_PERMISSION_DENIED, "permission denied" },
		{ "a second name for a folder", [](ErrorsTest& t) {
			return error_of(link(t.fFolder.c_str(),
				t.fDir.Join("other").c_str()));
		}, B_PERMISSION_DENIED, "permission denied" },
		{ "a full device", [](ErrorsTest&) {
			const int fd = open("/dev/full", O_WRONLY);
			const int error = error_of(int(write(fd, "x", 1)));
			close(fd);
			return error;
		}, B_DEVICE_FULL, "no space left on device" },
		{ "a write past the largest file", [](ErrorsTest& t) {
			const int fd = open(t.fFile.c_str(), O_WRONLY);
			const int error = error_of(int(pwrite(fd, "x", 1,
				off_t(LLONG_MAX - 1))));
			close(fd);
			return error;
		}, B_FILE_TOO_LARGE, "file too large" },
		{ "a pipe synced", [](ErrorsTest&) {
			int ends[2];
			EXPECT_EQ(pipe(ends), 0);
			const int error = error_of(fsync(ends[1]));
			close(ends[0]);
			close(ends[1]);
			return error;
		}, B_BAD_VALUE, "invalid argument" },
		{ "nothing to read yet", [](ErrorsTest&) {
			int ends[2];
			EXPECT_EQ(pipe2(ends, O_NONBLOCK), 0);
			char byte;
			const int error = error_of(int(read(ends[0], &byte, 1)));
			close(ends[0]);
			close(ends[1]);
			return error;
		}, B_WOULD_BLOCK, "operation would block" },
		{ "a peer that is gone", [](ErrorsTest&) {
			int ends[2];
			EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
			close(ends[1]);
			const int error = error_of(int(send(ends[0], "x", 1,
				MSG_NOSIGNAL)));
			close(ends[0]);
			return error;
		}, B_BUSTED_PIPE, "broken pipe" },
		{ "a closed descriptor", [](ErrorsTest&) {
			char byte;
			return error_of(int(read(-1, &byte, 1)));
		}, B_FILE_ERROR, "file error" },
		{ "what a socket cannot do", [](ErrorsTest&) {
			const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
			const int error = error_of(listen(fd, 1));
			close(fd);
			return error;
		}, B_UNSUPPORTED, "operation not supported" },
		{ "a wait past its deadline", [](ErrorsTest&) {
			sem_t semaphore;
			EXPECT_EQ(sem_init(&semaphore, 0, 0), 0);
			const struct timespec past = { 0, 0 };
			const int error = error_of(sem_timedwait(&semaphore, &past));
			sem_destroy(&semaphore);
			return error;
		}, B_TIMED_OUT, "operation timed out" },
		{ "a lock another holds", [](ErrorsTest&) {
			pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
			pthread_mutex_lock(&mutex);
			const int error = pthread_mutex_trylock(&mutex);
			pthread_mutex_unlock(&mutex);
			return error;
		}, B_BUSY, "device or resource busy" },
		{ "a wait a signal broke into", [](ErrorsTest&) {
			return interrupted_wait();
		}, B_INTERRUPTED, "interrupted" },
		{ "a file made on a read-only disk", [](ErrorsTest& t) {
			return read_only_create(t.fFolder);
		}, B_READ_ONLY_DEVICE, "read-only file system", true },
		{ "more memory than there is", [](ErrorsTest&) {
			void* memory = mmap(nullptr, size_t(1) << 62, PROT_READ,
				MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
			return memory == MAP_FAILED ? errno : 0;
		}, B_NO_MEMORY, "out of memory" },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		if (c.needsRoot && geteuid() != 0)
			continue;
		const int error = c.fail(*this);
		if (error == kNoDiskHere)
			continue;
		ASSERT_GT(error, 0) << "the call did not fail, or could not be made";
		const int status = be_status_from_errno(error);
		EXPECT_EQ(status, c.status) << strerror(error);
		EXPECT_STREQ(be_strerror(status), c.words);
	}
}


// A call that failed is never taken for one that succeeded, and a caller
// that tests for one status does not meet another by chance: every system
// error reads as an error of its own words, and no error is a success.
TEST_F(ErrorsTest, NoErrorNumberNeverReadsAsSuccess)
{
	EXPECT_LT(be_status_from_errno(0), 0);
	for (int error = 1; error < 134; error++) {
		EXPECT_LT(be_status_from_errno(error), 0) << strerror(error);
	}
}


// Every status a system call can come back as, and every status of the
// kits, reads as words in a message a user sees.
TEST_F(ErrorsTest, EveryStatusHasWords)
{
	for (int error = 0; error < 134; error++) {
		int status = be_status_from_errno(error);
		EXPECT_NE(std::string(be_strerror(status)).rfind("error ", 0), 0u)
			<< "errno " << error << " as " << status;
	}
	const int kits[] = { B_NO_MEMORY, B_PARTIAL_WRITE, B_BAD_SEM_ID,
		B_NO_MORE_PORTS, B_BAD_REPLY, B_BAD_MIME_SNIFFER_RULE, B_FILE_ERROR,
		B_FILE_TOO_LARGE, B_ERROR };
	for (int status : kits) {
		EXPECT_NE(std::string(be_strerror(status)).rfind("error ", 0), 0u)
			<< status;
	}
	EXPECT_STREQ(be_strerror(B_READ_ONLY_DEVICE), "read-only file system");
	EXPECT_STREQ(be_strerror(B_OK), "no error");
	EXPECT_STREQ(be_strerror(12345), "error 12345");
}
