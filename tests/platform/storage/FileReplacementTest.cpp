// FileReplacement as its callers see it: what is on the disk after a
// replacement, after a refusal and after every way a replacement can fail.
// Each case runs in a child process, so that it may drop root, limit the
// file size or die by a signal without touching the test runner.

#include <Errors.h>
#include <FileReplacement.h>

#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <dirent.h>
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
};


bool
write_all(BFile& file, const std::string& content)
{
	// In small pieces, so that a size limit cuts the file midway.
	for (size_t done = 0; done < content.size(); done += 4) {
		size_t chunk = std::min<size_t>(4, content.size() - done);
		if (file.Write(content.data() + done, chunk) != ssize_t(chunk))
			return false;
	}
	return true;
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
		{
			FileReplacement replacement;
			result.begin = replacement.Begin(path.c_str());
			result.inPlace = replacement.InPlace();
			strncpy(result.finalPath, replacement.FinalPath(),
				sizeof(result.finalPath) - 1);
			if (result.begin == B_OK) {
				bool written = write_all(replacement.File(), plan.content);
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


class FileReplacementTest : public ::testing::Test {
public:
	void SetUp() override
	{
		// A child that drops root must reach the scratch folder.
		ASSERT_EQ(chmod(fDir.Path().c_str(), 0755), 0);
		fFolder = fDir.Join("folder");
		ASSERT_EQ(mkdir(fFolder.c_str(), 0755), 0);
	}

	std::string Old(const char* name, mode_t mode = 0644)
	{
		std::string path = fFolder + "/" + name;
		WriteFile(path, kOld);
		EXPECT_EQ(chmod(path.c_str(), mode), 0);
		return path;
	}

	ScopedTempDir	fDir;
	std::string		fFolder;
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
