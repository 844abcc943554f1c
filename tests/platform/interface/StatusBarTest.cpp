// BStatusBar: the value kept within its range, the texts, and the fill
// drawn in proportion to the value.
#include <StatusBar.h>

#include <gtest/gtest.h>

#include <InterfaceDefs.h>
#include <Window.h>

#include <cmath>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

// filled_columns looks for this colour as 0xc81414 (200 is 0xc8, 20 is 0x14), so the two must be
// changed together.
const rgb_color kBarColor = { 200, 20, 20, 255 };


// How many columns along the middle of the bar show the bar's colour.
int32
filled_columns(BStatusBar* bar)
{
	// The lock covers only the reading of the frame and is released before the pixels are read.
	bar->Window()->Lock();
	const BRect frame = bar->BarFrame();
	bar->Window()->Unlock();
	const float y = std::floor((frame.top + frame.bottom) / 2);
	int32 filled = 0;
	// The right edge belongs to the frame, hence <= rather than <.
	for (float x = frame.left; x <= frame.right; x++) {
		if (PixelOf(bar, BPoint(x, y)) == 0xc81414u)
			filled++;
	}
	return filled;
}

}	// namespace


TEST(StatusBarTest, ValuesStayWithinTheRange)
{
	BStatusBar bar(BRect(0, 0, 99, 30), "bar", "label", "trailing");
	EXPECT_EQ(bar.MaxValue(), 100);
	EXPECT_EQ(bar.CurrentValue(), 0);
	struct Case {
		float	delta;
		float	value;
	};
	// The deltas add up on one bar: 0 + 30 is 30, 30 - 50 is held at 0, 0 + 150 is held at 100,
	// and 100 - 10 is 90. The last case shows that the excess is dropped, not remembered.
	for (const Case& c : {Case{30, 30}, Case{-50, 0}, Case{150, 100},
			Case{-10, 90}}) {
		bar.Update(c.delta);
		EXPECT_EQ(bar.CurrentValue(), c.value) << c.delta;
	}
	// Lowering the maximum pulls the current 90 down to 50.
	bar.SetMaxValue(50);
	EXPECT_EQ(bar.CurrentValue(), 50);
	bar.SetTo(20, "text", "trail");
	EXPECT_EQ(bar.CurrentValue(), 20);
	EXPECT_STREQ(bar.Text(), "text");
	EXPECT_STREQ(bar.TrailingText(), "trail");
	bar.Update(1, NULL, NULL);
	EXPECT_STREQ(bar.Text(), "text") << "NULL keeps the text";
	// Clears the value and text, and also the trailing label, as none is given.
	bar.Reset("new label");
	EXPECT_EQ(bar.CurrentValue(), 0);
	EXPECT_STREQ(bar.Text(), "");
	EXPECT_STREQ(bar.Label(), "new label");
	EXPECT_STREQ(bar.TrailingLabel(), "");
}


TEST(StatusBarTest, TheFillFollowsTheValue)
{
	ScopedWindow<BWindow> window(new BWindow(BRect(100, 100, 319, 149),
		"Status bar", B_TITLED_WINDOW, B_NOT_RESIZABLE));
	BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL, 0);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	window->AddChild(panel);
	BStatusBar* bar = new BStatusBar(BRect(10, 10, 209, 40), "bar", "Go");
	bar->SetBarColor(kBarColor);
	bar->SetMaxValue(8);
	panel->AddChild(bar);
	window.ShowAndWait();
	EXPECT_EQ(filled_columns(bar), 0);

	window->Lock();
	// Width() is one less than the number of pixels, and the fill leaves out 4 more in total. A
	// bar frame of 200 pixels leaves 196, so the value 2 of 8 fills 49 columns.
	const float inside = bar->BarFrame().Width() + 1 - 4;
	bar->SetTo(2, "2 / 8");
	window->Unlock();
	// The new value shows in the pixels only after the window has redrawn.
	Screen().WaitUntilIdle(window.Get());
	EXPECT_EQ(filled_columns(bar), int32(std::floor(inside / 4)));

	window->Lock();
	bar->SetTo(8);
	window->Unlock();
	Screen().WaitUntilIdle(window.Get());
	EXPECT_EQ(filled_columns(bar), int32(inside));
}
