/*
 * Checks how get_entry turns a file name and a kind of base folder into a BEntry. The settings
 * base creates its folders on demand, a given folder must already exist, and the application base
 * needs a running BApplication. Each test has its own configuration home, so it can see which
 * folders a call created and leaves the user's real settings alone.
 */
#include "lib/TBaseDir.h"

#include "common/TestSupport.h"

#include <Application.h>
#include <Path.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string
path_of(const BEntry& entry)
{
	// An entry without a path gives a readable text, since building a std::string from a null
	// pointer is undefined.
	BPath path;
	if (entry.GetPath(&path) != B_OK)
		return "(no path)";
	return path.Path();
}


class TBaseDirTest : public testing::Test {
protected:
	std::string KovaniDir() const
	{
		return fHome.Path() + "/config/KOVANI";
	}

	pelko_test::ScopedConfigHome	fHome;
};


TEST_F(TBaseDirTest, SettingsDirCreatesTheMakersFolderAndTheSubfolder)
{
	BEntry entry;
	// The folder must be absent first, or its presence later would prove nothing.
	ASSERT_FALSE(fs::exists(KovaniDir()));
	EXPECT_TRUE(get_entry("CPelko_Prefs.arc", &entry, BD_SETTINGS_DIR,
		"MippletonPelko"));
	EXPECT_TRUE(fs::is_directory(KovaniDir() + "/MippletonPelko"));
	EXPECT_EQ(path_of(entry), KovaniDir() + "/MippletonPelko/CPelko_Prefs.arc");
	// Only the folders are made; the entry names a file that does not exist yet.
	EXPECT_FALSE(entry.Exists());
}


TEST_F(TBaseDirTest, SettingsDirWithoutSubIsTheMakersFolder)
{
	BEntry entry;
	EXPECT_TRUE(get_entry("file", &entry, BD_SETTINGS_DIR, nullptr));
	EXPECT_EQ(path_of(entry), KovaniDir() + "/file");
}


TEST_F(TBaseDirTest, AbsoluteNameIgnoresTheBaseAndCreatesNothing)
{
	pelko_test::ScopedTempDir dir;
	BEntry entry;
	EXPECT_TRUE(get_entry((dir.Path() + "/x.arc").c_str(), &entry,
		BD_SETTINGS_DIR, "MippletonPelko"));
	EXPECT_EQ(path_of(entry), dir.Path() + "/x.arc");
	EXPECT_FALSE(fs::exists(KovaniDir()));
}


TEST_F(TBaseDirTest, GivenDirIsNormalized)
{
	pelko_test::ScopedTempDir dir;
	fs::create_directory(dir.Path() + "/bin");
	BEntry entry;
	EXPECT_TRUE(get_entry("CPelko_Eng.llm", &entry, BD_GIVEN_DIR,
		(dir.Path() + "/./bin/../bin/").c_str()));
	EXPECT_EQ(path_of(entry), dir.Path() + "/bin/CPelko_Eng.llm");
}


TEST_F(TBaseDirTest, MissingGivenDirIsNotCreated)
{
	pelko_test::ScopedTempDir dir;
	BEntry entry;
	EXPECT_FALSE(get_entry("CPelko_Eng.llm", &entry, BD_GIVEN_DIR,
		(dir.Path() + "/missing/").c_str()));
	EXPECT_FALSE(fs::exists(dir.Path() + "/missing"));
}


TEST_F(TBaseDirTest, EmptyNameOrMissingFolderLeavesTheEntryAlone)
{
	pelko_test::ScopedTempDir dir;
	const std::string before = dir.Path();
	// The entry starts out on a real folder, so a failed call that reset or moved it would change
	// its path.
	BEntry entry(before.c_str());

	EXPECT_FALSE(get_entry("", &entry, BD_SETTINGS_DIR, "MippletonPelko"));
	EXPECT_FALSE(get_entry(nullptr, &entry, BD_SETTINGS_DIR, nullptr));
	EXPECT_FALSE(get_entry("name", &entry, BD_GIVEN_DIR, nullptr));
	ASSERT_EQ(be_app, nullptr);
	EXPECT_FALSE(get_entry("CPelko.htm", &entry, BD_APP_DIR, nullptr));
	EXPECT_EQ(path_of(entry), before);
	// The empty and null names asked for the settings base, so they must be refused before any
	// folder is created.
	EXPECT_FALSE(fs::exists(KovaniDir()));
}


TEST_F(TBaseDirTest, AppDirIsTheRunningExecutablesFolder)
{
	// Constructing the application sets be_app, which the test above needs to be null; Run is not
	// called.
	BApplication app("application/x-vnd.KOVANI-TBaseDirTest");
	// The kernel's link names the running program whatever the current folder is.
	const std::string exeFolder
		= fs::read_symlink("/proc/self/exe").parent_path().string();

	BEntry entry;
	EXPECT_TRUE(get_entry("CPelko.htm", &entry, BD_APP_DIR, nullptr));
	EXPECT_EQ(path_of(entry), exeFolder + "/CPelko.htm");
}

}	// namespace
