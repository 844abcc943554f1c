// rsrc compile run as a build runs it: definition files on the disk, the
// resource file it leaves, its exit status and its one line on failure.
#include "common/ProgramRun.h"

#include "platform/storage/StoredResources.h"
#include "common/TestSupport.h"
#include "platform/storage/ResourceFileBuilder.h"

#include <TypeConstants.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace pelko_test;

namespace {

const std::string kRsrc = PELKO_BINARY_DIR "/rsrc";


using Stored = StoredResource;


class RsrcCompileTest : public ::testing::Test {
protected:
	std::string MakeFile(const std::string& name, const std::string& data)
	{
		const std::string path = fDir.Join(name);
		std::filesystem::create_directories(
			std::filesystem::path(path).parent_path());
		WriteFile(path, data);
		return path;
	}

	ProgramOutcome Compile(const std::vector<std::string>& arguments)
	{
		ProgramLaunch launch;
		launch.program = kRsrc;
		launch.arguments = { "compile" };
		launch.arguments.insert(launch.arguments.end(), arguments.begin(),
			arguments.end());
		launch.outputFolder = fDir.Path();
		return RunProgram(launch);
	}

	ScopedTempDir	fDir;
};

}	// namespace


// Beside the definition by default; includes and imports beside it, then
// in the -I folders; the picture imported whole, as its bytes.
TEST_F(RsrcCompileTest, WritesTheResourcesBesideTheDefinition)
{
	const std::string picture(300000, 'p');
	MakeFile("art/icon.png", picture);
	MakeFile("headers/ids.rdef", "enum { kIconID = 200 };\n");
	const std::string definition = MakeFile("app.rdef",
		"#include \"ids.rdef\"\n"
		"resource app_signature \"application/x-vnd.test-app\";\n"
		"resource(kIconID, \"icon\") #'PNG ' import \"icon.png\";\n"
		"resource(3) array { import \"icon.png\" };\n");

	const ProgramOutcome compiled = Compile({ "-I", fDir.Join("headers"),
		"-I" + fDir.Join("art"), definition });
	ASSERT_EQ(compiled.status, 0) << compiled.err;
	EXPECT_EQ(compiled.err, "");
	EXPECT_EQ(compiled.out, "");
	const std::string out = fDir.Join("app.rsrc");
	EXPECT_EQ(StoredResources(out), (std::vector<Stored>{
		{ 'MIMS', 1, "BEOS:APP_SIG",
			std::string("application/x-vnd.test-app\0", 27) },
		{ 'PNG ', 200, "icon", picture },
		{ 'RAWT', 3, "", picture } }));
	EXPECT_EQ(MimeTypeOf(out), "application/x-be-resource");
}


// Without -o: .rdef becomes .rsrc; any other name, a name that is only
// the extension among them, gets .rsrc added; short options take their
// values glued on too.
TEST_F(RsrcCompileTest, NamesTheOutputAfterTheDefinition)
{
	struct Case {
		std::string	definition;
		std::string	output;
	};
	const Case cases[] = {
		{ "app.rdef", "app.rsrc" },
		{ "v1.2/defs", "v1.2/defs.rsrc" },
		{ "v1.2/defs.txt", "v1.2/defs.txt.rsrc" },
		{ "v1.2/defs.rsrc", "v1.2/defs.rsrc.rsrc" },
		{ "v1.2/.rdef", "v1.2/.rdef.rsrc" },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.definition);
		const std::string definition = MakeFile(test.definition,
			"resource(1) \"hi\";\n");
		const ProgramOutcome outcome = Compile({ definition });
		EXPECT_EQ(outcome.status, 0) << outcome.err;
		EXPECT_EQ(StoredResources(fDir.Join(test.output)),
			(std::vector<Stored>{ { 'CSTR', 1, "", std::string("hi\0", 3) } }));
	}
	const std::string definition = MakeFile("glued.rdef", "resource(1) 1;\n");
	const ProgramOutcome outcome = Compile({ "-o" + fDir.Join("out.rsrc"),
		"-I" + fDir.Path(), definition });
	EXPECT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_EQ(StoredResources(fDir.Join("out.rsrc")),
		(std::vector<Stored>{ { 'LONG', 1, "", std::string("\1\0\0\0", 4) } }));
}


// Every failure is one line, status 2, and the output stays as it was.
TEST_F(RsrcCompileTest, FailsWithOneLineAndLeavesTheOutput)
{
	const std::string out = fDir.Join("kept.rsrc");
	const std::string good = MakeFile("good.rdef", "resource(1) \"old\";\n");
	ASSERT_EQ(Compile({ "-o", out, good }).status, 0);
	const std::string before = ReadFile(out);
	mkfifo(fDir.Join("pipe.rdef").c_str(), 0600);
	std::filesystem::create_directory(fDir.Join("folder.rdef"));

	struct Wrong {
		std::string file;
		std::string text;
		std::string line;
		bool preprocess = false;
	};
	const Wrong wrong[] = {
		{ "twice.rdef", "resource(1) 1;\n\nresource(1) 2;\n",
			"twice.rdef:3:1: resource 'LONG' 1 defined again (first at "
				+ fDir.Join("twice.rdef") + ":1:1)" },
		{ "raw.rdef", "resource $\"ABC\";\n",
			"raw.rdef:1:10: odd number of hex digits in the raw data" },
		{ "import.rdef", "resource import \"none.png\";\n",
			"import.rdef:1:17: cannot import 'none.png': no such file or "
			"folder" },
		{ "ifdef.rdef", "#ifdef X\n#endif\n",
			"ifdef.rdef:1:1: preprocessor line '#ifdef': run the definition "
			"through cpp (--cpp)" },
		{ "endif.rdef", "#endif\n",
			"endif.rdef:1:2: error: #endif without #if", true },
		{ "pipe.rdef", "", "cannot read '" + fDir.Join("pipe.rdef")
			+ "': is a named pipe, not a file" },
		{ "folder.rdef", "", "cannot read '" + fDir.Join("folder.rdef")
			+ "': is a folder" },
		{ "missing.rdef", "", "cannot read '" + fDir.Join("missing.rdef")
			+ "': no such file or folder" },
	};
	for (const Wrong& c : wrong) {
		const std::string path = fDir.Join(c.file);
		if (!c.text.empty())
			WriteFile(path, c.text);
		const ProgramOutcome failed = c.preprocess
			? Compile({ "--cpp", "-o", out, good, path })
			: Compile({ "-o", out, good, path });
		EXPECT_EQ(failed.status, 2) << c.file;
		std::string expected = c.line;
		if (expected.rfind("cannot", 0) != 0)
			expected = fDir.Path() + "/" + expected;
		EXPECT_EQ(failed.err, expected + "\n");
		EXPECT_TRUE(ReadFile(out) == before) << c.file << " changed it";
	}
}


// --merge keeps the file's resources; a defined one replaces the one of
// its type and ID in its place. Without --merge the file is made anew.
TEST_F(RsrcCompileTest, MergeKeepsAndReplaces)
{
	const std::string out = fDir.Join("both.rsrc");
	const std::string first = MakeFile("first.rdef",
		"resource(1, \"one\") \"first\";\nresource(2) 2;\n"
		"resource(3) \"third\";\n");
	ASSERT_EQ(Compile({ "-o", out, first }).status, 0);
	const std::string second = MakeFile("second.rdef",
		"resource(2, \"two\") 20;\nresource(4) #'MINE' $\"04\";\n");

	const ProgramOutcome merged = Compile({ "--merge", "-o", out, second });
	ASSERT_EQ(merged.status, 0) << merged.err;
	EXPECT_EQ(StoredResources(out), (std::vector<Stored>{
		{ 'CSTR', 1, "one", std::string("first\0", 6) },
		{ 'LONG', 2, "two", std::string("\x14\0\0\0", 4) },
		{ 'CSTR', 3, "", std::string("third\0", 6) },
		{ 'MINE', 4, "", "\x04" } }));
	EXPECT_EQ(MimeTypeOf(out), "application/x-be-resource");

	// A damaged file is not merged into: it stays for the user to see.
	const std::string damaged = MakeFile("damaged.rsrc",
		std::string("RS\0\0\x01\x02garbage", 13));
	const ProgramOutcome refused = Compile({ "--merge", "-o", damaged,
		second });
	EXPECT_EQ(refused.status, 2);
	EXPECT_EQ(refused.err.rfind("cannot read the resources of '" + damaged
		+ "': ", 0), 0u) << refused.err;
	EXPECT_EQ(ReadFile(damaged), std::string("RS\0\0\x01\x02garbage", 13));

	// Nor is a file of the PowerPC version, which is read but never
	// written.
	const std::string powerPc = MakeFile("old.rsrc", PowerPcResourceFile(
		BuildResourceBlock({ { 'CSTR', 1, "", std::string("old\0", 4) } },
			ByteOrder::big)));
	const std::string before = ReadFile(powerPc);
	const ProgramOutcome powerPcRefused = Compile({ "--merge", "-o", powerPc,
		second });
	EXPECT_EQ(powerPcRefused.status, 2);
	EXPECT_EQ(powerPcRefused.err, "'" + powerPc + "' is a PowerPC file: "
		"rsrc reads those but merges only into x86 resource files\n");
	EXPECT_EQ(ReadFile(powerPc), before);

	ASSERT_EQ(Compile({ "-o", out, second }).status, 0);
	EXPECT_EQ(StoredResources(out), (std::vector<Stored>{
		{ 'LONG', 2, "two", std::string("\x14\0\0\0", 4) },
		{ 'MINE', 4, "", "\x04" } }));
}


// With --cpp the preprocessor decides, with the -I folders; the symbols
// of several files serve each other in one file.
TEST_F(RsrcCompileTest, PreprocessesAndJoinsSeveralFiles)
{
	MakeFile("inc/flags.h", "#define FLAGS (B_MULTIPLE_LAUNCH | B_ARGV_ONLY)\n");
	const std::string a = MakeFile("a.rdef",
		"#include \"flags.h\"\n"
		"enum { kNameID = 5 };\n"
		"#ifdef WANTED\nresource(9) 9;\n#else\nresource app_flags FLAGS;\n"
		"#endif\n");
	const std::string b = MakeFile("b.rdef",
		"resource(kNameID) \"name\";\n");
	const std::string out = fDir.Join("joined.rsrc");

	const ProgramOutcome compiled = Compile({ "--cpp", "-I",
		fDir.Join("inc"), "--auto-names", "-o", out, a, b });
	ASSERT_EQ(compiled.status, 0) << compiled.err;
	EXPECT_EQ(StoredResources(out), (std::vector<Stored>{
		{ 'APPF', 1, "BEOS:APP_FLAGS", std::string("\x09\0\0\0", 4) },
		{ 'CSTR', 5, "kNameID", std::string("name\0", 5) } }));
}
