/*
 * Checks where ScreenPlacement::Visible puts a window's frame for a given list of screens. A table
 * of frames runs against one fixed pair of screens, and a second test covers lists that offer no
 * usable screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include <ScreenPlacement.h>

using BPrivate::ScreenPlacement;

namespace {

struct Case {
	const char*	what;
	BRect		frame;
	BRect		expected;
};


TEST(ScreenPlacementTest, APlaceOffThePresentScreensComesBackWhole)
{
	// Two screens side by side, the main one on the left, the second one
	// smaller.
	const std::vector<BRect> screens = { BRect(0, 0, 1023, 767),
		BRect(1024, 0, 1823, 599) };
	// Edges are inclusive: a frame 500 wide pushed back from the right ends at 1023, so it starts
	// at 523. The frame across both screens has 900 to 1023 on the first and 1024 to 1400 on the
	// second, so the larger share decides. One too large for either keeps its size from the main
	// screen's top left corner.
	const Case cases[] = {
		{ "on the main screen", BRect(5, 25, 505, 317),
			BRect(5, 25, 505, 317) },
		{ "on the second screen", BRect(1100, 50, 1600, 342),
			BRect(1100, 50, 1600, 342) },
		{ "touching the edges", BRect(0, 0, 1023, 767),
			BRect(0, 0, 1023, 767) },
		{ "past the right of every screen: the main one",
			BRect(3000, 100, 3500, 392), BRect(523, 100, 1023, 392) },
		{ "above and left of the main screen", BRect(-900, -400, -400, -108),
			BRect(0, 0, 500, 292) },
		{ "past the bottom", BRect(100, 700, 600, 992),
			BRect(100, 475, 600, 767) },
		{ "across both screens, mostly the second",
			BRect(900, 100, 1400, 392), BRect(1024, 100, 1524, 392) },
		{ "below the smaller second screen", BRect(1200, 500, 1700, 792),
			BRect(1200, 307, 1700, 599) },
		{ "larger than any screen", BRect(-50, -50, 2000, 1000),
			BRect(0, 0, 2050, 1050) },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		const BRect placed = ScreenPlacement::Visible(test.frame, screens);
		EXPECT_EQ(placed, test.expected);
		// Moved, never resized.
		EXPECT_EQ(placed.Width(), test.frame.Width());
		EXPECT_EQ(placed.Height(), test.frame.Height());
	}
}


TEST(ScreenPlacementTest, WithoutScreensTheFrameStays)
{
	const BRect frame(3000, 3000, 3100, 3100);
	EXPECT_EQ(ScreenPlacement::Visible(frame, {}), frame);
	// A default BRect is invalid, so a list holding only that counts as having no screen.
	EXPECT_EQ(ScreenPlacement::Visible(frame, { BRect() }), frame);
}

}	// namespace
