// BScreen, the system colours and the keyboard state, as the headless
// display gives them.
#include <Screen.h>

#include <gtest/gtest.h>

#include <InterfaceDefs.h>

#include "platform/interface/InterfaceTestSupport.h"

using pelko_test::Screen;

TEST(ScreenTest, FrameIsTheDisplaysScreen)
{
	// The display is shared, so the size set here lasts until it is set again; the test leaves it
	// at 1024 x 768.
	Screen().SetScreenSize(800, 600);
	BScreen screen;
	EXPECT_TRUE(screen.IsValid());
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 799, 599));
	EXPECT_EQ(BScreen(B_MAIN_SCREEN_ID).Frame(), screen.Frame());
	Screen().SetScreenSize(1024, 768);
	// The same BScreen object reports the new size, so it doesn't keep the frame it was created
	// with. The edges are inclusive: 1024 pixels run from 0 to 1023.
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 1023, 767));

	// No screen has this id, so both the object and its frame are invalid.
	screen_id other = { 3 };
	EXPECT_FALSE(BScreen(other).IsValid());
	EXPECT_FALSE(BScreen(other).Frame().IsValid());
}


TEST(ScreenTest, ColorMapIsTheSystemMap)
{
	BScreen screen;
	// Compares pointers: the screen hands out the system's table itself, not an equal copy.
	ASSERT_EQ(screen.ColorMap(), system_colors());
	// Every colour of the map is found again at its own index (the map
	// holds each colour once), except the transparent index.
	for (int32 index = 0; index < 255; index++) {
		const rgb_color color = screen.ColorForIndex(uint8(index));
		EXPECT_EQ(screen.ColorForIndex(screen.IndexForColor(color)), color)
			<< index;
	}
	// Alpha 0 decides alone; the colour parts are not matched against the map.
	EXPECT_EQ(screen.IndexForColor(make_color(1, 2, 3, 0)),
		B_TRANSPARENT_MAGIC_CMAP8);
	EXPECT_EQ(screen.ColorForIndex(B_TRANSPARENT_MAGIC_CMAP8).alpha, 0);
	const uint8 white = screen.IndexForColor(255, 255, 255);
	EXPECT_EQ(screen.ColorForIndex(screen.InvertIndex(white)),
		make_color(0, 0, 0));
}


TEST(ScreenTest, InterfaceColoursAndTints)
{
	EXPECT_EQ(ui_color(B_PANEL_BACKGROUND_COLOR), make_color(216, 216, 216));
	EXPECT_EQ(ui_color(B_DOCUMENT_BACKGROUND_COLOR),
		make_color(255, 255, 255));
	const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	EXPECT_EQ(tint_color(panel, B_NO_TINT), panel);
	EXPECT_EQ(tint_color(panel, B_LIGHTEN_MAX_TINT), make_color(255, 255, 255));
	EXPECT_EQ(tint_color(panel, B_DARKEN_MAX_TINT), make_color(0, 0, 0));
	// The panel colour is a grey with equal parts, so comparing red is enough.
	EXPECT_LT(tint_color(panel, B_DARKEN_1_TINT).red, panel.red);
	EXPECT_GT(tint_color(panel, B_LIGHTEN_1_TINT).red, panel.red);
}


TEST(ScreenTest, ModifiersAreTheHeldKeys)
{
	Screen().HoldModifiers(B_COMMAND_KEY | B_SHIFT_KEY);
	EXPECT_EQ(modifiers(), uint32(B_COMMAND_KEY | B_SHIFT_KEY));
	// Held keys stay held on the shared display until released, and would otherwise change the
	// input of later tests.
	Screen().HoldModifiers(0);
	EXPECT_EQ(modifiers(), 0u);
}
