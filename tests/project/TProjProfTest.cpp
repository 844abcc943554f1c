/*
 * Tests that a TProjProf survives being archived into a BMessage and read back, and how it is
 * copied, assigned and compared. The fixture makes real source files in a temporary folder,
 * because items are built from entry_refs, and FillProject turns them into a sample profile.
 * Archives are judged by their field layout, loaded profiles by their strings and item texts. A
 * false answer from Unarchive does not mean that nothing was loaded.
 */
#include "project/TProjProf.h"

#include "common/TestSupport.h"

#include <File.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TProjProfTest : public testing::Test {
protected:
	void SetUp() override
	{
		fs::create_directory(fDir.Join("gone"));
		for (const char* name : {"a.gif", "b.png", "gone/c.jpg"})
			pelko_test::WriteFile(fDir.Join(name), name);
	}

	// A failed ASSERT leaves just this helper, so the item is then missing and the calling test
	// goes on.
	void AddItem(TProjProf* prof, const char* file, int32 id,
		const char* name)
	{
		entry_ref ref;
		ASSERT_EQ(get_ref_for_path(fDir.Join(file).c_str(), &ref), B_OK);
		prof->fSItems.AddItem(new TCPelkoSItem(ref, id, name));
	}

	// A project of three sources, the last in a folder that goes away.
	void FillProject(TProjProf* prof)
	{
		AddItem(prof, "a.gif", 1000, "a");
		AddItem(prof, "b.png", -1, "");
		AddItem(prof, "gone/c.jpg", 1002, "c");
		prof->fDest = "/out/dest.rsrc";
		prof->fProjName = "proj";
		prof->fRsrcIDText = "1003";
		prof->fRsrcNameText = "next";
		prof->fSrcText = "/src/next.gif";
	}

	// The cast is unchecked, so the list may hold nothing but TCPelkoSItem objects.
	static TCPelkoSItem* ItemAt(const TProjProf& prof, int32 index)
	{
		return static_cast<TCPelkoSItem*>(prof.fSItems.ItemAt(index));
	}

	pelko_test::ScopedTempDir	fDir;
};


// The names and types of msg's fields, in order, with their counts.
std::vector<std::string>
layout_of(const BMessage& msg)
{
	std::vector<std::string> fields;
	char* name = nullptr;
	type_code type = 0;
	int32 count = 0;
	// GetInfo counts field names, not values, and stops answering B_OK past the last one. Three
	// records under rxSI thus give one entry, "rxSI:MSGGx3".
	for (int32 i = 0; msg.GetInfo(B_ANY_TYPE, i, &name, &type, &count)
			== B_OK; i++) {
		// A type code packs four characters, the first in the highest byte, so shifting down from
		// 24 spells 'CSTR' in reading order; the final 0 ends the string.
		char code[5] = {(char)(type >> 24), (char)(type >> 16),
			(char)(type >> 8), (char)type, 0};
		fields.push_back(std::string(name) + ":" + code + "x"
			+ std::to_string(count));
	}
	return fields;
}


TEST_F(TProjProfTest, ArchiveWritesTheFieldsInOrder)
{
	TProjProf prof;
	FillProject(&prof);
	// The caller's own what, to show that Archive adds fields and leaves it alone.
	BMessage msg('keep');
	EXPECT_TRUE(prof.Archive(&msg));
	EXPECT_EQ(msg.what, (uint32)'keep');
	EXPECT_EQ(layout_of(msg), (std::vector<std::string>{"rxDe:CSTRx1",
		"rxPN:CSTRx1", "rzRI:CSTRx1", "rxRN:CSTRx1", "rxSr:CSTRx1",
		"rxSI:MSGGx3"}));

	BMessage record;
	ASSERT_EQ(msg.FindMessage("rxSI", 1, &record), B_OK);
	EXPECT_EQ(record.what, 0u);
	EXPECT_EQ(layout_of(record), (std::vector<std::string>{"rzRI:LONGx1",
		"rxRf:CSTRx1", "rxRN:CSTRx1"}));
}


TEST_F(TProjProfTest, EmptyProfileWritesEmptyStringsAndNoItems)
{
	TProjProf empty;
	BMessage msg;
	EXPECT_TRUE(empty.Archive(&msg));
	EXPECT_EQ(layout_of(msg), (std::vector<std::string>{"rxDe:CSTRx1",
		"rxPN:CSTRx1", "rzRI:CSTRx1", "rxRN:CSTRx1", "rxSr:CSTRx1"}));

	TProjProf loaded;
	// An archive without any rxSI field is a valid one with zero items, so the answer is still
	// true.
	EXPECT_TRUE(loaded.Unarchive(msg));
	EXPECT_EQ(loaded.fSItems.CountItems(), 0);
}


TEST_F(TProjProfTest, ArchiveRoundTripsThroughAFile)
{
	TProjProf prof;
	FillProject(&prof);
	BMessage archive;
	ASSERT_TRUE(prof.Archive(&archive));
	const std::string path = fDir.Join("project.arc");
	{
		// The block closes the file before the same path is opened for reading.
		BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE);
		ASSERT_EQ(archive.Flatten(&file), B_OK);
	}
	// Done after archiving, so the stored path of c.jpg leads nowhere when the archive is loaded.
	fs::remove_all(fDir.Join("gone"));

	BMessage read;
	BFile file(path.c_str(), B_READ_ONLY);
	ASSERT_EQ(read.Unflatten(&file), B_OK);
	TProjProf loaded;
	EXPECT_TRUE(loaded.Unarchive(read));

	EXPECT_STREQ(loaded.fDest.String(), "/out/dest.rsrc");
	EXPECT_STREQ(loaded.fProjName.String(), "proj");
	EXPECT_STREQ(loaded.fRsrcIDText.String(), "1003");
	EXPECT_STREQ(loaded.fRsrcNameText.String(), "next");
	EXPECT_STREQ(loaded.fSrcText.String(), "/src/next.gif");
	ASSERT_EQ(loaded.fSItems.CountItems(), 3);
	// Stops before index 2, whose file is gone and whose text therefore differs from the
	// original's.
	for (int32 i = 0; i < 2; i++) {
		EXPECT_EQ(ItemAt(loaded, i)->fRsrcID, ItemAt(prof, i)->fRsrcID);
		EXPECT_EQ(ItemAt(loaded, i)->fRsrcName, ItemAt(prof, i)->fRsrcName);
		EXPECT_EQ(ItemAt(loaded, i)->fRef, ItemAt(prof, i)->fRef);
		EXPECT_STREQ(ItemAt(loaded, i)->Text(), ItemAt(prof, i)->Text());
	}
	// The file in the vanished folder is still an item, without a path.
	EXPECT_EQ(ItemAt(loaded, 2)->fRsrcID, 1002);
	// The text joins path, id and name with " , "; without a path it begins at the first
	// separator.
	EXPECT_STREQ(ItemAt(loaded, 2)->Text(), " , 1002 , c");
}


TEST_F(TProjProfTest, UnarchiveReplacesItemsAndKeepsMissingStrings)
{
	TProjProf prof;
	FillProject(&prof);

	BMessage partial;
	partial.AddString("rxPN", "other");
	BMessage record;
	record.AddInt32("rzRI", 9);
	record.AddString("rxRN", "only");		// no "rxRf"
	partial.AddMessage("rxSI", &record);

	// Four strings are absent and the record has no rxRf, hence false; what is there is still
	// taken. rxPN overwrites "proj", the absent strings keep their old values, and the three old
	// items give way to the one record.
	EXPECT_FALSE(prof.Unarchive(partial));
	EXPECT_STREQ(prof.fProjName.String(), "other");
	EXPECT_STREQ(prof.fDest.String(), "/out/dest.rsrc");
	EXPECT_STREQ(prof.fSrcText.String(), "/src/next.gif");
	ASSERT_EQ(prof.fSItems.CountItems(), 1);
	EXPECT_STREQ(ItemAt(prof, 0)->Text(), " , 9 , only");
}


TEST_F(TProjProfTest, ForeignItemFieldGivesNoItems)
{
	BMessage msg;
	TProjProf().Archive(&msg);
	// The five strings are in place, so the false answer comes from rxSI holding a string instead
	// of a message.
	msg.AddString("rxSI", "not a record");

	TProjProf prof;
	EXPECT_FALSE(prof.Unarchive(msg));
	EXPECT_EQ(prof.fSItems.CountItems(), 0);
}


TEST_F(TProjProfTest, CopiesAreDeep)
{
	TProjProf prof;
	FillProject(&prof);
	TProjProf copy(prof);
	TProjProf assigned;
	// An item that the assignment has to drop: the count below must be 3, not 4.
	AddItem(&assigned, "a.gif", 1, "replaced");
	assigned = prof;

	for (TProjProf* other : {&copy, &assigned}) {
		ASSERT_EQ(other->fSItems.CountItems(), 3);
		EXPECT_STREQ(other->fSrcText.String(), "/src/next.gif");
		for (int32 i = 0; i < 3; i++) {
			// Different pointers with equal texts: the items were cloned, not shared.
			EXPECT_NE(ItemAt(*other, i), ItemAt(prof, i));
			EXPECT_STREQ(ItemAt(*other, i)->Text(), ItemAt(prof, i)->Text());
		}
	}
	ItemAt(copy, 0)->fRsrcName = "changed";
	EXPECT_STREQ(ItemAt(prof, 0)->fRsrcName.String(), "a");

	TProjProf& self = prof;
	// Self-assignment must not lose the items, as deleting the old list before copying from it
	// would.
	prof = self;
	ASSERT_EQ(prof.fSItems.CountItems(), 3);
	EXPECT_STREQ(ItemAt(prof, 2)->fRsrcName.String(), "c");

	prof.DeleteAllSItem();
	EXPECT_EQ(prof.fSItems.CountItems(), 0);
}


TEST_F(TProjProfTest, EqualityComparesTheNamesOnly)
{
	// withItems and without share nothing but the name "proj" and still count as equal; "Proj"
	// shows that case matters.
	TProjProf withItems, without, upper, unnamed, alsoUnnamed;
	FillProject(&withItems);
	without.fProjName = "proj";
	upper.fProjName = "Proj";
	EXPECT_TRUE(withItems == without);
	EXPECT_FALSE(withItems == upper);
	EXPECT_TRUE(unnamed == alsoUnnamed);
	EXPECT_FALSE(unnamed == without);
}


TEST_F(TProjProfTest, FindStringPassesTheStatusOn)
{
	BMessage msg;
	msg.AddString("rxPN", "name");
	TProjProf prof;
	BString out("old");
	// A missing field leaves the old value in out, the same rule as for the strings that Unarchive
	// keeps.
	EXPECT_EQ(prof.FindString(msg, "rxDe", &out), B_NAME_NOT_FOUND);
	EXPECT_STREQ(out.String(), "old");
	EXPECT_EQ(prof.FindString(msg, "rxPN", &out), B_OK);
	EXPECT_STREQ(out.String(), "name");
}

}	// namespace
