// rsrc decompile as a user runs it: where the definition goes, and how it
// fails: one line, exit status 2, the old definition left as it was.
#include "common/ProgramRun.h"

#include "common/TestSupport.h"

#include <File.h>
#include <Resources.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

using namespace pelko_test;

namespace {

// Runs the built rsrc as a child process and compares its exit status, both output streams and the
// files it leaves with exact expected text. The fixture makes small resource files in a temporary
// folder and starts the tool on them by relative name. One test follows successful runs and where
// their definitions land; the other runs failing command lines over the same files and checks
// after each that the old definition is still there.
const std::string kRsrc = PELKO_BINARY_DIR "/rsrc";


class RsrcDecompileTest : public ::testing::Test {
protected:
	ProgramOutcome Run(const std::vector<std::string>& arguments)
	{
		ProgramLaunch launch;
		launch.program = kRsrc;
		launch.arguments = { "decompile" };
		launch.arguments.insert(launch.arguments.end(), arguments.begin(),
			arguments.end());
		// The tests pass relative names but look files up under fDir, so the program has to start
		// there for both to mean the same file.
		launch.folder = fDir.Path();
		launch.outputFolder = fOutputs.Path();
		return RunProgram(launch);
	}

	// A resource file of one string resource.
	void MakeResourceFile(const std::string& name)
	{
		// The length 3 counts the terminating NUL of "hi". resources is declared after file and so
		// is destroyed first, while the BFile it works on still exists. A failed ASSERT_EQ leaves
		// only this helper, not the test that called it.
		const std::string path = fDir.Join(name);
		BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
		BResources resources(&file, true);
		ASSERT_EQ(resources.AddResource('CSTR', 3, "hi", 3, "greeting"), B_OK);
	}

	ScopedTempDir	fDir;
	ScopedTempDir	fOutputs;
};

}	// namespace


TEST_F(RsrcDecompileTest, TheDefinitionGoesBesideTheFileUnlessNamed)
{
	// MakeResourceFile does not create parent folders. The dot in the folder name checks that
	// "v1.2/app" becomes "v1.2/app.rdef" and is not cut at "v1".
	ASSERT_EQ(mkdir(fDir.Join("v1.2").c_str(), 0755), 0);
	struct Case {
		std::string	input;
		std::string	output;
	};
	// Only .rsrc is replaced; other names get .rdef added, so an input already ending in .rdef is
	// not its own output.
	const Case cases[] = {
		{ "app.rsrc", "app.rdef" },
		{ "v1.2/app", "v1.2/app.rdef" },
		{ "v1.2/lib.so.1", "v1.2/lib.so.1.rdef" },
		{ "v1.2/app.rdef", "v1.2/app.rdef.rdef" },
		{ ".hidden", ".hidden.rdef" },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.input);
		MakeResourceFile(test.input);
		const ProgramOutcome outcome = Run({ test.input });
		EXPECT_EQ(outcome.status, 0) << outcome.err;
		EXPECT_EQ(outcome.out, "");
		EXPECT_EQ(outcome.err, "");
		EXPECT_EQ(ReadFile(fDir.Join(test.output)),
			"resource(3, \"greeting\") \"hi\";\n\n");
	}

	// Options anywhere, "--" before a file named like one.
	MakeResourceFile("-file");
	// After "--" even -o is a file name, which makes three files here, and only one is accepted.
	EXPECT_EQ(Run({ "--", "-file", "-o", "named.rdef" }).status, 2);
	const ProgramOutcome named = Run({ "-onamed.rdef", "--", "-file" });
	EXPECT_EQ(named.status, 0) << named.err;
	EXPECT_EQ(ReadFile(fDir.Join("named.rdef")),
		"resource(3, \"greeting\") \"hi\";\n\n");
	// app.rsrc is still there from the first case of the loop.
	const ProgramOutcome imports = Run({ "app.rsrc", "--import-dir=pictures",
		"-o", "other.rdef" });
	EXPECT_EQ(imports.status, 0) << imports.err;
	struct stat info;
	EXPECT_EQ(stat(fDir.Join("pictures").c_str(), &info), 0);
}


TEST_F(RsrcDecompileTest, FailuresSayWhyInOneLineAndKeepTheOldDefinition)
{
	MakeResourceFile("app.rsrc");
	// Serves three cases: a surplus second file, an input without resources, and a plain file used
	// as a parent folder.
	WriteFile(fDir.Join("picture.png"), "no resources");
	WriteFile(fDir.Join("out.rdef"), "the old definition");
	struct Case {
		std::vector<std::string> arguments;
		std::string				error;
	};
	const std::string usage = "rsrc: usage: rsrc decompile [-o OUT.rdef] "
		"[--import-dir DIR] FILE\n";
	const Case cases[] = {
		{ {}, usage },
		{ { "-o", "out.rdef", "app.rsrc", "picture.png" }, usage },
		{ { "--bad", "app.rsrc" }, "rsrc: unknown option '--bad'\n" },
		{ { "app.rsrc", "-o" }, "rsrc: option -o needs a value\n" },
		{ { "-o", "out.rdef", "missing.rsrc" },
			"rsrc: cannot read resources of 'missing.rsrc': no such file or "
			"folder\n" },
		{ { "-o", "out.rdef", "picture.png" },
			"rsrc: cannot read resources of 'picture.png': not a resource "
			"file or ELF or PowerPC executable, or damaged\n" },
		{ { "-o", "out.rdef", "." },
			"rsrc: cannot read resources of '.': is a folder\n" },
		{ { "-o", "app.rsrc", "app.rsrc" },
			"rsrc: 'app.rsrc' is the file being decompiled: name another "
			"output with -o\n" },
		{ { "-o", "out.rdef", "--import-dir", "picture.png/files", "app.rsrc" },
			"rsrc: cannot make the folder 'picture.png/files': not a "
			"folder\n" },
		{ { "-o", "missing/out.rdef", "app.rsrc" },
			"rsrc: cannot write 'missing/out.rdef': no such file or folder\n" },
	};
	for (const Case& test : cases) {
		std::string label;
		for (const std::string& argument : test.arguments)
			label += argument + " ";
		SCOPED_TRACE(label);
		const ProgramOutcome outcome = Run(test.arguments);
		EXPECT_EQ(outcome.status, 2);
		EXPECT_EQ(outcome.out, "");
		EXPECT_EQ(outcome.err, test.error);
		EXPECT_EQ(ReadFile(fDir.Join("out.rdef")), "the old definition");
		// Matters most for the case that names app.rsrc as its own output: a definition written
		// over it would not start with "RS".
		EXPECT_EQ(ReadFile(fDir.Join("app.rsrc")).substr(0, 2), "RS");
	}
}
