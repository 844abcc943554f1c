// BListView: the list's data (adding, removing, ownership), selection by
// code, mouse and keyboard, the messages it sends, scrolling.
#include <ListView.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <InterfaceDefs.h>
#include <KeyMap.h>
#include <List.h>
#include <Message.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringItem.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

const uint32 kSelected = 'lsrc';
const uint32 kInvoked = 'linv';


// A list of numbered rows in a scroll view, with selection and invocation both reported to the
// log. The log is declared first so that it outlives the window. The view tree owns the list and
// the scroll view.
struct ListWindow {
	explicit ListWindow(list_view_type type = B_MULTIPLE_SELECTION_LIST,
		int32 count = 5)
		:
		window(new BWindow(BRect(100, 100, 499, 399), "Lists",
			B_TITLED_WINDOW, B_NOT_RESIZABLE))
	{
		BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL, 0);
		panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		window->AddChild(panel);
		list = new BListView(BRect(10, 32, 306, 206), "LViewSrc", type,
			B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
		// The text is a temporary, which is fine because the item copies it.
		for (int32 i = 0; i < count; i++)
			list->AddItem(new BStringItem(("item " + std::to_string(i)).c_str()));
		list->SetSelectionMessage(new BMessage(kSelected));
		list->SetInvocationMessage(new BMessage(kInvoked));
		// Set before the list joins the window; a target given this way is kept when the list is
		// attached.
		list->SetTarget(log.Get());
		scroll = new BScrollView("ScrlViewSrc", list, B_FOLLOW_ALL_SIDES, 0,
			true, true);
		panel->AddChild(scroll);
	}

	// Asks for the first, second and further selected row until a negative answer ends the list.
	// The rows come in ascending order, so tests can compare them with a plain vector.
	std::vector<int32> Selection()
	{
		window->Lock();
		std::vector<int32> selected;
		for (int32 i = 0; list->CurrentSelection(i) >= 0; i++)
			selected.push_back(list->CurrentSelection(i));
		window->Unlock();
		return selected;
	}

	// A screen point 20 units into the row at half its height. It does not scroll, so the row must
	// be in view. The lock is given back first because ScreenPoint takes it itself.
	BPoint ItemPoint(int32 index)
	{
		window->Lock();
		const BRect frame = list->ItemFrame(index);
		window->Unlock();
		return ScreenPoint(list, BPoint(frame.left + 20,
			std::floor((frame.top + frame.bottom) / 2)));
	}

	ScopedLog				log;
	ScopedWindow<BWindow>	window;
	BListView*				list;
	BScrollView*			scroll;
};


// Sends a key with its key code as well as its character, for Home and End. The cast to uint8
// keeps a byte above 0x7f from turning negative.
void
type_key(char byte, int32 key, uint32 modifiers = 0)
{
	BPrivate::HeadlessDisplay::KeyEvent event;
	event.key = key;
	event.rawChar = uint8(byte);
	event.bytes.assign(1, byte);
	event.modifiers = modifiers;
	Screen().TypeKey(event);
}

}	// namespace


TEST(ListViewTest, AddingAndRemovingKeepOrderAndOwnership)
{
	BListView list(BRect(0, 0, 99, 99), "list");
	BStringItem* a = new BStringItem("a");
	BStringItem* b = new BStringItem("b");
	BStringItem* c = new BStringItem("c");
	EXPECT_TRUE(list.AddItem(a));
	EXPECT_TRUE(list.AddItem(c));
	// Goes in between the two others, so the order becomes a, b, c.
	EXPECT_TRUE(list.AddItem(b, 1));
	EXPECT_FALSE(list.AddItem(b)) << "an item is in a list once";
	BStringItem* outside = new BStringItem("x");
	EXPECT_FALSE(list.AddItem(outside, 9)) << "no index past the end";
	// A refused item still belongs to the caller; the check avoids deleting one that the list did
	// take.
	if (list.IndexOf(outside) < 0)
		delete outside;
	EXPECT_EQ(list.CountItems(), 3);
	EXPECT_EQ(list.ItemAt(1), b);
	EXPECT_EQ(list.IndexOf(c), 2);
	EXPECT_EQ(list.Items()[0], a);
	EXPECT_GT(a->Height(), 0.0f) << "Update measured the item";
	// Rows are stacked without gaps, so the second begins where the height of the first ends.
	EXPECT_EQ(list.ItemFrame(1).top, a->Height());

	a->Select();
	// A BList holds only pointers, so when it goes away the items stay with the list view.
	BList more;
	more.AddItem(new BStringItem("d"));
	more.AddItem(new BStringItem("e"));
	EXPECT_TRUE(list.AddList(&more, 0));
	EXPECT_EQ(list.CountItems(), 5);
	// The two new rows went in front, which moved a from index 0 to 2.
	EXPECT_EQ(list.CurrentSelection(), 2) << "a kept its selection";

	// A removed item is the caller's, and takes no selection along.
	BListItem* removed = list.RemoveItem(2);
	EXPECT_EQ(removed, a);
	EXPECT_FALSE(a->IsSelected());
	EXPECT_EQ(list.CurrentSelection(), -1);
	delete removed;
	// Removing by pointer answers only yes or no, so the caller deletes through its own pointer.
	EXPECT_TRUE(list.RemoveItem(c));
	delete c;
	EXPECT_EQ(list.RemoveItem(7), nullptr);
	// The rows are now d, e, b; taking two from index 0 leaves b alone.
	EXPECT_TRUE(list.RemoveItems(0, 2));
	EXPECT_EQ(list.CountItems(), 1);
	EXPECT_EQ(list.FirstItem(), b);
	list.MakeEmpty();
	EXPECT_TRUE(list.IsEmpty());
}


TEST(ListViewTest, SelectByCodeSendsTheSelectionMessage)
{
	ListWindow test;
	test.window.ShowAndWait();
	test.window->Lock();
	test.list->Select(1);
	test.list->Select(3, true);
	// The row is already selected, so this call sends nothing and two messages remain.
	test.list->Select(3, true);
	test.window->Unlock();
	ASSERT_TRUE(test.log->WaitFor(kSelected, 2));
	EXPECT_EQ(test.Selection(), (std::vector<int32>{ 1, 3 }));

	BMessage last = test.log->Last(kSelected);
	// The message has one "index" entry for each selected row, in ascending order.
	EXPECT_EQ(last.FindInt32("index", 0), 1);
	EXPECT_EQ(last.FindInt32("index", 1), 3);
	void* source = nullptr;
	last.FindPointer("source", &source);
	EXPECT_EQ(source, test.list);

	test.window->Lock();
	// Without extending, the range replaces the old selection, so row 3 drops out. This is the
	// third message; Deselect and the first DeselectAll send the fourth and fifth, and the second
	// DeselectAll has nothing left to change.
	test.list->Select(0, 2, false);
	EXPECT_TRUE(test.list->IsItemSelected(2));
	EXPECT_FALSE(test.list->IsItemSelected(3));
	test.list->Deselect(0);
	test.list->DeselectAll();
	test.list->DeselectAll();
	test.window->Unlock();
	ASSERT_TRUE(test.log->WaitFor(kSelected, 5));
	// Gives an unwanted sixth message time to arrive before the exact count.
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.log->Count(kSelected), 5) << "only changes are told";
	EXPECT_TRUE(test.Selection().empty());
}


TEST(ListViewTest, ShiftExtendsARangeAndControlToggles)
{
	ListWindow test;
	test.window.ShowAndWait();

	// The plain click sets the row from which Shift extends, so the next click selects 1 to 3.
	Screen().Click(test.ItemPoint(1));
	Screen().Click(test.ItemPoint(3), 0x01, 1, B_SHIFT_KEY);
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.Selection(), (std::vector<int32>{ 1, 2, 3 }));

	// Control takes row 2 out and Command adds row 4: both keys toggle one row and leave the
	// others alone.
	Screen().Click(test.ItemPoint(2), 0x01, 1, B_CONTROL_KEY);
	Screen().Click(test.ItemPoint(4), 0x01, 1, B_COMMAND_KEY);
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.Selection(), (std::vector<int32>{ 1, 3, 4 }));

	Screen().Click(test.ItemPoint(0));
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.Selection(), (std::vector<int32>{ 0 }));
	EXPECT_TRUE(test.log->WaitFor(kSelected, 5));
}


TEST(ListViewTest, SingleSelectionListsKeepOneRow)
{
	ListWindow test(B_SINGLE_SELECTION_LIST);
	test.window.ShowAndWait();
	Screen().Click(test.ItemPoint(1));
	Screen().Click(test.ItemPoint(3), 0x01, 1, B_SHIFT_KEY);
	// The modifiers do not extend anything here; each click moves the one selected row.
	Screen().Click(test.ItemPoint(4), 0x01, 1, B_CONTROL_KEY);
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.Selection(), (std::vector<int32>{ 4 }));
	test.window->Lock();
	// A range in a single selection list ends up as its last row.
	test.list->Select(0, 2);
	test.window->Unlock();
	EXPECT_EQ(test.Selection(), (std::vector<int32>{ 2 }));
}


TEST(ListViewTest, KeysMoveTheSelectionAndEnterInvokes)
{
	ListWindow test;
	test.window->Lock();
	test.list->MakeFocus(true);
	test.window->Unlock();
	test.window.ShowAndWait();

	// With nothing selected, the first press takes row 0 and the second moves to row 1; Shift then
	// extends to row 2.
	Screen().TypeChar(B_DOWN_ARROW);
	Screen().TypeChar(B_DOWN_ARROW);
	Screen().TypeChar(B_DOWN_ARROW, B_SHIFT_KEY);
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.Selection(), (std::vector<int32>{ 1, 2 }));

	type_key(B_END, BPrivate::kKeyEnd);
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.Selection(), (std::vector<int32>{ 4 }));
	// Shift extends from row 4, where End left the selection, up to row 0, so all five rows are
	// selected.
	type_key(B_HOME, BPrivate::kKeyHome, B_SHIFT_KEY);
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.Selection(), (std::vector<int32>{ 0, 1, 2, 3, 4 }));
	// Up shrinks the selection to row 0 alone, the row Enter then reports.
	Screen().TypeChar(B_UP_ARROW);
	Screen().TypeChar(B_ENTER);
	ASSERT_TRUE(test.log->WaitFor(kInvoked));
	EXPECT_EQ(test.Selection(), (std::vector<int32>{ 0 }));
	EXPECT_EQ(test.log->Last(kInvoked).FindInt32("index"), 0);
}


TEST(ListViewTest, DoubleClickInvokes)
{
	ListWindow test;
	test.window.ShowAndWait();
	Screen().Click(test.ItemPoint(2));
	// The third argument is the click count: this is the second click of a double click on the
	// same row.
	Screen().Click(test.ItemPoint(2), 0x01, 2);
	ASSERT_TRUE(test.log->WaitFor(kInvoked));
	EXPECT_EQ(test.log->Last(kInvoked).FindInt32("index"), 2);
}


TEST(ListViewTest, TheScrollBarFollowsTheListAndScrollsIt)
{
	// Forty rows are far more than the view can show, so there is something to scroll.
	ListWindow test(B_MULTIPLE_SELECTION_LIST, 40);
	test.window.ShowAndWait();
	BScrollBar* bar = test.scroll->ScrollBar(B_VERTICAL);
	test.window->Lock();
	float min, max;
	bar->GetRange(&min, &max);
	const float total = test.list->ItemFrame(39).bottom + 1;
	EXPECT_EQ(min, 0.0f);
	// The largest value is the part that does not fit. If the rows took 600 units and the view
	// showed 175, it would be 425. The 1 is added because a BRect's height is one less than the
	// rows it covers.
	EXPECT_EQ(max, total - (test.list->Bounds().Height() + 1));
	EXPECT_LT(bar->Proportion(), 0.5f);

	// Selecting a row out of sight and asking for it scrolls to it.
	test.list->Select(30);
	test.list->ScrollToSelection();
	// The list scrolls just far enough to bring the row in at the bottom edge.
	EXPECT_EQ(test.list->Bounds().bottom, test.list->ItemFrame(30).bottom);
	EXPECT_EQ(bar->Value(), test.list->Bounds().top);
	test.window->Unlock();

	// A click on the bar's up arrow scrolls back by a row.
	test.window->Lock();
	const float before = test.list->Bounds().top;
	const BPoint arrow = bar->ConvertToScreen(BPoint(7, 5));
	// The click is handled in the window's thread, so the lock has to be free by then.
	test.window->Unlock();
	Screen().Click(arrow);
	Screen().WaitUntilIdle(test.window.Get());
	test.window->Lock();
	EXPECT_LT(test.list->Bounds().top, before);
	EXPECT_EQ(bar->Value(), test.list->Bounds().top);
	test.window->Unlock();

	// Removing rows shrinks the range; the list never stays scrolled
	// past its end.
	test.window->Lock();
	// Two rows are left and they fit, so the range falls to 0 and the list moves back to its top.
	test.list->RemoveItems(2, 38);
	bar->GetRange(&min, &max);
	EXPECT_EQ(max, 0.0f);
	EXPECT_EQ(test.list->Bounds().top, 0.0f);
	test.window->Unlock();
}


TEST(ListViewTest, SelectedRowsAreDrawnHighlighted)
{
	ListWindow test;
	test.window->Lock();
	test.list->Select(1);
	test.window->Unlock();
	test.window.ShowAndWait();
	test.window->Lock();
	const BRect selected = test.list->ItemFrame(1);
	const BRect plain = test.list->ItemFrame(2);
	test.window->Unlock();
	// Taken near the right edge and just below the top, away from the short text, so it shows the
	// row's background.
	const uint32 selectedPixel = PixelOf(test.list,
		BPoint(selected.right - 5, selected.top + 1));
	const uint32 plainPixel = PixelOf(test.list,
		BPoint(plain.right - 5, plain.top + 1));
	EXPECT_EQ(plainPixel, 0xffffffu);
	// White has a full blue byte, so anything lower means the highlight was painted.
	EXPECT_LT(selectedPixel & 0xff, 0xffu);
}
