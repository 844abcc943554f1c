// Windows on a high-density screen: the display asks for two pixels a
// unit, the views still lay out and draw in units, and the window's image
// holds the pixels: edges and lines land on whole pixels, text is drawn
// at the finer size (not blown up from the coarse one), pictures are
// smoothed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <Bitmap.h>
#include <Font.h>
#include <Screen.h>
#include <View.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

const uint32 kRed = 0xff0000;
const uint32 kBlue = 0x0000ff;
const uint32 kWhite = 0xffffff;
const uint32 kBlack = 0x000000;


class PaintView : public BView {
public:
	explicit PaintView(std::function<void(BView*)> paint)
		:
		BView(BRect(0, 0, 99, 79), "paint", B_FOLLOW_NONE, B_WILL_DRAW),
		fPaint(std::move(paint))
	{
	}

	void Draw(BRect) override { fPaint(this); }

private:
	std::function<void(BView*)> fPaint;
};


// A shown window of 100 x 80 units whose one view paints, at a scale.
struct ScaledWindow {
	ScaledWindow(int32 scale, std::function<void(BView*)> paint)
	{
		EXPECT_EQ(Screen().SetScale(scale), B_OK);
		window = std::make_unique<ScopedWindow<BWindow>>(new BWindow(
			BRect(30, 20, 129, 99), "Scaled", B_TITLED_WINDOW, 0));
		(*window)->AddChild(new PaintView(std::move(paint)));
		window->ShowAndWait();
	}

	uint32 Pixel(int32 x, int32 y)
	{
		uint32 rgb = 0xdeadbeef;
		Screen().ImagePixelAt(window->Get(), x, y, &rgb);
		return rgb;
	}

	std::unique_ptr<ScopedWindow<BWindow>> window;
};


// Pixels of an area that are not the white ground, and whether any two
// by two block of them is not of one colour (what a blown-up picture
// never has).
struct Ink {
	int32	pixels = 0;
	bool	finerThanBlocks = false;
};


Ink
ink_in(ScaledWindow& test, int32 left, int32 top, int32 right, int32 bottom)
{
	Ink ink;
	for (int32 y = top; y <= bottom; y++) {
		for (int32 x = left; x <= right; x++) {
			if (test.Pixel(x, y) != kWhite)
				ink.pixels++;
		}
	}
	for (int32 y = top - top % 2; y + 1 <= bottom; y += 2) {
		for (int32 x = left - left % 2; x + 1 <= right; x += 2) {
			const uint32 first = test.Pixel(x, y);
			if (test.Pixel(x + 1, y) != first || test.Pixel(x, y + 1) != first
				|| test.Pixel(x + 1, y + 1) != first) {
				ink.finerThanBlocks = true;
			}
		}
	}
	return ink;
}

}	// namespace


TEST(DrawingScaleTest, EveryUnitIsTwoSharpPixelsEachWay)
{
	ScaledWindow test(2, [](BView* view) {
		view->SetHighColor(255, 0, 0);
		view->FillRect(BRect(10, 10, 19, 14));
		view->SetHighColor(0, 0, 0);
		view->StrokeLine(BPoint(10, 30), BPoint(59, 30));
	});
	// The frame stays in units; the image has twice the pixels.
	EXPECT_EQ(Screen().FrameOf(test.window->Get()), BRect(30, 20, 129, 99));
	EXPECT_NE(test.Pixel(199, 159), 0xdeadbeefu);
	EXPECT_EQ(test.Pixel(200, 0), 0xdeadbeefu) << "no pixel past 200";
	EXPECT_EQ(test.Pixel(160, 0), kWhite);

	// The rectangle's inclusive edges, on whole pixels.
	EXPECT_EQ(test.Pixel(20, 20), kRed);
	EXPECT_EQ(test.Pixel(39, 29), kRed);
	EXPECT_EQ(test.Pixel(19, 20), kWhite);
	EXPECT_EQ(test.Pixel(40, 29), kWhite);
	EXPECT_EQ(test.Pixel(39, 30), kWhite);
	// A line of one unit is two pixels thick, with no grey beside it.
	for (int32 x = 20; x < 120; x += 33) {
		EXPECT_EQ(test.Pixel(x, 60), kBlack) << x;
		EXPECT_EQ(test.Pixel(x, 61), kBlack) << x;
		EXPECT_EQ(test.Pixel(x, 59), kWhite) << x;
		EXPECT_EQ(test.Pixel(x, 62), kWhite) << x;
	}
	// A point of the window still names a unit.
	uint32 rgb = 0;
	ASSERT_TRUE(Screen().PixelAt(test.window->Get(), BPoint(10, 10), &rgb));
	EXPECT_EQ(rgb, kRed);
	EXPECT_EQ(Screen().SetScale(1), B_NOT_ALLOWED)
		<< "not while a window has its image";
}


TEST(DrawingScaleTest, TextIsDrawnAtTheFinerSizeInTheSameLayout)
{
	const auto paint = [](BView* view) {
		view->SetHighColor(0, 0, 0);
		view->DrawString("Hg Rsrc", BPoint(10, 40));
	};
	Ink coarse;
	{
		ScaledWindow test(1, paint);
		coarse = ink_in(test, 0, 0, 99, 79);
	}
	ScaledWindow test(2, paint);
	const Ink fine = ink_in(test, 0, 0, 199, 159);
	ASSERT_GT(coarse.pixels, 20);
	EXPECT_GT(fine.pixels, coarse.pixels * 3) << "about four times the pixels";
	EXPECT_LT(fine.pixels, coarse.pixels * 5);
	EXPECT_TRUE(fine.finerThanBlocks) << "drawn, not blown up";
	// Laid out in units as at scale 1: nothing left of the pen, nothing
	// past the string's width.
	const int32 right = 10 + int32(be_plain_font->StringWidth("Hg Rsrc")) + 2;
	EXPECT_EQ(ink_in(test, 0, 0, 17, 159).pixels, 0);
	EXPECT_EQ(ink_in(test, right * 2, 0, 199, 159).pixels, 0);
}


TEST(DrawingScaleTest, PicturesAreSmoothedNotBlocky)
{
	// Two pixels side by side, red and blue, drawn one for one.
	BBitmap bitmap(BRect(0, 0, 1, 0), B_RGB32);
	uint32* bits = static_cast<uint32*>(bitmap.Bits());
	bits[0] = 0xffff0000;
	bits[1] = 0xff0000ff;
	const auto paint = [&bitmap](BView* view) {
		view->DrawBitmap(&bitmap, BPoint(10, 10));
	};
	{
		ScaledWindow test(1, paint);
		EXPECT_EQ(test.Pixel(10, 10), kRed) << "one for one at scale 1";
		EXPECT_EQ(test.Pixel(11, 10), kBlue);
	}
	ScaledWindow test(2, paint);
	// The picture covers its two units, four pixels; between its two
	// colours the pixels blend.
	EXPECT_EQ(test.Pixel(19, 20), kWhite);
	EXPECT_EQ(test.Pixel(24, 20), kWhite);
	const uint32 middle = test.Pixel(21, 20);
	EXPECT_NE(middle, kRed);
	EXPECT_NE(middle, kBlue);
	EXPECT_GT((middle >> 16) & 0xff, 0x40u) << "still mostly red";
	EXPECT_GT(middle & 0xff, 0x00u) << "with some of the blue";
}
