// BBox: a groove around its children or, one pixel high, a separator.
#include <Box.h>

#include <gtest/gtest.h>

#include <InterfaceDefs.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;


TEST(BoxTest, SeparatorIsADarkAndALightLine)
{
	ScopedWindow<BWindow> window(new BWindow(BRect(100, 100, 599, 179),
		"Boxes", B_TITLED_WINDOW, B_NOT_RESIZABLE));
	BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL, 0);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	window->AddChild(panel);
	// From 40 to 41 is a height of one, but two rows of pixels: the dark line and the light one
	// below it.
	BBox* separator = new BBox(BRect(0, 40, 499, 41), "BoxSrcEnd");
	panel->AddChild(separator);
	BBox* framed = new BBox(BRect(9, 2, 209, 36), "BoxLang");
	framed->SetLabel("言語");
	panel->AddChild(framed);
	window.ShowAndWait();

	// The panel's blue part, which is the lowest byte of a pixel and the only one compared here.
	const uint32 panelColor = 216;
	EXPECT_LT(PixelOf(separator, BPoint(250, 0)) & 0xff, panelColor);
	EXPECT_GT(PixelOf(separator, BPoint(250, 1)) & 0xff, panelColor);
	// The frame's bottom and right edges, and its label.
	EXPECT_NE(PixelOf(framed, BPoint(100, 34)) & 0xff, panelColor);
	// The box is 200 wide, so this is one pixel inside its right edge.
	EXPECT_NE(PixelOf(framed, BPoint(199, 20)) & 0xff, panelColor);
	EXPECT_STREQ(framed->Label(), "言語");
	EXPECT_EQ(framed->Border(), B_FANCY_BORDER);

	window->Lock();
	framed->SetBorder(B_NO_BORDER);
	window->Unlock();
	// The border changes on this thread but is redrawn on the window's, so the pixel is read only
	// after that.
	Screen().WaitUntilIdle(window.Get());
	EXPECT_EQ(PixelOf(framed, BPoint(100, 34)) & 0xff, panelColor);
}
