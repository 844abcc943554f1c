// rsrc pack, run as a script runs it: the file it writes is the one the
// main view's Go writes for the same files, and each of its failures is one
// line with exit status 2 and leaves the destination as it was.
#include "mainwin/MainViewTestSupport.h"

#include "lang/CPelkoMsgIDs.h"

#include "common/ProgramRun.h"

#include "platform/storage/StoredResources.h"

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

using namespace pelko_test;

namespace {

const std::string kRsrc = PELKO_BINARY_DIR "/rsrc";



using Listed = StoredResource;


// Go runs in the main view; the command alone needs no window.
class RsrcPackTest : public MainViewTest {
};


// Each test gets its own fDir, so a check of the folder's entries can name exactly the files
// MakeFile put there plus the command's output.
class RsrcPackCommandTest : public ::testing::Test {
protected:
	std::string MakeFile(const std::string& name, const std::string& data)
	{
		const std::string path = fDir.Join(name);
		WriteFile(path, data);
		return path;
	}

	ScopedTempDir	fDir;
};

}	// namespace


TEST_F(RsrcPackTest, WritesWhatGoWritesForTheSameFiles)
{
	// 70000 bytes need more than a 16-bit size, while README below is empty, so both a long and an
	// empty item are compared.
	const std::string sun = MakeFile("sun.png", std::string(70000, 's'));
	const std::string moon = MakeFile("moon.tar.gz", "\x89PNG\r\n\x1a\n\0m");
	const std::string bare = MakeFile("README", "");
	const std::string byGo = fDir.Join("go.rsrc");
	const std::string byPack = fDir.Join("pack.rsrc");

	Open();
	// The drop order fixes the IDs 0, 1 and 2. A name loses just its last extension, so
	// moon.tar.gz is listed as moon.tar, and README stays whole.
	DropOnList({sun, moon, bare});
	ASSERT_EQ(Rows(), (std::vector<Row>{{sun, 0, "sun"}, {moon, 1, "moon.tar"},
		{bare, 2, "README"}}));
	SetTextOf(Field("TxtCtrlDest"), byGo);
	ASSERT_EQ(Go().text, std::string(gxLLM.Msg(kMsgAlertHead)) + "\n\n"
		+ gxLLM.Msg(kMsgRsrcMade));

	// The files come in the order they were dropped, since the IDs follow it. With no options
	// given, the command's default type and start ID have to match those of Go.
	const ProgramOutcome packed = RunRsrc(fDir.Path(),
		{"pack", byPack, sun, moon, bare});
	ASSERT_EQ(packed.status, 0) << packed.err;
	EXPECT_EQ(packed.out, "");
	EXPECT_EQ(packed.err, "");
	const std::string written = ReadFile(byPack);
	EXPECT_EQ(written.size(), ReadFile(byGo).size());
	// Compared as a bool, so that a mismatch does not print some 70000 bytes; the sizes above give
	// a readable hint first.
	EXPECT_TRUE(written == ReadFile(byGo)) << "the two files differ";
	EXPECT_EQ(MimeTypeOf(byPack), "application/x-be-resource");
}


TEST_F(RsrcPackCommandTest, StartAndTypeChooseTheIDsAndTheType)
{
	const std::string a = MakeFile("a.png", "first");
	const std::string b = MakeFile("b.gif", std::string(5000, 'b'));
	// A damaged resource file is replaced as a whole one is.
	const std::string out = MakeFile("out.rsrc",
		std::string("RS\0\0", 4) + "an older, other file");
	struct Case {
		std::vector<std::string> options;
		type_code	type;
		int32		start;
	};
	// Both the "--name value" and the "--name=value" form occur. 010 is read as decimal 10, not
	// octal 8. A start of 2147483646 leaves just enough room for two files: the second takes
	// 2147483647, the highest int32.
	const Case cases[] = {
		{{"--start", "-3"}, 'RAWT', -3},
		{{"--start", "010"}, 'RAWT', 10},
		{{"--type", "ICON", "--start=2147483646"}, 'ICON', INT32_MAX - 1},
		{{"--type=0x12345678", "--"}, 0x12345678, 0},
	};
	// Every case packs to the same path, so from the second one on the command replaces its own
	// earlier result.
	for (const Case& c : cases) {
		SCOPED_TRACE(c.options[0]);
		std::vector<std::string> arguments = {"pack"};
		arguments.insert(arguments.end(), c.options.begin(), c.options.end());
		arguments.insert(arguments.end(), {out, a, b});
		const ProgramOutcome packed = RunRsrc(fDir.Path(), arguments);
		ASSERT_EQ(packed.status, 0) << packed.err;
		// IDs count up from the start in argument order: with -3, a gets -3 and b gets -2.
		EXPECT_EQ(StoredResources(out), (std::vector<Listed>{
			{c.type, c.start, "a", ReadFile(a)},
			{c.type, c.start + 1, "b", ReadFile(b)}}));
		EXPECT_EQ(MimeTypeOf(out), "application/x-be-resource");
		// Nothing of the work is left beside the file.
		EXPECT_EQ(EntriesOf(fDir.Path()), (std::vector<std::string>{"a.png",
			"b.gif", "out.rsrc"}));
	}
}


TEST_F(RsrcPackCommandTest, FailuresSayWhyInOneLineAndKeepTheOldFile)
{
	// The explicit length 4 keeps the two NUL bytes, at which a conversion from a plain literal
	// would stop.
	const std::string old = std::string("RS\0\0", 4)
		+ "the previous resource file, byte for byte";
	const std::string picture = "\x89PNG\r\n\x1a\n a picture named as OUT";
	const std::string small = MakeFile("small.png", "s");
	const std::string big = MakeFile("big.png", std::string(300000, 'b'));
	const std::string folder = fDir.Join("pictures");
	ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);

	struct Case {
		const char*	what;
		std::vector<std::string> options;
		std::string	file;
		// Just the beginning of the message has to match. "cannot write '" stops at the quote
		// because the destination's path is made anew for each case.
		std::string	message;	// after "rsrc: "
	};
	const std::string missing = fDir.Join("missing.png");
	// Cases about options or the destination name good input files, so the failure can come from
	// nothing else. In "IDs run out" two files are packed: the first could have 2147483647, the
	// second would need an ID beyond int32.
	const Case cases[] = {
		{"missing file", {}, missing,
			"cannot read '" + missing + "': " + be_strerror(B_ENTRY_NOT_FOUND)},
		{"missing file, other type", {"--type", "ICON"}, missing,
			"cannot read '" + missing + "': " + be_strerror(B_ENTRY_NOT_FOUND)},
		{"a folder", {}, folder,
			"cannot read '" + folder + "': " + be_strerror(B_IS_A_DIRECTORY)},
		{"unwritable destination", {}, big, "cannot write '"},
		{"a picture as destination", {}, small, "cannot write '"},
		{"bad start", {"--start", "1x"}, small, "bad start ID '1x'"},
		{"hexadecimal start", {"--start", "0x10"}, small,
			"bad start ID '0x10'"},
		{"signed twice", {"--start", "--1"}, small, "bad start ID '--1'"},
		{"IDs run out", {"--start", "2147483647"}, small,
			"too many files for IDs from 2147483647"},
		{"bad type", {"--type", "TOOLONG"}, small, "bad type 'TOOLONG'"},
		{"unknown option", {"--stat", "1"}, small, "unknown option '--stat'"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		// A folder of its own for each case: the check of its entries at the end then shows
		// whether anything besides out.rsrc was left.
		ScopedTempDir outDir;
		const std::string out = outDir.Join("out.rsrc");
		const std::string before = std::string(c.what)
			== "a picture as destination" ? picture : old;
		WriteFile(out, before);

		ProgramLaunch launch;
		launch.outputFolder = fDir.Path();
		std::vector<std::string> pack = {"pack"};
		pack.insert(pack.end(), c.options.begin(), c.options.end());
		pack.insert(pack.end(), {out, small, c.file});
		if (std::string(c.what) == "unwritable destination") {
			// No file of more than 100 KiB may be written; the limit's
			// signal is ignored, so the write itself fails.
			launch.program = "/bin/sh";
			// The shell takes the first argument after the script as $0 and the rest as "$@", so
			// the pack arguments appended below reach kRsrc unchanged. Through exec the command
			// replaces the shell, and its exit status is the one seen.
			launch.arguments = {"-c",
				"trap '' XFSZ; ulimit -f 200; exec \"$0\" \"$@\"", kRsrc};
		} else {
			launch.program = kRsrc;
		}
		launch.arguments.insert(launch.arguments.end(), pack.begin(),
			pack.end());
		const ProgramOutcome outcome = RunProgram(launch);

		EXPECT_EQ(outcome.status, 2);
		EXPECT_EQ(outcome.out, "");
		const std::string head = "rsrc: " + c.message;
		// substr cuts to what there is, so an output shorter than the head is reported as a
		// mismatch.
		EXPECT_EQ(outcome.err.substr(0, head.size()), head) << outcome.err;
		EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1)
			<< outcome.err;
		EXPECT_EQ(ReadFile(out), before);
		EXPECT_EQ(EntriesOf(outDir.Path()),
			std::vector<std::string>{"out.rsrc"});
	}
}
