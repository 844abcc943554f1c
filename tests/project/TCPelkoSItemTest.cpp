/*
 * Checks a project's source item: the line of text it shows (path, resource ID and name) and the
 * record it is stored in and read back from. The fixture makes a real file and its entry_ref
 * before each test, because an item's reference is resolved against the file system. The text is
 * kept from the last time it was built and can fall behind the disk until UpdateText() is called,
 * while Archive() resolves the reference anew.
 */
#include "project/TCPelkoSItem.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <Entry.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A field that is missing gives "(none)", so that a test can tell it from a field stored as an
// empty string.
std::string
string_field(const BMessage& msg, const char* name)
{
	const char* text = nullptr;
	if (msg.FindString(name, &text) != B_OK)
		return "(none)";
	return text;
}


class TCPelkoSItemTest : public testing::Test {
protected:
	void SetUp() override
	{
		fPic = fDir.Join("pic.gif");
		pelko_test::WriteFile(fPic, "GIF89a");
		ASSERT_EQ(get_ref_for_path(fPic.c_str(), &fPicRef), B_OK);
	}

	pelko_test::ScopedTempDir	fDir;
	std::string					fPic;
	entry_ref					fPicRef;
};


TEST_F(TCPelkoSItemTest, ShowsPathIDAndName)
{
	struct Case {
		int32 id;
		const char* name;
		std::string text;
	};
	const Case cases[] = {
		{1001, "pic", " , 1001 , pic"},
		{-5, "minus", " , -5 , minus"},
		{0, "", " , 0 , "},		// an empty name leaves a trailing separator
	};
	for (const Case& c : cases) {
		TCPelkoSItem item(fPicRef, c.id, c.name);
		EXPECT_EQ(std::string(item.Text()), fPic + c.text);
	}
}


TEST_F(TCPelkoSItemTest, EmptyItemHasNothingToShow)
{
	TCPelkoSItem item;
	EXPECT_EQ(item.fRsrcID, 0);
	EXPECT_STREQ(item.fRsrcName.String(), "");
	EXPECT_EQ(item.FullPath().Path(), nullptr);
	EXPECT_STREQ(item.Text(), "");
	// The text of a default item stays empty until it is asked for; then the separators appear
	// around an empty path, the ID 0 and an empty name.
	item.UpdateText();
	EXPECT_STREQ(item.Text(), " , 0 , ");
}


TEST_F(TCPelkoSItemTest, FileInAVanishedFolderShowsAnEmptyPath)
{
	fs::create_directory(fDir.Join("gone"));
	std::string path = fDir.Join("gone/pic.png");
	pelko_test::WriteFile(path, "png");
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
	TCPelkoSItem item(ref, 3, "pic");

	// The folder goes after the item has built its text, so UpdateText() is needed before the text
	// shows that the path is lost.
	fs::remove_all(fDir.Join("gone"));
	item.UpdateText();
	EXPECT_STREQ(item.Text(), " , 3 , pic");
	EXPECT_EQ(item.FullPath().Path(), nullptr);

	BMessage record;
	// An unresolved reference does not make archiving fail: the path field is still written, as an
	// empty string.
	EXPECT_TRUE(item.Archive(&record));
	EXPECT_EQ(string_field(record, "rxRf"), "");
}


// The record holds where the reference leads when it is written, not the
// path the text showed: a folder moved through the kit is followed, one
// moved behind its back leaves the reference unresolved. Both just before
// the record is written, after the text and an earlier record were made.
TEST_F(TCPelkoSItemTest, TheRecordHoldsThePathOfTheMomentItIsWritten)
{
	for (bool throughTheKit : {true, false}) {
		const std::string folder = fDir.Join(throughTheKit ? "kit" : "behind");
		fs::create_directory(folder);
		const std::string path = folder + "/pic.png";
		pelko_test::WriteFile(path, "png");
		entry_ref ref;
		ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
		TCPelkoSItem item(ref, 3, "pic");
		BMessage before;
		ASSERT_TRUE(item.Archive(&before));
		ASSERT_EQ(string_field(before, "rxRf"), path);

		const std::string moved = folder + "-moved";
		if (throughTheKit) {
			BEntry entry(folder.c_str());
			ASSERT_EQ(entry.Rename(moved.c_str()), B_OK);
		} else
			ASSERT_EQ(rename(folder.c_str(), moved.c_str()), 0);
		BMessage record;
		EXPECT_TRUE(item.Archive(&record));
		EXPECT_EQ(string_field(record, "rxRf"),
			throughTheKit ? moved + "/pic.png" : "") << throughTheKit;
		// UpdateText() was not called, so the text still shows the path from before the move, even
		// where the record already follows it.
		EXPECT_EQ(std::string(item.Text()), path + " , 3 , pic");
	}
}


TEST_F(TCPelkoSItemTest, CopiesAreIndependent)
{
	TCPelkoSItem first(fPicRef, 7, "first");
	TCPelkoSItem copy(first);
	TCPelkoSItem assigned;
	assigned = first;
	EXPECT_STREQ(copy.Text(), first.Text());
	EXPECT_STREQ(assigned.Text(), first.Text());

	// The copy changes its name and the assigned item its ID, so each difference below can be
	// traced to one object, and the first must show neither.
	copy.fRsrcName = "renamed";
	copy.UpdateText();
	assigned.fRsrcID = 8;
	assigned.UpdateText();
	EXPECT_STREQ(first.fRsrcName.String(), "first");
	EXPECT_EQ(std::string(first.Text()), fPic + " , 7 , first");
	EXPECT_EQ(std::string(copy.Text()), fPic + " , 7 , renamed");
	EXPECT_EQ(std::string(assigned.Text()), fPic + " , 8 , first");
}


TEST_F(TCPelkoSItemTest, RecordRoundTrips)
{
	TCPelkoSItem item(fPicRef, -2, "name");
	BMessage record;
	ASSERT_TRUE(item.Archive(&record));
	int32 id = 0;
	EXPECT_EQ(record.FindInt32("rzRI", &id), B_OK);
	EXPECT_EQ(id, -2);
	EXPECT_EQ(string_field(record, "rxRf"), fPic);
	EXPECT_EQ(string_field(record, "rxRN"), "name");
	// Exactly the three fields read above; a field added to the record has to be counted here.
	EXPECT_EQ(record.CountNames(B_ANY_TYPE), 3);

	TCPelkoSItem loaded;
	// Reading a record also rebuilds the text, since no UpdateText() follows before the texts are
	// compared.
	EXPECT_TRUE(loaded.Unarchive(record));
	EXPECT_EQ(loaded.fRsrcID, -2);
	EXPECT_EQ(loaded.fRef, fPicRef);
	EXPECT_STREQ(loaded.Text(), item.Text());
}


TEST_F(TCPelkoSItemTest, MissingFieldsKeepTheMembers)
{
	TCPelkoSItem item(fPicRef, 5, "kept");
	BMessage record;
	record.AddInt32("rzRI", 6);
	record.AddString("rxRf", fDir.Join("no/such/file").c_str());
	// The record has a usable ID, a path that leads nowhere and no name. The ID is taken although
	// the answer is false, the reference and name stay, and the text is rebuilt from the mixture.
	EXPECT_FALSE(item.Unarchive(record));
	EXPECT_EQ(item.fRsrcID, 6);
	EXPECT_EQ(item.fRef, fPicRef);		// the path did not resolve
	EXPECT_EQ(std::string(item.Text()), fPic + " , 6 , kept");
}

}	// namespace
