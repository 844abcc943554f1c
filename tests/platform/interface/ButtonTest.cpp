// BButton on the headless display: clicked by the mouse and the keyboard,
// drawn pressed, focused and as the default button, its label whole.
#include <Button.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include <InterfaceDefs.h>
#include <Message.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

const uint32 kClicked = 'clkd';


// A window with two buttons that report to one log. It is built but not shown, so that a test can
// still set the focus or the default button first.
struct ButtonWindow {
	ButtonWindow()
		:
		window(new BWindow(BRect(100, 100, 299, 179), "Buttons",
			B_TITLED_WINDOW, B_NOT_RESIZABLE))
	{
		BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL, 0);
		panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		window->AddChild(panel);
		button = new BButton(BRect(10, 10, 89, 34), "ok", "OK",
			new BMessage(kClicked));
		other = new BButton(BRect(100, 10, 179, 34), "cancel", "Cancel",
			new BMessage('cncl'));
		panel->AddChild(button);
		panel->AddChild(other);
		button->SetTarget(log.Get());
		other->SetTarget(log.Get());
	}

	// Declared before the window, so it is destroyed after it and the buttons' target outlives
	// them.
	ScopedLog				log;
	ScopedWindow<BWindow>	window;
	// Both buttons belong to the window once added to its panel, so they are not deleted here and
	// hold only as long as it lives.
	BButton*				button;
	BButton*				other;
};

}	// namespace


TEST(ButtonTest, ClickSendsMessageWithSourceAndWhen)
{
	ButtonWindow test;
	test.window.ShowAndWait();

	Screen().Click(CenterOf(test.button));
	ASSERT_TRUE(test.log->WaitFor(kClicked));
	BMessage clicked = test.log->Last(kClicked);
	void* source = nullptr;
	EXPECT_EQ(clicked.FindPointer("source", &source), B_OK);
	EXPECT_EQ(source, test.button);
	EXPECT_GT(clicked.FindInt64("when"), 0);
	// The other button, which was not clicked, must stay silent.
	EXPECT_EQ(test.log->Count('cncl'), 0);
}


// What the eye finds in a button, read from the window's picture: the
// columns of the face that hold label ink, and the pixels drawn in the
// colour of the keyboard focus.
struct ButtonLook {
	int32	inkLeft = -1;
	int32	inkRight = -1;
	int32	focusPixels = 0;
	int32	faceLeft = 0;
	int32	faceRight = 0;
};


ButtonLook
look_of(BButton* button)
{
	button->Window()->Lock();
	const BRect bounds = button->Bounds();
	button->Window()->Unlock();
	const rgb_color focus = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
	const uint32 focusRGB = uint32(focus.red) << 16 | uint32(focus.green) << 8
		| focus.blue;
	ButtonLook look;
	// Inside the default ring, the outline and its rounded corners.
	look.faceLeft = int32(bounds.left) + 7;
	look.faceRight = int32(bounds.right) - 7;
	for (int32 x = look.faceLeft; x <= look.faceRight; x++) {
		for (int32 y = int32(bounds.top) + 5; y <= int32(bounds.bottom) - 5;
				y++) {
			const uint32 rgb = PixelOf(button, BPoint(x, y));
			if (rgb == focusRGB)
				look.focusPixels++;
			else if ((rgb >> 16) < 0x80 && ((rgb >> 8) & 0xff) < 0x80) {
				if (look.inkLeft < 0)
					look.inkLeft = x;
				look.inkRight = x;
			}
		}
	}
	return look;
}


// In both languages each label is drawn whole, in the middle of its face;
// the focused button shows the focus and only it, the default button its
// ring. The pictures are kept for a person to look at.
TEST(ButtonTest, LabelsCentredFocusAndRingInEnglishAndJapanese)
{
	struct Case {
		const char*	picture;
		const char*	okLabel;
		const char*	cancelLabel;
	};
	const Case cases[] = {
		{ "ButtonTest-English", "OK", "Cancel" },
		{ "ButtonTest-Japanese", "G・実行", "キャンセル" },
	};
	ButtonWindow test;
	test.window->SetDefaultButton(test.button);
	test.window->Lock();
	test.other->MakeFocus(true);
	test.window->Unlock();
	test.window.ShowAndWait();
	for (const Case& c : cases) {
		SCOPED_TRACE(c.picture);
		test.window->Lock();
		test.button->SetLabel(c.okLabel);
		test.other->SetLabel(c.cancelLabel);
		test.window->Unlock();
		Screen().WaitUntilIdle(test.window.Get());
		SaveScreenshot(test.window.Get(), c.picture);

		for (BButton* button : { test.button, test.other }) {
			SCOPED_TRACE(button->Label());
			const ButtonLook look = look_of(button);
			ASSERT_GE(look.inkLeft, 0) << "no label drawn";
			test.window->Lock();
			const float labelWidth = button->StringWidth(button->Label());
			test.window->Unlock();
			// Whole: as wide as the font lays it out, give or take the
			// edges of the glyphs, and clear of the outline.
			const int32 inkWidth = look.inkRight - look.inkLeft + 1;
			EXPECT_GE(inkWidth, labelWidth * 0.8f);
			EXPECT_LE(inkWidth, labelWidth + 2);
			EXPECT_GT(look.inkLeft, look.faceLeft);
			EXPECT_LT(look.inkRight, look.faceRight);
			EXPECT_LE(std::abs((look.inkLeft - look.faceLeft)
				- (look.faceRight - look.inkRight)), 3) << "off the middle";
			EXPECT_EQ(look.focusPixels > 0, button == test.other)
				<< "the focus shows on the focused button only";
		}
		EXPECT_LT(PixelOf(test.button, BPoint(1, 12)) & 0xff, 0x80u)
			<< "the default ring is dark";
		EXPECT_GT(PixelOf(test.other, BPoint(1, 12)) & 0xff, 0x80u)
			<< "no ring around the other button";
	}
}


TEST(ButtonTest, ReleasedOutsideOrDisabledItSendsNothing)
{
	ButtonWindow test;
	test.window.ShowAndWait();
	const BPoint inside = CenterOf(test.button);

	// Pressed inside but let go 100 pixels lower, well below a button 24 high, which must cancel
	// the click.
	Screen().MouseDown(inside);
	Screen().MouseMove(BPoint(inside.x, inside.y + 100));
	Screen().MouseUp(BPoint(inside.x, inside.y + 100));
	test.window->Lock();
	test.button->SetEnabled(false);
	test.window->Unlock();
	Screen().Click(inside);
	// This click marks the end: input is handled in order, so once its message is in the log, one
	// from the earlier clicks would be there too. Without it, a count of 0 could just mean too
	// early.
	Screen().Click(CenterOf(test.other));
	ASSERT_TRUE(test.log->WaitFor('cncl'));
	EXPECT_EQ(test.log->Count(kClicked), 0);
	test.window->Lock();
	EXPECT_EQ(test.button->Value(), B_CONTROL_OFF);
	test.window->Unlock();
}


// Space and Enter each give one click, and the x none.
TEST(ButtonTest, SpaceAndEnterClickTheFocusedButton)
{
	ButtonWindow test;
	test.window->Lock();
	test.button->MakeFocus(true);
	test.window->Unlock();
	test.window.ShowAndWait();

	Screen().TypeChar(' ');
	Screen().TypeChar(B_ENTER);
	Screen().TypeChar('x');
	ASSERT_TRUE(test.log->WaitFor(kClicked, 2));
	// Lets the window finish with the x before counting, so that a third message would be seen.
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.log->Count(kClicked), 2);
}


TEST(ButtonTest, DrawnPressedAtValueOneAndRingedAsDefault)
{
	ButtonWindow test;
	test.window.ShowAndWait();
	// A point of the face, away from the label.
	const BPoint face(6, 12);
	const uint32 up = PixelOf(test.button, face);

	test.window->Lock();
	test.button->SetValue(B_CONTROL_ON);
	test.window->Unlock();
	// Read without waiting for the window to go idle, because setting the value has to draw at
	// once.
	const uint32 down = PixelOf(test.button, face);
	EXPECT_LT(down & 0xff, up & 0xff) << "pressed is darker, at once";

	test.window->Lock();
	test.button->SetValue(B_CONTROL_OFF);
	// With neither button the default, their edges look alike, so the dark pixel found there later
	// comes from the ring alone.
	EXPECT_EQ(PixelOf(test.button, BPoint(1, 12)),
		PixelOf(test.other, BPoint(1, 12)));
	test.button->MakeDefault(true);
	EXPECT_EQ(test.window->DefaultButton(), test.button);
	test.window->Unlock();
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_LT(PixelOf(test.button, BPoint(1, 12)) & 0xff, 0x80u)
		<< "the default ring is dark";
}


// Works on buttons that are in no window, so the sizes come from the label, the font and the
// default state alone.
TEST(ButtonTest, PreferredSizeFollowsTheLabel)
{
	BButton shortButton(BRect(0, 0, 9, 9), "short", "OK", NULL);
	BButton longButton(BRect(0, 0, 9, 9), "long", "A much longer label",
		NULL);
	float shortWidth, shortHeight, longWidth, longHeight;
	shortButton.GetPreferredSize(&shortWidth, &shortHeight);
	longButton.GetPreferredSize(&longWidth, &longHeight);
	EXPECT_GT(longWidth, shortWidth);
	// The label is one line in either button, so its length changes only the width.
	EXPECT_EQ(shortHeight, longHeight);
	EXPECT_GE(shortWidth, be_plain_font->StringWidth("OK"));
	EXPECT_GT(shortHeight, 16.0f);
	EXPECT_LT(shortHeight, 32.0f);

	shortButton.MakeDefault(true);
	float defaultWidth, defaultHeight;
	shortButton.GetPreferredSize(&defaultWidth, &defaultHeight);
	EXPECT_GT(defaultWidth, shortWidth) << "room for the ring";
	// Resizing has to take the size with the ring, not the narrower one asked for before.
	shortButton.ResizeToPreferred();
	EXPECT_EQ(shortButton.Bounds().Width(), defaultWidth);
}
