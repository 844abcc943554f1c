// BView: the tree and its hooks, coordinates, resizing modes, and what its
// drawing calls put on the window's pixels.
#include <View.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <Bitmap.h>
#include <Screen.h>
#include <InterfaceDefs.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

// Checks views in real windows: how the tree changes, which hooks run and in what order, how
// coordinates convert, and which pixels drawing leaves behind. Hook tests read the shared list
// sHooks, which they clear before a step so that it holds only what that step caused. Pixel tests
// hand a paint function to a PaintWindow, whose view runs it on each Draw, and read the colours
// back as 0xRRGGBB values. A test that changes a window already on screen locks it, makes the
// change, unlocks it and waits until it is idle, since the drawing happens only after the lock is
// released.
const uint32 kRed = 0xff0000;
const uint32 kWhite = 0xffffff;
const uint32 kBlack = 0x000000;

// One list for all HookViews, so that it shows the order across views and can still be read after
// a view is deleted.
std::vector<std::string> sHooks;


// Records its hooks in sHooks as "name:hook".
class HookView : public BView {
public:
	HookView(BRect frame, const char* name, uint32 mode = B_FOLLOW_NONE,
		uint32 flags = B_WILL_DRAW)
		:
		BView(frame, name, mode, flags)
	{
	}

	void AttachedToWindow() override { _Log("attached"); }
	void AllAttached() override { _Log("all-attached"); }
	void DetachedFromWindow() override { _Log("detached"); }
	void AllDetached() override { _Log("all-detached"); }
	void FrameMoved(BPoint) override { _Log("moved"); }
	void FrameResized(float, float) override { _Log("resized"); }

private:
	void _Log(const char* hook)
	{
		// The name becomes a std::string, so a HookView must be given a name that is not null.
		sHooks.push_back(std::string(Name()) + ":" + hook);
	}
};


// Draws what the test hands it and counts its Draw calls.
class PaintView : public BView {
public:
	// Without a paint function fPaint is empty, and Draw then only counts; what shows is the
	// view's background and its children.
	PaintView(BRect frame, std::function<void(BView*)> paint = nullptr)
		:
		BView(frame, "paint", B_FOLLOW_NONE, B_WILL_DRAW),
		fPaint(paint)
	{
	}

	// Runs in the window's thread, so a test reads draws and lastUpdate with the window locked.
	void Draw(BRect updateRect) override
	{
		draws++;
		lastUpdate = updateRect;
		if (fPaint)
			fPaint(this);
	}

	// Showing the window draws too, so tests compare this with an earlier value, not with a fixed
	// number.
	int32		draws = 0;
	BRect		lastUpdate;

private:
	// May hold references to a test's local variables. Those must be declared before the
	// PaintWindow, so that they are destroyed after it and a late redraw still finds them.
	std::function<void(BView*)> fPaint;
};


// A window of 200 x 150 at (50, 40) holding one view that paints.
struct PaintWindow {
	explicit PaintWindow(std::function<void(BView*)> paint,
		BRect frame = BRect(0, 0, 99, 99))
		:
		window(new BWindow(BRect(50, 40, 249, 189), "Paint",
			B_TITLED_WINDOW, 0))
	{
		view = new PaintView(frame, paint);
		// The window owns the view from here on; the view member only borrows it and is valid as
		// long as the window is.
		window->AddChild(view);
		// Waits for the first drawing, so that a test may read pixels as soon as the constructor
		// returns.
		window.ShowAndWait();
	}

	// Takes the view's own coordinates, which move with its scrolling; points outside the view's
	// frame but inside the window work as well.
	uint32 Pixel(float x, float y) { return PixelOf(view, BPoint(x, y)); }

	ScopedWindow<BWindow>	window;
	PaintView*				view;
};

}	// namespace


TEST(ViewTest, TreeAndHooksInTheirOrder)
{
	sHooks.clear();
	ScopedWindow<BWindow> window(new BWindow(BRect(0, 0, 99, 99), "Tree",
		B_TITLED_WINDOW, 0));
	HookView* parent = new HookView(BRect(0, 0, 50, 50), "parent");
	HookView* first = new HookView(BRect(0, 0, 9, 9), "first");
	HookView* second = new HookView(BRect(10, 0, 19, 9), "second");
	parent->AddChild(second);
	// Inserted before second, so the order of the children is first, second, though second was
	// added earlier.
	parent->AddChild(first, second);
	EXPECT_EQ(parent->ChildAt(0), first);
	EXPECT_EQ(first->NextSibling(), second);
	EXPECT_EQ(second->PreviousSibling(), first);
	EXPECT_EQ(second->NextSibling(), nullptr);
	EXPECT_TRUE(sHooks.empty()) << "nothing is attached without a window";

	window->AddChild(parent);
	// AttachedToWindow goes from the parent down, AllAttached from the children up: a parent hears
	// the latter only once its whole subtree has heard it.
	EXPECT_EQ(sHooks, (std::vector<std::string>{ "parent:attached",
		"first:attached", "second:attached", "first:all-attached",
		"second:all-attached", "parent:all-attached" }));
	EXPECT_EQ(parent->Window(), window.Get());
	EXPECT_EQ(second->Window(), window.Get());
	EXPECT_EQ(parent->Parent(), nullptr);
	EXPECT_EQ(second->Parent(), parent);
	EXPECT_EQ(window->FindView("second"), second);
	EXPECT_EQ(parent->FindView("parent"), parent);
	EXPECT_EQ(window->CountChildren(), 1);
	EXPECT_EQ(window->ChildAt(0), parent);
	EXPECT_EQ(second->Looper(), window.Get());
	EXPECT_EQ(second->NextHandler(), parent) << "unknown messages go up";
	EXPECT_EQ(parent->NextHandler(), window.Get());

	sHooks.clear();
	// Removing a view does not delete it: it belongs to the test again, which deletes it below. A
	// second removal finds no such child and answers false.
	ASSERT_TRUE(parent->RemoveChild(first));
	EXPECT_EQ(sHooks, (std::vector<std::string>{ "first:detached",
		"first:all-detached" }));
	EXPECT_EQ(first->Window(), nullptr);
	EXPECT_EQ(first->Looper(), nullptr);
	EXPECT_FALSE(parent->RemoveChild(first));
	EXPECT_EQ(parent->CountChildren(), 1);
	delete first;

	// Deleting an attached view takes it out of its window first; its
	// children, still whole, hear that they leave, and go with it.
	sHooks.clear();
	delete parent;
	EXPECT_EQ(window->CountChildren(), 0);
	// The parent itself logs nothing: once BView's destructor runs, its HookView part is gone and
	// the overridden hooks are no longer reached.
	EXPECT_EQ(sHooks, (std::vector<std::string>{ "second:detached",
		"second:all-detached" }));
}


TEST(ViewTest, CoordinatesThroughParentsScrollingAndTheScreen)
{
	ScopedWindow<BWindow> window(new BWindow(BRect(100, 50, 399, 249), "Coords",
		B_TITLED_WINDOW, 0));
	BView* outer = new BView(BRect(10, 20, 209, 119), "outer", B_FOLLOW_NONE,
		0);
	BView* inner = new BView(BRect(5, 5, 54, 54), "inner", B_FOLLOW_NONE, 0);
	outer->AddChild(inner);
	window->AddChild(outer);

	EXPECT_EQ(inner->Frame(), BRect(5, 5, 54, 54));
	EXPECT_EQ(inner->Bounds(), BRect(0, 0, 49, 49));
	EXPECT_EQ(inner->ConvertToParent(BPoint(1, 2)), BPoint(6, 7));
	// The window's corner plus both frames' corners: 100 + 10 + 5 = 115 across and 50 + 20 + 5 =
	// 75 down.
	EXPECT_EQ(inner->ConvertToScreen(BPoint(0, 0)), BPoint(115, 75));
	EXPECT_EQ(inner->ConvertFromScreen(BPoint(115, 75)), BPoint(0, 0));
	EXPECT_EQ(inner->ConvertToScreen(BRect(0, 0, 9, 9)),
		BRect(115, 75, 124, 84));

	// Scrolling the outer view moves what it shows, its children too.
	outer->ScrollTo(BPoint(0, 30));
	EXPECT_EQ(outer->Bounds(), BRect(0, 30, 199, 129));
	// The outer view now shows its row 30 at its top, so the inner view stands 30 higher: 75 - 30
	// = 45.
	EXPECT_EQ(inner->ConvertToScreen(BPoint(0, 0)), BPoint(115, 45));
	// The corner of the outer view's frame is the corner of its scrolled bounds, not its origin.
	EXPECT_EQ(outer->ConvertFromParent(BPoint(10, 20)), BPoint(0, 30));
	outer->ScrollBy(0, -30);
	EXPECT_EQ(outer->Bounds().LeftTop(), B_ORIGIN);
}


TEST(ViewTest, ResizingModesFollowTheParent)
{
	struct Case {
		uint32	mode;
		BRect	after;
	};
	// The parent grows by 40 x 20 from 100 x 100; the child starts at
	// (10, 10, 29, 29).
	const Case cases[] = {
		{ B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 29, 29) },
		{ B_FOLLOW_NONE, BRect(10, 10, 29, 29) },
		{ B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(50, 30, 69, 49) },
		{ B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 69, 29) },
		{ B_FOLLOW_ALL_SIDES, BRect(10, 10, 69, 49) },
		{ B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(30, 20, 49, 39) },
		{ B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(10, 10, 29, 49) },
	};
	// An edge that follows the right or bottom moves by the full growth (10 + 40 = 50), a centred
	// child by half of it (10 + 20 = 30), and a child held on both sides moves only its far edge
	// (29 + 40 = 69).
	for (const Case& test : cases) {
		// The parent is never put in a window: layout must follow a resize without one. It deletes
		// the child when it goes out of scope.
		BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
		BView* child = new BView(BRect(10, 10, 29, 29), "child", test.mode, 0);
		parent.AddChild(child);
		parent.ResizeBy(40, 20);
		EXPECT_EQ(child->Frame(), test.after) << std::hex << test.mode;
	}
}


TEST(ViewTest, FrameHooksOnlyWithFrameEvents)
{
	sHooks.clear();
	ScopedWindow<BWindow> window(new BWindow(BRect(0, 0, 99, 99), "Frames",
		B_TITLED_WINDOW, 0));
	HookView* quiet = new HookView(BRect(0, 0, 9, 9), "quiet");
	HookView* told = new HookView(BRect(0, 0, 9, 9), "told", B_FOLLOW_NONE,
		B_FRAME_EVENTS);
	window->AddChild(quiet);
	window->AddChild(told);
	// Drops the entries that attaching the two views has just made.
	sHooks.clear();
	quiet->MoveTo(5, 5);
	quiet->ResizeTo(20, 20);
	told->MoveBy(5, 0);
	told->ResizeBy(0, 10);
	// A move by nothing must not call FrameMoved, so the list below holds a single "moved".
	told->MoveBy(0, 0);
	EXPECT_EQ(sHooks, (std::vector<std::string>{ "told:moved",
		"told:resized" }));
	// ResizeTo takes the distance between the edges, not a count of pixels: 5 + 20 = 25, which
	// makes the view 21 pixels wide.
	EXPECT_EQ(quiet->Frame(), BRect(5, 5, 25, 25));
	EXPECT_EQ(told->Frame(), BRect(5, 0, 14, 19));
}


TEST(ViewTest, RectanglesCoverTheirInclusiveEdges)
{
	// No view colour is set, so pixels the function leaves alone are expected to be white.
	PaintWindow test([](BView* view) {
		view->SetHighColor(255, 0, 0);
		view->FillRect(BRect(10, 10, 19, 19));
		view->SetHighColor(0, 0, 0);
		view->StrokeRect(BRect(30, 30, 39, 34));
		view->StrokeLine(BPoint(50, 50), BPoint(59, 50));
	});
	// The filled 10 x 10 square: pixels 10..19, not 9 or 20.
	EXPECT_EQ(test.Pixel(10, 10), kRed);
	EXPECT_EQ(test.Pixel(19, 19), kRed);
	EXPECT_EQ(test.Pixel(9, 10), kWhite);
	EXPECT_EQ(test.Pixel(20, 19), kWhite);
	// The outline lies on the edge pixels, crisp, with the inside empty.
	EXPECT_EQ(test.Pixel(30, 30), kBlack);
	EXPECT_EQ(test.Pixel(39, 34), kBlack);
	EXPECT_EQ(test.Pixel(35, 30), kBlack);
	EXPECT_EQ(test.Pixel(35, 32), kWhite);
	EXPECT_EQ(test.Pixel(40, 34), kWhite);
	// The line includes both ends and is one pixel thick.
	EXPECT_EQ(test.Pixel(50, 50), kBlack);
	EXPECT_EQ(test.Pixel(59, 50), kBlack);
	EXPECT_EQ(test.Pixel(60, 50), kWhite);
	EXPECT_EQ(test.Pixel(55, 49), kWhite);
	EXPECT_EQ(test.Pixel(55, 51), kWhite);
}


TEST(ViewTest, ViewColourChildrenAndHiddenViews)
{
	PaintWindow test(nullptr);
	BWindow* window = test.window.Get();
	window->Lock();
	test.view->SetViewColor(0, 0, 255);
	BView* see = new BView(BRect(10, 10, 19, 19), "see", B_FOLLOW_NONE, 0);
	// A transparent view gets no background of its own, so the parent's blue stays visible where
	// it lies.
	see->SetViewColor(B_TRANSPARENT_COLOR);
	BView* hidden = new BView(BRect(30, 10, 39, 19), "hidden", B_FOLLOW_NONE,
		0);
	hidden->SetViewColor(255, 0, 0);
	hidden->Hide();
	BView* green = new BView(BRect(50, 10, 59, 19), "green", B_FOLLOW_NONE, 0);
	green->SetViewColor(0, 255, 0);
	test.view->AddChild(see);
	test.view->AddChild(hidden);
	test.view->AddChild(green);
	test.view->Invalidate();
	window->Unlock();
	Screen().WaitUntilIdle(window);

	EXPECT_EQ(test.Pixel(5, 5), 0x0000ffu);
	EXPECT_EQ(test.Pixel(15, 15), 0x0000ffu) << "transparent shows the parent";
	EXPECT_EQ(test.Pixel(35, 15), 0x0000ffu) << "hidden views are not drawn";
	EXPECT_EQ(test.Pixel(55, 15), 0x00ff00u);
	// At x = 150 the point lies right of the view, which ends at 99, but still in the window,
	// which is 200 wide.
	EXPECT_EQ(test.Pixel(150, 5), kWhite) << "the window's own background";

	window->Lock();
	// No Invalidate follows: showing the view has to bring about its drawing by itself.
	hidden->Show();
	EXPECT_FALSE(hidden->IsHidden());
	window->Unlock();
	Screen().WaitUntilIdle(window);
	EXPECT_EQ(test.Pixel(35, 15), kRed);
}


TEST(ViewTest, InvalidationsCoalesceIntoOneDraw)
{
	PaintWindow test(nullptr);
	BWindow* window = test.window.Get();
	// The lock is held over the whole loop, so the window's thread cannot draw between two
	// invalidations.
	window->Lock();
	const int32 before = test.view->draws;
	for (int32 i = 0; i < 1000; i++)
		test.view->Invalidate(BRect(i % 50, 0, i % 50, 0));
	window->Unlock();
	Screen().WaitUntilIdle(window);
	window->Lock();
	EXPECT_EQ(test.view->draws, before + 1);
	// The 1000 rectangles are single pixels in columns 0 to 49 of row 0, and the one update covers
	// their union.
	EXPECT_EQ(test.view->lastUpdate, BRect(0, 0, 49, 0));
	window->Unlock();
}


TEST(ViewTest, TextIsDrawnOnItsBaselineInTheHighColour)
{
	BPoint penAfter;
	PaintWindow test([&penAfter](BView* view) {
		view->SetHighColor(0, 0, 0);
		view->DrawString("Hg", BPoint(10, 40));
		penAfter = view->PenLocation();
	});
	font_height height;
	be_plain_font->GetHeight(&height);
	// Ink above the baseline (the H) and below it (the g's tail), none
	// far outside.
	bool above = false;
	bool below = false;
	for (int32 x = 10; x < 30; x++) {
		// Row 36, four above the baseline, must be hit by the H; row 42, two below it, only by the
		// tail of the g. One inked pixel anywhere in columns 10 to 29 is enough for each.
		above |= test.Pixel(x, 40 - 4) != kWhite;
		below |= test.Pixel(x, 42) != kWhite;
		EXPECT_EQ(test.Pixel(x, 40 - height.ascent - 3), kWhite);
	}
	EXPECT_TRUE(above);
	EXPECT_TRUE(below);
	EXPECT_EQ(test.Pixel(8, 38), kWhite);
	// Drawing moves the pen by the string's width and leaves it on the baseline.
	EXPECT_FLOAT_EQ(penAfter.x, 10 + be_plain_font->StringWidth("Hg"));
	EXPECT_EQ(penAfter.y, 40);
}


TEST(ViewTest, BitmapsInCopyOverAndAlphaModes)
{
	// A 2 x 1 colour-mapped bitmap: red, then the transparent index.
	BBitmap bitmap(BRect(0, 0, 1, 0), B_CMAP8);
	uint8* bits = static_cast<uint8*>(bitmap.Bits());
	bits[0] = BScreen().IndexForColor(255, 0, 0);
	// This index stands for transparency, not for a colour; each drawing mode below treats it in
	// its own way.
	bits[1] = B_TRANSPARENT_MAGIC_CMAP8;

	PaintWindow test([&bitmap](BView* view) {
		view->SetLowColor(0, 0, 255);
		view->SetHighColor(0, 255, 0);
		// A green ground under all four bitmaps, so that a pixel left out shows as green and one
		// painted in the low colour as blue.
		view->FillRect(BRect(0, 0, 99, 9));
		view->SetDrawingMode(B_OP_COPY);
		view->DrawBitmap(&bitmap, BPoint(10, 2));
		view->SetDrawingMode(B_OP_OVER);
		view->DrawBitmap(&bitmap, BPoint(20, 2));
		view->SetDrawingMode(B_OP_ALPHA);
		view->SetBlendingMode(B_CONSTANT_ALPHA, B_ALPHA_OVERLAY);
		// With constant alpha the strength comes from the high colour: 128 of 255 gives red 128
		// over green 255 * 127 / 255 = 127.
		view->SetHighColor(0, 0, 0, 128);
		view->DrawBitmap(&bitmap, BPoint(30, 2));
		view->SetBlendingMode(B_PIXEL_ALPHA, B_ALPHA_OVERLAY);
		// Two by one pixels stretched over four by two: columns 40 and 41 come from the red pixel,
		// 42 and 43 from the transparent one.
		view->DrawBitmap(&bitmap, BRect(0, 0, 1, 0), BRect(40, 2, 43, 3));
	});
	EXPECT_EQ(test.Pixel(10, 2), kRed);
	EXPECT_EQ(test.Pixel(11, 2), 0x0000ffu) << "copy paints it the low colour";
	EXPECT_EQ(test.Pixel(21, 2), 0x00ff00u) << "over leaves it out";
	// Half the red over the green.
	const uint32 half = test.Pixel(30, 2);
	EXPECT_NEAR(int((half >> 16) & 0xff), 128, 2);
	EXPECT_NEAR(int((half >> 8) & 0xff), 127, 2);
	EXPECT_EQ(test.Pixel(31, 2), 0x00ff00u);
	// Scaled to twice its size.
	EXPECT_EQ(test.Pixel(41, 3), kRed);
	EXPECT_EQ(test.Pixel(42, 2), 0x00ff00u);
}


TEST(ViewTest, ScrolledContentMovesOnScreen)
{
	PaintWindow test([](BView* view) {
		view->SetHighColor(255, 0, 0);
		view->FillRect(BRect(20, 20, 29, 29));
	});
	EXPECT_EQ(test.Pixel(20, 20), kRed);
	test.window->Lock();
	test.view->ScrollTo(10, 0);
	test.window->Unlock();
	Screen().WaitUntilIdle(test.window.Get());
	// The view's own coordinates scrolled with it; on screen the square
	// moved ten pixels to the left.
	const uint32 screenPixel = [&] {
		// Reads the window's pixels directly, because Pixel would follow the scrolling and could
		// not show that the square moved.
		uint32 rgb = 0;
		Screen().PixelAt(test.window.Get(), BPoint(10, 20), &rgb);
		return rgb;
	}();
	EXPECT_EQ(screenPixel, kRed);
	// In the view's coordinates the square is still at 20, as Pixel converts through the scrolled
	// bounds.
	EXPECT_EQ(test.Pixel(20, 20), kRed);
}


// The columns of a band of rows that hold dark ink, as [first, last]; -1
// where there is none.
std::pair<int32, int32>
ink_columns(PaintWindow& test, int32 top, int32 bottom, int32 width)
{
	// Goes from left to right: first is set once, second at every inked column, so gaps between
	// letters do not matter. The width is exclusive, the bottom row inclusive.
	std::pair<int32, int32> ink(-1, -1);
	for (int32 x = 0; x < width; x++) {
		for (int32 y = top; y <= bottom; y++) {
			const uint32 rgb = test.Pixel(x, y);
			// All three channels must be dark, which leaves out the blue and red shapes and the
			// pale edges of smoothed letters.
			if ((rgb >> 16) < 0x60 && ((rgb >> 8) & 0xff) < 0x60
				&& (rgb & 0xff) < 0x60) {
				if (ink.first < 0)
					ink.first = x;
				ink.second = x;
				break;
			}
		}
	}
	return ink;
}


// Texts in Latin and Japanese, plain and bold, and each kind of shape come
// out where and in the colour they were drawn; the picture is kept for a
// person to look at.
TEST(ViewTest, ShapesAndTextsAreDrawnWhereAndAsAsked)
{
	const char* const plain = "Mippleton Pelko";
	const char* const japanese = "みっぷるとんぺるこぉ・画像";
	const char* const bold = "Bold 太字";
	PaintWindow test([&](BView* view) {
		view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		view->SetHighColor(0, 0, 0);
		view->DrawString(plain, BPoint(10, 20));
		view->DrawString(japanese, BPoint(10, 40));
		view->SetFont(be_bold_font);
		view->DrawString(bold, BPoint(10, 60));
		view->SetHighColor(0, 0, 229);
		view->StrokeRoundRect(BRect(10, 70, 60, 95), 4, 4);
		view->FillEllipse(BRect(70, 70, 95, 95));
		view->SetHighColor(200, 0, 0);
		view->StrokeEllipse(BRect(100, 70, 125, 95));
		view->FillTriangle(BPoint(135, 95), BPoint(160, 95), BPoint(147, 70));
		view->StrokeArc(BRect(165, 70, 190, 95), 0, 180);
		view->FillRect(BRect(10, 100, 60, 110), B_MIXED_COLORS);
		view->InvertRect(BRect(70, 100, 120, 110));
	}, BRect(0, 0, 199, 149));
	SaveScreenshot(test.window.Get(), "ViewTest-Shapes");

	// Where nothing was drawn.
	const uint32 background = test.Pixel(195, 145);
	// The colours set while drawing, as pixels: 229 is 0xe5 and 200 is 0xc8.
	const uint32 blue = 0x0000e5;
	const uint32 red = 0xc80000;

	// Each text from its pen on, as wide as its font lays it out: the
	// Japanese one too, in a font that has its characters.
	struct Text {
		const char*	text;
		const BFont* font;
		int32		baseline;
	};
	for (const Text& t : { Text{ plain, be_plain_font, 20 },
			Text{ japanese, be_plain_font, 40 },
			Text{ bold, be_bold_font, 60 } }) {
		SCOPED_TRACE(t.text);
		const float width = t.font->StringWidth(t.text);
		// Sixteen rows around each baseline: 8 to 23, 28 to 43 and 48 to 63. The bands do not
		// overlap and end above the shapes, which start at row 70.
		const std::pair<int32, int32> ink = ink_columns(test,
			t.baseline - 12, t.baseline + 3, 200);
		ASSERT_GE(ink.first, 0) << "nothing drawn";
		EXPECT_GE(ink.first, 10);
		EXPECT_LE(ink.first, 12);
		// Ink may be a little narrower than the laid-out width, which includes the space beside
		// the letters; missing characters would fall well below 85 percent.
		EXPECT_GE(ink.second - ink.first + 1, width * 0.85f);
		EXPECT_LE(ink.second, 10 + width + 1);
	}
	EXPECT_GT(be_bold_font->StringWidth(bold),
		be_plain_font->StringWidth(bold)) << "bold is not the plain font";

	// Filled shapes are filled, stroked ones only outlined.
	EXPECT_EQ(test.Pixel(82, 82), blue) << "the filled ellipse";
	EXPECT_EQ(test.Pixel(35, 82), background) << "inside the stroked rect";
	EXPECT_EQ(test.Pixel(10, 82), blue) << "the stroked rect's side";
	EXPECT_EQ(test.Pixel(112, 82), background) << "inside the ellipse";
	// A curve's edge may be blended with the background, so this asks only for a reddish pixel,
	// not for the exact colour.
	const uint32 side = test.Pixel(100, 82);
	EXPECT_TRUE((side >> 16) > 0x80 && (side & 0xff) < 0x80)
		<< "the ellipse's side: " << std::hex << side;
	EXPECT_EQ(test.Pixel(147, 88), red) << "the filled triangle";
	// In row 75 the triangle's left side is at about 147 - 12 * 5 / 25 = 144.6, so 140 lies
	// outside it.
	EXPECT_EQ(test.Pixel(140, 75), background) << "beside the triangle";
	// The arc from 0 to 180 degrees is the upper half.
	EXPECT_NE(test.Pixel(177, 70), background) << "the arc's top";
	EXPECT_EQ(test.Pixel(177, 95), background) << "below the arc";
	// The mixed pattern alternates the high and the (white) low colour.
	const uint32 first = test.Pixel(20, 105);
	const uint32 next = test.Pixel(21, 105);
	EXPECT_NE(first, next);
	for (uint32 mixed : { first, next })
		EXPECT_TRUE(mixed == red || mixed == kWhite) << std::hex << mixed;
	// The mask drops the top byte, which the complement sets but a 0xRRGGBB pixel leaves zero.
	EXPECT_EQ(test.Pixel(90, 105), ~background & 0xffffff) << "inverted";
	EXPECT_EQ(test.Pixel(130, 105), background) << "beside the inverted rect";
}
