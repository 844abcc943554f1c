/*
 * Checks where find_directory places the user's settings folder as the environment changes.
 * ScopedConfigHome supplies a private base folder and environment, and each test then removes or
 * overrides variables before asking. The order of fallback is XDG_CONFIG_HOME, then HOME, then the
 * password entry. Both the BPath form and the buffer form are covered.
 */
#include <FindDirectory.h>

#include <Path.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>

using pelko_test::ScopedConfigHome;

namespace {

bool
is_folder(const std::string& path)
{
	struct stat st;
	// A path that cannot be examined counts as no folder; stat follows links, so a link to a
	// folder counts as one.
	return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}	// namespace


TEST(FindDirectoryTest, SettingsFolderIsXdgConfigHomeCreatedOnRequest)
{
	ScopedConfigHome home;
	std::string expected = home.Path() + "/config";
	BPath path;
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
	EXPECT_EQ(std::string(path.Path()), expected);
	// Without the third argument the call only works out the path, and nothing may appear on disk
	// until creation is asked for.
	EXPECT_FALSE(is_folder(expected));

	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path, true), B_OK);
	EXPECT_TRUE(is_folder(expected));
}


TEST(FindDirectoryTest, WithoutXdgConfigHomeItIsTheHomesConfigFolder)
{
	ScopedConfigHome home;
	unsetenv("XDG_CONFIG_HOME");
	BPath path;
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path, true), B_OK);
	EXPECT_EQ(std::string(path.Path()), home.Path() + "/home/.config");
	EXPECT_TRUE(is_folder(home.Path() + "/home/.config"));

	// A relative value is not a usable base and is ignored.
	setenv("XDG_CONFIG_HOME", "relative/dir", 1);
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
	EXPECT_EQ(std::string(path.Path()), home.Path() + "/home/.config");
}


TEST(FindDirectoryTest, WithoutHomeThePasswordEntryIsUsed)
{
	ScopedConfigHome home;
	unsetenv("XDG_CONFIG_HOME");
	unsetenv("HOME");
	BPath path;
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
	std::string found(path.Path());
	// The suffix "/.config" has eight characters. The home folder itself depends on the account
	// running the test, so just the ending is checked here.
	EXPECT_EQ(found.substr(found.size() - 8), "/.config");
	BPath user;
	// The second lookup ties both answers together: the settings folder must lie in the same home
	// that B_USER_DIRECTORY reports.
	ASSERT_EQ(find_directory(B_USER_DIRECTORY, &user), B_OK);
	EXPECT_EQ(std::string(user.Path()) + "/.config", found);
}


TEST(FindDirectoryTest, BufferFormAndBadArguments)
{
	ScopedConfigHome home;
	char buffer[B_PATH_NAME_LENGTH];
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, 0, false, buffer,
		sizeof(buffer)), B_OK);
	EXPECT_EQ(std::string(buffer), home.Path() + "/config");
	// Four bytes cannot hold the path, and the call must report that instead of returning a
	// shortened path.
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, 0, false, buffer, 4),
		B_NAME_TOO_LONG);
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, nullptr), B_BAD_VALUE);
	BPath path;
	// A value that names none of the constants must be refused, not mapped to some default folder.
	EXPECT_EQ(find_directory(static_cast<directory_which>(12345), &path),
		B_BAD_VALUE);
	ASSERT_EQ(find_directory(B_SYSTEM_TEMP_DIRECTORY, &path), B_OK);
	EXPECT_TRUE(is_folder(path.Path()));
}
