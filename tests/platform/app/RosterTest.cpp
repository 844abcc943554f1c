/*
 * These tests check how be_roster hands documents and web addresses to the desktop's opener,
 * without starting a real one. The fixture puts a small shell script named xdg-open ahead of the
 * rest of PATH; the script logs its arguments and exits with a chosen code. A test launches
 * something, then compares the status and the log, where an empty log means the opener was not
 * run. Since PATH belongs to the whole process, teardown restores it.
 */
#include <Entry.h>
#include <Roster.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "common/TestSupport.h"

namespace {

// Puts a recording stand-in for the desktop's opener first on PATH: it
// writes its argument count and each argument, one a line, to a log.
class RosterTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		const char* path = getenv("PATH");
		// Copied, because the pointer from getenv() may not survive the setenv() below.
		fOldPath = path != NULL ? path : "";
		// Kept apart from the text, so an unset PATH is unset again rather than left empty.
		fHadPath = path != NULL;
		fBin = fDir.Join("bin");
		std::filesystem::create_directory(fBin);
		fLog = fDir.Join("opener.log");
		setenv("PATH", (fBin + ":" + fOldPath).c_str(), 1);
		WriteOpener(0);
	}

	void TearDown() override
	{
		if (fHadPath)
			setenv("PATH", fOldPath.c_str(), 1);
		else
			unsetenv("PATH");
	}

	void WriteOpener(int exitCode)
	{
		const std::string script = fBin + "/xdg-open";
		// Launching with the single argument x logs "1" and then "x". The script appends, so
		// several launches in one test add up in the log.
		pelko_test::WriteFile(script, "#!/bin/sh\n"
			"printf '%s\\n' \"$#\" \"$@\" >> '" + fLog + "'\n"
			"exit " + std::to_string(exitCode) + "\n");
		ASSERT_EQ(0, chmod(script.c_str(), 0755));
	}

	// What the opener was given, or "" when it never ran.
	std::string Log()
	{
		if (!std::filesystem::exists(fLog))
			return "";
		return pelko_test::ReadFile(fLog);
	}

	entry_ref RefFor(const std::string& path)
	{
		entry_ref ref;
		EXPECT_EQ(B_OK, get_ref_for_path(path.c_str(), &ref));
		return ref;
	}

	pelko_test::ScopedTempDir fDir;
	std::string fBin;
	std::string fLog;
	std::string fOldPath;
	bool fHadPath = false;
};


TEST_F(RosterTest, OpensADocumentByItsAbsolutePath)
{
	// A name that a shell would split and an opener would take for an
	// option arrives as one absolute path.
	const std::string document = fDir.Join("-help me.htm");
	pelko_test::WriteFile(document, "<html></html>");
	entry_ref ref = RefFor(document);
	// Any value other than -1 will do; it shows that Launch() writes the team.
	team_id team = 7;

	EXPECT_EQ(B_OK, be_roster->Launch(&ref, NULL, &team));
	EXPECT_EQ("1\n" + document + "\n", Log());
	EXPECT_EQ(-1, team);
}


TEST_F(RosterTest, DoesNotRunTheOpenerForAMissingDocument)
{
	// A ref can be made for a file that does not exist, so the failure has to come from Launch().
	entry_ref ref = RefFor(fDir.Join("absent.htm"));
	EXPECT_EQ(B_ENTRY_NOT_FOUND, be_roster->Launch(&ref));
	EXPECT_EQ(B_BAD_VALUE,
		be_roster->Launch(static_cast<const entry_ref*>(NULL)));
	EXPECT_EQ("", Log());
}


TEST_F(RosterTest, ReportsAFailingOrMissingOpener)
{
	const std::string document = fDir.Join("help.htm");
	pelko_test::WriteFile(document, "");
	entry_ref ref = RefFor(document);

	WriteOpener(4);
	EXPECT_EQ(B_LAUNCH_FAILED, be_roster->Launch(&ref));
	// The opener did run and got the document; only its exit code of 4 made the launch fail.
	EXPECT_EQ("1\n" + document + "\n", Log());

	pelko_test::ScopedTempDir empty;
	// PATH now holds just an empty folder, so no opener can be found at all.
	setenv("PATH", empty.Path().c_str(), 1);
	EXPECT_EQ(B_LAUNCH_FAILED_APP_NOT_FOUND, be_roster->Launch(&ref));
}


TEST_F(RosterTest, OpensAWebAddressAsOneArgument)
{
	// A shell would split this at the space, the & and the ;, and would run the touch. The log and
	// the absent file show it was passed as plain text.
	const char* url = "https://example.org/a b?x=1&y=$(touch oops);z";
	const char* args[] = { url };
	EXPECT_EQ(B_OK, be_roster->Launch("text/html", 1, args));
	EXPECT_EQ(B_OK, be_roster->Launch("TEXT/HTML", 1, args));
	EXPECT_EQ("1\n" + std::string(url) + "\n1\n" + url + "\n", Log());
	EXPECT_FALSE(std::filesystem::exists("oops"));
}


TEST_F(RosterTest, RefusesWhatItCannotOpen)
{
	const char* option[] = { "--version" };
	const char* empty[] = { "" };
	const char* url[] = { "https://example.org/" };
	EXPECT_EQ(B_BAD_VALUE, be_roster->Launch("text/html", 1, option));
	EXPECT_EQ(B_BAD_VALUE, be_roster->Launch("text/html", 1, empty));
	// The argument count decides, so a count of 0 is refused although the array holds a usable
	// address.
	EXPECT_EQ(B_BAD_VALUE, be_roster->Launch("text/html", 0, url));
	EXPECT_EQ(B_LAUNCH_FAILED_NO_PREFERRED_APP,
		be_roster->Launch("image/png", 1, url));
	EXPECT_EQ(B_BAD_VALUE, be_roster->Launch("text/html"));
	EXPECT_EQ(B_LAUNCH_FAILED_NO_PREFERRED_APP,
		be_roster->Launch("image/png"));
	EXPECT_EQ("", Log());
}

}	// namespace
