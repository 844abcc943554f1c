// FileReplacement as its callers see it: what is on the disk after a
// replacement, after a refusal and after every way a replacement can fail.
// Each case runs in a child process, so that it may drop root, limit the
// file size or die by a signal without touching the test runner.

#include <Errors.h>
#include <FileReplacement.h>

#include "InPlaceCopy.h"

#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "common/TestSupport.h"

using namespace pelko_test;

namespace {

const uid_t kNobody = 65534;
const char* const kOld = "the old content\n";
const char* const kNew = "the new, longer content\n";


struct ChildResult {
	status_t	begin = B_ERROR;
	status_t	commit = B_ERROR;
	bool		inPlace = false;
	char		finalPath[512] = {};
	// How the child ended: its exit status or the signal that ended it.
	int			exitStatus = -1;
	int			signal = 0;
};


// The child's part: an optional way to lower its rights, then the
// replacement, then a way to end it.
struct ChildPlan {
	bool		asNobody = false;
	// Bytes the child may write into any file (0: no limit).
	rlim_t		sizeLimit = 0;
	// Ends the child by this signal after writing, before Commit.
	int			raiseSignal = 0;
	bool		abortInstead = false;
	std::string	content = kNew;
	// Read while the new content is written, and added to its end: the
	// old content of a file the replacement makes anew.
	std::string	source = "";
	// The user's temporary folder for the child.
	std::string	temporaryFolder = "";
	// The bytes handed to each write.
	size_t		piece = 4;
	// What the child does instead of a replacement.
	enum { kReplace, kFinishRescue, kBeginKeepingAndAbort } action = kReplace;
};


// A write fails once a size limit cuts it; the pieces let the limit fall
// midway.
bool
write_all(BFile& file, const std::string& content, size_t piece = 4)
{
	for (size_t done = 0; done < content.size(); done += piece) {
		size_t chunk = std::min(piece, content.size() - done);
		if (file.Write(content.data() + done, chunk) != ssize_t(chunk))
			return false;
	}
	return true;
}


std::string
read_whole(const std::string& path)
{
	std::string content;
	FILE* file = fopen(path.c_str(), "rb");
	if (file == nullptr)
		return "(none)";
	char buffer[65536];
	for (size_t got; (got = fread(buffer, 1, sizeof(buffer), file)) > 0;)
		content.append(buffer, got);
	fclose(file);
	return content;
}


// The child's rights, limits and environment; exits with a status of its
// own where one cannot be set.
void
prepare_child(const ChildPlan& plan)
{
	if (!plan.temporaryFolder.empty())
		setenv("TMPDIR", plan.temporaryFolder.c_str(), 1);
	if (plan.asNobody && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
		_exit(90);
	if (plan.sizeLimit != 0) {
		// The write fails with EFBIG instead of the signal ending us.
		signal(SIGXFSZ, SIG_IGN);
		struct rlimit limit = { plan.sizeLimit, plan.sizeLimit };
		if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
			_exit(91);
	}
	if (plan.raiseSignal != 0
		&& FileReplacement::RemoveTemporaryFilesOnInterrupt() != B_OK) {
		_exit(92);
	}
}


ChildResult
replace_in_child(const std::string& path, const ChildPlan& plan)
{
	int channel[2];
	EXPECT_EQ(pipe(channel), 0);
	pid_t pid = fork();
	if (pid == 0) {
		close(channel[0]);
		ChildResult result;
		prepare_child(plan);
		if (plan.action == ChildPlan::kFinishRescue) {
			result.begin = B_OK;
			result.commit = FileReplacement::FinishRescue(path.c_str());
		} else if (plan.action == ChildPlan::kBeginKeepingAndAbort) {
			FileReplacement replacement;
			result.begin = replacement.BeginKeepingContent(path.c_str());
			result.commit = result.begin;
		} else {
			FileReplacement replacement;
			result.begin = replacement.Begin(path.c_str());
			result.inPlace = replacement.InPlace();
			strncpy(result.finalPath, replacement.FinalPath(),
				sizeof(result.finalPath) - 1);
			if (result.begin == B_OK) {
				std::string content = plan.content;
				if (!plan.source.empty())
					content += read_whole(plan.source);
				bool written = write_all(replacement.File(), content,
					plan.piece);
				if (plan.raiseSignal != 0)
					raise(plan.raiseSignal);
				if (!written)
					result.commit = B_IO_ERROR;
				else if (!plan.abortInstead)
					result.commit = replacement.Commit();
			}
		}
		ssize_t sent = write(channel[1], &result, sizeof(result));
		_exit(sent == ssize_t(sizeof(result)) ? 0 : 93);
	}
	close(channel[1]);
	ChildResult result;
	ssize_t received = read(channel[0], &result, sizeof(result));
	close(channel[0]);
	int waitStatus = 0;
	EXPECT_EQ(waitpid(pid, &waitStatus, 0), pid);
	if (received != ssize_t(sizeof(result)))
		result = ChildResult();
	result.exitStatus = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
	result.signal = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
	return result;
}


std::vector<std::string>
entries_of(const std::string& folder)
{
	std::vector<std::string> names;
	DIR* dir = opendir(folder.c_str());
	if (dir == nullptr)
		return names;
	while (dirent* entry = readdir(dir)) {
		std::string name = entry->d_name;
		if (name != "." && name != "..")
			names.push_back(name);
	}
	closedir(dir);
	std::sort(names.begin(), names.end());
	return names;
}


std::string
xattr_of(const std::string& path, const char* name)
{
	char value[256];
	ssize_t size = getxattr(path.c_str(), name, value, sizeof(value));
	return size < 0 ? std::string("(none)") : std::string(value, size_t(size));
}


struct stat
stat_of(const std::string& path)
{
	struct stat info = {};
	EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
	return info;
}


bool
is_link(const std::string& path)
{
	struct stat info;
	return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}



// The copy in place stops where the test wants it: the child tells the
// test through one pipe and waits on another until the test kills it.
int gStoppedFD = -1;
int gWaitFD = -1;


// Stops once, at the first piece; goes on when the test closes its pipe.
void
stop_in_copy(off_t, off_t)
{
	if (gStoppedFD < 0)
		return;
	if (write(gStoppedFD, "s", 1) != 1)
		_exit(94);
	char never;
	while (read(gWaitFD, &never, 1) > 0) {
	}
	gStoppedFD = -1;
}


// Starts a replacement in a child, sends it signal in its first piece of
// the copy in place, lets it go on, and answers whether it got there and
// ended by that signal.
bool
kill_during_copy(const std::string& path, const ChildPlan& plan,
	int signal = SIGKILL)
{
	int stopped[2];
	int wait[2];
	if (pipe(stopped) != 0 || pipe(wait) != 0)
		return false;
	pid_t pid = fork();
	if (pid == 0) {
		close(stopped[0]);
		close(wait[1]);
		prepare_child(plan);
		if (FileReplacement::RemoveTemporaryFilesOnInterrupt() != B_OK)
			_exit(92);
		gStoppedFD = stopped[1];
		gWaitFD = wait[0];
		BPrivate::in_place_copy::set_copy_hook(stop_in_copy);
		FileReplacement replacement;
		if (replacement.Begin(path.c_str()) != B_OK
			|| !write_all(replacement.File(), plan.content, plan.piece)) {
			_exit(96);
		}
		replacement.Commit();
		_exit(97);
	}
	close(stopped[1]);
	close(wait[0]);
	char stop = 0;
	const bool reached = read(stopped[0], &stop, 1) == 1;
	kill(pid, signal);
	close(wait[1]);
	int waitStatus = 0;
	EXPECT_EQ(waitpid(pid, &waitStatus, 0), pid);
	close(stopped[0]);
	return reached && WIFSIGNALED(waitStatus)
		&& WTERMSIG(waitStatus) == signal;
}


std::vector<std::string>
entries_starting(const std::string& folder, const std::string& prefix)
{
	std::vector<std::string> found;
	for (const std::string& name : entries_of(folder)) {
		if (name.rfind(prefix, 0) == 0)
			found.push_back(name);
	}
	return found;
}


std::string
patterned(size_t size, char seed)
{
	std::string content(size, '\0');
	for (size_t i = 0; i < size; i++)
		content[i] = char(seed + i * 31 + i / 4093);
	return content;
}


// What the disk is asked to keep, in order, while a test records it: each
// sync with what the synced file was at that moment, each flush of a whole
// file system, and each rename. The calls of the writer under test come
// here first (the test program's own fsync, syncfs and rename stand in
// front of the C library's), on any of its threads.
struct DiskEvent {
	enum Kind { kSync, kFlush, kRename };
	Kind		kind = kSync;
	dev_t		device = 0;
	ino_t		inode = 0;
	mode_t		mode = 0;
	uid_t		owner = 0;
	gid_t		group = 0;
	std::string	attribute;
	std::string	to;
};

std::vector<DiskEvent>* gDiskEvents = nullptr;
std::mutex gDiskEventsLock;
const char kRecordedAttribute[] = "user.mime_type";


template<typename Function>
Function
next_definition(const char* name)
{
	return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}	// namespace


extern "C" int
fsync(int fd)
{
	static const auto real = next_definition<int (*)(int)>("fsync");
	struct stat info;
	if (gDiskEvents != nullptr && fstat(fd, &info) == 0) {
		DiskEvent event;
		event.kind = DiskEvent::kSync;
		event.device = info.st_dev;
		event.inode = info.st_ino;
		event.mode = mode_t(info.st_mode & 07777);
		event.owner = info.st_uid;
		event.group = info.st_gid;
		char value[256];
		const ssize_t size = fgetxattr(fd, kRecordedAttribute, value,
			sizeof(value));
		event.attribute = size < 0 ? "(none)" : std::string(value, size_t(size));
		std::lock_guard<std::mutex> lock(gDiskEventsLock);
		gDiskEvents->push_back(event);
	}
	return real(fd);
}


extern "C" int
syncfs(int fd) noexcept
{
	static const auto real = next_definition<int (*)(int)>("syncfs");
	struct stat info;
	if (gDiskEvents != nullptr && fstat(fd, &info) == 0) {
		DiskEvent event;
		event.kind = DiskEvent::kFlush;
		event.device = info.st_dev;
		std::lock_guard<std::mutex> lock(gDiskEventsLock);
		gDiskEvents->push_back(event);
	}
	return real(fd);
}


extern "C" int
rename(const char* from, const char* to) noexcept
{
	static const auto real
		= next_definition<int (*)(const char*, const char*)>("rename");
	struct stat info;
	if (gDiskEvents != nullptr && lstat(from, &info) == 0) {
		DiskEvent event;
		event.kind = DiskEvent::kRename;
		event.device = info.st_dev;
		event.inode = info.st_ino;
		event.to = to;
		std::lock_guard<std::mutex> lock(gDiskEventsLock);
		gDiskEvents->push_back(event);
	}
	return real(from, to);
}


namespace {

// Records the disk events while it lives.
class DiskEventRecorder {
public:
	DiskEventRecorder() { gDiskEvents = &fEvents; }
	~DiskEventRecorder() { gDiskEvents = nullptr; }
	DiskEventRecorder(const DiskEventRecorder&) = delete;
	DiskEventRecorder& operator=(const DiskEventRecorder&) = delete;

	// The last sync of the file that was renamed to path, or flush of its
	// file system, before that rename; nullptr when it was not synced (or
	// not renamed there).
	const DiskEvent* LastSyncBeforeRenameTo(const std::string& path) const
	{
		for (size_t i = fEvents.size(); i-- > 0;) {
			if (fEvents[i].kind != DiskEvent::kRename || fEvents[i].to != path)
				continue;
			for (size_t j = i; j-- > 0;) {
				const DiskEvent& event = fEvents[j];
				if ((event.kind == DiskEvent::kSync
						&& event.inode == fEvents[i].inode)
					|| (event.kind == DiskEvent::kFlush
						&& event.device == fEvents[i].device)) {
					return &event;
				}
			}
			return nullptr;
		}
		return nullptr;
	}

	// Whether the file system of event was flushed before it.
	bool FlushedBefore(const DiskEvent* event) const
	{
		for (const DiskEvent& earlier : fEvents) {
			if (&earlier == event)
				return false;
			if (earlier.kind == DiskEvent::kFlush
				&& earlier.device == event->device) {
				return true;
			}
		}
		return false;
	}

private:
	std::vector<DiskEvent>	fEvents;
};


// Mounts made by the test stay in a namespace of its own process; false
// where it may not have one.
bool
own_mounts()
{
	static const bool own = geteuid() == 0 && unshare(CLONE_NEWNS) == 0
		&& mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
	return own;
}


class FileReplacementTest : public ::testing::Test {
public:
	void SetUp() override
	{
		// A child that drops root must reach the scratch folder.
		ASSERT_EQ(chmod(fDir.Path().c_str(), 0755), 0);
		fFolder = fDir.Join("folder");
		ASSERT_EQ(mkdir(fFolder.c_str(), 0755), 0);
	}

	void TearDown() override
	{
		if (fMounted)
			umount2(fFolder.c_str(), MNT_DETACH);
	}

	std::string Old(const char* name, mode_t mode = 0644,
		const std::string& content = kOld)
	{
		std::string path = fFolder + "/" + name;
		WriteFile(path, content);
		EXPECT_EQ(chmod(path.c_str(), mode), 0);
		return path;
	}

	// An empty folder again; on a disk of diskSize bytes if not 0. False
	// when no such disk can be had.
	bool FreshFolder(size_t diskSize = 0)
	{
		EXPECT_EQ(chmod(fFolder.c_str(), 0755), 0);
		if (fMounted) {
			EXPECT_EQ(umount2(fFolder.c_str(), MNT_DETACH), 0);
		}
		fMounted = false;
		std::filesystem::remove_all(fFolder);
		EXPECT_EQ(mkdir(fFolder.c_str(), 0755), 0);
		std::filesystem::remove_all(Temporary());
		EXPECT_EQ(mkdir(Temporary().c_str(), 0777), 0);
		EXPECT_EQ(chmod(Temporary().c_str(), 0777), 0);
		if (diskSize == 0)
			return true;
		const std::string options = "mode=0755,size=" + std::to_string(diskSize);
		fMounted = own_mounts() && mount("tmpfs", fFolder.c_str(), "tmpfs", 0,
			options.c_str()) == 0;
		return fMounted;
	}

	// The user's temporary folder the children are given.
	std::string Temporary() const { return fDir.Join("tmp"); }

	ScopedTempDir	fDir;
	std::string		fFolder;
	bool			fMounted = false;
};

}	// namespace


// Every way a replacement succeeds or is refused: what Begin answers, where
// the content goes, and what becomes of the file's kind, bits and owner.
TEST_F(FileReplacementTest, ReplacesOrRefusesEachKindOfFile)
{
	struct Case {
		const char*	name;
		// Prepares the folder; answers the path given to Begin.
		std::function<std::string(FileReplacementTest&)> setUp;
		ChildPlan	plan;
		status_t	begin;
		bool		inPlace;
		// The file that must hold the new content (relative to the
		// folder), and more checks on the folder afterwards.
		const char*	replaced;
		std::function<void(FileReplacementTest&)> check;
		// Gives files away (chown): only root may.
		bool		needsRoot = false;
	};
	const std::vector<Case> cases = {
		{ "a new file gets the usual bits",
			[](FileReplacementTest& t) { return t.fFolder + "/new"; },
			{}, B_OK, false, "new",
			[](FileReplacementTest& t) {
				mode_t mask = umask(0);
				umask(mask);
				EXPECT_EQ(stat_of(t.fFolder + "/new").st_mode & 07777,
					0666 & ~mask);
			} },
		{ "bits, owner and attributes of the old file stay",
			[](FileReplacementTest& t) {
				std::string path = t.Old("settings", 0600);
				EXPECT_EQ(chown(path.c_str(), 1234, 2345), 0);
				EXPECT_EQ(setxattr(path.c_str(), "user.mime_type",
					"text/plain", 10, 0), 0);
				return path;
			},
			{}, B_OK, false, "settings",
			[](FileReplacementTest& t) {
				struct stat info = stat_of(t.fFolder + "/settings");
				EXPECT_EQ(info.st_mode & 07777, 0600u);
				EXPECT_EQ(info.st_uid, 1234u);
				EXPECT_EQ(info.st_gid, 2345u);
				EXPECT_EQ(xattr_of(t.fFolder + "/settings", "user.mime_type"),
					"text/plain");
			}, true },
		{ "set-ID and sticky bits stay",
			[](FileReplacementTest& t) { return t.Old("program", 07755); },
			{}, B_OK, false, "program",
			[](FileReplacementTest& t) {
				EXPECT_EQ(stat_of(t.fFolder + "/program").st_mode & 07777,
					07755u);
			} },
		{ "set-ID bits stay on a file given to another owner",
			[](FileReplacementTest& t) {
				std::string path = t.Old("tool");
				EXPECT_EQ(chown(path.c_str(), 1234, 2345), 0);
				// After the owner: a change of owner clears them.
				EXPECT_EQ(chmod(path.c_str(), 06750), 0);
				return path;
			},
			{}, B_OK, false, "tool",
			[](FileReplacementTest& t) {
				struct stat info = stat_of(t.fFolder + "/tool");
				EXPECT_EQ(info.st_mode & 07777, 06750u);
				EXPECT_EQ(info.st_uid, 1234u);
				EXPECT_EQ(info.st_gid, 2345u);
			}, true },
		{ "a link is followed, and stays a link",
			[](FileReplacementTest& t) {
				t.Old("target", 0640);
				EXPECT_EQ(symlink("target", (t.fFolder + "/link").c_str()), 0);
				EXPECT_EQ(symlink("link", (t.fFolder + "/chain").c_str()), 0);
				return t.fFolder + "/chain";
			},
			{}, B_OK, false, "target",
			[](FileReplacementTest& t) {
				EXPECT_TRUE(is_link(t.fFolder + "/link"));
				EXPECT_TRUE(is_link(t.fFolder + "/chain"));
				EXPECT_EQ(stat_of(t.fFolder + "/target").st_mode & 07777,
					0640u);
			} },
		{ "a dangling link makes the file it names",
			[](FileReplacementTest& t) {
				EXPECT_EQ(symlink("made", (t.fFolder + "/dangling").c_str()),
					0);
				return t.fFolder + "/dangling";
			},
			{}, B_OK, false, "made",
			[](FileReplacementTest& t) {
				EXPECT_TRUE(is_link(t.fFolder + "/dangling"));
			} },
		{ "a file with another name is written in place",
			[](FileReplacementTest& t) {
				std::string path = t.Old("linked");
				EXPECT_EQ(link(path.c_str(), (t.fFolder + "/other").c_str()), 0);
				return path;
			},
			{}, B_OK, true, "linked",
			[](FileReplacementTest& t) {
				EXPECT_EQ(ReadFile(t.fFolder + "/other"), kNew);
				EXPECT_EQ(stat_of(t.fFolder + "/linked").st_nlink, 2u);
			} },
		{ "a writable file in a closed folder is written in place",
			[](FileReplacementTest& t) {
				std::string path = t.Old("open");
				EXPECT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
				EXPECT_EQ(chmod(t.fFolder.c_str(), 0555), 0);
				return path;
			},
			{ .asNobody = true }, B_OK, true, "open",
			[](FileReplacementTest& t) {
				EXPECT_EQ(stat_of(t.fFolder + "/open").st_uid, kNobody);
			} },
		{ "a long name still finds room for the temporary file",
			[](FileReplacementTest& t) {
				return t.Old(std::string(255, 'n').c_str());
			},
			{}, B_OK, false, nullptr,
			[](FileReplacementTest& t) {
				EXPECT_EQ(ReadFile(t.fFolder + "/" + std::string(255, 'n')),
					kNew);
			} },
		{ "a file we may not write is refused, in an open folder",
			[](FileReplacementTest& t) {
				std::string path = t.Old("locked", 0555);
				EXPECT_EQ(chmod(t.fFolder.c_str(), 0777), 0);
				return path;
			},
			{ .asNobody = true }, B_PERMISSION_DENIED, false, nullptr,
			[](FileReplacementTest& t) {
				EXPECT_EQ(ReadFile(t.fFolder + "/locked"), kOld);
				EXPECT_EQ(stat_of(t.fFolder + "/locked").st_uid, 0u);
			} },
		{ "a new file in a closed folder is refused",
			[](FileReplacementTest& t) {
				EXPECT_EQ(chmod(t.fFolder.c_str(), 0555), 0);
				return t.fFolder + "/new";
			},
			{ .asNobody = true }, B_PERMISSION_DENIED, false, nullptr,
			nullptr },
		{ "a name too long for the file system",
			[](FileReplacementTest& t) {
				return t.fFolder + "/" + std::string(256, 'n');
			},
			{}, B_NAME_TOO_LONG, false, nullptr, nullptr },
		{ "a folder",
			[](FileReplacementTest& t) { return t.fFolder; },
			{}, B_IS_A_DIRECTORY, false, nullptr, nullptr },
		{ "a name ending in a slash",
			[](FileReplacementTest& t) { return t.fFolder + "/new/"; },
			{}, B_IS_A_DIRECTORY, false, nullptr, nullptr },
		{ "a file in a missing folder",
			[](FileReplacementTest& t) { return t.fFolder + "/no/new"; },
			{}, B_ENTRY_NOT_FOUND, false, nullptr, nullptr },
	};

	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		if ((c.needsRoot || c.plan.asNobody) && geteuid() != 0)
			continue;
		ASSERT_EQ(chmod(fFolder.c_str(), 0755), 0);
		std::filesystem::remove_all(fFolder);
		ASSERT_EQ(mkdir(fFolder.c_str(), 0755), 0);
		const std::string path = c.setUp(*this);
		const std::vector<std::string> before = entries_of(fFolder);

		ChildResult result = replace_in_child(path, c.plan);
		ASSERT_EQ(result.exitStatus, 0);
		EXPECT_EQ(result.begin, c.begin) << be_strerror(result.begin);
		if (c.begin != B_OK) {
			EXPECT_EQ(entries_of(fFolder), before);
		} else {
			EXPECT_EQ(result.commit, B_OK) << be_strerror(result.commit);
			EXPECT_EQ(result.inPlace, c.inPlace);
			EXPECT_EQ(ReadFile(path), kNew);
			if (c.replaced != nullptr) {
				EXPECT_EQ(ReadFile(fFolder + "/" + c.replaced), kNew);
				EXPECT_EQ(std::string(result.finalPath),
					fFolder + "/" + c.replaced);
			}
			// Nothing but the replaced file is new in the folder.
			std::vector<std::string> after = entries_of(fFolder);
			std::vector<std::string> expected = before;
			if (c.replaced != nullptr
				&& std::find(before.begin(), before.end(), c.replaced)
					== before.end()) {
				expected.push_back(c.replaced);
				std::sort(expected.begin(), expected.end());
			}
			EXPECT_EQ(after, expected);
		}
		if (c.check)
			c.check(*this);
	}
	ASSERT_EQ(chmod(fFolder.c_str(), 0755), 0);
}


// Every way a replacement fails after Begin: the old file stays byte for
// byte and no temporary file is left.
TEST_F(FileReplacementTest, FailuresLeaveTheOldFile)
{
	struct Case {
		const char*	name;
		ChildPlan	plan;
		int			signal;
	};
	std::string big(64 * 1024, 'b');
	const std::vector<Case> cases = {
		{ "aborted", { .abortInstead = true }, 0 },
		{ "the disk fills", { .sizeLimit = 1000, .content = big }, 0 },
		{ "interrupted", { .raiseSignal = SIGINT }, SIGINT },
		{ "terminated", { .raiseSignal = SIGTERM }, SIGTERM },
		{ "hung up", { .raiseSignal = SIGHUP }, SIGHUP },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const std::string path = Old("kept", 0640);
		ChildResult result = replace_in_child(path, c.plan);
		EXPECT_EQ(result.signal, c.signal);
		if (c.signal == 0) {
			EXPECT_EQ(result.exitStatus, 0);
			EXPECT_EQ(result.begin, B_OK);
			EXPECT_NE(result.commit, B_OK);
		}
		EXPECT_EQ(ReadFile(path), kOld);
		EXPECT_EQ(stat_of(path).st_mode & 07777, 0640u);
		EXPECT_EQ(entries_of(fFolder), std::vector<std::string>{ "kept" });
	}
}


// Replacements committed together end each as its own Commit would: new
// and old files replaced with their bits and attributes, in two folders,
// a file with two names written in place, and one whose temporary file
// went away failing alone and leaving its old file; nothing is left beside.
// Each new file is renamed only after a sync of it, which for a batch of
// many small files follows one flush of their file system (the flush
// writes them, each file's sync tells its own errors).
TEST_F(FileReplacementTest, ReplacementsCommittedTogetherEndAsEachAlone)
{
	struct Case {
		const char*		name;
		size_t			smallFiles;
		bool			flushed;
	};
	const std::vector<Case> cases = {
		{ "a few, each synced", 0, false },
		{ "a batch, flushed as one", FileReplacement::kFlushedAsOneCount,
			true },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(FreshFolder());
		const std::string other = fDir.Join(std::string("other ") + c.name);
		const std::string moved = fDir.Join(std::string("moved ") + c.name);
		ASSERT_EQ(mkdir(other.c_str(), 0755), 0);
		ASSERT_EQ(mkdir(moved.c_str(), 0755), 0);
		const std::string kept = Old("kept", 0640);
		ASSERT_EQ(setxattr(kept.c_str(), "user.mime_type", "text/plain", 10,
			0), 0);
		const std::string made = fFolder + "/made";
		const std::string elsewhere = other + "/elsewhere";
		WriteFile(elsewhere, kOld);
		const std::string linked = Old("linked");
		ASSERT_EQ(link(linked.c_str(), (fFolder + "/second name").c_str()),
			0);
		const std::string lost = moved + "/lost";
		WriteFile(lost, kOld);

		std::vector<std::string> paths = { kept, made, elsewhere, linked,
			lost };
		std::vector<std::string> expected = { "kept", "linked", "made",
			"second name" };
		for (size_t i = 0; i < c.smallFiles; i++) {
			paths.push_back(fFolder + "/small " + std::to_string(i));
			expected.push_back("small " + std::to_string(i));
		}
		std::vector<FileReplacement> replacements(paths.size() + 1);
		std::vector<FileReplacement*> pointers;
		for (size_t i = 0; i < paths.size(); i++) {
			ASSERT_EQ(replacements[i].Begin(paths[i].c_str()), B_OK)
				<< paths[i];
			ASSERT_TRUE(write_all(replacements[i].File(), kNew + paths[i]));
			pointers.push_back(&replacements[i]);
		}
		// Never begun.
		pointers.push_back(&replacements.back());
		ASSERT_TRUE(replacements[3].InPlace());
		// The lost one's folder moves away, its temporary file with it.
		ASSERT_EQ(rename(moved.c_str(), (moved + " away").c_str()), 0);

		std::vector<status_t> statuses(pointers.size(), B_OK);
		DiskEventRecorder recorder;
		FileReplacement::CommitTogether(pointers, statuses);

		for (size_t i = 0; i < paths.size(); i++) {
			if (i == 4)
				continue;
			EXPECT_EQ(statuses[i], B_OK) << paths[i];
			EXPECT_EQ(ReadFile(paths[i]), kNew + paths[i]);
			if (i == 3)
				continue;
			const DiskEvent* sync = recorder.LastSyncBeforeRenameTo(paths[i]);
			ASSERT_NE(sync, nullptr) << paths[i] << " was renamed unsynced";
			EXPECT_EQ(sync->kind, DiskEvent::kSync) << paths[i];
			EXPECT_EQ(recorder.FlushedBefore(sync), c.flushed) << paths[i];
		}
		EXPECT_NE(statuses[4], B_OK);
		EXPECT_EQ(ReadFile(moved + " away/lost"), kOld);
		EXPECT_EQ(statuses.back(), B_NO_INIT);
		EXPECT_EQ(stat_of(kept).st_mode & 07777, 0640u);
		EXPECT_EQ(xattr_of(kept, "user.mime_type"), "text/plain");
		EXPECT_EQ(ReadFile(fFolder + "/second name"), kNew + linked);
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(entries_of(fFolder), expected);
		EXPECT_EQ(entries_of(other), std::vector<std::string>{ "elsewhere" });
	}
}


// A crash right after the rename must find the new file whole: its last
// sync before the rename already saw the bits, owner and attributes it was
// given, and the rename follows it.
TEST_F(FileReplacementTest, TheNewFileIsSyncedWithItsMetadataBeforeTheRename)
{
	struct Case {
		const char*	name;
		std::function<std::string(FileReplacementTest&)> setUp;
		bool		needsRoot = false;
	};
	const std::vector<Case> cases = {
		{ "a new file",
			[](FileReplacementTest& t) { return t.fFolder + "/new"; } },
		{ "the bits and attributes of an old file",
			[](FileReplacementTest& t) {
				std::string path = t.Old("old", 0640);
				EXPECT_EQ(setxattr(path.c_str(), kRecordedAttribute,
					"image/png", 9, 0), 0);
				return path;
			} },
		{ "the owner and set-ID bits of an old file",
			[](FileReplacementTest& t) {
				std::string path = t.Old("owned");
				EXPECT_EQ(chown(path.c_str(), 1234, 2345), 0);
				EXPECT_EQ(chmod(path.c_str(), 06750), 0);
				return path;
			}, true },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		if (c.needsRoot && geteuid() != 0)
			continue;
		ASSERT_TRUE(FreshFolder());
		const std::string path = c.setUp(*this);
		DiskEventRecorder recorder;
		FileReplacement replacement;
		ASSERT_EQ(replacement.Begin(path.c_str()), B_OK);
		ASSERT_FALSE(replacement.InPlace());
		ASSERT_TRUE(write_all(replacement.File(), kNew));
		ASSERT_EQ(replacement.Commit(), B_OK);

		ASSERT_EQ(ReadFile(path), kNew);
		const DiskEvent* sync = recorder.LastSyncBeforeRenameTo(path);
		ASSERT_NE(sync, nullptr) << "the new file was renamed unsynced";
		const struct stat now = stat_of(path);
		EXPECT_EQ(sync->inode, now.st_ino);
		EXPECT_EQ(sync->mode, mode_t(now.st_mode & 07777));
		EXPECT_EQ(sync->owner, now.st_uid);
		EXPECT_EQ(sync->group, now.st_gid);
		EXPECT_EQ(sync->attribute, xattr_of(path, kRecordedAttribute));
	}
}


// Begin on a second file drops the first; a second Commit has nothing left.
TEST_F(FileReplacementTest, OneReplacementAtATime)
{
	const std::string first = Old("first");
	FileReplacement replacement;
	ASSERT_EQ(replacement.Begin(first.c_str()), B_OK);
	ASSERT_TRUE(write_all(replacement.File(), kNew));
	ASSERT_EQ(replacement.Begin((fFolder + "/second").c_str()), B_OK);
	ASSERT_TRUE(write_all(replacement.File(), "second"));
	EXPECT_EQ(replacement.Commit(), B_OK);
	EXPECT_EQ(replacement.Commit(), B_NO_INIT);
	EXPECT_EQ(ReadFile(first), kOld);
	EXPECT_EQ(ReadFile(fFolder + "/second"), "second");
	EXPECT_EQ(entries_of(fFolder),
		(std::vector<std::string>{ "first", "second" }));
	EXPECT_EQ(replacement.Begin(nullptr), B_BAD_VALUE);
	EXPECT_EQ(replacement.Begin(""), B_BAD_VALUE);
}


// A file that cannot be renamed over is written in its own place, and every
// way that can go is either the old file or the whole new one, under every
// name it has; nothing is left in its folder or the temporary folder.
TEST_F(FileReplacementTest, InPlaceWritesLeaveTheOldOrTheNewFile)
{
	const std::string big = patterned(64 * 1024, 'b');
	const std::string old64 = patterned(64 * 1024, 'o');
	struct Case {
		const char*	name;
		// Makes the file (and its other name, "other") in a fresh folder.
		std::function<std::string(FileReplacementTest&)> setUp;
		ChildPlan	plan;
		// The new content wins (else the old stays).
		bool		replaced;
		// The folder lies on a disk of this size (0: the usual one).
		size_t		diskSize = 0;
	};
	auto linked = [](const std::string& content) {
		return [content](FileReplacementTest& t) {
			std::string path = t.Old("file", 0644, content);
			EXPECT_EQ(link(path.c_str(), (t.fFolder + "/other").c_str()), 0);
			return path;
		};
	};
	auto closed = [](FileReplacementTest& t) {
		std::string path = t.Old("file", 0644);
		EXPECT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
		EXPECT_EQ(chmod(t.fFolder.c_str(), 0555), 0);
		return path;
	};
	const std::string other = fFolder + "/other";
	const std::string file = fFolder + "/file";
	const std::vector<Case> cases = {
		{ "another name", linked(kOld), {}, true },
		{ "another name, emptied", linked(kOld), { .content = "" }, true },
		{ "another name read while writing", linked(kOld),
			{ .source = other }, true },
		{ "its own name read while writing", linked(kOld),
			{ .source = file }, true },
		{ "another name, the file size is limited", linked(kOld),
			{ .sizeLimit = 1000, .content = big, .piece = 512 }, false },
		{ "a closed folder", closed, { .asNobody = true }, true },
		{ "a closed folder, the file size is limited", closed,
			{ .asNobody = true, .sizeLimit = 1000, .content = big,
				.piece = 512 }, false },
		{ "a full disk, no room for the new content", linked(old64),
			{ .content = patterned(224 * 1024, 'n'), .piece = 4096 }, false,
			256 * 1024 },
		{ "a full disk, no room for the longer file", linked(old64),
			{ .content = patterned(160 * 1024, 'n'), .piece = 4096 }, false,
			256 * 1024 },
		{ "a disk with room enough", linked(old64),
			{ .content = patterned(96 * 1024, 'n'), .piece = 4096 }, true,
			256 * 1024 },
	};

	for (Case c : cases) {
		SCOPED_TRACE(c.name);
		if (c.plan.asNobody && geteuid() != 0)
			continue;
		if (!FreshFolder(c.diskSize)) {
			// The file size limit shows the same failure of the disk.
			std::cerr << "no small disk to be had: " << c.name << "\n";
			continue;
		}
		const std::string path = c.setUp(*this);
		const std::string old = ReadFile(path);
		const std::vector<std::string> before = entries_of(fFolder);
		c.plan.temporaryFolder = Temporary();

		ChildResult result = replace_in_child(path, c.plan);
		ASSERT_EQ(result.exitStatus, 0);
		EXPECT_EQ(result.begin, B_OK) << be_strerror(result.begin);
		EXPECT_TRUE(result.inPlace);
		const std::string expected = c.replaced
			? c.plan.content + (c.plan.source.empty() ? "" : old) : old;
		EXPECT_EQ(result.commit == B_OK, c.replaced)
			<< be_strerror(result.commit);
		EXPECT_TRUE(ReadFile(path) == expected) << ReadFile(path).size();
		if (access(other.c_str(), F_OK) == 0) {
			EXPECT_TRUE(ReadFile(other) == expected);
		}
		EXPECT_EQ(entries_of(fFolder), before);
		EXPECT_EQ(entries_of(Temporary()), std::vector<std::string>{});
	}
}


// A kill in the middle of a copy in place cannot be undone; the rescue copy
// holds the whole new content, and the next write to the file, or a reader
// that asks for it, finishes the file from it and removes it.
TEST_F(FileReplacementTest, AKillDuringTheCopyInPlaceLeavesARescueCopy)
{
	struct Case {
		const char*	name;
		size_t		oldSize;
		size_t		newSize;
		bool		closedFolder;
		ChildPlan	finish;
	};
	const std::vector<Case> cases = {
		{ "shorter, killed before the cut, finished for a reader",
			64 * 1024, 16 * 1024, false,
			{ .action = ChildPlan::kFinishRescue } },
		{ "real size, killed midway, finished by the next write",
			1024 * 1024, 64 * 1024 * 1024, false,
			{ .action = ChildPlan::kBeginKeepingAndAbort } },
		{ "a closed folder, the rescue copy in the temporary folder",
			64 * 1024, 16 * 1024, true,
			{ .asNobody = true, .action = ChildPlan::kBeginKeepingAndAbort } },
	};
	for (Case c : cases) {
		SCOPED_TRACE(c.name);
		if (c.closedFolder && geteuid() != 0)
			continue;
		ASSERT_TRUE(FreshFolder());
		const std::string path = Old("file", 0644, patterned(c.oldSize, 'o'));
		const std::string other = fFolder + "/other";
		if (c.closedFolder) {
			ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
			ASSERT_EQ(chmod(fFolder.c_str(), 0555), 0);
		} else {
			ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
		}
		const std::string rescueFolder = c.closedFolder ? Temporary() : fFolder;
		ChildPlan plan = { .asNobody = c.closedFolder,
			.content = patterned(c.newSize, 'n'),
			.temporaryFolder = Temporary(), .piece = 1024 * 1024 };

		ASSERT_TRUE(kill_during_copy(path, plan));
		EXPECT_FALSE(ReadFile(path) == plan.content);
		std::vector<std::string> rescues = entries_starting(rescueFolder,
			".pelko-");
		ASSERT_EQ(rescues.size(), 1u);
		EXPECT_EQ(rescues[0].rfind(".pelko-rescue-", 0), 0u) << rescues[0];
		EXPECT_TRUE(ReadFile(rescueFolder + "/" + rescues[0]) == plan.content);

		c.finish.temporaryFolder = Temporary();
		ChildResult result = replace_in_child(path, c.finish);
		ASSERT_EQ(result.exitStatus, 0);
		EXPECT_EQ(result.commit, B_OK) << be_strerror(result.commit);
		EXPECT_TRUE(ReadFile(path) == plan.content);
		if (!c.closedFolder) {
			EXPECT_TRUE(ReadFile(other) == plan.content);
		}
		EXPECT_EQ(entries_starting(fFolder, ".pelko-"),
			std::vector<std::string>{});
		EXPECT_EQ(entries_of(Temporary()), std::vector<std::string>{});
	}
}


// A rescue copy is copied over the file it was made for only when nobody
// else can have made or changed it; otherwise it is left, the file too.
TEST_F(FileReplacementTest, OnlyARescueCopyOfOurOwnIsTaken)
{
	struct Case {
		const char*	name;
		std::function<void(const std::string& rescue)> tamper;
		bool		needsRoot = false;
	};
	const std::string elsewhere = fDir.Join("elsewhere");
	const std::vector<Case> cases = {
		{ "another user's", [](const std::string& rescue) {
			EXPECT_EQ(chown(rescue.c_str(), 1234, 1234), 0);
		}, true },
		{ "open to others", [](const std::string& rescue) {
			EXPECT_EQ(chmod(rescue.c_str(), 0644), 0);
		} },
		{ "with another name", [&](const std::string& rescue) {
			unlink(elsewhere.c_str());
			EXPECT_EQ(link(rescue.c_str(), elsewhere.c_str()), 0);
		} },
		{ "a link to another file", [&](const std::string& rescue) {
			WriteFile(elsewhere, "chosen by someone else");
			EXPECT_EQ(unlink(rescue.c_str()), 0);
			EXPECT_EQ(symlink(elsewhere.c_str(), rescue.c_str()), 0);
		} },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		if (c.needsRoot && geteuid() != 0)
			continue;
		ASSERT_TRUE(FreshFolder());
		const std::string path = Old("file", 0644, patterned(4096, 'o'));
		ASSERT_EQ(link(path.c_str(), (fFolder + "/other").c_str()), 0);
		ASSERT_TRUE(kill_during_copy(path,
			{ .content = patterned(1024, 'n'), .piece = 1024 }));
		std::vector<std::string> rescues = entries_starting(fFolder,
			".pelko-rescue-");
		ASSERT_EQ(rescues.size(), 1u);
		c.tamper(fFolder + "/" + rescues[0]);
		const std::string damaged = ReadFile(path);

		std::string kept;
		EXPECT_NE(FileReplacement::FinishRescue(path.c_str(), &kept), B_OK);
		EXPECT_EQ(kept, fFolder + "/" + rescues[0]);
		EXPECT_TRUE(ReadFile(path) == damaged);
		FileReplacement replacement;
		EXPECT_NE(replacement.Begin(path.c_str()), B_OK);
		EXPECT_EQ(std::string(replacement.RescuePath()), kept);
		EXPECT_TRUE(ReadFile(path) == damaged);
	}
}


// The next write into a folder removes the temporary files whose writers
// are gone, and only those: a live writer's stays, and so do a rescue copy
// and what is not ours.
TEST_F(FileReplacementTest, StaleTemporaryFilesGoLiveOnesStay)
{
	ASSERT_TRUE(FreshFolder());
	// A rescue copy, left by a writer killed in its copy in place.
	const std::string rescued = Old("rescued");
	ASSERT_EQ(link(rescued.c_str(), (fFolder + "/rescued2").c_str()), 0);
	ASSERT_TRUE(kill_during_copy(rescued, { .content = kNew,
		.piece = 1024 }));
	// A writer killed while it writes.
	ChildResult killed = replace_in_child(fFolder + "/killed",
		{ .raiseSignal = SIGKILL });
	ASSERT_EQ(killed.signal, SIGKILL);
	std::vector<std::string> left = entries_starting(fFolder, ".pelko-");
	ASSERT_EQ(left.size(), 2u);

	// A live writer, held between its writing and its commit.
	int written[2];
	int go[2];
	ASSERT_EQ(pipe(written), 0);
	ASSERT_EQ(pipe(go), 0);
	pid_t live = fork();
	if (live == 0) {
		close(written[0]);
		close(go[1]);
		FileReplacement replacement;
		if (replacement.Begin((fFolder + "/live").c_str()) != B_OK
			|| !write_all(replacement.File(), kNew)
			|| write(written[1], "w", 1) != 1) {
			_exit(1);
		}
		char signal;
		if (read(go[0], &signal, 1) != 1)
			_exit(2);
		_exit(replacement.Commit() == B_OK ? 0 : 3);
	}
	close(written[1]);
	close(go[0]);
	char signal;
	ASSERT_EQ(read(written[0], &signal, 1), 1);
	std::string liveName;
	for (const std::string& name : entries_starting(fFolder, ".pelko-")) {
		if (std::find(left.begin(), left.end(), name) == left.end())
			liveName = name;
	}
	ASSERT_FALSE(liveName.empty());

	// Names of our kind that tell nothing we can trust stay as well: the
	// live writer's process with another start is a process gone.
	const std::string reused = liveName.substr(0, liveName.rfind('-'))
		+ "1-0badf00d";
	WriteFile(fFolder + "/" + reused, "stale");
	WriteFile(fFolder + "/.pelko-0badf00d", "older kind of name");
	const std::string othersName = ".pelko-999999999-1-00000000";
	WriteFile(fFolder + "/" + othersName, "not ours");
	const bool root = geteuid() == 0;
	if (root) {
		ASSERT_EQ(chown((fFolder + "/" + othersName).c_str(), 1234, 1234), 0);
	}

	FileReplacement replacement;
	ASSERT_EQ(replacement.Begin((fFolder + "/next").c_str()), B_OK);
	ASSERT_TRUE(write_all(replacement.File(), kNew));
	ASSERT_EQ(replacement.Commit(), B_OK);

	std::vector<std::string> after = entries_starting(fFolder, ".pelko-");
	auto kept = [&](const std::string& name) {
		return std::find(after.begin(), after.end(), name) != after.end();
	};
	for (const std::string& name : left) {
		// The rescue copy stays for the file it belongs to.
		EXPECT_EQ(kept(name), name.rfind(".pelko-rescue-", 0) == 0) << name;
	}
	EXPECT_TRUE(kept(liveName));
	EXPECT_FALSE(kept(reused));
	EXPECT_TRUE(kept(".pelko-0badf00d"));
	EXPECT_EQ(kept(othersName), root);

	ASSERT_EQ(write(go[1], "g", 1), 1);
	int waitStatus = 0;
	ASSERT_EQ(waitpid(live, &waitStatus, 0), live);
	EXPECT_TRUE(WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0);
	EXPECT_EQ(ReadFile(fFolder + "/live"), kNew);
	EXPECT_NE(access((fFolder + "/" + liveName).c_str(), F_OK), 0);
	close(written[0]);
	close(go[1]);
}


// An interrupt in the middle of a copy in place waits for the copy: the
// process ends by it with the file whole and nothing left beside it.
TEST_F(FileReplacementTest, AnInterruptWaitsForTheCopyInPlace)
{
	for (int signal : { SIGINT, SIGTERM, SIGHUP }) {
		SCOPED_TRACE(strsignal(signal));
		ASSERT_TRUE(FreshFolder());
		const std::string path = Old("file", 0644, patterned(64 * 1024, 'o'));
		ASSERT_EQ(link(path.c_str(), (fFolder + "/other").c_str()), 0);
		const std::string content = patterned(16 * 1024 * 1024 + 5, 'n');
		ASSERT_TRUE(kill_during_copy(path, { .content = content,
			.piece = 1024 * 1024 }, signal));
		EXPECT_TRUE(ReadFile(fFolder + "/other") == content);
		EXPECT_EQ(entries_of(fFolder),
			(std::vector<std::string>{ "file", "other" }));
	}
}
