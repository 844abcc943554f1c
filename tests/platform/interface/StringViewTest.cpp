// BStringView: its text, drawn where its alignment puts it.
#include <StringView.h>

#include <gtest/gtest.h>

#include <InterfaceDefs.h>
#include <TextInkProbe.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

// The leftmost and rightmost columns of a view that hold dark pixels.
void
ink_columns(BView* view, int32* first, int32* last)
{
	*first = -1;
	*last = -1;
	// The window's thread may be busy with the view, so its size is read under the lock. The
	// pixels are read after unlocking, which is why callers wait for the window to fall idle
	// first.
	view->Window()->Lock();
	const BRect bounds = view->Bounds();
	view->Window()->Unlock();
	for (int32 x = 0; x <= bounds.IntegerWidth(); x++) {
		for (int32 y = 0; y <= bounds.IntegerHeight(); y++) {
			// Pixels are 0xRRGGBB, so the mask keeps blue alone; under half strength counts as
			// ink.
			if ((PixelOf(view, BPoint(x, y)) & 0xff) < 0x80) {
				// Both results stay -1 when no ink is found, and the test's check for left >= 0
				// catches that.
				if (*first < 0)
					*first = x;
				*last = x;
				break;
			}
		}
	}
}

}	// namespace


TEST(StringViewTest, TextAndAlignment)
{
	ScopedWindow<BWindow> window(new BWindow(BRect(100, 100, 519, 139),
		"String views", B_TITLED_WINDOW, B_NOT_RESIZABLE));
	BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL, 0);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	window->AddChild(panel);
	BStringView* label = new BStringView(BRect(10, 10, 410, 22),
		"StrViewSrc", "S・取り込む画像（ 0 個のファイル）");
	panel->AddChild(label);
	EXPECT_STREQ(label->Text(), "S・取り込む画像（ 0 個のファイル）");
	EXPECT_EQ(label->ViewColor(), ui_color(B_PANEL_BACKGROUND_COLOR))
		<< "it takes its parent's colour";
	window.ShowAndWait();

	int32 left, right;
	ink_columns(label, &left, &right);
	EXPECT_GE(left, 0);
	EXPECT_LT(left, 4) << "left aligned";

	window->Lock();
	label->SetText("centred");
	label->SetAlignment(B_ALIGN_CENTER);
	window->Unlock();
	Screen().WaitUntilIdle(window.Get());
	int32 centredLeft, centredRight;
	ink_columns(label, &centredLeft, &centredRight);
	// The label spans 10 to 410, so its own columns run from 0 to 400 and the middle is 200.
	EXPECT_NEAR((centredLeft + centredRight) / 2.0, 200.0, 3.0);

	window->Lock();
	label->SetAlignment(B_ALIGN_RIGHT);
	window->Unlock();
	Screen().WaitUntilIdle(window.Get());
	ink_columns(label, &left, &right);
	// The last column is 400; the text may end up to four columns short of it.
	EXPECT_GT(right, 395);

	window->Lock();
	label->SetText(NULL);
	EXPECT_EQ(label->Text(), nullptr);
	window->Unlock();
}


// A text whose ink needs more rows than its frame has is drawn whole all
// the same: on a baseline moved to keep it inside, and where even that is
// not enough, smaller. Text that fits keeps the view's font.
TEST(StringViewTest, TheTextIsDrawnWholeInsideItsFrame)
{
	const struct {
		float		height;		// rows of the frame, less one
		const char*	text;
	} cases[] = {
		{ 12, "Source images (0 files)" },
		{ 12, "S・取り込む画像（ 0 個のファイル）" },
		{ 8, "Quay (g)" },
		{ 7, "Ág" },
		{ 30, "Tall (y)" },
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.text);
		BPrivate::TextInkProbe probe;
		ScopedWindow<BWindow> window(new BWindow(BRect(100, 100, 519, 149),
			"String views", B_TITLED_WINDOW, B_NOT_RESIZABLE));
		BStringView* label = new BStringView(BRect(10, 10, 410,
			10 + c.height), "StrViewSrc", c.text);
		window->AddChild(label);
		window.ShowAndWait();
		const std::vector<BPrivate::TextInk> drawn = probe.Take();
		ASSERT_FALSE(drawn.empty());
		for (const BPrivate::TextInk& ink : drawn) {
			EXPECT_TRUE(ink.ink.IsValid());
			EXPECT_TRUE(ink.Fits()) << "ink rows " << ink.ink.top << " to "
				<< ink.ink.bottom << " in " << ink.frame.top << " to "
				<< ink.frame.bottom;
			// Only as much smaller as the frame asks for.
			if (c.height >= 12) {
				EXPECT_GE(ink.ink.Height() + 1, 9);
			}
		}
	}
}
