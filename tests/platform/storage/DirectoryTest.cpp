/*
 * Checks BDirectory and create_directory against real folders on disk. The fixture fills a scratch
 * folder with two files, a subfolder and a link, then opens it as the directory object that its
 * tests read, search, extend or reopen. Iteration keeps its position inside that object, so the
 * order of calls within a test matters. The last test does without the fixture and builds its
 * folders in a scratch folder of its own.
 */
#include <Directory.h>

#include <Entry.h>
#include <File.h>
#include <Path.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using pelko_test::ScopedTempDir;
using pelko_test::WriteFile;

class DirectoryTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		WriteFile(fTemp.Join("a"), "1");
		WriteFile(fTemp.Join("b"), "2");
		ASSERT_EQ(mkdir(fTemp.Join("sub").c_str(), 0755), 0);
		// The target is relative, so it resolves against the folder that holds the link, not the
		// working directory of the test.
		ASSERT_EQ(symlink("a", fTemp.Join("link").c_str()), 0);
		fDir.SetTo(fTemp.Path().c_str());
		ASSERT_EQ(fDir.InitCheck(), B_OK);
	}

	ScopedTempDir fTemp;
	BDirectory fDir;
};


TEST_F(DirectoryTest, IteratesEveryEntryOnceWithoutDotAndDotDot)
{
	std::set<std::string> names;
	BEntry entry;
	while (fDir.GetNextEntry(&entry) == B_OK) {
		char name[B_FILE_NAME_LENGTH];
		ASSERT_EQ(entry.GetName(name), B_OK);
		// insert answers false for a name already in the set, so an entry handed out twice fails
		// here instead of being swallowed.
		EXPECT_TRUE(names.insert(name).second) << name;
	}
	EXPECT_EQ(names, (std::set<std::string>{ "a", "b", "link", "sub" }));
	// The loop would stop on any error; this shows that it stopped because the entries ran out,
	// and that asking again at the end gives the same answer.
	EXPECT_EQ(fDir.GetNextEntry(&entry), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(fDir.CountEntries(), 4);

	ASSERT_EQ(fDir.Rewind(), B_OK);
	std::set<std::string> refNames;
	entry_ref ref;
	while (fDir.GetNextRef(&ref) == B_OK) {
		refNames.insert(ref.name);
		BPath path(&ref);
		EXPECT_EQ(std::string(path.Path()), fTemp.Join(ref.name));
	}
	EXPECT_EQ(refNames, names);
}


TEST_F(DirectoryTest, CountEntriesDoesNotDisturbTheIteration)
{
	BEntry entry;
	ASSERT_EQ(fDir.GetNextEntry(&entry), B_OK);
	EXPECT_EQ(fDir.CountEntries(), 4);
	int rest = 0;
	while (fDir.GetNextEntry(&entry) == B_OK)
		rest++;
	// One of the four entries was read before the count, so three remain. Had CountEntries rewound
	// the directory, this would be 4; had it left it at the end, 0.
	EXPECT_EQ(rest, 3);
}


TEST_F(DirectoryTest, TraverseFollowsLinksWhileIterating)
{
	BEntry entry;
	bool sawLink = false;
	while (fDir.GetNextEntry(&entry, true) == B_OK) {
		// The true argument resolves "link" to its target before the entry is handed out, so even
		// that one must not appear as a link.
		EXPECT_FALSE(entry.IsSymLink());
		BPath path;
		entry.GetPath(&path);
		if (std::string(path.Leaf()) == "a")
			sawLink = true;
	}
	EXPECT_TRUE(sawLink);
}


TEST_F(DirectoryTest, ContainsFindEntryAndStat)
{
	EXPECT_TRUE(fDir.Contains("a"));
	EXPECT_TRUE(fDir.Contains("a", B_FILE_NODE));
	EXPECT_FALSE(fDir.Contains("a", B_DIRECTORY_NODE));
	EXPECT_TRUE(fDir.Contains("sub", B_DIRECTORY_NODE));
	EXPECT_TRUE(fDir.Contains("link", B_SYMLINK_NODE));
	EXPECT_FALSE(fDir.Contains("missing"));
	// An absolute path counts as contained when it lies below the folder; "/" lies above it.
	EXPECT_TRUE(fDir.Contains(fTemp.Join("sub").c_str()));
	EXPECT_FALSE(fDir.Contains("/"));
	EXPECT_FALSE(fDir.Contains(static_cast<const char*>(nullptr)));

	BEntry entry;
	EXPECT_EQ(fDir.FindEntry("b", &entry), B_OK);
	EXPECT_TRUE(entry.IsFile());
	EXPECT_EQ(fDir.FindEntry("missing", &entry), B_ENTRY_NOT_FOUND);
	// A failed search clears the entry, which still named "b" from the call before, so callers
	// cannot go on with a stale result.
	EXPECT_EQ(entry.InitCheck(), B_NO_INIT);

	struct stat st;
	EXPECT_EQ(fDir.GetStatFor("link", &st), B_OK);
	EXPECT_TRUE(S_ISLNK(st.st_mode));
	EXPECT_EQ(fDir.GetStatFor("missing", &st), B_ENTRY_NOT_FOUND);
}


TEST_F(DirectoryTest, CreatesFilesAndFolders)
{
	BFile file;
	ASSERT_EQ(fDir.CreateFile("new", &file), B_OK);
	EXPECT_EQ(file.Write("x", 1), 1);
	EXPECT_EQ(fDir.CreateFile("new", nullptr, true), B_FILE_EXISTS);
	// Without failIfExists the file is emptied.
	ASSERT_EQ(fDir.CreateFile("new", &file), B_OK);
	// Starts at -1 so that a GetSize that stored nothing could not pass for an empty file.
	off_t size = -1;
	file.GetSize(&size);
	EXPECT_EQ(size, 0);

	BDirectory made;
	ASSERT_EQ(fDir.CreateDirectory("made", &made), B_OK);
	EXPECT_EQ(made.CountEntries(), 0);
	EXPECT_EQ(fDir.CreateDirectory("made", nullptr), B_FILE_EXISTS);
}


TEST_F(DirectoryTest, SetToVariantsAndErrors)
{
	BEntry subEntry(fTemp.Join("sub").c_str());
	EXPECT_EQ(BDirectory(&subEntry).InitCheck(), B_OK);
	entry_ref ref;
	subEntry.GetRef(&ref);
	EXPECT_EQ(BDirectory(&ref).InitCheck(), B_OK);
	EXPECT_EQ(BDirectory(&fDir, "sub").InitCheck(), B_OK);
	node_ref nref;
	ASSERT_EQ(fDir.GetNodeRef(&nref), B_OK);
	BDirectory byNode(&nref);
	ASSERT_EQ(byNode.InitCheck(), B_OK);
	EXPECT_TRUE(byNode.Contains("a"));

	EXPECT_EQ(BDirectory(fTemp.Join("a").c_str()).InitCheck(),
		B_NOT_A_DIRECTORY);
	EXPECT_EQ(BDirectory(fTemp.Join("none").c_str()).InitCheck(),
		B_ENTRY_NOT_FOUND);
	BDirectory unset;
	BEntry entry;
	EXPECT_EQ(unset.GetNextEntry(&entry), B_NO_INIT);
	// The same return value carries the count or an error code, so callers must check it before
	// using it as a number.
	EXPECT_EQ(unset.CountEntries(), B_NO_INIT);

	BEntry self;
	ASSERT_EQ(fDir.GetEntry(&self), B_OK);
	BPath path(&self);
	EXPECT_EQ(std::string(path.Path()), fTemp.Path());
	EXPECT_TRUE(BDirectory("/").IsRootDirectory());
	EXPECT_FALSE(fDir.IsRootDirectory());
}


TEST_F(DirectoryTest, AnOpenFolderMovedBehindOurBackIsFound)
{
	BDirectory sub(fTemp.Join("sub").c_str());
	// This is the system's rename, not the kit's, so the open directory is not told and GetEntry
	// must find the folder's present name itself.
	ASSERT_EQ(rename(fTemp.Join("sub").c_str(), fTemp.Join("moved").c_str()),
		0);
	BEntry self;
	ASSERT_EQ(sub.GetEntry(&self), B_OK);
	BPath path(&self);
	// The system reports the real path, which may differ in links only.
	EXPECT_EQ(std::string(path.Leaf()), "moved");
}


TEST(CreateDirectoryTest, CreatesEveryMissingLevel)
{
	ScopedTempDir temp;
	std::string deep = temp.Join("one/two/three");
	EXPECT_EQ(create_directory(deep.c_str(), 0755), B_OK);
	struct stat st;
	ASSERT_EQ(stat(deep.c_str(), &st), 0);
	EXPECT_TRUE(S_ISDIR(st.st_mode));
	// An existing folder is fine, a file in the way is not.
	EXPECT_EQ(create_directory(deep.c_str(), 0755), B_OK);
	WriteFile(temp.Join("file"), "x");
	EXPECT_EQ(create_directory(temp.Join("file").c_str(), 0755),
		B_NOT_A_DIRECTORY);
	EXPECT_EQ(create_directory(temp.Join("file/below").c_str(), 0755),
		B_NOT_A_DIRECTORY);
	EXPECT_EQ(create_directory(nullptr, 0755), B_BAD_VALUE);
}
