/*
 * Checks BPath as a text operation: joining, normalising, splitting, comparing and copying
 * absolute paths. Most paths used here need not exist, since the results follow from the text. The
 * current folder matters for relative paths, and the last test uses a temporary folder to build
 * paths from directories, refs and entries.
 */
#include <Path.h>

#include <Directory.h>
#include <Entry.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

TEST(PathTest, NormalisesTheText)
{
	struct Case { const char* path; const char* leaf; const char* expected; };
	const Case cases[] = {
		{ "/", nullptr, "/" },
		{ "//", nullptr, "/" },
		{ "/a/b/", nullptr, "/a/b" },
		{ "/a//b", nullptr, "/a/b" },
		{ "/a/./b/.", nullptr, "/a/b" },
		{ "/a/b/../c", nullptr, "/a/c" },
		{ "/../..", nullptr, "/" },
		{ "/a/b/..", nullptr, "/a" },
		{ "/a", "b/c", "/a/b/c" },
		{ "/a/", "./b/", "/a/b" },
		{ "/a/b", "..", "/a" },
		{ "/a", "", "/a" },
		{ "/does/not/exist", nullptr, "/does/not/exist" },
	};
	for (const Case& c : cases) {
		// The third argument asks for normalisation. The leaf is joined first, so "/a/b" with ".."
		// becomes "/a", and ".." at the root stays at the root.
		BPath path(c.path, c.leaf, true);
		ASSERT_EQ(path.InitCheck(), B_OK) << c.path;
		EXPECT_STREQ(path.Path(), c.expected) << c.path << " + "
			<< (c.leaf != nullptr ? c.leaf : "(none)");
	}
}


TEST(PathTest, RelativePathsAreTakenAgainstTheCurrentFolder)
{
	char buffer[4096];
	ASSERT_NE(getcwd(buffer, sizeof(buffer)), nullptr);
	std::string cwd(buffer);
	BPath path("some/file");
	ASSERT_EQ(path.InitCheck(), B_OK);
	// In the root folder the prefix is empty; otherwise the expected text would begin with two
	// slashes.
	EXPECT_EQ(std::string(path.Path()), (cwd == "/" ? "" : cwd) + "/some/file");
}


TEST(PathTest, BadInputLeavesThePathUninitialised)
{
	BPath path;
	EXPECT_EQ(path.InitCheck(), B_NO_INIT);
	EXPECT_EQ(path.Path(), nullptr);
	EXPECT_EQ(path.Leaf(), nullptr);

	EXPECT_EQ(path.SetTo(static_cast<const char*>(nullptr)), B_BAD_VALUE);
	EXPECT_EQ(path.SetTo(""), B_BAD_VALUE);
	EXPECT_EQ(path.SetTo("/a", "/absolute/leaf"), B_BAD_VALUE);
	// After the refused calls the object must still hold no path, not some part of the input.
	EXPECT_EQ(path.Path(), nullptr);

	std::string tooLong = "/" + std::string(B_FILE_NAME_LENGTH, 'x');
	EXPECT_EQ(path.SetTo(tooLong.c_str()), B_NAME_TOO_LONG);

	ASSERT_EQ(path.SetTo("/a"), B_OK);
	EXPECT_EQ(path.Append("/b"), B_BAD_VALUE);
	// A failed Append costs the object its earlier valid path, so callers have to check the result
	// before using it again.
	EXPECT_EQ(path.InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BPath().Append("x"), B_BAD_VALUE);
}


TEST(PathTest, LeafParentAndAppend)
{
	BPath path("/home/user/file.txt");
	EXPECT_STREQ(path.Leaf(), "file.txt");

	BPath parent;
	ASSERT_EQ(path.GetParent(&parent), B_OK);
	EXPECT_STREQ(parent.Path(), "/home/user");
	// Append changes the object in place and accepts several components at once.
	ASSERT_EQ(parent.Append("other/name"), B_OK);
	EXPECT_STREQ(parent.Path(), "/home/user/other/name");

	BPath top("/top");
	ASSERT_EQ(top.GetParent(&parent), B_OK);
	EXPECT_STREQ(parent.Path(), "/");
	BPath root("/");
	// The root has an empty leaf, unlike an unset path, whose leaf is null; and it has no parent.
	EXPECT_STREQ(root.Leaf(), "");
	EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
}


TEST(PathTest, ComparisonAndCopies)
{
	BPath a("/x/y");
	BPath b("/x//y/");
	EXPECT_TRUE(a == b);
	EXPECT_TRUE(a == "/x/y");
	EXPECT_TRUE(a != "/x");
	EXPECT_TRUE(BPath() == BPath());
	// An unset path equals a null string, and the cast selects that comparison.
	EXPECT_TRUE(BPath() == static_cast<const char*>(nullptr));
	EXPECT_FALSE(a == BPath());

	BPath copy(a);
	// The copy has to own its text, or this assignment would change it too.
	a.SetTo("/other");
	EXPECT_STREQ(copy.Path(), "/x/y");
	// Assigning a string normalises it as well: "/z/../w" becomes "/w".
	copy = "/z/../w";
	EXPECT_STREQ(copy.Path(), "/w");
}


TEST(PathTest, FromEntriesRefsAndFolders)
{
	pelko_test::ScopedTempDir temp;
	BDirectory dir(temp.Path().c_str());
	ASSERT_EQ(dir.InitCheck(), B_OK);

	BPath fromDir(&dir, "leaf");
	EXPECT_EQ(std::string(fromDir.Path()), temp.Join("leaf"));

	entry_ref ref;
	// A ref can name an entry that does not exist, because the folder around it does.
	ASSERT_EQ(get_ref_for_path(temp.Join("missing").c_str(), &ref), B_OK);
	BPath fromRef(&ref);
	EXPECT_EQ(std::string(fromRef.Path()), temp.Join("missing"));

	BEntry entry(temp.Join("x").c_str());
	BPath fromEntry(&entry);
	EXPECT_EQ(std::string(fromEntry.Path()), temp.Join("x"));

	EXPECT_EQ(BPath(static_cast<const entry_ref*>(nullptr)).InitCheck(),
		B_BAD_VALUE);
}
