// The project history: order, the maximum, names as the only identity, the
// menu it generates (labels from the catalog, the project in each item),
// and the history file read back the same.
#include "project/TMRUPP.h"

#include "lang/CPelkoMsgIDs.h"
#include "settings/CPelkoGlobals.h"

#include <Entry.h>
#include <File.h>
#include <Handler.h>
#include <Looper.h>
#include <Menu.h>
#include <MenuItem.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "common/TestSupport.h"

using namespace pelko_test;

namespace {

TProjProf
project(const std::string& name, const std::string& dest = "")
{
	TProjProf proj;
	proj.fProjName = name.c_str();
	proj.fDest = dest.c_str();
	return proj;
}


// Index 0 is the front of the history, so the names come out newest first.
std::vector<std::string>
names_of(const TMRUPP& history)
{
	std::vector<std::string> names;
	for (int32 i = 0; i < history.CountMRUPPs(); i++)
		names.push_back(history.MRUPPAt(i)->fProjName.String());
	return names;
}


// The history menu as the main window builds it: a separator and the
// delete item below the projects.
BMenu*
history_menu()
{
	BMenu* menu = new BMenu("history");
	menu->AddItem(new BSeparatorItem());
	menu->AddItem(new BMenuItem("delete", new BMessage('dlam')));
	return menu;
}


std::vector<std::string>
labels_of(BMenu* menu)
{
	std::vector<std::string> labels;
	for (int32 i = 0; i < menu->CountItems(); i++) {
		const char* label = menu->ItemAt(i)->Label();
		// The separator has no text and is recorded as "", which also keeps a null label from
		// reaching std::string.
		labels.push_back(label != NULL ? label : "");
	}
	return labels;
}


class TMRUPPTest : public ::testing::Test {
protected:
	// Menu labels are read from gxLLM, so a catalog has to be loaded before a test generates a
	// menu.
	void SetUp() override { ASSERT_TRUE(gxLLM.Load("", "")); }
};

}	// namespace


TEST_F(TMRUPPTest, AddingMovesToTheFrontAndTheOldestFallsOff)
{
	TMRUPP history;
	history.SetOptions(10, NULL, NULL, new BMessage('cprj'));
	for (int i = 0; i < 10; i++)
		history.AddMRUPP(project("p" + std::to_string(i)));
	EXPECT_EQ(history.CountMRUPPs(), 10);
	// Ten entries are already held, so the eleventh pushes out "p0", the oldest.
	history.AddMRUPP(project("new"));
	EXPECT_EQ(names_of(history), (std::vector<std::string>{"new", "p9", "p8",
		"p7", "p6", "p5", "p4", "p3", "p2", "p1"}));

	// A listed name moves to the front with the new contents.
	history.AddMRUPP(project("p5", "/new/dest"));
	EXPECT_EQ(history.CountMRUPPs(), 10);
	// "p5" moved from index 5 to 0. The project searched for has no destination and is still
	// found, since the name decides.
	EXPECT_EQ(history.FindMRUPP(project("p5")), 0);
	EXPECT_EQ(history.MRUPPAt(0)->fDest, "/new/dest");
	EXPECT_EQ(names_of(history)[1], "new");
}


TEST_F(TMRUPPTest, TheMaximumStaysWithinOneAndTwenty)
{
	struct Case {
		int32	max;
		int32	kept;
	};
	// Values below 1 act as 1 and values above 20 act as 20; those between are taken as given.
	const Case cases[] = {{0, 1}, {-4, 1}, {1, 1}, {3, 3}, {20, 20},
		{21, 20}, {25, 20}};
	for (const Case& c : cases) {
		TMRUPP history;
		history.SetMaxMRUPP(20);
		// With room for 20, "p0" and "p1" have already dropped out when the loop ends. The next
		// SetMaxMRUPP() trims the list at once, without waiting for another add.
		for (int i = 0; i < 22; i++)
			history.AddMRUPP(project("p" + std::to_string(i)));
		history.SetMaxMRUPP(c.max);
		EXPECT_EQ(history.CountMRUPPs(), c.kept) << c.max;
		// The newest stay.
		EXPECT_EQ(names_of(history)[0], "p21") << c.max;
		// Further adds must not grow a full list: with a maximum of 3, five more projects still
		// leave 3.
		for (int i = 0; i < 5; i++)
			history.AddMRUPP(project("more" + std::to_string(i)));
		EXPECT_EQ(history.CountMRUPPs(), std::min(c.kept, 20)) << c.max;
	}
	// Without a maximum set, a history keeps 5: of seven projects, "p2" to "p6" remain.
	TMRUPP fresh;
	for (int i = 0; i < 7; i++)
		fresh.AddMRUPP(project("p" + std::to_string(i)));
	EXPECT_EQ(fresh.CountMRUPPs(), 5);
}


TEST_F(TMRUPPTest, NamesAloneTellProjectsApart)
{
	TMRUPP history;
	history.AddMRUPP(project("a"));
	history.AddMRUPP(project("A"));
	EXPECT_EQ(history.CountMRUPPs(), 2);

	// An archive without a name and an empty name are one entry.
	TProjProf unnamed;
	// The archive has a destination but no name field. The project read from it is then replaced
	// by the one with an empty name, so three entries remain and not four.
	BMessage archive;
	archive.AddString("rxDe", "/d");
	unnamed.Unarchive(archive);
	history.AddMRUPP(unnamed);
	history.AddMRUPP(project(""));
	EXPECT_EQ(names_of(history), (std::vector<std::string>{"", "A", "a"}));

	// An unlisted name and an index outside 0 to 2 both give null and leave the list as it was.
	EXPECT_EQ(history.RemoveMRUPP(project("b")), nullptr);
	EXPECT_EQ(history.RemoveMRUPP(7), nullptr);
	EXPECT_EQ(history.RemoveMRUPP(-1), nullptr);
	EXPECT_EQ(history.CountMRUPPs(), 3);
	// Removal hands the project to the caller, who has to delete it.
	TProjProf* removed = history.RemoveMRUPP(project("A"));
	ASSERT_NE(removed, nullptr);
	EXPECT_EQ(removed->fProjName, "A");
	delete removed;
	EXPECT_EQ(names_of(history), (std::vector<std::string>{"", "a"}));
	history.ClearMRUPP();
	EXPECT_EQ(history.CountMRUPPs(), 0);
	EXPECT_EQ(history.MRUPPAt(0), nullptr);
}


// Wherever the entry stands, newest to oldest, only it goes, by its name
// (whatever else the project holds) or by its place, and the menu then
// lists the rest in their order.
TEST_F(TMRUPPTest, RemovingTakesOutOnlyThatEntry)
{
	struct Case {
		const char*	name;
		// A project of the name, or -1 for a place.
		int32		index;
		const char*	removed;
		std::vector<std::string> rest;
	};
	const Case cases[] = {
		{ "newest", -1, "newest", { "middle", "oldest" } },
		{ "middle", -1, "middle", { "newest", "oldest" } },
		{ "oldest", -1, "oldest", { "newest", "middle" } },
		{ "", 0, "newest", { "middle", "oldest" } },
		{ "", 1, "middle", { "newest", "oldest" } },
		{ "", 2, "oldest", { "newest", "middle" } },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
		BMenu* menu = history_menu();
		TMRUPP history;
		history.SetOptions(20, NULL, menu, new BMessage('cprj'));
		for (const char* name : { "oldest", "middle", "newest" })
			history.AddMRUPP(project(name, std::string("/dest/") + name));

		TProjProf* removed = c.index < 0
			? history.RemoveMRUPP(project(c.name, "/elsewhere"))
			: history.RemoveMRUPP(c.index);
		ASSERT_NE(removed, nullptr);
		EXPECT_EQ(removed->fProjName, c.removed);
		EXPECT_EQ(removed->fDest, (std::string("/dest/") + c.removed).c_str());
		delete removed;
		EXPECT_EQ(names_of(history), c.rest);
		EXPECT_EQ(history.FindMRUPP(project(c.removed)), -1);

		history.GenerateMenu();
		std::vector<std::string> expected;
		for (size_t i = 0; i < c.rest.size(); i++)
			expected.push_back(std::to_string(i + 1)
				+ gxLLM.Msg(kMsgMRUPPSeparator) + c.rest[i]);
		expected.insert(expected.end(), { "", "delete" });
		EXPECT_EQ(labels_of(menu), expected);
		delete menu;
	}

	// The last entry leaves an empty history.
	TMRUPP history;
	history.AddMRUPP(project("only"));
	delete history.RemoveMRUPP(project("only"));
	EXPECT_EQ(history.CountMRUPPs(), 0);
	EXPECT_EQ(history.RemoveMRUPP(project("only")), nullptr);
}


TEST_F(TMRUPPTest, GeneratedMenuOfTwentyProjects)
{
	// Items target a handler that lives in a looper.
	BLooper* looper = new BLooper("history target");
	looper->Run();
	BHandler* target = looper;
	BMenu* menu = history_menu();
	TMRUPP history;
	// Before SetOptions() supplies a menu there is nothing to fill, and null comes back.
	EXPECT_EQ(history.GenerateMenu(), nullptr);
	history.SetOptions(20, target, menu, new BMessage('cprj'));
	// Adding from 19 down to 0 makes "p0" the newest, so menu position and number agree. Project 3
	// has an empty name to bring up the untitled label.
	for (int i = 19; i >= 0; i--)
		history.AddMRUPP(project(i == 3 ? "" : "p" + std::to_string(i)));
	ASSERT_EQ(history.GenerateMenu(), menu);
	// Once more: the items of the last generation are replaced.
	ASSERT_EQ(history.GenerateMenu(), menu);

	const std::string separator = gxLLM.Msg(kMsgMRUPPSeparator);
	std::vector<std::string> expected;
	// The shortcut characters are nine digits and then eleven letters, twenty in total: position 8
	// gets '9', position 9 gets 'A' and position 19 gets 'K'.
	const char characters[] = "123456789ABCDEFGHIJK";
	for (int i = 0; i < 20; i++) {
		expected.push_back(characters[i] + separator
			+ (i == 3 ? gxLLM.Msg(kMsgUntitled) : "p" + std::to_string(i)));
	}
	expected.push_back("");
	expected.push_back("delete");
	EXPECT_EQ(labels_of(menu), expected);
	EXPECT_TRUE(menu->ItemAt(21)->IsEnabled());

	// The loop covers the separator and the delete item too, so generating must set the target on
	// items the history did not create.
	for (int32 i = 0; i < menu->CountItems(); i++) {
		EXPECT_EQ(menu->ItemAt(i)->Target(), target) << i;
	}
	// Each item carries its whole project.
	BMessage* message = menu->ItemAt(5)->Message();
	ASSERT_NE(message, nullptr);
	EXPECT_EQ(message->what, uint32('cprj'));
	BMessage archive;
	// The project is nested as an archive inside the item's message, so the receiver can rebuild
	// it without asking the history.
	ASSERT_EQ(message->FindMessage("ProjProj", &archive), B_OK);
	TProjProf carried;
	carried.Unarchive(archive);
	EXPECT_EQ(carried.fProjName, "p5");
	delete menu;
	// Quit() needs the looper locked and deletes it, so no delete follows. The menu goes first,
	// while the target of its items still exists.
	if (looper->Lock())
		looper->Quit();
}


TEST_F(TMRUPPTest, EmptyHistoryDisablesTheItemBelowTheSeparator)
{
	BMenu* menu = history_menu();
	TMRUPP history;
	history.SetOptions(10, NULL, menu, new BMessage('cprj'));
	history.AddMRUPP(project("one"));
	history.GenerateMenu();
	EXPECT_EQ(menu->CountItems(), 3);
	history.ClearMRUPP();
	// Generating again removes the old project item; the delete item moves up to index 1 and is
	// disabled because nothing is left to delete.
	history.GenerateMenu();
	EXPECT_EQ(labels_of(menu), (std::vector<std::string>{"", "delete"}));
	EXPECT_FALSE(menu->ItemAt(1)->IsEnabled());
	delete menu;
}


// The project an item carries is the entry's as it is now: the menu is
// generated anew after every change, whether the entries were added or
// loaded, and a project added again under its name replaces its old self.
TEST_F(TMRUPPTest, ItemsCarryEachEntryAsItNowIs)
{
	auto carried_dest = [](BMenu* menu, int32 index) {
		BMessage archive;
		EXPECT_EQ(menu->ItemAt(index)->Message()->FindMessage("ProjProj",
			&archive), B_OK);
		TProjProf carried;
		carried.Unarchive(archive);
		return std::string(carried.fDest.String());
	};
	BMessage file;
	for (const char* name : {"a", "b"}) {
		BMessage entryArchive;
		project(name, std::string("/loaded/") + name).Archive(&entryArchive);
		file.AddMessage("exPP", &entryArchive);
	}
	for (bool loaded : {false, true}) {
		BMenu* menu = history_menu();
		TMRUPP history;
		history.SetOptions(10, NULL, menu, new BMessage('cprj'));
		if (loaded)
			history.Unarchive(file);
		else {
			history.AddMRUPP(project("a", "/loaded/a"));
			history.AddMRUPP(project("b", "/loaded/b"));
		}
		history.GenerateMenu();
		EXPECT_EQ(carried_dest(menu, 0), "/loaded/b") << loaded;
		EXPECT_EQ(carried_dest(menu, 1), "/loaded/a") << loaded;

		history.AddMRUPP(project("a", "/changed/a"));
		history.GenerateMenu();
		EXPECT_EQ(carried_dest(menu, 0), "/changed/a") << loaded;
		EXPECT_EQ(carried_dest(menu, 1), "/loaded/b") << loaded;
		history.AddMRUPP(project("c", "/new/c"));
		delete history.RemoveMRUPP(project("b"));
		history.GenerateMenu();
		EXPECT_EQ(carried_dest(menu, 0), "/new/c") << loaded;
		EXPECT_EQ(carried_dest(menu, 1), "/changed/a") << loaded;
		EXPECT_EQ(menu->CountItems(), 4) << loaded;
		delete history.RemoveMRUPP(project("c"));
		history.GenerateMenu();
		EXPECT_EQ(carried_dest(menu, 0), "/changed/a") << loaded;
		EXPECT_EQ(menu->CountItems(), 3) << loaded;
		delete menu;
	}
}


TEST_F(TMRUPPTest, SavedHistoryLoadsBackTheSame)
{
	ScopedTempDir dir;
	const std::string source = dir.Join("s.png");
	WriteFile(source, "s");
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(source.c_str(), &ref), B_OK);

	TMRUPP history;
	history.SetMaxMRUPP(10);
	for (int i = 0; i < 4; i++) {
		TProjProf proj = project("p" + std::to_string(i), "/d" +
			std::to_string(i));
		proj.fSItems.AddItem(new TCPelkoSItem(ref, i, "name"));
		history.AddMRUPP(proj);
	}
	BEntry entry(dir.Join("CPelko_MRUProj.arc").c_str());
	ASSERT_TRUE(history.Save(entry));

	// Oldest first in the file.
	BMessage archive;
	// Writing oldest first lets loading add the entries in file order and end with the newest in
	// front.
	ASSERT_TRUE(history.Archive(&archive));
	BMessage first;
	ASSERT_EQ(archive.FindMessage("exPP", 0, &first), B_OK);
	const char* oldest = NULL;
	ASSERT_EQ(first.FindString("rxPN", &oldest), B_OK);
	EXPECT_STREQ(oldest, "p0");

	TMRUPP loaded;
	loaded.SetMaxMRUPP(10);
	// This entry must be gone after Load(), which replaces the contents instead of merging them.
	loaded.AddMRUPP(project("replaced on load"));
	ASSERT_TRUE(loaded.Load(entry));
	EXPECT_EQ(names_of(loaded), names_of(history));
	for (int32 i = 0; i < loaded.CountMRUPPs(); i++) {
		TProjProf* proj = loaded.MRUPPAt(i);
		EXPECT_EQ(proj->fDest, history.MRUPPAt(i)->fDest);
		ASSERT_EQ(proj->fSItems.CountItems(), 1);
		TCPelkoSItem* item = static_cast<TCPelkoSItem*>(
			proj->fSItems.ItemAt(0));
		EXPECT_EQ(item->fRef, ref);
	}

	// More entries than the maximum: the newest survive; a repeated name
	// keeps its later place.
	BMessage crowded;
	// Traced with a maximum of 2: "x"; then "y", "x"; the second "x" moves to the front, "x", "y";
	// then "z" pushes out "y" and leaves "z", "x".
	for (const char* name : {"x", "y", "x", "z"}) {
		BMessage entryArchive;
		project(name).Archive(&entryArchive);
		crowded.AddMessage("exPP", &entryArchive);
	}
	TMRUPP small;
	small.SetMaxMRUPP(2);
	small.Unarchive(crowded);
	EXPECT_EQ(names_of(small), (std::vector<std::string>{"z", "x"}));

	// An empty history writes no entries field.
	BMessage empty;
	TMRUPP none;
	none.Archive(&empty);
	EXPECT_EQ(empty.CountNames(B_ANY_TYPE), 0);
}


// The file's bytes made ahead for the quit serve only while nothing they
// came from has changed: a folder moved either way, an entry added.
TEST_F(TMRUPPTest, TheSaveMadeAheadServesOnlyWhileNothingItCameFromChanged)
{
	struct Case {
		const char* name;
		std::function<void(TMRUPP&, const std::string&)> change;
		bool stillPrepared;
	};
	const Case cases[] = {
		{"Nothing", [](TMRUPP&, const std::string&) {}, true},
		{"FolderMovedThroughTheKit", [](TMRUPP&, const std::string& folder) {
			BEntry entry(folder.c_str());
			ASSERT_EQ(entry.Rename((folder + "-moved").c_str()), B_OK);
		}, false},
		{"FolderMovedBehindItsBack", [](TMRUPP&, const std::string& folder) {
			ASSERT_EQ(rename(folder.c_str(), (folder + "-moved").c_str()), 0);
		}, false},
		{"EntryAdded", [](TMRUPP& history, const std::string&) {
			history.AddMRUPP(project("added"));
		}, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ScopedTempDir dir;
		const std::string folder = dir.Join("pictures");
		ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
		WriteFile(folder + "/s.png", "s");
		entry_ref ref;
		ASSERT_EQ(get_ref_for_path((folder + "/s.png").c_str(), &ref), B_OK);
		TMRUPP history;
		TProjProf proj = project("p", "/d");
		proj.fSItems.AddItem(new TCPelkoSItem(ref, 1, "s"));
		history.AddMRUPP(proj);
		// As after the load: the folder has been looked up before.
		BMessage loaded;
		history.Archive(&loaded);

		history.PrepareSave();
		ASSERT_TRUE(history.IsSavePrepared());
		c.change(history, folder);
		EXPECT_EQ(history.IsSavePrepared(), c.stillPrepared);
		BEntry entry(dir.Join("CPelko_MRUProj.arc").c_str());
		ASSERT_TRUE(history.Save(entry));

		BMessage now;
		ASSERT_TRUE(history.Archive(&now));
		std::string expected(size_t(now.FlattenedSize()), '\0');
		ASSERT_EQ(now.Flatten(expected.data(), ssize_t(expected.size())),
			B_OK);
		EXPECT_EQ(ReadFile(dir.Join("CPelko_MRUProj.arc")), expected);
	}
}
