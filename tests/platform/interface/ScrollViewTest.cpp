// BScrollView and BScrollBar: the frame around the target, the bars'
// places, and scrolling by dragging the thumb and clicking the track.
#include <ScrollView.h>

#include <gtest/gtest.h>

#include <InterfaceDefs.h>
#include <ScrollBar.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;


TEST(ScrollViewTest, BuiltAroundItsTargetWithTheBarsBeside)
{
	BView* target = new BView(BRect(10, 32, 396, 106), "target",
		B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	BScrollView scroll("scroll", target, B_FOLLOW_ALL_SIDES, 0, true, true);
	// A fancy border of two pixels, and the bars' width outside it.
	EXPECT_EQ(scroll.Frame(), BRect(8, 30, 398 + B_V_SCROLL_BAR_WIDTH + 1,
		108 + B_H_SCROLL_BAR_HEIGHT + 1));
	EXPECT_EQ(target->Frame(), BRect(2, 2, 388, 76));
	EXPECT_EQ(scroll.Target(), target);
	BScrollBar* vertical = scroll.ScrollBar(B_VERTICAL);
	BScrollBar* horizontal = scroll.ScrollBar(B_HORIZONTAL);
	ASSERT_NE(vertical, nullptr);
	ASSERT_NE(horizontal, nullptr);
	EXPECT_EQ(vertical->Frame().left, target->Frame().right + 1);
	EXPECT_EQ(horizontal->Frame().top, target->Frame().bottom + 1);
	EXPECT_EQ(vertical->Frame().Width(), B_V_SCROLL_BAR_WIDTH);
	EXPECT_EQ(target->ScrollBar(B_VERTICAL), vertical);
	EXPECT_EQ(vertical->Target(), target);

	BScrollView plain("plain", new BView(BRect(0, 0, 99, 99), "t",
		B_FOLLOW_NONE, 0), B_FOLLOW_NONE, 0, false, true, B_PLAIN_BORDER);
	EXPECT_EQ(plain.Frame(), BRect(-1, -1, 100 + B_V_SCROLL_BAR_WIDTH + 1,
		100));
	EXPECT_EQ(plain.ScrollBar(B_HORIZONTAL), nullptr);
}


TEST(ScrollViewTest, TheThumbAndTheTrackScrollTheTarget)
{
	ScopedWindow<BWindow> window(new BWindow(BRect(100, 100, 399, 299),
		"Scrolling", B_TITLED_WINDOW, B_NOT_RESIZABLE));
	BView* target = new BView(BRect(10, 10, 200, 150), "target",
		B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	BScrollView* scroll = new BScrollView("scroll", target,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
	window->AddChild(scroll);
	BScrollBar* bar = scroll->ScrollBar(B_VERTICAL);
	bar->SetRange(0, 1000);
	bar->SetProportion(0.2f);
	bar->SetSteps(10, 100);
	window.ShowAndWait();

	// A click below the thumb pages down.
	window->Lock();
	const BRect bounds = bar->Bounds();
	const BPoint track = bar->ConvertToScreen(BPoint(7, bounds.bottom - 30));
	window->Unlock();
	Screen().Click(track);
	Screen().WaitUntilIdle(window.Get());
	window->Lock();
	EXPECT_EQ(bar->Value(), 100.0f);
	EXPECT_EQ(target->Bounds().top, 100.0f);
	window->Unlock();

	// Dragging the thumb to the end of the track scrolls to the end.
	window->Lock();
	const BPoint thumb = bar->ConvertToScreen(BPoint(7, 30));
	const BPoint end = bar->ConvertToScreen(BPoint(7, bounds.bottom + 50));
	window->Unlock();
	Screen().MouseDown(thumb);
	Screen().MouseMove(end);
	Screen().MouseUp(end);
	Screen().WaitUntilIdle(window.Get());
	window->Lock();
	EXPECT_EQ(bar->Value(), 1000.0f);
	EXPECT_EQ(target->Bounds().top, 1000.0f);

	// The target scrolled by code moves the bar; the value stays in range.
	target->ScrollTo(0, 250);
	EXPECT_EQ(bar->Value(), 250.0f);
	bar->SetValue(5000);
	EXPECT_EQ(bar->Value(), 1000.0f);
	bar->SetRange(0, 0);
	EXPECT_EQ(target->Bounds().top, 0.0f);
	window->Unlock();
}
