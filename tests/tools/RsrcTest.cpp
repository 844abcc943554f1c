// The rsrc tool, run as users and the build run it: as a child process,
// judged by its output, its exit status and the files it leaves.

#include <File.h>
#include <Resources.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/TestSupport.h"

// POSIX leaves this declaration to the program; run_program passes the variable on, so the child
// gets the same environment.
extern char** environ;

using namespace pelko_test;

namespace {

const std::string kRsrc = PELKO_BINARY_DIR "/rsrc";
// A small program whose output lists the resources it finds in its own file, or "none".
const std::string kProbe = PELKO_BINARY_DIR "/tests/attach_probe";
const std::string kAppResources = PELKO_APP_RSRC;


// What a finished child left behind. The status stays -1 if it could not be started or did not
// exit by itself.
struct Outcome {
	int			status = -1;
	std::string	out;
	std::string	err;

	std::vector<std::string> Lines() const
	{
		std::vector<std::string> lines;
		std::istringstream in(out);
		// getline drops the newline, and the one at the end of the output does not add an empty
		// last line.
		for (std::string line; std::getline(in, line);)
			lines.push_back(line);
		return lines;
	}
};


// Runs program with arguments (no shell), its output captured in files of
// the given folder.
Outcome
run_program(const ScopedTempDir& dir, const std::string& program,
	const std::vector<std::string>& arguments)
{
	// argv needs writable char pointers, so the arguments are copied. The pointers lead into these
	// strings, so the vector must not change once they are taken.
	std::vector<std::string> all = { program };
	all.insert(all.end(), arguments.begin(), arguments.end());
	std::vector<char*> argv;
	for (std::string& argument : all)
		argv.push_back(argument.data());
	argv.push_back(nullptr);

	// Files instead of pipes, so a child with much output cannot block while the parent waits for
	// it. Both names show up in the folder listings that the tests compare.
	const std::string outPath = dir.Join(".stdout");
	const std::string errPath = dir.Join(".stderr");
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	// Carried out in the child before the program starts; O_TRUNC clears the output of an earlier
	// run in the same folder.
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
		O_WRONLY | O_CREAT | O_TRUNC, 0600);
	posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
		O_WRONLY | O_CREAT | O_TRUNC, 0600);
	pid_t pid;
	Outcome result;
	// Takes a path and does not search PATH, which is why callers pass "/bin/ls" in full. An error
	// comes back as the result, not through errno.
	int error = posix_spawn(&pid, program.c_str(), &actions, nullptr,
		argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	EXPECT_EQ(error, 0) << "cannot start " << program;
	// There is no child to wait for, and pid was not set.
	if (error != 0)
		return result;
	int waitStatus = 0;
	EXPECT_EQ(waitpid(pid, &waitStatus, 0), pid);
	EXPECT_TRUE(WIFEXITED(waitStatus)) << program << " did not exit";
	// A child ended by a signal has no exit status and counts as -1. The output is read after the
	// wait, when it is complete.
	result.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
	result.out = ReadFile(outPath);
	result.err = ReadFile(errPath);
	return result;
}


// Splits at runs of blanks, so the padding between the columns of a listing does not matter.
std::vector<std::string>
words(const std::string& line)
{
	std::vector<std::string> result;
	std::istringstream in(line);
	for (std::string word; in >> word;)
		result.push_back(word);
	return result;
}


// The name the rescue copy of a file has, as the README tells it:
// .pelko-rescue-DEVICE-INODE-BIRTH.
std::string
rescue_name_of(const std::string& path)
{
	struct statx info = {};
	EXPECT_EQ(statx(AT_FDCWD, path.c_str(), 0, STATX_INO | STATX_BTIME,
		&info), 0);
	unsigned long long birth = (info.stx_mask & STATX_BTIME) == 0 ? 0
		: (unsigned long long)info.stx_btime.tv_sec * 1000000000ull
			+ info.stx_btime.tv_nsec;
	char name[96];
	snprintf(name, sizeof(name), ".pelko-rescue-%x.%x-%llx-%llx",
		info.stx_dev_major, info.stx_dev_minor,
		(unsigned long long)info.stx_ino, birth);
	return name;
}


class RsrcTest : public ::testing::Test {
public:
	void SetUp() override
	{
		struct stat info;
		// One buffer serves the three calls, as nothing but the files' existence is asked. A fatal
		// failure in SetUp keeps the test body from running.
		if (stat(kRsrc.c_str(), &info) != 0 || stat(kProbe.c_str(), &info) != 0
			|| stat(kAppResources.c_str(), &info) != 0) {
			FAIL() << "build rsrc, attach_probe and CPelko.rsrc first";
		}
	}

	// A small resource file of our own.
	std::string MakeResourceFile(const char* name,
		const std::string& data = "payload")
	{
		std::string path = fDir.Join(name);
		// B_ERASE_FILE lets a test make the same name again: what an earlier call or the tool left
		// there is gone.
		BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
		BResources resources(&file, true);
		// There is no explicit write: the resources reach the file when resources is destroyed,
		// before the caller gets the path.
		EXPECT_EQ(resources.AddResource('RAWT', 42, data.data(), data.size(),
			"answer"), B_OK);
		// The second resource covers the edge cases: a negative id, no data and no name.
		EXPECT_EQ(resources.AddResource('TEXT', -1, "", 0), B_OK);
		return path;
	}

	std::string CopyOfProbe(const char* name)
	{
		std::string path = fDir.Join(name);
		WriteFile(path, ReadFile(kProbe));
		// WriteFile does not carry the mode over, and the copy has to be executable. The tests
		// compare this exact mode again after attaching.
		EXPECT_EQ(chmod(path.c_str(), 0750), 0);
		return path;
	}

	ScopedTempDir	fDir;
};

}	// namespace


TEST_F(RsrcTest, ListsResourceFilesAndElfFiles)
{
	Outcome list = run_program(fDir, kRsrc, { "list", MakeResourceFile("small.rsrc") });
	EXPECT_EQ(list.status, 0);
	EXPECT_EQ(list.err, "");
	ASSERT_EQ(list.Lines().size(), 2u);
	// The columns are type, id, size and name; "payload" has 7 bytes.
	EXPECT_EQ(words(list.Lines()[0]),
		(std::vector<std::string>{ "RAWT", "42", "7", "answer" }));
	// Three words instead of four, because this resource has no name.
	EXPECT_EQ(words(list.Lines()[1]),
		(std::vector<std::string>{ "TEXT", "-1", "0" }));

	// The application's own resources.
	list = run_program(fDir, kRsrc, { "list", kAppResources });
	EXPECT_EQ(list.status, 0);
	std::vector<std::string> names;
	for (const std::string& line : list.Lines()) {
		std::vector<std::string> fields = words(line);
		ASSERT_EQ(fields.size(), 4u) << line;
		// Leaves out fields[2], the size, so the list does not depend on the length of the
		// contents.
		names.push_back(fields[0] + " " + fields[1] + " " + fields[3]);
	}
	EXPECT_EQ(names, (std::vector<std::string>{ "MIMS 1 BEOS:APP_SIG",
		"MIMS 2 BEOS:TYPE", "APPF 1 BEOS:APP_FLAGS", "APPV 1 BEOS:APP_VERSION",
		"MSGG 1 BEOS:FILE_TYPES", "ICON 101 BEOS:L:STD_ICON",
		"MICN 101 BEOS:M:STD_ICON", "RAWT 2000 LLM" }));

	std::string elf = TestDataPath("r5-app.elf");
	// The path is empty when the test data is not there; the checks above have run by then, and
	// just the ELF part is skipped.
	if (elf.empty())
		GTEST_SKIP() << WhyNoTestData();
	list = run_program(fDir, kRsrc, { "list", elf });
	EXPECT_EQ(list.status, 0);
	ASSERT_EQ(list.Lines().size(), 17u);
	EXPECT_EQ(words(list.Lines()[10]),
		(std::vector<std::string>{ "BBMP", "8", "30603", "logo" }));
}


TEST_F(RsrcTest, ExtractsOneResource)
{
	// The literal reaches the string as a plain pointer and so ends at its \0: nine bytes are
	// stored, "the data" and the newline.
	std::string source = MakeResourceFile("source.rsrc", "the data\n\0x");
	std::string out = fDir.Join("out");
	Outcome extract = run_program(fDir, kRsrc, { "extract", source, "RAWT", "42", out });
	EXPECT_EQ(extract.status, 0) << extract.err;
	EXPECT_EQ(ReadFile(out), "the data\n");

	// The type as a number, the data to standard output, an empty one.
	extract = run_program(fDir, kRsrc, { "extract", source, "0x52415754", "42", "-" });
	// 0x52415754 is 'RAWT' byte by byte: 52 R, 41 A, 57 W, 54 T.
	EXPECT_EQ(extract.status, 0);
	EXPECT_EQ(extract.out, "the data\n");
	// out still holds nine bytes from the first extraction, so an empty resource has to truncate
	// it.
	extract = run_program(fDir, kRsrc, { "extract", source, "TEXT", "-1", out });
	EXPECT_EQ(extract.status, 0);
	EXPECT_EQ(ReadFile(out), "");
}


TEST_F(RsrcTest, AttachedResourcesAreFoundByTheProgram)
{
	std::string probe = CopyOfProbe("probe");
	Outcome before = run_program(fDir, probe, {});
	EXPECT_EQ(before.status, 0);
	EXPECT_EQ(before.out, "none\n");

	Outcome attach = run_program(fDir, kRsrc, { "attach", probe, kAppResources });
	EXPECT_EQ(attach.status, 0) << attach.err;
	EXPECT_EQ(attach.err, "");
	Outcome after = run_program(fDir, probe, {});
	EXPECT_EQ(after.status, 0) << "the program still runs";
	std::vector<std::string> lines = after.Lines();
	// Eight resources and the line with the signature.
	ASSERT_EQ(lines.size(), 9u) << after.out;
	// The size 40 is the signature's 39 characters and its closing NUL.
	EXPECT_EQ(lines[0], "MIMS 1 40 BEOS:APP_SIG");
	// rfind from position 0 tests how the line begins; the size that follows depends on the
	// catalog and is left open.
	EXPECT_EQ(lines[7].rfind("RAWT 2000 ", 0), 0u) << lines[7];
	EXPECT_EQ(lines[8], "signature application/x-vnd.KOVANI-MippletonPelko");

	struct stat info;
	ASSERT_EQ(stat(probe.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0750u);

	// Attaching again replaces what was attached; the file is the same as
	// one that only ever got the second set.
	std::string other = MakeResourceFile("other.rsrc");
	ASSERT_EQ(run_program(fDir, kRsrc, { "attach", probe, other }).status, 0);
	std::string fresh = CopyOfProbe("fresh");
	ASSERT_EQ(run_program(fDir, kRsrc, { "attach", fresh, other }).status, 0);
	// Equal bytes prove that nothing of the larger first set stays in the file. With EXPECT_TRUE a
	// failure does not print two whole programs.
	EXPECT_TRUE(ReadFile(probe) == ReadFile(fresh));
	after = run_program(fDir, probe, {});
	// The second line ends in a blank because the name after it is empty, and there is no
	// signature line because this set has no signature.
	EXPECT_EQ(after.out, "RAWT 42 7 answer\nTEXT -1 0 \n");

	// No temporary file is left beside the program.
	EXPECT_EQ(run_program(fDir, "/bin/ls", { "-A", fDir.Path() }).out,
		".stderr\n.stdout\nfresh\nother.rsrc\nprobe\n");
}


TEST_F(RsrcTest, BadArgumentsGiveOneLineAndStatusTwo)
{
	std::string rsrc = MakeResourceFile("good.rsrc");
	std::string text = fDir.Join("text");
	WriteFile(text, "not a resource file\n");
	std::string probe = CopyOfProbe("probe");
	std::string missing = fDir.Join("missing");
	std::string out = fDir.Join("out");

	// Covers a missing or unknown command, wrong argument counts, unreadable inputs, a type of
	// more than four characters, ids that are no number, too large for 32 bits or not in the file,
	// and an output folder that does not exist.
	const std::vector<std::vector<std::string>> cases = {
		{},
		{ "frobnicate" },
		{ "list" },
		{ "list", rsrc, rsrc },
		{ "list", missing },
		{ "list", fDir.Path() },
		{ "list", text },
		{ "extract", rsrc, "RAWT", "42" },
		{ "extract", rsrc, "TOOLONG", "42", out },
		{ "extract", rsrc, "RAWT", "forty-two", out },
		{ "extract", rsrc, "RAWT", "99999999999", out },
		{ "extract", rsrc, "RAWT", "43", out },
		{ "extract", rsrc, "RAWT", "42", missing + "/out" },
		{ "attach", text, rsrc },
		{ "attach", probe, text },
		{ "attach", missing, rsrc },
		{ "attach", probe },
	};
	// The copy to compare with after all the cases, several of which name the probe as the target.
	const std::string probeBefore = ReadFile(probe);
	for (const std::vector<std::string>& arguments : cases) {
		std::string shown;
		for (const std::string& argument : arguments)
			shown += " " + argument;
		SCOPED_TRACE("rsrc" + shown);
		Outcome result = run_program(fDir, kRsrc, arguments);
		EXPECT_EQ(result.status, 2);
		EXPECT_EQ(result.out, "");
		EXPECT_EQ(result.err.rfind("rsrc: ", 0), 0u) << result.err;
		// The first newline is also the last character, so there is exactly one line. For an empty
		// text both sides would be npos; the check before this one rules that out.
		EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
	}
	EXPECT_TRUE(ReadFile(probe) == probeBefore) << "a failed attach changes nothing";
}


// Inputs that are not regular files, and resource files with nothing in
// them, are refused before anything is read or written, in words that name
// the input and say what it is; nothing waits on a pipe.
TEST_F(RsrcTest, OnlyRegularFilesAreRead)
{
	std::string fifo = fDir.Join("fifo");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	std::string socketPath = fDir.Join("socket");
	int listener = socket(AF_UNIX, SOCK_STREAM, 0);
	ASSERT_GE(listener, 0);
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
	strcpy(address.sun_path, socketPath.c_str());
	ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address),
		sizeof(address)), 0);
	std::string empty = fDir.Join("empty");
	WriteFile(empty, "");
	std::string text = fDir.Join("a.txt");
	WriteFile(text, "hello\n");
	std::string probe = CopyOfProbe("probe");
	std::string rsrc = MakeResourceFile("good.rsrc");
	std::string out = MakeResourceFile("out.rsrc", "the old one");
	const std::string probeBefore = ReadFile(probe);
	const std::string outBefore = ReadFile(out);
	const std::string pipeWords = "is a named pipe, not a file";
	const std::string deviceWords = "is a device, not a file";

	struct Case {
		std::vector<std::string> arguments;
		std::string says;
		// A shell command line instead, its input a pipe.
		bool throughPipe = false;
	};
	const std::vector<Case> cases = {
		{ { "list", fifo }, "cannot open '" + fifo + "': " + pipeWords },
		{ { "list", "/dev/null" }, "cannot open '/dev/null': " + deviceWords },
		{ { "list", socketPath },
			"cannot open '" + socketPath + "': is a socket, not a file" },
		{ { "list", fDir.Path() },
			"cannot open '" + fDir.Path() + "': is a folder" },
		{ { "extract", fifo, "RAWT", "42", "-" },
			"cannot open '" + fifo + "': " + pipeWords },
		{ { "attach", probe, "/dev/null" },
			"cannot open '/dev/null': " + deviceWords },
		{ { "attach", probe, empty }, "'" + empty + "' is not a resource file" },
		{ { "attach", probe, probe }, "'" + probe + "' is not a resource file" },
		{ { "attach", fifo, rsrc }, "cannot open '" + fifo + "': " + pipeWords },
		{ { "pack", out, text, fifo }, "cannot read '" + fifo + "': " + pipeWords },
		{ { "pack", out, "/dev/zero" },
			"cannot read '/dev/zero': " + deviceWords },
		{ { "pack", out, text, socketPath },
			"cannot read '" + socketPath + "': is a socket, not a file" },
		{ { "echo X | '" + kRsrc + "' pack '" + out + "' /dev/stdin" },
			"cannot read '/dev/stdin': " + pipeWords, true },
		{ { "pack", fifo, text }, "cannot write '" + fifo + "': " + pipeWords },
		{ { "pack", "/dev/null", text },
			"cannot write '/dev/null': " + deviceWords },
	};
	for (const Case& c : cases) {
		std::string shown;
		for (const std::string& argument : c.arguments)
			shown += " " + argument;
		SCOPED_TRACE(shown);
		Outcome result = c.throughPipe
			? run_program(fDir, "/bin/sh", { "-c", c.arguments[0] })
			: run_program(fDir, kRsrc, c.arguments);
		EXPECT_EQ(result.status, 2);
		EXPECT_EQ(result.err, "rsrc: " + c.says + "\n");
		EXPECT_EQ(result.out, "");
	}
	close(listener);
	EXPECT_TRUE(ReadFile(probe) == probeBefore);
	EXPECT_TRUE(ReadFile(out) == outBefore);
	EXPECT_EQ(run_program(fDir, "/bin/ls", { "-A", fDir.Path() }).out,
		".stderr\n.stdout\na.txt\nempty\nfifo\ngood.rsrc\nout.rsrc\nprobe\n"
		"socket\n");
}


// IDs are decimal, as written: leading zeros do not make them octal, and
// nothing around the digits is taken.
TEST_F(RsrcTest, IdsAreDecimal)
{
	std::string path = fDir.Join("ids.rsrc");
	{
		// The block writes and closes the file before the tool opens it.
		BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
		BResources resources(&file, true);
		// The ids 8 and 10 tell the two readings apart: "010" taken as octal would be 8 and give
		// "eight", as decimal it is 10 and gives "ten".
		ASSERT_EQ(resources.AddResource('RAWT', 8, "eight", 5), B_OK);
		ASSERT_EQ(resources.AddResource('RAWT', 10, "ten", 3), B_OK);
		ASSERT_EQ(resources.AddResource('RAWT', -3, "minus", 5), B_OK);
	}
	struct Case {
		const char*	id;
		const char*	out;	// null: refused
	};
	const Case cases[] = {
		{ "010", "ten" }, { "8", "eight" }, { "-3", "minus" },
		{ "010x", nullptr }, { " 8", nullptr }, { "8 ", nullptr },
		{ "8x", nullptr }, { "+8", nullptr }, { "0x8", nullptr },
		{ "-", nullptr }, { "", nullptr },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string("\"") + c.id + "\"");
		Outcome result = run_program(fDir, kRsrc,
			{ "extract", path, "RAWT", c.id, "-" });
		EXPECT_EQ(result.status, c.out != nullptr ? 0 : 2) << result.err;
		// A refused id must leave standard output empty as well.
		EXPECT_EQ(result.out, c.out != nullptr ? c.out : "");
	}
}


// Standard output that cannot seek gets the data in order.
TEST_F(RsrcTest, ExtractsIntoAPipe)
{
	// 3145745 bytes, far more than a pipe usually holds at once and not a whole number of blocks,
	// so both partial writes and a short last block occur.
	std::string data(3 * 1024 * 1024 + 17, '\0');
	// i * 7 alone would repeat every 256 bytes, so equal-sized blocks would look the same. i /
	// 4099 moves the pattern on: byte 3 is 21, while byte 4099 is 28693 % 256 + 1 = 22.
	// Neighbouring blocks that were swapped or written twice are noticed.
	for (size_t i = 0; i < data.size(); i++)
		data[i] = char(i * 7 + i / 4099);
	std::string source = MakeResourceFile("big.rsrc", data);
	// The shell answers with the status of cat, the last command of the pipe. A failure of rsrc
	// itself shows in its error output and in the data, so both are checked.
	Outcome result = run_program(fDir, "/bin/sh", { "-c",
		"'" + kRsrc + "' extract '" + source + "' RAWT 42 - | cat" });
	EXPECT_EQ(result.status, 0) << result.err;
	EXPECT_EQ(result.err, "");
	EXPECT_TRUE(result.out == data) << result.out.size();

	// A pipe named as the output file, and a device.
	std::string fifo = fDir.Join("fifo");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	// Opening a named pipe waits for the other end, so cat has to run in the background before
	// rsrc starts. The final wait lets cat finish copying before the shell ends and the output is
	// read.
	result = run_program(fDir, "/bin/sh", { "-c", "cat '" + fifo + "' & '"
		+ kRsrc + "' extract '" + source + "' RAWT 42 '" + fifo + "'; wait" });
	EXPECT_EQ(result.status, 0) << result.err;
	EXPECT_TRUE(result.out == data) << result.out.size();
	// A device is accepted as the output, although the test of the inputs expects one to be
	// refused there.
	result = run_program(fDir, kRsrc,
		{ "extract", source, "RAWT", "42", "/dev/null" });
	EXPECT_EQ(result.status, 0) << result.err;
}


// Extracting over the input, by its name, through a link or through
// another hard link: the output is the resource, never an empty file.
TEST_F(RsrcTest, ExtractsOverItsOwnInput)
{
	struct Case {
		const char*	name;
		// Gets the path of the input and returns the path to extract to, creating the link where
		// the case needs one.
		std::function<std::string(const std::string&)> outFor;
	};
	const std::vector<Case> cases = {
		{ "itself", [](const std::string& in) { return in; } },
		{ "a link to it", [this](const std::string& in) {
			std::string link = fDir.Join("link");
			// symlink fails if the name exists; that there may be nothing to remove does not
			// matter.
			unlink(link.c_str());
			EXPECT_EQ(symlink(in.c_str(), link.c_str()), 0);
			return link;
		} },
		{ "another name of it", [this](const std::string& in) {
			std::string other = fDir.Join("other");
			unlink(other.c_str());
			// A hard link is a second name with the same standing, so comparing paths, even
			// resolved ones, would not reveal that input and output are one file.
			EXPECT_EQ(link(in.c_str(), other.c_str()), 0);
			return other;
		} },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Made anew for each case, because the extraction before turned this file into the bare
		// data.
		std::string in = MakeResourceFile("self.rsrc", "the resource");
		std::string out = c.outFor(in);
		Outcome result = run_program(fDir, kRsrc,
			{ "extract", in, "RAWT", "42", out });
		EXPECT_EQ(result.status, 0) << result.err;
		// Both names must show the data. Had the output replaced just one of the names, the other
		// would still be a resource file.
		EXPECT_EQ(ReadFile(in), "the resource");
		EXPECT_EQ(ReadFile(out), "the resource");
	}
}


// Attaching replaces the program's contents and nothing else about it:
// its attributes, its other names, the link it was named by.
TEST_F(RsrcTest, AttachKeepsWhatTheProgramWas)
{
	// Linux file systems commonly allow 255 bytes in a name, which leaves five to append for a
	// temporary one.
	const std::string longName(250, 'p');
	std::string probe = CopyOfProbe(longName.c_str());
	// 35 is the type's 34 characters and the closing NUL; the attribute must come back with the
	// same length.
	ASSERT_EQ(setxattr(probe.c_str(), "user.mime_type",
		"application/x-vnd.Be-elfexecutable", 35, 0), 0);
	// Only root may give the file away; others keep their own.
	const uid_t owner = geteuid() == 0 ? 1234 : geteuid();
	// An id of -1 leaves the group as it is.
	ASSERT_EQ(chown(probe.c_str(), owner, uid_t(-1)), 0);
	std::string other = fDir.Join("other-name");
	ASSERT_EQ(link(probe.c_str(), other.c_str()), 0);
	std::string shortcut = fDir.Join("shortcut");
	// The target is a bare name, which is resolved in the folder of the link.
	ASSERT_EQ(symlink(longName.c_str(), shortcut.c_str()), 0);

	Outcome attach = run_program(fDir, kRsrc, { "attach", shortcut,
		MakeResourceFile("small.rsrc") });
	EXPECT_EQ(attach.status, 0) << attach.err;
	// Run by its other name: the resources are found there too, so the shared file was rewritten
	// and not replaced under one name.
	Outcome after = run_program(fDir, other, {});
	EXPECT_EQ(after.out, "RAWT 42 7 answer\nTEXT -1 0 \n");

	struct stat info;
	// lstat looks at the link itself, where stat would follow it and could not tell whether the
	// link had been replaced by a file.
	ASSERT_EQ(lstat(shortcut.c_str(), &info), 0);
	EXPECT_TRUE(S_ISLNK(info.st_mode));
	ASSERT_EQ(stat(probe.c_str(), &info), 0);
	// The two hard links; a symbolic link does not count.
	EXPECT_EQ(info.st_nlink, 2u);
	EXPECT_EQ(info.st_mode & 07777, 0750u);
	EXPECT_EQ(info.st_uid, owner);
	char type[64] = {};
	EXPECT_EQ(getxattr(probe.c_str(), "user.mime_type", type, sizeof(type)),
		35);
	EXPECT_STREQ(type, "application/x-vnd.Be-elfexecutable");

	// Without the second name it is rebuilt beside and renamed over; the
	// same holds, and the long name leaves room for the temporary one.
	ASSERT_EQ(unlink(other.c_str()), 0);
	attach = run_program(fDir, kRsrc, { "attach", shortcut, kAppResources });
	EXPECT_EQ(attach.status, 0) << attach.err;
	ASSERT_EQ(stat(probe.c_str(), &info), 0);
	EXPECT_EQ(info.st_uid, owner);
	EXPECT_EQ(info.st_mode & 07777, 0750u);
	// Cleared so that the text of the first call cannot be taken for a new answer.
	memset(type, 0, sizeof(type));
	EXPECT_EQ(getxattr(probe.c_str(), "user.mime_type", type, sizeof(type)),
		35);
	EXPECT_EQ(run_program(fDir, probe, {}).Lines().size(), 9u);
	// -A lists names that begin with a dot too, so a temporary file left behind would show up
	// here. The hard link is missing because it was removed above.
	EXPECT_EQ(run_program(fDir, "/bin/ls", { "-A", fDir.Path() }).out,
		".stderr\n.stdout\n" + longName + "\nshortcut\nsmall.rsrc\n");
}


// A file with other names is written in its own place, and the input may be
// that very file under any of its names: whatever rsrc reads is the file as
// it was, and a failure leaves it as it was.
TEST_F(RsrcTest, WritesOverAFileWithOtherNamesLoseNothing)
{
	struct Case {
		const char*	name;
		// Makes the files; answers the arguments.
		std::function<std::vector<std::string>(RsrcTest&)> setUp;
		int			status;
		// The file whose listing (and, for a program, output) must be the
		// one it had before.
		const char*	unchanged;
	};
	auto attached = [](RsrcTest& t) {
		std::string probe = t.CopyOfProbe("probe");
		EXPECT_EQ(run_program(t.fDir, kRsrc, { "attach", probe,
			kAppResources }).status, 0);
		EXPECT_EQ(link(probe.c_str(), t.fDir.Join("probe2").c_str()), 0);
		return probe;
	};
	auto packed = [](RsrcTest& t) {
		std::string dest = t.fDir.Join("dest.rsrc");
		WriteFile(t.fDir.Join("a.txt"), "hello\n");
		WriteFile(t.fDir.Join("b.bin"), std::string(2000, 'b'));
		EXPECT_EQ(run_program(t.fDir, kRsrc, { "pack", dest,
			t.fDir.Join("a.txt"), t.fDir.Join("b.bin") }).status, 0);
		EXPECT_EQ(link(dest.c_str(), t.fDir.Join("d2.rsrc").c_str()), 0);
		return dest;
	};
	const std::vector<Case> cases = {
		{ "a program attached its own resources", [&](RsrcTest& t) {
			std::string probe = attached(t);
			return std::vector<std::string>{ "attach", probe, probe };
		}, 0, "probe" },
		{ "a program attached its own resources by its other name",
			[&](RsrcTest& t) {
			std::string probe = attached(t);
			return std::vector<std::string>{ "attach", probe,
				t.fDir.Join("probe2") };
		}, 0, "probe2" },
		{ "a pack that fails on a missing source", [&](RsrcTest& t) {
			return std::vector<std::string>{ "pack", packed(t),
				t.fDir.Join("a.txt"), t.fDir.Join("missing.png") };
		}, 2, "d2.rsrc" },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		std::filesystem::remove_all(fDir.Path());
		ASSERT_EQ(mkdir(fDir.Path().c_str(), 0700), 0);
		const std::vector<std::string> arguments = c.setUp(*this);
		const std::string unchanged = fDir.Join(c.unchanged);
		const std::string contentBefore = ReadFile(unchanged);
		const std::string listBefore = run_program(fDir, kRsrc,
			{ "list", unchanged }).out;
		auto entries = [this] {
			return run_program(fDir, "/bin/ls", { "-A", fDir.Path() }).out;
		};
		const std::string entriesBefore = entries();
		const bool program = c.unchanged[0] == 'p';
		const std::string ranBefore = program
			? run_program(fDir, unchanged, {}).out : "";

		Outcome result = run_program(fDir, kRsrc, arguments);
		EXPECT_EQ(result.status, c.status) << result.err;
		Outcome list = run_program(fDir, kRsrc, { "list", unchanged });
		EXPECT_EQ(list.status, 0) << list.err;
		EXPECT_FALSE(list.out.empty());
		EXPECT_EQ(list.out, listBefore);
		if (c.status != 0) {
			EXPECT_TRUE(ReadFile(unchanged) == contentBefore);
		}
		if (program) {
			// It still finds all that was attached to it.
			EXPECT_NE(ranBefore, "none\n");
			EXPECT_EQ(run_program(fDir, unchanged, {}).out, ranBefore);
		}
		EXPECT_EQ(entries(), entriesBefore);
	}
}


// A write in place that was cut short (a kill) left the file damaged and its
// whole new content in the rescue copy; the next rsrc that writes the file
// finishes it first, even when its own write then fails, or says where the
// rescue copy is when it may not take it.
TEST_F(RsrcTest, TheNextWriteFinishesAWriteCutShort)
{
	struct Case {
		const char*	name;
		mode_t		rescueMode;
		bool		finished;
	};
	const Case cases[] = {
		{ "a rescue copy of ours", 0600, true },
		{ "a rescue copy others could have written", 0644, false },
	};
	// Real size: the new content is a resource file of 64 MiB.
	std::string data(64 * 1024 * 1024, '\0');
	for (size_t i = 0; i < data.size(); i += 4096)
		data[i] = char(i / 4096);
	const std::string whole = ReadFile(MakeResourceFile("new.rsrc", data));
	const std::string text = fDir.Join("a.txt");
	WriteFile(text, "hello\n");
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const std::string dest = fDir.Join("dest.rsrc");
		const std::string other = fDir.Join("d2.rsrc");
		unlink(dest.c_str());
		unlink(other.c_str());
		// Half of the new content over the old, as a kill leaves it.
		const std::string damaged = whole.substr(0, whole.size() / 2);
		WriteFile(dest, damaged);
		ASSERT_EQ(link(dest.c_str(), other.c_str()), 0);
		const std::string rescue = fDir.Join(rescue_name_of(dest));
		WriteFile(rescue, whole);
		ASSERT_EQ(chmod(rescue.c_str(), c.rescueMode), 0);

		Outcome result = run_program(fDir, kRsrc,
			{ "pack", dest, text, fDir.Join("missing.png") });
		EXPECT_EQ(result.status, 2);
		if (c.finished) {
			EXPECT_EQ(result.err, "rsrc: cannot read '"
				+ fDir.Join("missing.png") + "': no such file or folder\n");
			EXPECT_TRUE(ReadFile(other) == whole);
			EXPECT_NE(access(rescue.c_str(), F_OK), 0);
			Outcome list = run_program(fDir, kRsrc, { "list", dest });
			EXPECT_EQ(list.status, 0) << list.err;
		} else {
			EXPECT_EQ(result.err, "rsrc: cannot write '" + dest
				+ "': operation not allowed (its complete content is kept in '"
				+ rescue + "')\n");
			EXPECT_TRUE(ReadFile(other) == damaged);
			EXPECT_TRUE(ReadFile(rescue) == whole);
			unlink(rescue.c_str());
		}
	}
}


// The real rsrc killed while it copies a real-size resource file over one
// with another name: the moment is told by the changes to the file, a few
// pieces into the copy. The rescue copy is whole, and the next rsrc that
// writes the file finishes it from there.
TEST_F(RsrcTest, AKilledPackLeavesARescueCopyTheNextOneFinishesFrom)
{
	const std::string big = fDir.Join("big.bin");
	{
		std::string data(128 * 1024 * 1024, '\0');
		for (size_t i = 0; i < data.size(); i += 512)
			data[i] = char(1 + i / 512);
		WriteFile(big, data);
	}
	const std::string text = fDir.Join("a.txt");
	WriteFile(text, "hello\n");
	const std::string dest = fDir.Join("dest.rsrc");
	const std::string other = fDir.Join("d2.rsrc");
	ASSERT_EQ(run_program(fDir, kRsrc, { "pack", dest, text }).status, 0);
	ASSERT_EQ(link(dest.c_str(), other.c_str()), 0);
	const std::string old = ReadFile(dest);

	int watch = inotify_init1(IN_CLOEXEC);
	ASSERT_GE(watch, 0);
	const int folderWatch = inotify_add_watch(watch, fDir.Path().c_str(),
		IN_MOVED_TO | IN_DELETE);
	const int fileWatch = inotify_add_watch(watch, dest.c_str(), IN_MODIFY);
	ASSERT_GE(folderWatch, 0);
	ASSERT_GE(fileWatch, 0);
	std::vector<std::string> all = { kRsrc, "pack", dest, big };
	std::vector<char*> argv;
	for (std::string& argument : all)
		argv.push_back(argument.data());
	argv.push_back(nullptr);
	pid_t pid;
	ASSERT_EQ(posix_spawn(&pid, kRsrc.c_str(), nullptr, nullptr, argv.data(),
		environ), 0);

	std::string rescue;
	int changes = 0;
	bool rescueGone = false;
	alignas(inotify_event) char events[4096];
	pollfd waiting = { watch, POLLIN, 0 };
	// Only a hang runs into the time limit.
	while (changes < 2 && !rescueGone
		&& poll(&waiting, 1, 120 * 1000) == 1) {
		ssize_t got = read(watch, events, sizeof(events));
		for (ssize_t at = 0; at < got;) {
			const inotify_event* event
				= reinterpret_cast<const inotify_event*>(events + at);
			at += ssize_t(sizeof(inotify_event) + event->len);
			const bool isRescue = event->wd == folderWatch && event->len > 0
				&& strncmp(event->name, ".pelko-rescue-", 14) == 0;
			if (isRescue && (event->mask & IN_MOVED_TO) != 0)
				rescue = fDir.Join(event->name);
			else if (isRescue)
				rescueGone = true;
			else if (event->wd == fileWatch && !rescue.empty())
				changes++;
		}
	}
	kill(pid, SIGKILL);
	int waitStatus = 0;
	ASSERT_EQ(waitpid(pid, &waitStatus, 0), pid);
	close(watch);
	ASSERT_FALSE(rescue.empty()) << "no rescue copy was made";
	ASSERT_FALSE(rescueGone) << "rsrc finished before the kill";
	ASSERT_TRUE(WIFSIGNALED(waitStatus));

	Outcome listed = run_program(fDir, kRsrc, { "list", rescue });
	ASSERT_EQ(listed.status, 0) << listed.err;
	EXPECT_EQ(words(listed.out), (std::vector<std::string>{ "RAWT", "0",
		std::to_string(128 * 1024 * 1024), "big" }));
	const std::string whole = ReadFile(rescue);
	// Killed in the middle: neither the old file nor the new one.
	const std::string damaged = ReadFile(other);
	EXPECT_FALSE(damaged == old);
	EXPECT_FALSE(damaged == whole);

	Outcome next = run_program(fDir, kRsrc,
		{ "pack", dest, fDir.Join("missing.png") });
	EXPECT_EQ(next.status, 2);
	EXPECT_TRUE(ReadFile(other) == whole);
	EXPECT_NE(access(rescue.c_str(), F_OK), 0);
	EXPECT_EQ(run_program(fDir, "/bin/ls", { "-A", fDir.Path() }).out,
		".stderr\n.stdout\na.txt\nbig.bin\nd2.rsrc\ndest.rsrc\n");
}
