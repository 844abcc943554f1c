// The desktop display on a high-density desktop: the session sets
// "Xft.dpi: 192" on the server before the display opens, as desktops do
// for a screen of twice the density, and the display draws every unit as
// two pixels each way. The windows keep their frames in units, their
// pixels are sharp, and the pointer, drops and the window manager's moves
// come back in units.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <Entry.h>
#include <InterfaceDefs.h>

#include "common/TestSupport.h"
#include "desktop/DesktopTestSupport.h"

using namespace pelko_test;

namespace {

constexpr int kScale = 2;


class DesktopHiDpiTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		Desktop::Resources() = "Xft.antialias:\t1\nXft.dpi:\t192\n";
		Desktop& desktop = Desktop::Get();
		if (!desktop.serverStarted)
			GTEST_SKIP() << "no X server for the desktop tests: " << desktop.why;
		ASSERT_TRUE(desktop.ready) << desktop.why;
		record = std::make_shared<Record>();
	}

	RecordRef record;
};


struct Geometry {
	int	x = 0;
	int	y = 0;
	int	width = 0;
	int	height = 0;
};


Geometry
geometry_of(uint64_t xWindow)
{
	Geometry geometry;
	X().Geometry(xWindow, &geometry.x, &geometry.y, &geometry.width,
		&geometry.height);
	return geometry;
}


}	// namespace


TEST_F(DesktopHiDpiTest, WindowsKeepTheirUnitsAndDrawTwiceThePixels)
{
	EXPECT_EQ(Desk().Scale(), kScale);
	EXPECT_EQ(Desk().ScreenFrame(), BRect(0, 0, kScreenWidth / kScale - 1,
		kScreenHeight / kScale - 1)) << "the screen in units";

	TestWindow* window = new TestWindow(BRect(100, 80, 259, 169), "Sharp",
		B_TITLED_WINDOW, B_NOT_RESIZABLE, record);
	WindowScope scope(window, record);
	BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL,
		B_WILL_DRAW);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	window->AddChild(panel);
	panel->AddChild(new TestView(BRect(10, 10, 29, 19), "red", record, kRed));
	panel->AddChild(new TestView(BRect(10, 30, 149, 59), "label", record,
		ui_color(B_PANEL_BACKGROUND_COLOR), "画像 Images"));
	ShowAndWait(window, *record);
	window->Lock();
	EXPECT_EQ(window->Frame(), BRect(100, 80, 259, 169));
	window->Unlock();

	const Geometry on = geometry_of(XWindowOf(window));
	EXPECT_EQ(on.x, 200);
	EXPECT_EQ(on.y, 160);
	EXPECT_EQ(on.width, 320);
	EXPECT_EQ(on.height, 180);

	const std::vector<uint32_t> shot = X().Grab(200, 160, 320, 180);
	ASSERT_EQ(shot.size(), size_t(320 * 180));
	const std::filesystem::path folder
		= std::filesystem::path(PELKO_BINARY_DIR) / "tests" / "screenshots";
	std::filesystem::create_directories(folder);
	EXPECT_TRUE(XClient::SavePNG(shot, 320, 180,
		(folder / "desktop-window-scale2.png").string()));

	// The red view's twenty units are forty pixels, edge to edge.
	EXPECT_EQ(pixel(shot, 320, 20, 20), 0xff0000u);
	EXPECT_EQ(pixel(shot, 320, 59, 39), 0xff0000u);
	EXPECT_EQ(pixel(shot, 320, 19, 20), 0xd8d8d8u);
	EXPECT_EQ(pixel(shot, 320, 60, 39), 0xd8d8d8u);
	EXPECT_EQ(pixel(shot, 320, 59, 40), 0xd8d8d8u);
	EXPECT_GT(dark_pixels(shot, 320, BRect(20, 60, 299, 119)), 400)
		<< "the label's text at twice its pixels";
}


TEST_F(DesktopHiDpiTest, PointerDropsAndTheHandComeBackInUnits)
{
	TestWindow* window = new TestWindow(BRect(100, 75, 249, 174), "Units",
		B_TITLED_WINDOW, 0, record);
	WindowScope scope(window, record);
	window->AddChild(new TestView(BRect(0, 0, 49, 49), "corner", record,
		kWhite));
	window->AddChild(new TestView(BRect(50, 50, 99, 99), "target", record,
		kGreen));
	ShowAndWait(window, *record);
	const uint64_t xWindow = XWindowOf(window);

	// Screen unit (160, 135) is view point (10, 10); both of its pixels
	// each way name it.
	X().Click(2 * 160, 2 * 135);
	X().Click(2 * 160 + 1, 2 * 135 + 1);
	ASSERT_TRUE(record->WaitFor("down:target", 2));
	EXPECT_EQ(record->Message("down:target", 0).FindPoint("where"),
		BPoint(10, 10));
	EXPECT_EQ(record->Message("down:target", 1).FindPoint("where"),
		BPoint(10, 10));
	X().Click(2 * 149 + 1, 2 * 124 + 1);
	ASSERT_TRUE(record->WaitFor("down:corner"));
	EXPECT_EQ(record->Message("down:corner").FindPoint("where"),
		BPoint(49, 49)) << "just left of and above the target";
	EXPECT_EQ(record->Count("down:target"), 2);

	X().MovePointer(700, 601);
	BPoint where;
	uint32 buttons = 0;
	Desk().GetPointer(&where, &buttons);
	EXPECT_EQ(where, BPoint(350, 300));

	// Files dropped at a pixel arrive at its unit.
	ScopedTempDir folder;
	const std::string path = folder.Join("picture.png");
	std::ofstream(path) << "image";
	const ProgramResult source = run_program("xdnd_source",
		{ std::to_string(2 * 170 + 1), std::to_string(2 * 140), path },
		environment_with({}));
	ASSERT_EQ(source.status, 0) << source.errors;
	ASSERT_TRUE(record->WaitFor("drop:target"));
	EXPECT_EQ(record->Message("drop:target").DropPoint(), BPoint(170, 140));

	// The window manager moves and sizes the window in pixels; the
	// window hears of whole units.
	Settle(window);
	X().MoveWindow(xWindow, 301, 200);
	// The window's own note is "moved", its views' pointer notes
	// "moved:...".
	ASSERT_TRUE(record->WaitForExactly("moved"));
	EXPECT_EQ(record->MessageExactly("moved").FindPoint("where"),
		BPoint(150, 100));
	X().ResizeWindow(xWindow, 401, 300);
	ASSERT_TRUE(record->WaitFor("resized"));
	EXPECT_EQ(record->Message("resized").FindFloat("width"), 199.0f);
	EXPECT_EQ(record->Message("resized").FindFloat("height"), 149.0f);

	// And the program's own move lands on the pixel of its unit.
	window->Lock();
	window->MoveTo(20, 30);
	window->Unlock();
	ASSERT_TRUE(record->WaitForExactly("moved", 2));
	Screen().Sync();
	const Geometry moved = geometry_of(xWindow);
	EXPECT_EQ(moved.x, 40);
	EXPECT_EQ(moved.y, 60);
}
