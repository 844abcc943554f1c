// The main view's source list on its own: the rows it keeps and the index
// that finds a source by its reference, which must follow every change of
// the rows, however they were changed.
#include "mainwin/TCPelkoSrcList.h"

#include "project/TCPelkoSItem.h"

#include <Entry.h>
#include <List.h>
#include <ListView.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/TestSupport.h"

using namespace pelko_test;

namespace {

class TCPelkoSrcListTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		for (const char* name : {"a", "b", "c", "d"}) {
			const std::string path = fDir.Join(std::string(name) + ".png");
			WriteFile(path, name);
			entry_ref ref;
			ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
			fRefs.push_back(ref);
		}
	}

	// A list holding a, b, c and d with IDs 0 to 3, named after their
	// files.
	void Fill(TCPelkoSrcList& sources)
	{
		const char* names[] = {"a", "b", "c", "d"};
		for (int32 i = 0; i < 4; i++)
			sources.Add(fRefs[i], i, names[i]);
	}

	// The rows' names in list order.
	static std::string Names(const TCPelkoSrcList& sources)
	{
		std::string names;
		for (int32 i = 0; i < sources.CountItems(); i++)
			names += sources.ItemAt(i)->fRsrcName.String();
		return names;
	}

	ScopedTempDir			fDir;
	std::vector<entry_ref>	fRefs;
	BListView				fList{BRect(0, 0, 200, 100), "LViewSrc",
								B_MULTIPLE_SELECTION_LIST};
};

}	// namespace


// After each kind of change every source is found where it now stands,
// and a later update of one source changes its own row only.
TEST_F(TCPelkoSrcListTest, EveryChangeOfTheRowsIsFollowedByTheLookup)
{
	struct Case {
		const char*	what;
		std::function<void(TCPelkoSrcList&, BListView&)> change;
		const char*	order;
	};
	const Case cases[] = {
		{"nothing", [](TCPelkoSrcList&, BListView&) {}, "abcd"},
		{"up", [](TCPelkoSrcList& s, BListView& l) {
			l.Select(2);
			s.MoveSelectedUp();
		}, "acbd"},
		{"down", [](TCPelkoSrcList& s, BListView& l) {
			l.Select(0);
			s.MoveSelectedDown();
		}, "bacd"},
		{"a block up", [](TCPelkoSrcList& s, BListView& l) {
			l.Select(2, 3);
			s.MoveSelectedUp();
		}, "acdb"},
		{"first to last", [](TCPelkoSrcList& s, BListView&) {
			s.Move(0, 3);
		}, "bcda"},
		{"removed", [](TCPelkoSrcList& s, BListView& l) {
			l.Select(1);
			l.Select(3, true);
			s.RemoveSelected();
		}, "ac"},
		{"replaced by a project", [this](TCPelkoSrcList& s, BListView&) {
			BList items;
			items.AddItem(new TCPelkoSItem(fRefs[3], 3, "d"));
			items.AddItem(new TCPelkoSItem(fRefs[0], 0, "a"));
			s.SetItems(items);
			for (int32 i = 0; i < items.CountItems(); i++)
				delete static_cast<TCPelkoSItem*>(items.ItemAt(i));
		}, "da"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		fList.MakeEmpty();
		TCPelkoSrcList sources(&fList);
		Fill(sources);
		// The lookup has seen the rows before they change.
		ASSERT_EQ(sources.Find(fRefs[3]), 3);
		c.change(sources, fList);
		ASSERT_EQ(Names(sources), c.order);

		const std::string order = c.order;
		for (int32 i = 0; i < 4; i++) {
			const std::string name(1, char('a' + i));
			const size_t at = order.find(name);
			EXPECT_EQ(sources.Find(fRefs[i]),
				at == std::string::npos ? -1 : int32(at)) << name;
		}

		// Slotting a listed source updates its row; an unlisted one is
		// appended.
		for (int32 i = 0; i < 4; i++)
			sources.Slot(sources.Find(fRefs[i]), fRefs[i], 100 + i, "");
		ASSERT_EQ(sources.CountItems(), 4);
		for (int32 i = 0; i < 4; i++) {
			const int32 at = sources.Find(fRefs[i]);
			ASSERT_GE(at, 0);
			EXPECT_EQ(sources.ItemAt(at)->fRsrcID, 100 + i) << i;
		}
	}
}


TEST_F(TCPelkoSrcListTest, ProposalsComeFromTheListedRowOrTheLastOne)
{
	TCPelkoSrcList sources(&fList);
	EXPECT_EQ(sources.ProposedRsrcID(-1), 0);
	EXPECT_EQ(sources.ProposedRsrcName(-1, "/x/pic.tar.gz"), "pic.tar");

	Fill(sources);
	sources.Replace(1, INT32_MAX, "bee");
	sources.Move(1, 3);
	// b is last now: after the largest ID comes the smallest.
	EXPECT_EQ(sources.ProposedRsrcID(-1), INT32_MIN);
	const int32 listed = sources.Find(fRefs[1]);
	EXPECT_EQ(sources.ProposedRsrcID(listed), INT32_MAX);
	EXPECT_EQ(sources.ProposedRsrcName(listed, "/elsewhere/x.png"), "bee");
}


TEST_F(TCPelkoSrcListTest, CopiesOfTheRowsShareNothingWithThem)
{
	TCPelkoSrcList sources(&fList);
	Fill(sources);
	BList copies;
	sources.CopyItemsTo(&copies);
	ASSERT_EQ(copies.CountItems(), 4);
	TCPelkoSItem* copy = static_cast<TCPelkoSItem*>(copies.ItemAt(2));
	EXPECT_NE(copy, sources.ItemAt(2));
	copy->fRsrcName = "changed";
	EXPECT_EQ(Names(sources), "abcd");

	sources.SetItems(copies);
	for (int32 i = 0; i < copies.CountItems(); i++)
		delete static_cast<TCPelkoSItem*>(copies.ItemAt(i));
	EXPECT_EQ(Names(sources), "abchangedd");
	EXPECT_EQ(sources.Find(fRefs[2]), 2);
}
