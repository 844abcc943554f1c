// The command lines of the program and of rsrc as a user types them in a
// terminal: --help and --version answer without a desktop, the program
// ignores every other argument, rsrc reads its options wherever they
// stand and says when a number is too large.
#include "common/ProgramRun.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace pelko_test;

namespace {

// Starts the two built programs as child processes and compares exit status, output and error text
// with tables of cases. Each case goes through run with a fresh temporary folder, so no case sees
// the files or settings another one left. The rsrc cases that succeed take a second step: the file
// just packed is listed, and the listing shows which type and ID the options led to.
const std::string kProgram = PELKO_BINARY_DIR "/CPelko";
const std::string kRsrc = PELKO_BINARY_DIR "/rsrc";


ProgramOutcome
run(const std::string& program, const std::vector<std::string>& arguments,
	const std::string& folder)
{
	ProgramLaunch launch;
	launch.program = program;
	launch.arguments = arguments;
	// No desktop to open: what answers here answers without one.
	launch.environment = { { "DISPLAY", "" }, { "WAYLAND_DISPLAY", "" },
		{ "XDG_CONFIG_HOME", folder }, { "HOME", folder } };
	// The child starts in the case's folder, which is what lets the rsrc cases name a.png and
	// out.rsrc without a path.
	launch.folder = folder;
	launch.outputFolder = folder;
	return RunProgram(launch);
}

}	// namespace


TEST(CommandLineTest, TheProgramAnswersHelpAndVersionAndIgnoresTheRest)
{
	const struct {
		std::vector<std::string> arguments;
		int			status;
		std::string	outStart;
	} cases[] = {
		{ { "--version" }, 0, "Mippleton Pelko Ver 2.40\n" },
		{ { "picture.png", "--version" }, 0, "Mippleton Pelko Ver 2.40\n" },
		{ { "--help" }, 0, "usage: mippleton-pelko [--help | --version]\n" },
		// Ignored: without a desktop the program says so, as without them.
		{ { "-x", "picture.png" }, 1, "" },
		{ { "-h" }, 1, "" },
		{ { "--", "--version" }, 1, "" },
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.arguments.front());
		ScopedTempDir folder;
		const ProgramOutcome outcome = run(kProgram, c.arguments, folder.Path());
		EXPECT_EQ(outcome.status, c.status) << outcome.err;
		// Only the opening of the output is pinned. substr stops at the end of a shorter output,
		// so that fails the comparison instead of throwing. An empty outStart matches any output;
		// those cases rest on the status and on the error text below.
		EXPECT_EQ(outcome.out.substr(0, c.outStart.size()), c.outStart);
		if (c.status == 0)
			EXPECT_EQ(outcome.err, "");
		else
			EXPECT_NE(outcome.err.find("CPelko: "), std::string::npos);
	}
}


TEST(CommandLineTest, RsrcAnswersHelpAndVersion)
{
	for (const char* option : { "help", "--help", "-h", "--version" }) {
		SCOPED_TRACE(option);
		ScopedTempDir folder;
		const ProgramOutcome outcome = run(kRsrc, { option }, folder.Path());
		EXPECT_EQ(outcome.status, 0) << outcome.err;
		EXPECT_EQ(outcome.err, "");
		const std::string expected = std::string(option) == "--version"
			? "rsrc (Mippleton Pelko) Ver 2.40\n" : "usage: rsrc list FILE\n";
		EXPECT_EQ(outcome.out.substr(0, expected.size()), expected);
	}
}


TEST(CommandLineTest, RsrcReadsOptionsWhereverTheyStandAndNamesNumbersOutOfRange)
{
	// 2147483648 is one more than a signed 32-bit number holds, 0x100000000 one more than an
	// unsigned one. After "--" the second "--start" is a file name, and since no such file is in
	// the folder the answer is "cannot read".
	const struct {
		std::vector<std::string> arguments;
		int			status;
		std::string	err;
		std::string	listed;
	} cases[] = {
		{ { "pack", "out.rsrc", "a.png", "--start", "7" }, 0, "", "RAWT 7" },
		{ { "pack", "out.rsrc", "--type=TEXT", "a.png" }, 0, "", "TEXT 0" },
		{ { "pack", "--start", "5", "out.rsrc", "--", "--start" }, 2,
			"rsrc: cannot read '--start'", "" },
		{ { "pack", "out.rsrc", "a.png", "--start", "2147483648" }, 2,
			"rsrc: bad start ID '2147483648': out of range\n", "" },
		{ { "pack", "--type", "0x100000000", "out.rsrc", "a.png" }, 2,
			"rsrc: bad type '0x100000000': out of range\n", "" },
		{ { "pack", "out.rsrc", "a.png", "--start", "12a" }, 2,
			"rsrc: bad start ID '12a': give a decimal number\n", "" },
		{ { "pack", "out.rsrc", "a.png", "--size", "1" }, 2,
			"rsrc: unknown option '--size'\n", "" },
		{ { "extract", "x.rsrc", "RAWT", "99999999999", "-" }, 2,
			"rsrc: bad ID '99999999999': out of range\n", "" },
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.arguments.back());
		ScopedTempDir folder;
		// x.rsrc is not made, so the extract case also expects the ID to be refused before the
		// missing file is.
		WriteFile(folder.Join("a.png"), "picture");
		const ProgramOutcome outcome = run(kRsrc, c.arguments, folder.Path());
		EXPECT_EQ(outcome.status, c.status) << outcome.err;
		EXPECT_EQ(outcome.err.substr(0, c.err.size()), c.err);
		if (c.status != 0)
			continue;
		const ProgramOutcome listed = run(kRsrc, { "list", "out.rsrc" },
			folder.Path());
		// The first two words of the listing are the first entry's type and ID: "--start 7"
		// without a type gives "RAWT 7", "--type=TEXT" without a start gives "TEXT 0".
		std::istringstream line(listed.out);
		std::string type;
		std::string id;
		line >> type >> id;
		EXPECT_EQ(type + " " + id, c.listed) << listed.out;
	}
}
