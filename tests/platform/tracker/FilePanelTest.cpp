// BFilePanel on the headless display: picking files in an open panel,
// a name in a save panel, navigation, cancelling, and what the target
// hears.
#include <FilePanel.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <Button.h>
#include <Entry.h>
#include <KeyMap.h>
#include <ListView.h>
#include <Message.h>
#include <OS.h>
#include <Path.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

#include "common/TestSupport.h"
#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

// The destructor body deletes the panel before the members go, so the panel's target log and its
// folder still exist while the panel is torn down. Moving the delete elsewhere, or letting the log
// end first, would leave the panel with a dead target.
struct PanelTest {
	// The folder gets three visible entries, one dot file and a file one level down, so a listing
	// shows at once whether hiding and descending work. The panel starts in this folder and is not
	// shown yet.
	explicit PanelTest(file_panel_mode mode, bool multiple = true)
	{
		WriteFile(folder.Join("a.png"), "a");
		WriteFile(folder.Join("B.png"), "b");
		WriteFile(folder.Join(".hidden"), "h");
		std::filesystem::create_directory(folder.Join("sub"));
		WriteFile(folder.Join("sub/c.png"), "c");

		BMessenger target(log.Get());
		entry_ref start;
		EXPECT_EQ(get_ref_for_path(folder.Path().c_str(), &start), B_OK);
		panel = new BFilePanel(mode, &target, &start, 0, multiple);
		window = panel->Window();
	}

	~PanelTest()
	{
		delete panel;
	}

	// The wait lets the window finish its pending work before a test aims clicks at rows. A failed
	// ASSERT here leaves Show() alone; the calling test carries on.
	void Show()
	{
		panel->Show();
		ASSERT_TRUE(Screen().WaitUntilIdle(window));
	}

	BListView* List()
	{
		return dynamic_cast<BListView*>(window->FindView("Entries"));
	}

	// Reads the list through the panel's selection rather than the row texts: select row i, then
	// ask for the first selected ref. Rewind() is needed each round, because GetNextSelectedRef()
	// continues from where the last call stopped. The selection is empty afterwards, so call this
	// before making one that matters.
	std::vector<std::string> Names()
	{
		window->Lock();
		std::vector<std::string> names;
		BListView* list = List();
		for (int32 i = 0; i < list->CountItems(); i++) {
			list->Select(i);
			entry_ref ref;
			panel->Rewind();
			if (panel->GetNextSelectedRef(&ref) == B_OK)
				names.push_back(ref.name);
		}
		list->DeselectAll();
		window->Unlock();
		return names;
	}

	// Gives a screen point inside a row, 30 right of its left edge and halfway down, rounded to a
	// whole pixel: a row from y 18 to 35 gives 26. In the start folder, row 0 is "sub", row 1
	// "a.png" and row 2 "B.png".
	BPoint RowPoint(int32 index)
	{
		window->Lock();
		BListView* list = List();
		const BRect frame = list->ItemFrame(index);
		const BPoint point = list->ConvertToScreen(BPoint(frame.left + 30,
			std::floor((frame.top + frame.bottom) / 2)));
		window->Unlock();
		return point;
	}

	BPoint ButtonPoint(const char* name)
	{
		return CenterOf(window->FindView(name));
	}

	ScopedTempDir	folder;
	ScopedLog		log;
	BFilePanel*		panel;
	BWindow*		window;
};


// A ref that does not resolve gives an empty string, so the comparison fails with a readable
// message instead of building a string from null.
std::string
path_of(const entry_ref& ref)
{
	BPath path(&ref);
	return path.InitCheck() == B_OK ? path.Path() : "";
}

}	// namespace


TEST(FilePanelTest, ListsFoldersFirstAndHidesDotFiles)
{
	PanelTest test(B_OPEN_PANEL);
	EXPECT_GE(test.window->Thread(), 0) << "the thread runs before Show";
	// set_thread_priority() returns the priority the thread had before, so one call both checks
	// the old value and lowers it.
	EXPECT_EQ(set_thread_priority(test.window->Thread(), B_LOW_PRIORITY),
		B_DISPLAY_PRIORITY);
	test.Show();
	EXPECT_TRUE(test.panel->IsShowing());
	// Names sort without regard to case: in byte order "B.png" would come before "a.png".
	EXPECT_EQ(test.Names(), (std::vector<std::string>{ "sub", "a.png",
		"B.png" }));
	SaveScreenshot(test.window, "FilePanelTest-Open");
}


TEST(FilePanelTest, OpenSendsTheChosenRefsThenCancelWithTheSource)
{
	PanelTest test(B_OPEN_PANEL);
	test.Show();
	Screen().Click(test.RowPoint(1));
	// Shift extends the selection from row 1 to row 2, which is why two refs are expected below.
	Screen().Click(test.RowPoint(2), 0x01, 1, B_SHIFT_KEY);
	Screen().Click(test.ButtonPoint("Default"));
	// B_CANCEL is the last message of a finished panel, so once it is here the refs message is in
	// the log as well.
	ASSERT_TRUE(test.log->WaitFor(B_CANCEL));

	EXPECT_EQ(test.log->Whats(), (std::vector<uint32>{ B_REFS_RECEIVED,
		B_CANCEL }));
	BMessage refs = test.log->Last(B_REFS_RECEIVED);
	entry_ref ref;
	ASSERT_EQ(refs.FindRef("refs", 0, &ref), B_OK);
	EXPECT_EQ(path_of(ref), test.folder.Join("a.png"));
	ASSERT_EQ(refs.FindRef("refs", 1, &ref), B_OK);
	EXPECT_EQ(path_of(ref), test.folder.Join("B.png"));
	// A third ref must be missing, which pins the number of chosen files at two.
	EXPECT_NE(refs.FindRef("refs", 2, &ref), B_OK);
	void* source = nullptr;
	test.log->Last(B_CANCEL).FindPointer("source", &source);
	EXPECT_EQ(source, test.panel);
	EXPECT_FALSE(test.panel->IsShowing());
}


TEST(FilePanelTest, FoldersOpenUpGoesBackAndTypedPathsAreFollowed)
{
	PanelTest test(B_OPEN_PANEL, false);
	test.Show();
	// A double click on the folder opens it.
	Screen().Click(test.RowPoint(0));
	Screen().Click(test.RowPoint(0), 0x01, 2);
	Screen().WaitUntilIdle(test.window);
	EXPECT_EQ(test.Names(), (std::vector<std::string>{ "c.png" }));

	Screen().Click(test.ButtonPoint("Up"));
	Screen().WaitUntilIdle(test.window);
	EXPECT_EQ(test.Names().size(), 3u);

	// A typed path, and Enter.
	test.window->Lock();
	BTextControl* location = dynamic_cast<BTextControl*>(
		test.window->FindView("Location"));
	location->MakeFocus(true);
	// The lock is released before typing, since the window's own thread has to handle the keys.
	test.window->Unlock();
	Screen().TypeText("sub");
	Screen().TypeChar(B_ENTER);
	Screen().WaitUntilIdle(test.window);
	EXPECT_EQ(test.Names(), (std::vector<std::string>{ "c.png" }));
	entry_ref shown;
	test.panel->GetPanelDirectory(&shown);
	EXPECT_EQ(path_of(shown), test.folder.Join("sub"));

	// A file's path picks the file.
	Screen().TypeChar('a', B_COMMAND_KEY);
	Screen().TypeText((test.folder.Path() + "/a.png").c_str());
	Screen().TypeChar(B_ENTER);
	ASSERT_TRUE(test.log->WaitFor(B_REFS_RECEIVED));
	entry_ref ref;
	test.log->Last(B_REFS_RECEIVED).FindRef("refs", &ref);
	EXPECT_EQ(path_of(ref), test.folder.Join("a.png"));
}


TEST(FilePanelTest, SaveSendsTheFolderAndTheTypedName)
{
	PanelTest test(B_SAVE_PANEL, false);
	test.panel->SetButtonLabel(B_DEFAULT_BUTTON, "決定");
	test.panel->SetButtonLabel(B_CANCEL_BUTTON, "キャンセル");
	test.Show();
	SaveScreenshot(test.window, "FilePanelTest-Save");

	// Picking a file puts its name in the field; typing replaces it.
	Screen().Click(test.RowPoint(1));
	// The click is handled on the window's thread; without the wait the field could be read before
	// the name arrives.
	Screen().WaitUntilIdle(test.window);
	test.window->Lock();
	BTextControl* name = dynamic_cast<BTextControl*>(
		test.window->FindView("Name"));
	EXPECT_STREQ(name->Text(), "a.png");
	// The button is still found as "Default": SetButtonLabel() changes the label and not the
	// view's name.
	EXPECT_STREQ(dynamic_cast<BButton*>(test.window->FindView("Default"))
		->Label(), "決定");
	name->SetText("");
	name->MakeFocus(true);
	test.window->Unlock();
	Screen().TypeText("out");
	Screen().TypeChar(B_ENTER);
	ASSERT_TRUE(test.log->WaitFor(B_CANCEL));

	BMessage save = test.log->Last(B_SAVE_REQUESTED);
	EXPECT_EQ(save.what, uint32(B_SAVE_REQUESTED));
	entry_ref directory;
	// Folder and name travel separately, the folder as a ref and the name as a string, because
	// "out" does not exist as a file yet.
	ASSERT_EQ(save.FindRef("directory", &directory), B_OK);
	EXPECT_EQ(path_of(directory), test.folder.Path());
	EXPECT_STREQ(save.FindString("name"), "out");
}


TEST(FilePanelTest, CancelAndTheCloseBoxSendCancelOnly)
{
	PanelTest test(B_SAVE_PANEL);
	test.Show();
	Screen().Click(test.ButtonPoint("Cancel"));
	ASSERT_TRUE(test.log->WaitFor(B_CANCEL));
	EXPECT_FALSE(test.panel->IsShowing());

	// The same panel is used again, so cancelling must hide the window and not destroy it.
	test.Show();
	Screen().CloseWindow(test.window);
	// The log is not emptied between rounds, so the number is a running total: 2 here and 3 at the
	// end.
	ASSERT_TRUE(test.log->WaitFor(B_CANCEL, 2));
	// Escape on a hidden panel must send nothing. The idle wait gives a stray message time to
	// appear before the exact list is compared.
	Screen().TypeChar(B_ESCAPE);
	Screen().WaitUntilIdle(test.window);
	EXPECT_EQ(test.log->Whats(), (std::vector<uint32>{ B_CANCEL,
		B_CANCEL }));

	// Shown again, Escape cancels too; an empty name saves nothing.
	test.Show();
	Screen().TypeChar(B_ENTER);
	// Escape follows Enter so that the third B_CANCEL proves the Enter was already dealt with;
	// only then does a count of zero saves mean something.
	Screen().TypeChar(B_ESCAPE);
	ASSERT_TRUE(test.log->WaitFor(B_CANCEL, 3));
	EXPECT_EQ(test.log->Count(B_SAVE_REQUESTED), 0);
}


TEST(FilePanelTest, ACustomMessageCarriesTheRefs)
{
	PanelTest test(B_OPEN_PANEL);
	BMessage custom('mine');
	custom.AddInt32("extra", 7);
	test.panel->SetMessage(&custom);
	// With hiding off no B_CANCEL follows the choice, so the test waits for 'mine' itself.
	test.panel->SetHideWhenDone(false);
	test.Show();
	Screen().Click(test.RowPoint(2));
	Screen().Click(test.RowPoint(2), 0x01, 2);
	ASSERT_TRUE(test.log->WaitFor('mine'));
	BMessage chosen = test.log->Last('mine');
	EXPECT_EQ(chosen.FindInt32("extra"), 7);
	entry_ref ref;
	EXPECT_EQ(chosen.FindRef("refs", &ref), B_OK);
	EXPECT_STREQ(ref.name, "B.png");
	EXPECT_TRUE(test.panel->IsShowing()) << "it stays when told to";
	EXPECT_EQ(test.log->Count(B_CANCEL), 0);
}
