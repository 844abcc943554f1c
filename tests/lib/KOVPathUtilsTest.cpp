/*
 * Checks the helpers that split a path into folder, name and body, swap an extension, and convert
 * between paths and entry_refs. The string helpers run from one table of inputs and results, with
 * separate tests for the buffer rules of reext. The ref helpers need real entries, so their
 * fixture puts a small file into a scratch folder before each test.
 */
#include "lib/KOVPathUtils.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Gives reext the one-argument shape the table needs. The result is copied into a std::string on
// return, before the local buffer goes away.
std::string
reext_rsrc(const std::string& name)
{
	char buffer[gcReextBufferSize];
	return reext(name.c_str(), "rsrc", buffer);
}


struct PathCase {
	const char* what;
	std::function<std::string(const std::string&)> function;
	const char* path;
	const char* result;
};

// Only a dot in the last path component counts, so "/boot/my.pics/pic" keeps the body "pic". The
// last dot splits the name: "pic.tar.gz" gives "pic.tar", and ".profile" is all extension, which
// leaves an empty body.
const PathCase kPathCases[] = {
	{"body", extract_file_body, "/boot/home/pic.gif", "pic"},
	{"body", extract_file_body, "/boot/home/pic.tar.gz", "pic.tar"},
	{"body", extract_file_body, "/boot/my.pics/pic", "pic"},
	{"body", extract_file_body, "/boot/home/.profile", ""},
	{"body", extract_file_body, "pic.gif", "pic"},
	{"body", extract_file_body, "", ""},
	{"name", extract_file_name, "/boot/home/", ""},
	{"name", extract_file_name, "pic.gif", "pic.gif"},
	{"name", extract_file_name, "/a/b/prog", "prog"},
	{"path", extract_file_path, "/boot/home/pic.gif", "/boot/home/"},
	{"path", extract_file_path, "pic.gif", ""},
	{"path", extract_file_path, "/prog", "/"},
	{"reext", reext_rsrc, "pic.gif", "pic.rsrc"},
	{"reext", reext_rsrc, "pic", "pic.rsrc"},
	{"reext", reext_rsrc, "a.b.c", "a.b.rsrc"},
	{"reext", reext_rsrc, "pic.", "pic.rsrc"},
	{"reext", reext_rsrc, "", ".rsrc"},
};


TEST(KOVPathUtilsTest, TakesPathsApart)
{
	for (const PathCase& c : kPathCases) {
		SCOPED_TRACE(std::string(c.what) + " of \"" + c.path + "\"");
		EXPECT_EQ(c.function(c.path), c.result);
	}
}


TEST(KOVPathUtilsTest, ReextWorksInPlace)
{
	char buffer[gcReextBufferSize] = "picture.jpeg";
	EXPECT_EQ(reext(buffer, "rsrc", buffer), buffer);
	EXPECT_STREQ(buffer, "picture.rsrc");
}


TEST(KOVPathUtilsTest, ReextNeverCutsTheName)
{
	// The longest name a file system allows, without an extension: the
	// whole result comes back, for the file system to refuse.
	const std::string longest(255, 'n');
	// 255 characters plus ".rsrc" make 260, so the buffer needs at least 261 bytes with the
	// terminator.
	EXPECT_EQ(reext(longest, "rsrc"), longest + ".rsrc");
	char buffer[gcReextBufferSize];
	strcpy(buffer, longest.c_str());
	EXPECT_EQ(reext(buffer, "rsrc", buffer), buffer);
	EXPECT_EQ(std::string(buffer), longest + ".rsrc");

	// A buffer too small for the whole name is left as it was.
	char small[8] = "pic.gif";
	// "pic.jpeg" needs 9 bytes with its terminator and is refused with null; "pic.png" needs
	// exactly 8 and fits.
	EXPECT_EQ(reext(small, "jpeg", small, sizeof(small)), nullptr);
	EXPECT_STREQ(small, "pic.gif");
	EXPECT_EQ(reext(small, "png", small, sizeof(small)), small);
	EXPECT_STREQ(small, "pic.png");
}


class KOVPathUtilsRefTest : public testing::Test {
protected:
	void SetUp() override
	{
		fFile = fDir.Join("pic.gif");
		pelko_test::WriteFile(fFile, "GIF89a");
	}

	pelko_test::ScopedTempDir	fDir;
	std::string					fFile;
};


TEST_F(KOVPathUtilsRefTest, PathForRefGivesTheEntrysPath)
{
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(fFile.c_str(), &ref), B_OK);
	BPath path = path_for_ref(&ref);
	ASSERT_NE(path.Path(), nullptr);
	EXPECT_STREQ(path.Path(), fFile.c_str());
}


TEST_F(KOVPathUtilsRefTest, PathForAnUnsetRefIsUnset)
{
	entry_ref unset;
	EXPECT_EQ(path_for_ref(&unset).Path(), nullptr);
	EXPECT_EQ(path_for_ref(nullptr).Path(), nullptr);
}


TEST_F(KOVPathUtilsRefTest, GetRefNamesAnEntryThatNeedNotExist)
{
	entry_ref dir;
	ASSERT_EQ(get_ref_for_path(fDir.Path().c_str(), &dir), B_OK);

	// Nothing creates out.rsrc: the ref is only a folder plus a name.
	entry_ref ref;
	EXPECT_TRUE(get_ref(dir, "out.rsrc", &ref));
	EXPECT_STREQ(path_for_ref(&ref).Path(), fDir.Join("out.rsrc").c_str());
}


TEST_F(KOVPathUtilsRefTest, GetRefInANonFolderLeavesTheRefAlone)
{
	entry_ref file;
	ASSERT_EQ(get_ref_for_path(fFile.c_str(), &file), B_OK);

	// The ref starts as a copy of the file's own ref, so any change would show. The answer is true
	// here too, so it does not tell whether the ref was set.
	entry_ref ref = file;
	EXPECT_TRUE(get_ref(file, "inside", &ref));
	EXPECT_EQ(ref, file);
}

}	// namespace
