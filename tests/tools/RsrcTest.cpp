// The rsrc tool, run as users and the build run it: as a child process,
// judged by its output, its exit status and the files it leaves.

#include <File.h>
#include <Resources.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/TestSupport.h"

extern char** environ;

using namespace pelko_test;

namespace {

const std::string kRsrc = PELKO_BINARY_DIR "/rsrc";
const std::string kProbe = PELKO_BINARY_DIR "/tests/attach_probe";
const std::string kAppResources = PELKO_APP_RSRC;


struct Outcome {
	int			status = -1;
	std::string	out;
	std::string	err;

	std::vector<std::string> Lines() const
	{
		std::vector<std::string> lines;
		std::istringstream in(out);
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
	std::vector<std::string> all = { program };
	all.insert(all.end(), arguments.begin(), arguments.end());
	std::vector<char*> argv;
	for (std::string& argument : all)
		argv.push_back(argument.data());
	argv.push_back(nullptr);

	const std::string outPath = dir.Join(".stdout");
	const std::string errPath = dir.Join(".stderr");
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
		O_WRONLY | O_CREAT | O_TRUNC, 0600);
	posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
		O_WRONLY | O_CREAT | O_TRUNC, 0600);
	pid_t pid;
	Outcome result;
	int error = posix_spawn(&pid, program.c_str(), &actions, nullptr,
		argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	EXPECT_EQ(error, 0) << "cannot start " << program;
	if (error != 0)
		return result;
	int waitStatus = 0;
	EXPECT_EQ(waitpid(pid, &waitStatus, 0), pid);
	EXPECT_TRUE(WIFEXITED(waitStatus)) << program << " did not exit";
	result.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
	result.out = ReadFile(outPath);
	result.err = ReadFile(errPath);
	return result;
}


std::vector<std::string>
words(const std::string& line)
{
	std::vector<std::string> result;
	std::istringstream in(line);
	for (std::string word; in >> word;)
		result.push_back(word);
	return result;
}


class RsrcTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		struct stat info;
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
		BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
		BResources resources(&file, true);
		EXPECT_EQ(resources.AddResource('RAWT', 42, data.data(), data.size(),
			"answer"), B_OK);
		EXPECT_EQ(resources.AddResource('TEXT', -1, "", 0), B_OK);
		return path;
	}

	std::string CopyOfProbe(const char* name)
	{
		std::string path = fDir.Join(name);
		WriteFile(path, ReadFile(kProbe));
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
	EXPECT_EQ(words(list.Lines()[0]),
		(std::vector<std::string>{ "RAWT", "42", "7", "answer" }));
	EXPECT_EQ(words(list.Lines()[1]),
		(std::vector<std::string>{ "TEXT", "-1", "0" }));

	// The application's own resources.
	list = run_program(fDir, kRsrc, { "list", kAppResources });
	EXPECT_EQ(list.status, 0);
	std::vector<std::string> names;
	for (const std::string& line : list.Lines()) {
		std::vector<std::string> fields = words(line);
		ASSERT_EQ(fields.size(), 4u) << line;
		names.push_back(fields[0] + " " + fields[1] + " " + fields[3]);
	}
	EXPECT_EQ(names, (std::vector<std::string>{ "MIMS 1 BEOS:APP_SIG",
		"MIMS 2 BEOS:TYPE", "APPF 1 BEOS:APP_FLAGS", "APPV 1 BEOS:APP_VERSION",
		"MSGG 1 BEOS:FILE_TYPES", "ICON 101 BEOS:L:STD_ICON",
		"MICN 101 BEOS:M:STD_ICON", "RAWT 2000 LLM" }));

	std::string elf = TestDataPath("r5-app.elf");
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
	std::string source = MakeResourceFile("source.rsrc", "the data\n\0x");
	std::string out = fDir.Join("out");
	Outcome extract = run_program(fDir, kRsrc, { "extract", source, "RAWT", "42", out });
	EXPECT_EQ(extract.status, 0) << extract.err;
	EXPECT_EQ(ReadFile(out), "the data\n");

	// The type as a number, the data to standard output, an empty one.
	extract = run_program(fDir, kRsrc, { "extract", source, "0x52415754", "42", "-" });
	EXPECT_EQ(extract.status, 0);
	EXPECT_EQ(extract.out, "the data\n");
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
	ASSERT_EQ(lines.size(), 9u) << after.out;
	EXPECT_EQ(lines[0], "MIMS 1 40 BEOS:APP_SIG");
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
	EXPECT_TRUE(ReadFile(probe) == ReadFile(fresh));
	after = run_program(fDir, probe, {});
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
		EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
	}
	EXPECT_TRUE(ReadFile(probe) == probeBefore) << "a failed attach changes nothing";
}
