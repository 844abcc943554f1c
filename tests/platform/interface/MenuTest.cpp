// Menus on the headless display: a menu bar, menus that open as popups
// and are used by mouse and keyboard, submenus, shortcuts, the items'
// data.
#include <MenuBar.h>

#include <gtest/gtest.h>

#include <atomic>

#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

// A window that passes what it gets on to a log and counts the menu hooks.
class MenuTestWindow : public BWindow {
public:
	MenuTestWindow(MessageLog* log)
		:
		BWindow(BRect(100, 100, 499, 299), "Menus", B_TITLED_WINDOW,
			B_NOT_RESIZABLE),
		fLog(log)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		// Codes compare as numbers: four lowercase letters, such as 'dlam', are at least 'aaaa'
		// and go to the log. Shorter codes like 'go' (0x676f) are below it and would stay with
		// BWindow, so their items must target the log directly.
		if (message->what >= 'aaaa')
			fLog->PostMessage(message);
		else
			BWindow::MessageReceived(message);
	}

	void MenusBeginning() override { beginnings++; }
	void MenusEnded() override { endings++; }

	std::atomic<int32>	beginnings{0};
	std::atomic<int32>	endings{0};

private:
	MessageLog*			fLog;
};


// Builds a window with two menus but does not show it, so a test can still change the menus or
// work without a display pass. The first menu holds go, a separator and 'quit'; the second holds
// the Recent submenu, a separator and a disabled item.
struct MenuWindow {
	MenuWindow()
		:
		window(new MenuTestWindow(log.Get()))
	{
		bar = new BMenuBar(BRect(0, 0, 0, 0), "MenuBar");
		file = new BMenu("G・生成");
		go = new BMenuItem("G・実行", new BMessage('go'), 'G');
		file->AddItem(go);
		file->AddSeparatorItem();
		file->AddItem(new BMenuItem("Q・終了", new BMessage('quit'), 'Q'));
		bar->AddItem(file);

		project = new BMenu("Project");
		recent = new BMenu("Recent");
		recent->AddItem(new BMenuItem("One", new BMessage('one')));
		recent->AddItem(new BMenuItem("Two", new BMessage('two')));
		project->AddItem(recent);
		disabled = new BMenuItem("Delete history", new BMessage('dlam'), 'D');
		disabled->SetEnabled(false);
		project->AddSeparatorItem();
		project->AddItem(disabled);
		bar->AddItem(project);

		window->AddChild(bar);
		// This reaches only the items already in the menu, and not those of submenus, hence the
		// separate call for recent. The disabled item gets no target, so its message goes to the
		// window, which forwards it to the log.
		file->SetTargetForItems(log.Get());
		recent->SetTargetForItems(log.Get());
	}

	BRect ItemFrame(BMenuItem* item)
	{
		window->Lock();
		const BRect frame = item->Frame();
		window->Unlock();
		return frame;
	}

	BPoint TitlePoint(int32 index)
	{
		window->Lock();
		const BRect frame = bar->ItemAt(index)->Frame();
		window->Unlock();
		// The window is unlocked by now; ScreenPoint takes the lock itself. The item's frame is in
		// the bar's coordinates, so the bar does the conversion.
		return ScreenPoint(bar, BPoint(frame.left + 10,
			std::floor((frame.top + frame.bottom) / 2)));
	}

	// The screen point of an item of an open popup.
	BPoint PopupPoint(BLooper* popup, BMenuItem* item)
	{
		// The item's frame is taken as an offset from the popup's top left corner. With the popup
		// at (100, 120) and an item at left 0, top 20, bottom 35, the point is (120, 147).
		const BRect frame = ItemFrame(item);
		const BRect popupFrame = Screen().FrameOf(popup);
		return popupFrame.LeftTop() + BPoint(frame.left + 20,
			std::floor((frame.top + frame.bottom) / 2));
	}

	// The window must be shown first, since this clicks the title on screen. Callers check the
	// result against null before using it.
	BLooper* Open(int32 index, const char* title)
	{
		Screen().Click(TitlePoint(index));
		return Screen().WaitForWindow(title);
	}

	// Declared before window, because the window's constructor takes the log's pointer.
	// Destruction runs in reverse, so the window quits while the log it forwards to still exists.
	ScopedLog					log;
	ScopedWindow<MenuTestWindow> window;
	BMenuBar*					bar;
	BMenu*						file;
	BMenuItem*					go;
	BMenu*						project;
	BMenu*						recent;
	BMenuItem*					disabled;
};

}	// namespace


TEST(MenuTest, TheBarSpansTheWindowAndHoldsItsMenusInARow)
{
	MenuWindow test;
	test.window->Lock();
	EXPECT_EQ(test.bar->Frame().Width(), test.window->Bounds().Width());
	EXPECT_GT(test.bar->Frame().Height(), 12.0f);
	EXPECT_LT(test.bar->Frame().Height(), 30.0f);
	EXPECT_EQ(test.bar->CountItems(), 2);
	EXPECT_EQ(test.bar->SubmenuAt(0), test.file);
	EXPECT_STREQ(test.bar->ItemAt(1)->Label(), "Project");
	const BRect first = test.bar->ItemAt(0)->Frame();
	const BRect second = test.bar->ItemAt(1)->Frame();
	// BRect edges are inclusive, so neighbours without a gap differ by one.
	EXPECT_EQ(second.left, first.right + 1);
	EXPECT_EQ(test.file->Supermenu(), test.bar);
	test.window->Unlock();

	// Items at an index, removal by index and by item.
	BMenu menu("menu");
	BMenuItem* a = new BMenuItem("a", NULL);
	BMenuItem* c = new BMenuItem("c", NULL);
	BMenuItem* b = new BMenuItem("b", NULL);
	menu.AddItem(a);
	menu.AddItem(c);
	EXPECT_TRUE(menu.AddItem(b, 1));
	EXPECT_FALSE(menu.AddItem(b)) << "an item is in one menu";
	// Inserting at 1 turned a, c into a, b, c, and the refused second AddItem left that order
	// alone.
	EXPECT_EQ(menu.IndexOf(b), 1);
	// The cast picks the overload that takes an index; a bare 0 is also a null pointer constant.
	EXPECT_EQ(menu.RemoveItem(int32(0)), a);
	EXPECT_EQ(a->Menu(), nullptr);
	// A removed item belongs to the caller, who must delete it; b stays with the menu.
	delete a;
	EXPECT_TRUE(menu.RemoveItem(c));
	delete c;
	EXPECT_EQ(menu.CountItems(), 1);
	EXPECT_EQ(menu.FindItem("b"), b);

	// Removing a submenu from its bar leaves the menu to the caller.
	test.window->Lock();
	EXPECT_TRUE(test.bar->RemoveItem(test.project));
	EXPECT_EQ(test.project->Supermenu(), nullptr);
	// This also deletes the submenu and items inside, so test.recent and test.disabled must not be
	// used from here on.
	delete test.project;
	EXPECT_EQ(test.bar->CountItems(), 1);
	test.window->Unlock();
}


TEST(MenuTest, ClickATitleThenAnItem)
{
	MenuWindow test;
	test.window.ShowAndWait();
	BLooper* popup = test.Open(0, "G・生成");
	ASSERT_NE(popup, nullptr);
	EXPECT_FALSE(Screen().IsVisible(popup) && Screen().ActiveWindow() == popup)
		<< "a menu never becomes the active window";
	Screen().WaitUntilIdle(popup);
	SaveScreenshot(static_cast<BWindow*>(popup), "MenuTest-Popup");

	Screen().Click(test.PopupPoint(popup, test.go));
	ASSERT_TRUE(test.log->WaitFor('go'));
	BMessage chosen = test.log->Last('go');
	void* source = nullptr;
	chosen.FindPointer("source", &source);
	EXPECT_EQ(source, test.go);
	EXPECT_EQ(chosen.FindInt32("index"), 0);
	// WaitUntilIdle returns false once the window is gone. From here popup serves only as an
	// identity and must not be dereferenced.
	EXPECT_FALSE(Screen().WaitUntilIdle(popup)) << "the menu closed";
	// The log and the window run on different threads, so 'go' can be recorded before the window
	// has handled the end of the menus. Reading the counters without this wait would be a race.
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.window->beginnings, 1);
	EXPECT_EQ(test.window->endings, 1);
	EXPECT_EQ(test.log->Count('quit'), 0);
}


TEST(MenuTest, ClickingOutsideOrADisabledItemChoosesNothing)
{
	MenuWindow test;
	test.window.ShowAndWait();
	BLooper* popup = test.Open(1, "Project");
	ASSERT_NE(popup, nullptr);
	Screen().WaitUntilIdle(popup);
	Screen().Click(test.PopupPoint(popup, test.disabled));
	EXPECT_TRUE(Screen().WaitUntilIdle(popup)) << "still open";

	// Left of the window, which starts at x 100, and below its bottom at 299, so the click hits
	// neither window nor menu.
	Screen().Click(BPoint(5, 700));
	EXPECT_FALSE(Screen().WaitUntilIdle(popup));
	// Nothing can be waited for when no message is expected, so the window is left to settle
	// before the count. Code 0 counts messages of every kind.
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.log->Count(0), 0);
}


TEST(MenuTest, TheKeyboardMovesChoosesAndCloses)
{
	MenuWindow test;
	test.window.ShowAndWait();
	BLooper* popup = test.Open(0, "G・生成");
	ASSERT_NE(popup, nullptr);
	// Down to the first item, past the separator to Quit, back up, Enter.
	Screen().TypeChar(B_DOWN_ARROW);
	// The selection runs go, 'quit', go, 'quit'; a separator that took a stop would make Enter
	// choose something else.
	Screen().TypeChar(B_DOWN_ARROW);
	Screen().TypeChar(B_UP_ARROW);
	Screen().TypeChar(B_DOWN_ARROW);
	Screen().TypeChar(B_ENTER);
	ASSERT_TRUE(test.log->WaitFor('quit'));
	// Checked straight after the message with no idle wait between, since the order of closing and
	// sending is what is tested.
	EXPECT_FALSE(Screen().IsVisible(popup))
		<< "the menu left the screen before its item spoke";
	EXPECT_EQ(test.log->Count('go'), 0);

	// Command+Escape opens the first menu; Right goes to the next one,
	// Escape closes without a choice.
	Screen().TypeChar(B_ESCAPE, B_COMMAND_KEY);
	BLooper* again = Screen().WaitForWindow("G・生成");
	ASSERT_NE(again, nullptr);
	Screen().TypeChar(B_RIGHT_ARROW);
	ASSERT_NE(Screen().WaitForWindow("Project"), nullptr);
	Screen().TypeChar(B_ESCAPE);
	EXPECT_FALSE(Screen().WaitUntilIdle(again));
	Screen().WaitUntilIdle(test.window.Get());
	// The one message is the 'quit' chosen earlier; Escape added none.
	EXPECT_EQ(test.log->Count(0), 1);
}


TEST(MenuTest, SubmenusOpenBesideTheirItem)
{
	MenuWindow test;
	test.window.ShowAndWait();
	BLooper* popup = test.Open(1, "Project");
	ASSERT_NE(popup, nullptr);
	Screen().WaitUntilIdle(popup);
	// Resting the pointer on the item is enough to open the submenu; no click is sent.
	Screen().MouseMove(test.PopupPoint(popup, test.project->ItemAt(0)));
	BLooper* sub = Screen().WaitForWindow("Recent");
	ASSERT_NE(sub, nullptr);
	EXPECT_EQ(Screen().FrameOf(sub).left, Screen().FrameOf(popup).right + 1);

	Screen().Click(test.PopupPoint(sub, test.recent->ItemAt(1)));
	ASSERT_TRUE(test.log->WaitFor('two'));
	EXPECT_FALSE(Screen().WaitUntilIdle(sub));

	// From the keyboard: Right enters the submenu, Enter chooses.
	popup = test.Open(1, "Project");
	ASSERT_NE(popup, nullptr);
	Screen().TypeChar(B_DOWN_ARROW);
	// Entering by keyboard also selects the first item, so Enter sends 'one' without another Down.
	Screen().TypeChar(B_RIGHT_ARROW);
	ASSERT_NE(Screen().WaitForWindow("Recent"), nullptr);
	Screen().TypeChar(B_ENTER);
	ASSERT_TRUE(test.log->WaitFor('one'));
}


TEST(MenuTest, CommandShortcutsInvokeEnabledItems)
{
	MenuWindow test;
	test.window.ShowAndWait();
	Screen().TypeChar('g', B_COMMAND_KEY);
	Screen().TypeChar('d', B_COMMAND_KEY);
	ASSERT_TRUE(test.log->WaitFor('go'));
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.log->Count('dlam'), 0) << "a disabled item is not invoked";
	// Both keystrokes bring a pair of hook calls, even the one whose item is disabled and sends
	// nothing.
	EXPECT_EQ(test.window->beginnings, 2);
	EXPECT_EQ(test.window->endings, 2);

	test.window->Lock();
	test.disabled->SetEnabled(true);
	// The item now needs Shift as well: 'h' must miss and 'H' must hit, which makes exactly one
	// message.
	test.disabled->SetShortcut('H', B_SHIFT_KEY);
	test.window->Unlock();
	Screen().TypeChar('h', B_COMMAND_KEY);
	Screen().TypeChar('H', B_COMMAND_KEY);
	ASSERT_TRUE(test.log->WaitFor('dlam'));
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.log->Count('dlam'), 1) << "Shift is part of the shortcut";
	EXPECT_EQ(test.disabled->_ShortcutText(), "Shift+Alt+H");
}


TEST(MenuTest, ItemsWithoutATargetSendToTheWindow)
{
	MenuWindow test;
	test.window.ShowAndWait();
	test.window->Lock();
	// The disabled item has no target of its own.
	test.disabled->SetEnabled(true);
	EXPECT_EQ(test.disabled->Invoke(), B_OK);
	// Unlock before waiting: the window's thread needs the lock to handle 'dlam' and pass it on,
	// so waiting with it held would only time out.
	test.window->Unlock();
	ASSERT_TRUE(test.log->WaitFor('dlam'));

	BMenuItem loose("loose", new BMessage('lose'));
	EXPECT_EQ(loose.Invoke(), B_BAD_VALUE) << "no menu, no window";
}


TEST(MenuTest, MarksAndRadioMode)
{
	BMenu menu("choices");
	BMenuItem* a = new BMenuItem("a", NULL);
	BMenuItem* b = new BMenuItem("b", NULL);
	menu.AddItem(a);
	menu.AddItem(b);
	menu.SetRadioMode(true);
	a->SetMarked(true);
	b->SetMarked(true);
	// Marking b cleared a, as radio mode keeps a single mark.
	EXPECT_FALSE(a->IsMarked());
	EXPECT_EQ(menu.FindMarked(), b);
	menu.SetEnabled(false);
	EXPECT_FALSE(a->IsEnabled()) << "a disabled menu disables its items";
}


// A label wider than the screen (a project name of thousands of
// characters in the history) is shown shortened in its middle: the menu
// still opens within the screen, and the item is still the item, with
// its whole label and its message.
TEST(MenuTest, ALabelWiderThanTheScreenIsShortenedAndStillChosen)
{
	MenuWindow test;
	const std::string label = "1・" + std::string(2000, 'w') + " end";
	BMessage* message = new BMessage('long');
	message->AddString("name", label.c_str());
	BMenuItem* item = new BMenuItem(label.c_str(), message);
	test.window->Lock();
	test.file->AddItem(item, 0);
	// Repeated because the constructor's call came before this item was added; without it the item
	// would have no target of its own.
	test.file->SetTargetForItems(test.log.Get());
	test.window->Unlock();
	test.window.ShowAndWait();

	BLooper* popup = test.Open(0, "G・生成");
	ASSERT_NE(popup, nullptr);
	Screen().WaitUntilIdle(popup);
	const BRect screen = Screen().ScreenFrame();
	const BRect frame = Screen().FrameOf(popup);
	EXPECT_LE(frame.Width(), screen.Width());
	EXPECT_GE(frame.left, screen.left);
	EXPECT_LE(frame.right, screen.right);

	Screen().Click(test.PopupPoint(popup, item));
	ASSERT_TRUE(test.log->WaitFor('long'));
	// The message carries its own copy of the name, so the shortening on screen must not reach it,
	// nor the item's Label() below.
	EXPECT_STREQ(test.log->Last('long').FindString("name"), label.c_str());
	test.window->Lock();
	EXPECT_STREQ(item->Label(), label.c_str());
	test.window->Unlock();
}
