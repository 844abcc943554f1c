// What the desktop display makes of the session's scale settings, and
// how it maps the desktop's pixels to the windows' units and back.
#include <gtest/gtest.h>

#include <cstdint>

#include "DesktopScale.h"
#include "DesktopUnits.h"

using BPrivate::DesktopScale;
using BPrivate::DesktopUnits;

namespace {

struct ScaleCase {
	const char*	gdkScale;
	const char*	resources;
	int32		expected;
};

}	// namespace


TEST(DesktopScaleTest, TheSessionsChoiceGdkScaleThenXftDpi)
{
	const ScaleCase cases[] = {
		{ nullptr, nullptr, 1 },
		{ "2", nullptr, 2 },
		{ " 3 ", nullptr, 3 },
		{ "2", "Xft.dpi:\t96\n", 2 },	// the explicit choice first
		{ nullptr, "Xft.dpi:\t192\n", 2 },
		{ nullptr, "Xft.dpi: 144.0\n", 2 },	// 1.5 rounds up
		{ nullptr, "Xft.dpi:\t120\n", 1 },
		{ nullptr, "Xft.dpi:\t288\nXft.antialias:\t1\n", 3 },
		{ nullptr, "Xcursor.size: 48\n  Xft.dpi :\t192\r\n", 2 },
		// The resource database keeps the last of several.
		{ nullptr, "Xft.dpi: 96\nXft.dpi: 192\n", 2 },
		{ nullptr, "Xft.dpi: 96000\n", DesktopScale::kMaxScale },
		{ nullptr, "Xft.dpi: 10\n", 1 },
		// What is not a usable value leaves the next way to decide.
		{ "0", "Xft.dpi: 192\n", 2 },
		{ "1.5", nullptr, 1 },
		{ "-2", nullptr, 1 },
		{ "9", nullptr, 1 },
		{ "99999999999", nullptr, 1 },
		{ "", "Xft.dpi: 192\n", 2 },
		{ nullptr, "Xft.dpi: lots\n", 1 },
		{ nullptr, "Xft.dpi: -192\n", 1 },
		{ nullptr, "Xft.dpi: nan\n", 1 },
		{ nullptr, "Xft.dpi: inf\n", 1 },
		{ nullptr, "Xft.dpi:\n", 1 },
		{ nullptr, "Xft.dpix: 192\nMy.Xft.dpi: 192\n", 1 },
	};
	for (const ScaleCase& test : cases) {
		EXPECT_EQ(DesktopScale::Chosen(test.gdkScale, test.resources),
			test.expected)
			<< "GDK_SCALE " << (test.gdkScale ? test.gdkScale : "unset")
			<< ", resources " << (test.resources ? test.resources : "none");
	}
	// Where neither says, what the desktop itself reported.
	EXPECT_EQ(DesktopScale::Chosen(nullptr, nullptr, 2), 2);
	EXPECT_EQ(DesktopScale::Chosen(nullptr, nullptr, 0), 1);
	EXPECT_EQ(DesktopScale::Chosen(nullptr, nullptr, 100),
		DesktopScale::kMaxScale);
}


TEST(DesktopScaleTest, PixelsMapToWholeUnitsBothWays)
{
	const DesktopUnits two(2);
	EXPECT_EQ(two.ToUnit(0), 0);
	EXPECT_EQ(two.ToUnit(201), 100);
	EXPECT_EQ(two.ToUnit(202), 101);
	EXPECT_EQ(two.ToUnit(-1), -1) << "left of the screen rounds down";
	EXPECT_EQ(two.ToUnit(-2), -1);
	EXPECT_EQ(two.ToUnit(-3), -2);
	EXPECT_EQ(two.ToDesktop(5), 10);
	EXPECT_EQ(two.ToDesktop(-5), -10);
	EXPECT_EQ(two.ToDesktop(1e30f), INT32_MAX) << "clamped, not wrapped";

	// A point inside a window that lies on an odd pixel: the point less
	// the window's origin still names the unit under the pointer.
	const BPoint inWindow = two.ToUnits(11 + 3, 7 + 1) - two.ToUnits(11, 7);
	EXPECT_EQ(DesktopUnits::Whole(inWindow), BPoint(1, 0));
	EXPECT_EQ(two.ToWholeUnits(11, 7), BPoint(5, 3));

	// A frame of 100 x 50 units is 200 x 100 pixels; a desktop area of
	// an odd size holds its whole units.
	const BRect frame(5, 25, 104, 74);
	EXPECT_EQ(two.DesktopWidth(frame), 200);
	EXPECT_EQ(two.DesktopHeight(frame), 100);
	EXPECT_EQ(two.ToFrame(10, 50, 201, 100), BRect(5, 25, 104, 74));
	EXPECT_EQ(two.ToFrame(0, 0, 1, 1), BRect(0, 0, 0, 0)) << "at least one";

	// At scale 1 every coordinate is its own unit.
	const DesktopUnits one(1);
	EXPECT_EQ(one.ToUnits(-7, 300), BPoint(-7, 300));
	EXPECT_EQ(one.ToFrame(0, 0, 1024, 768), BRect(0, 0, 1023, 767));
	EXPECT_EQ(DesktopUnits(0).PerUnit(), 1);
}
