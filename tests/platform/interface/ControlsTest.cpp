// One window with one of each control, laid out as the program's main
// view and preferences dialog are, driven only through injected input;
// and its pictures in English and in Japanese.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Deskbar.h>
#include <InterfaceDefs.h>
#include <ListView.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <RadioButton.h>
#include <ScrollView.h>
#include <StringItem.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

// The tables below fill this by position, so a field that is moved or added has to be matched in
// both of them.
struct Labels {
	const char*	menu;
	const char*	menuItem;
	const char*	count;
	const char*	go;
	const char*	source;
	const char*	id;
	const char*	check;
	const char*	box;
	const char*	japanese;
	const char*	english;
};

const Labels kEnglish = { "Generate", "Execute", "Images to import (3 files)",
	"G: Go", "F: Image file", "I: ID", "A: Fill in IDs and names",
	"Language", "J: Japanese", "E: English" };
const Labels kJapanese = { "G・生成", "G・実行",
	"S・取り込む画像（ 3 個のファイル）", "G・実行", "F・画像ファイル名",
	"I・リソースＩＤ", "A・リソースＩＤとリソース名を自動記入", "言語",
	"J・日本語 (Japanese)", "E・英語 (English)" };


// Builds the whole view tree unseen; the caller shows it. The log comes first among the members,
// so it outlives the window whose controls send to it. The raw pointers are borrowed from the view
// tree and the menu and end with the window.
struct ControlsWindow {
	explicit ControlsWindow(const Labels& labels)
		:
		window(new BWindow(BRect(60, 60, 559, 409), "Controls",
			B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE))
	{
		// The empty frame is only a start: the bar takes its real size when it joins the window.
		BMenuBar* bar = new BMenuBar(BRect(0, 0, 0, 0), "MenuBar");
		menu = new BMenu(labels.menu);
		// Uses the same 'go' code as the button, so the log counts both together.
		execute = new BMenuItem(labels.menuItem, new BMessage('go'), 'G');
		menu->AddItem(execute);
		menu->AddSeparatorItem();
		menu->AddItem(new BMenuItem("Quit", new BMessage('quit'), 'Q'));
		bar->AddItem(menu);
		window->AddChild(bar);
		// Read after the bar was added, when its height is known. Frames include their last row,
		// so a bar ending at 18 puts the view at 19.
		const float top = bar->Frame().bottom + 1;

		BView* view = new BView(BRect(0, top, 499, top + 330), "CPelkoView",
			B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		window->AddChild(view);

		count = new BStringView(BRect(10, 10, 410, 22), "StrViewSrc",
			labels.count);
		view->AddChild(count);
		go = new BButton(BRect(420, 35, 490, 59), "ButtonGo", labels.go,
			new BMessage('go'));
		view->AddChild(go);
		// Has no message of its own, which is why it is missing from the list of invokers below.
		source = new BTextControl(BRect(10, 130, 410, 149), "TxtCtrlSrc",
			labels.source, "", NULL);
		view->AddChild(source);
		id = new BTextControl(BRect(10, 160, 140, 179), "TxtCtrlRsrcID",
			labels.id, "", new BMessage('id'));
		view->AddChild(id);
		view->AddChild(new BBox(BRect(0, 190, 500, 191), "BoxSrcEnd"));
		check = new BCheckBox(BRect(10, 200, 300, 217), "CBoxAutoFillIn",
			labels.check, new BMessage('chck'));
		view->AddChild(check);
		// Children are placed in the box's own coordinates: the second radio button at (10, 35)
		// stands at (19, 257) in the view. Both buttons need the same parent, because turning one
		// on turns off its siblings.
		BBox* box = new BBox(BRect(9, 222, 209, 282), "BoxLang");
		box->SetLabel(labels.box);
		japanese = new BRadioButton(BRect(10, 15, 190, 35), "RButtonJpn",
			labels.japanese, new BMessage('jpn'));
		english = new BRadioButton(BRect(10, 35, 190, 55), "RButtonEng",
			labels.english, new BMessage('eng'));
		box->AddChild(japanese);
		box->AddChild(english);
		view->AddChild(box);

		list = new BListView(BRect(10, 32, 396, 106), "LViewSrc",
			B_MULTIPLE_SELECTION_LIST, B_FOLLOW_ALL_SIDES,
			B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
		const char* items[] = { "/boot/home/a.png , 1 , a",
			"/boot/home/画像.png , 2 , 画像", "/boot/home/c.png , 3 , c",
			"/boot/home/d.png , 4 , d" };
		for (const char* text : items)
			list->AddItem(new BStringItem(text));
		list->SetSelectionMessage(new BMessage('lsrc'));
		view->AddChild(new BScrollView("ScrlViewSrc", list,
			B_FOLLOW_ALL_SIDES, 0, true, true));

		// The controls and the list share BInvoker as a base, so one loop can send them all to the
		// log. It runs after they joined the window and replaces the window as their target.
		for (BInvoker* invoker : std::vector<BInvoker*>{ go, id, check,
				japanese, english, list }) {
			invoker->SetTarget(log.Get());
		}
		// Reaches only the items already in the menu, so it has to follow the AddItem calls.
		menu->SetTargetForItems(log.Get());
		window->SetDefaultButton(go);
		japanese->SetValue(B_CONTROL_ON);
		// The divider is where the text field begins. Rounding the label's width up and adding 2
		// keeps the label whole with a small gap: 83.4 gives 86.
		source->SetDivider(std::ceil(source->StringWidth(labels.source)) + 2);
		id->SetDivider(std::ceil(id->StringWidth(labels.id)) + 2);
	}

	// Gives a screen point 40 units into the row at half its height, rounded down: a row from 0 to
	// 15 gives 7. The row must be in view, for nothing is scrolled here.
	BPoint RowPoint(int32 index)
	{
		window->Lock();
		const BRect frame = list->ItemFrame(index);
		const BPoint point = list->ConvertToScreen(BPoint(frame.left + 40,
			std::floor((frame.top + frame.bottom) / 2)));
		window->Unlock();
		return point;
	}

	ScopedLog				log;
	ScopedWindow<BWindow>	window;
	BMenu*					menu;
	BMenuItem*				execute;
	BStringView*			count;
	BButton*				go;
	BTextControl*			source;
	BTextControl*			id;
	BCheckBox*				check;
	BRadioButton*			japanese;
	BRadioButton*			english;
	BListView*				list;
};

}	// namespace


TEST(ControlsTest, EveryControlAnswersInjectedInput)
{
	ControlsWindow test(kJapanese);
	test.window.ShowAndWait();

	Screen().Click(CenterOf(test.go));
	// Each step waits for its own message before the next input, so a failure points at the
	// control that did not answer.
	ASSERT_TRUE(test.log->WaitFor('go'));

	Screen().Click(CenterOf(test.check));
	ASSERT_TRUE(test.log->WaitFor('chck'));
	Screen().Click(CenterOf(test.english));
	ASSERT_TRUE(test.log->WaitFor('eng'));

	// Type into the ID field, then Enter: the default button takes it.
	Screen().Click(CenterOf(test.id->TextView()));
	Screen().TypeText("42");
	Screen().TypeChar(B_ENTER);
	// The button's click was the first 'go', so Enter has to bring the count to two.
	ASSERT_TRUE(test.log->WaitFor('go', 2));

	// The rows selected go from {0} to {0, 1, 2} with Shift, then to {0, 2} when Control takes row
	// 1 out. Each change sends one message, three in all.
	Screen().Click(test.RowPoint(0));
	Screen().Click(test.RowPoint(2), 0x01, 1, B_SHIFT_KEY);
	Screen().Click(test.RowPoint(1), 0x01, 1, B_CONTROL_KEY);
	ASSERT_TRUE(test.log->WaitFor('lsrc', 3));

	// The menu bar was added first, so it is child 0, and the point falls on its only menu.
	Screen().Click(ScreenPoint(test.window->ChildAt(0), BPoint(10, 8)));
	// The open menu is a window of its own, found by the menu's label as its title.
	BLooper* popup = Screen().WaitForWindow(kJapanese.menu);
	ASSERT_NE(popup, nullptr);
	test.window->Lock();
	// The item's frame is relative to the menu, so the popup's corner on the screen is added to it
	// before the click.
	const BRect itemFrame = test.execute->Frame();
	test.window->Unlock();
	Screen().Click(Screen().FrameOf(popup).LeftTop()
		+ BPoint(itemFrame.left + 20, itemFrame.top + 5));
	ASSERT_TRUE(test.log->WaitFor('go', 3));
	Screen().WaitUntilIdle(test.window.Get());

	test.window->Lock();
	EXPECT_STREQ(test.id->Text(), "42");
	EXPECT_EQ(test.check->Value(), B_CONTROL_ON);
	EXPECT_EQ(test.japanese->Value(), B_CONTROL_OFF);
	EXPECT_EQ(test.english->Value(), B_CONTROL_ON);
	EXPECT_EQ(test.list->CurrentSelection(0), 0);
	EXPECT_EQ(test.list->CurrentSelection(1), 2);
	// A result of -1 marks the end of the selection, so exactly two rows are selected.
	EXPECT_EQ(test.list->CurrentSelection(2), -1);
	test.window->Unlock();
	EXPECT_EQ(test.log->Count('quit'), 0);
	// Enter went to the default button; the field spoke once, when the
	// focus left it after the edit.
	EXPECT_EQ(test.log->Count('id'), 1);
}


TEST(ControlsTest, PicturesInEnglishAndJapanese)
{
	for (const Labels* labels : { &kEnglish, &kJapanese }) {
		// Each language gets a new window and log, and both are gone before the next round.
		ControlsWindow test(*labels);
		// Text, selection and focus are set before showing, so the first drawing already has them.
		test.window->Lock();
		test.source->SetText(labels == &kEnglish ? "/boot/home/a.png"
			: "/boot/home/画像.png");
		test.list->Select(1);
		test.source->MakeFocus(true);
		test.window->Unlock();
		test.window.ShowAndWait();
		SaveScreenshot(test.window.Get(), labels == &kEnglish
			? "ControlsTest-English" : "ControlsTest-Japanese");

		// Every label drew: dark pixels in each control's label area.
		for (BView* view : std::vector<BView*>{ test.count, test.source,
				test.check, test.english }) {
			// Looks at 100 by 14 pixels, starting 20 in to leave out the check box's mark. More
			// than 20 of these 1400 must have a blue byte under 0x60, enough to tell text from
			// bare background.
			int32 dark = 0;
			for (int32 x = 0; x < 100; x++) {
				for (int32 y = 2; y < 16; y++) {
					if ((PixelOf(view, BPoint(x + 20, y)) & 0xff) < 0x60)
						dark++;
				}
			}
			EXPECT_GT(dark, 20) << view->Name();
		}
	}
}


TEST(ControlsTest, TheDeskbarStandsAtTheTop)
{
	BDeskbar deskbar;
	// Starts as the opposite of the expected answer, so the check below proves that Location wrote
	// it.
	bool expanded = true;
	EXPECT_EQ(deskbar.Location(&expanded), B_DESKBAR_TOP);
	EXPECT_FALSE(expanded);
	EXPECT_FALSE(deskbar.IsRunning());
	EXPECT_EQ(deskbar.SetLocation(B_DESKBAR_BOTTOM), B_UNSUPPORTED);
}
