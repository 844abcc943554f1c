/*
 * Checks how BEntry, entry_ref and BPath name files, and when those names stop working. An entry
 * is tested as an existing folder plus a leaf that may be missing, while a ref holds the folder's
 * device and inode numbers plus the leaf. The tests build small trees, make entries or refs from
 * them, change the tree through the kit or behind its back, and then ask for paths again through
 * the path_of helpers. Renames made by BEntry must carry older entries and refs along; changes
 * made by direct system calls must make them fail.
 */
#include <Entry.h>

#include <Directory.h>
#include <Path.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

using pelko_test::ScopedTempDir;
using pelko_test::WriteFile;

namespace {

// A failure becomes the text "(no path)", which can never equal an absolute path, so a comparison
// in a test fails with a readable message instead of using an unset path.
std::string
path_of(const BEntry& entry)
{
	BPath path;
	if (entry.GetPath(&path) != B_OK)
		return "(no path)";
	return path.Path();
}


std::string
path_of(const entry_ref& ref)
{
	// Goes straight from the ref to a path without a BEntry, so both ways of resolving are
	// covered.
	BPath path(&ref);
	return path.InitCheck() == B_OK ? path.Path() : "(no path)";
}

}	// namespace


class EntryTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_EQ(mkdir(fTemp.Join("folder").c_str(), 0755), 0);
		WriteFile(fTemp.Join("folder/file"), "data");
		ASSERT_EQ(symlink("file", fTemp.Join("folder/link").c_str()), 0);
		ASSERT_EQ(symlink("folder", fTemp.Join("dirlink").c_str()), 0);
	}

	ScopedTempDir fTemp;
};


TEST_F(EntryTest, ExistingAndMissingLeavesInAnExistingFolder)
{
	BEntry file(fTemp.Join("folder/file").c_str());
	ASSERT_EQ(file.InitCheck(), B_OK);
	EXPECT_TRUE(file.Exists());
	EXPECT_TRUE(file.IsFile());

	// Only the folder has to exist. This is what lets callers name a file before they create it,
	// and why InitCheck and Exists must be asked separately.
	BEntry missing(fTemp.Join("folder/not-yet").c_str());
	EXPECT_EQ(missing.InitCheck(), B_OK);
	EXPECT_FALSE(missing.Exists());
	EXPECT_EQ(path_of(missing), fTemp.Join("folder/not-yet"));
	char name[B_FILE_NAME_LENGTH];
	ASSERT_EQ(missing.GetName(name), B_OK);
	EXPECT_STREQ(name, "not-yet");

	BEntry noFolder(fTemp.Join("nowhere/file").c_str());
	EXPECT_EQ(noFolder.InitCheck(), B_ENTRY_NOT_FOUND);
	BEntry throughFile(fTemp.Join("folder/file/x").c_str());
	EXPECT_EQ(throughFile.InitCheck(), B_NOT_A_DIRECTORY);
	// The cast picks the path constructor; a bare nullptr would fit the one taking an entry_ref
	// pointer just as well.
	EXPECT_EQ(BEntry(static_cast<const char*>(nullptr)).InitCheck(),
		B_BAD_VALUE);
	EXPECT_EQ(BEntry().InitCheck(), B_NO_INIT);
}


TEST_F(EntryTest, LinksAreFollowedOnlyWhenAsked)
{
	BEntry link(fTemp.Join("folder/link").c_str());
	EXPECT_TRUE(link.IsSymLink());
	EXPECT_EQ(path_of(link), fTemp.Join("folder/link"));

	BEntry followed(fTemp.Join("folder/link").c_str(), true);
	EXPECT_TRUE(followed.IsFile());
	EXPECT_EQ(path_of(followed), fTemp.Join("folder/file"));

	// A link in the middle stays in the path.
	BEntry through(fTemp.Join("dirlink/file").c_str());
	EXPECT_TRUE(through.IsFile());
	EXPECT_EQ(path_of(through), fTemp.Join("dirlink/file"));

	// A dangling link, followed, names its missing target.
	ASSERT_EQ(symlink("gone", fTemp.Join("folder/dangling").c_str()), 0);
	// "gone" is resolved against the folder of the link, giving folder/gone, and as that folder
	// exists the entry is valid although the file is not there.
	BEntry dangling(fTemp.Join("folder/dangling").c_str(), true);
	EXPECT_EQ(dangling.InitCheck(), B_OK);
	EXPECT_FALSE(dangling.Exists());
	EXPECT_EQ(path_of(dangling), fTemp.Join("folder/gone"));

	// The link names itself, so following it never reaches a file; the lookup has to give up with
	// an error instead of running on.
	ASSERT_EQ(symlink("loop", fTemp.Join("folder/loop").c_str()), 0);
	EXPECT_EQ(BEntry(fTemp.Join("folder/loop").c_str(), true).InitCheck(),
		B_LINK_LIMIT);
}


TEST_F(EntryTest, RefsNameTheFolderNodeAndLeaf)
{
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(fTemp.Join("folder/file").c_str(), &ref), B_OK);
	struct stat folder;
	ASSERT_EQ(stat(fTemp.Join("folder").c_str(), &folder), 0);
	// Both numbers belong to the containing folder, not to the file, which is why a ref can also
	// be made for a file that does not exist yet.
	EXPECT_EQ(ref.device, folder.st_dev);
	EXPECT_EQ(ref.directory, folder.st_ino);
	EXPECT_STREQ(ref.name, "file");
	EXPECT_EQ(path_of(ref), fTemp.Join("folder/file"));

	entry_ref missing;
	ASSERT_EQ(get_ref_for_path(fTemp.Join("folder/new").c_str(), &missing),
		B_OK);
	EXPECT_EQ(path_of(missing), fTemp.Join("folder/new"));
	// Device and folder are the same in both refs, so the leaf alone must make them differ.
	EXPECT_NE(ref, missing);
	entry_ref copy(ref);
	EXPECT_EQ(copy, ref);

	EXPECT_EQ(get_ref_for_path(fTemp.Join("nowhere/x").c_str(), &ref),
		B_ENTRY_NOT_FOUND);
	EXPECT_EQ(get_ref_for_path(nullptr, &ref), B_BAD_VALUE);
}


TEST_F(EntryTest, RefRebuiltFromItsNumbersResolves)
{
	// As a ref read back from a message: only device, folder and name.
	std::string folderPath = fTemp.Join("fresh");
	ASSERT_EQ(mkdir(folderPath.c_str(), 0755), 0);
	BEntry sibling((folderPath + "/sibling").c_str());
	struct stat st;
	ASSERT_EQ(stat(folderPath.c_str(), &st), 0);
	// No path is passed in, and "item" does not exist; the folder's two numbers must be enough to
	// find its path.
	entry_ref ref(st.st_dev, st.st_ino, "item");
	EXPECT_EQ(path_of(ref), folderPath + "/item");
	// The leaf has to be a single name: a null one, or one with a slash that would lead into
	// another folder, is refused when an entry is made from the ref.
	entry_ref noName(st.st_dev, st.st_ino, nullptr);
	EXPECT_EQ(BEntry(&noName).InitCheck(), B_BAD_VALUE);
	entry_ref withSlash(st.st_dev, st.st_ino, "a/b");
	EXPECT_EQ(BEntry(&withSlash).InitCheck(), B_BAD_VALUE);
}


TEST_F(EntryTest, RefOfADeletedFolderNoLongerResolves)
{
	std::string folderPath = fTemp.Join("doomed");
	ASSERT_EQ(mkdir(folderPath.c_str(), 0755), 0);
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path((folderPath + "/x").c_str(), &ref), B_OK);
	ASSERT_EQ(rmdir(folderPath.c_str()), 0);

	BEntry entry(&ref);
	EXPECT_EQ(entry.InitCheck(), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(BPath(&ref).InitCheck(), B_ENTRY_NOT_FOUND);

	// A new folder at the same place is another folder.
	ASSERT_EQ(mkdir(folderPath.c_str(), 0755), 0);
	struct stat st;
	ASSERT_EQ(stat(folderPath.c_str(), &st), 0);
	// The file system may give the freed inode number to the new folder. The old ref would then
	// match it exactly, so the check makes sense only when the numbers differ.
	if (st.st_ino != ref.directory) {
		EXPECT_EQ(BEntry(&ref).InitCheck(), B_ENTRY_NOT_FOUND);
	}
}


TEST_F(EntryTest, RenameFollowsTheEntryAndRespectsClobber)
{
	WriteFile(fTemp.Join("folder/other"), "other");
	BEntry entry(fTemp.Join("folder/file").c_str());
	// Without the clobber argument an existing target stops the rename. The entry must still name
	// folder/file afterwards, since the next rename starts from it.
	EXPECT_EQ(entry.Rename("other"), B_FILE_EXISTS);
	EXPECT_EQ(pelko_test::ReadFile(fTemp.Join("folder/other")), "other");

	ASSERT_EQ(entry.Rename("renamed"), B_OK);
	EXPECT_EQ(path_of(entry), fTemp.Join("folder/renamed"));
	EXPECT_TRUE(entry.Exists());

	// A bare name stays in the entry's folder, as with "renamed" above; a full path moves the file
	// to another folder, and the entry follows in both cases.
	ASSERT_EQ(entry.Rename(fTemp.Join("moved").c_str()), B_OK);
	EXPECT_EQ(path_of(entry), fTemp.Join("moved"));

	ASSERT_EQ(entry.Rename(fTemp.Join("folder/other").c_str(), true), B_OK);
	EXPECT_EQ(pelko_test::ReadFile(fTemp.Join("folder/other")), "data");
}


TEST_F(EntryTest, EntriesInAFolderMovedThroughBEntryFollowIt)
{
	BEntry inside(fTemp.Join("folder/file").c_str());
	entry_ref ref;
	ASSERT_EQ(inside.GetRef(&ref), B_OK);

	BEntry folder(fTemp.Join("folder").c_str());
	ASSERT_EQ(folder.Rename("box"), B_OK);

	// Neither object was touched by the rename. The folder keeps its inode number when renamed, so
	// the ref's numbers still fit and only the path found for them changes.
	EXPECT_EQ(path_of(inside), fTemp.Join("box/file"));
	EXPECT_EQ(path_of(ref), fTemp.Join("box/file"));
	EXPECT_TRUE(inside.Exists());
}


TEST_F(EntryTest, ParentNameAndRemove)
{
	BEntry entry(fTemp.Join("folder/file").c_str());
	BEntry parent;
	ASSERT_EQ(entry.GetParent(&parent), B_OK);
	EXPECT_EQ(path_of(parent), fTemp.Join("folder"));
	EXPECT_TRUE(parent.IsDirectory());
	BDirectory parentDir;
	ASSERT_EQ(entry.GetParent(&parentDir), B_OK);
	EXPECT_TRUE(parentDir.Contains("file"));

	BEntry root("/");
	EXPECT_EQ(path_of(root), "/");
	EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);

	ASSERT_EQ(entry.Remove(), B_OK);
	EXPECT_FALSE(entry.Exists());
	// Removing the file leaves the entry set to its folder and leaf, so a second Remove reports a
	// missing file, not an unset entry.
	EXPECT_EQ(entry.InitCheck(), B_OK);
	EXPECT_EQ(entry.Remove(), B_ENTRY_NOT_FOUND);

	BEntry folder(fTemp.Join("folder").c_str());
	// The link is still in the folder, though its target is gone, and Remove does not empty a
	// folder first.
	EXPECT_EQ(folder.Remove(), B_DIRECTORY_NOT_EMPTY);
}


TEST_F(EntryTest, EntriesRelativeToAFolderAndComparison)
{
	BDirectory dir(fTemp.Join("folder").c_str());
	BEntry relative(&dir, "file");
	BEntry absolute(fTemp.Join("folder/file").c_str());
	EXPECT_TRUE(relative == absolute);
	// A null path with a valid folder means the folder itself; a null folder, tested below, is an
	// error even with a good name.
	BEntry itself(&dir, nullptr);
	EXPECT_EQ(path_of(itself), fTemp.Join("folder"));
	EXPECT_TRUE(relative != itself);
	EXPECT_EQ(BEntry(static_cast<const BDirectory*>(nullptr), "x").InitCheck(),
		B_BAD_VALUE);
}


TEST_F(EntryTest, RefsStopResolvingWhenTheirFolderChangesBehindTheKitsBack)
{
	struct Case {
		const char* what;
		void (*change)(const ScopedTempDir& temp);
		// Tells whether the old path leads to a folder again after the change. If so, a fresh
		// lookup must succeed with a different ref, while the old ref must fail in each case.
		bool newFolderAtThePath;
	};
	const Case cases[] = {
		{"folder deleted", [](const ScopedTempDir& temp) {
			// The file named by the ref is never created, so the folder is empty and rmdir can
			// delete it.
			ASSERT_EQ(rmdir(temp.Join("box/inner").c_str()), 0);
		}, false},
		{"folder renamed", [](const ScopedTempDir& temp) {
			ASSERT_EQ(rename(temp.Join("box/inner").c_str(),
				temp.Join("box/renamed").c_str()), 0);
		}, false},
		{"parent renamed", [](const ScopedTempDir& temp) {
			ASSERT_EQ(rename(temp.Join("box").c_str(),
				temp.Join("crate").c_str()), 0);
		}, false},
		{"folder replaced", [](const ScopedTempDir& temp) {
			// The new folder is made while the old one still exists, so the two cannot share an
			// inode number. Renaming it over the empty old folder then replaces that one in a
			// single step.
			ASSERT_EQ(mkdir(temp.Join("box/new").c_str(), 0755), 0);
			ASSERT_EQ(rename(temp.Join("box/new").c_str(),
				temp.Join("box/inner").c_str()), 0);
		}, true},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		// Each case gets its own tree, as the changes move or delete the folders the next case
		// starts from.
		ScopedTempDir temp;
		ASSERT_EQ(mkdir(temp.Join("box").c_str(), 0755), 0);
		ASSERT_EQ(mkdir(temp.Join("box/inner").c_str(), 0755), 0);
		const std::string file = temp.Join("box/inner/file");
		entry_ref ref;
		ASSERT_EQ(get_ref_for_path(file.c_str(), &ref), B_OK);
		// Resolved more than once, so that the answer is the remembered one.
		ASSERT_EQ(path_of(ref), file);
		ASSERT_EQ(path_of(ref), file);
		BEntry entry(&ref);
		ASSERT_EQ(path_of(entry), file);

		test.change(temp);

		entry_ref again;
		const status_t status = get_ref_for_path(file.c_str(), &again);
		if (test.newFolderAtThePath) {
			ASSERT_EQ(status, B_OK);
			struct stat st;
			ASSERT_EQ(stat(temp.Join("box/inner").c_str(), &st), 0);
			EXPECT_EQ(again.directory, st.st_ino);
			EXPECT_NE(again, ref);
		} else
			EXPECT_EQ(status, B_ENTRY_NOT_FOUND);
		BPath path;
		// This entry was resolved before the change, so it shows that a remembered path is checked
		// again and not just repeated.
		EXPECT_EQ(entry.GetPath(&path), B_ENTRY_NOT_FOUND);
		EXPECT_EQ(BEntry(&ref).InitCheck(), B_ENTRY_NOT_FOUND);
		EXPECT_EQ(BPath(&ref).InitCheck(), B_ENTRY_NOT_FOUND);
	}
}
