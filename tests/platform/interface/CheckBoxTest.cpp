// BCheckBox on the headless display: a click toggles and invokes, the
// keyboard does the same for the focused box, the mark shows the value.
#include <CheckBox.h>

#include <gtest/gtest.h>

#include <InterfaceDefs.h>
#include <Message.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

// Message code the box sends to the log; the waits and counts in the tests look for it.
const uint32 kToggled = 'tgld';


// The log is declared before the window, so it is already running when the constructor makes it
// the target, and it stops only after the window has quit. The box pointer is borrowed: the
// window's view tree owns the box.
struct CheckBoxWindow {
	CheckBoxWindow()
		:
		window(new BWindow(BRect(100, 100, 339, 159), "Check boxes",
			B_TITLED_WINDOW, B_NOT_RESIZABLE))
	{
		BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL, 0);
		panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		window->AddChild(panel);
		box = new BCheckBox(BRect(10, 10, 220, 27), "box",
			"A・リソースＩＤとリソース名を自動記入", new BMessage(kToggled));
		panel->AddChild(box);
		// Comes after attaching, since an attached control without a target takes its window; here
		// the log has to hear the clicks instead.
		box->SetTarget(log.Get());
	}

	// The window's own thread changes the value while it handles input, so the read takes the
	// window lock and hands back a plain copy.
	int32 Value()
	{
		window->Lock();
		const int32 value = box->Value();
		window->Unlock();
		return value;
	}

	ScopedLog				log;
	ScopedWindow<BWindow>	window;
	BCheckBox*				box;
};

}	// namespace


TEST(CheckBoxTest, ClicksToggleAndInvokeWithTheNewValue)
{
	CheckBoxWindow test;
	test.window.ShowAndWait();

	Screen().Click(CenterOf(test.box));
	ASSERT_TRUE(test.log->WaitFor(kToggled));
	EXPECT_EQ(test.Value(), B_CONTROL_ON);
	BMessage first = test.log->Last(kToggled);
	void* source = nullptr;
	EXPECT_EQ(first.FindPointer("source", &source), B_OK);
	EXPECT_EQ(source, test.box);

	Screen().Click(CenterOf(test.box));
	// The log counts from its start, so the second click is waited for as two messages in total,
	// not as one more.
	ASSERT_TRUE(test.log->WaitFor(kToggled, 2));
	EXPECT_EQ(test.Value(), B_CONTROL_OFF);
}


TEST(CheckBoxTest, ReleasedOutsideOrDisabledNothingChanges)
{
	CheckBoxWindow test;
	test.window.ShowAndWait();
	const BPoint inside = CenterOf(test.box);

	// Let go below the box, in the window and beyond it.
	for (float below : {25.0f, 80.0f}) {
		// The box's centre lies at y 18 in the window. Going 25 down gives 43, under the box but
		// inside the window, whose last row is 59; going 80 down gives 98, outside it.
		Screen().MouseDown(inside);
		Screen().MouseMove(BPoint(inside.x, inside.y + below));
		Screen().MouseUp(BPoint(inside.x, inside.y + below));
	}
	test.window->Lock();
	test.box->SetEnabled(false);
	test.window->Unlock();
	Screen().Click(inside);
	// A message that must not come cannot be waited for, so the window is left to finish its input
	// before value and count are read.
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.Value(), B_CONTROL_OFF);
	EXPECT_EQ(test.log->Count(kToggled), 0);
}


TEST(CheckBoxTest, SpaceTogglesTheFocusedBox)
{
	CheckBoxWindow test;
	test.window->Lock();
	test.box->MakeFocus(true);
	test.window->Unlock();
	test.window.ShowAndWait();

	Screen().TypeChar(' ');
	ASSERT_TRUE(test.log->WaitFor(kToggled));
	EXPECT_EQ(test.Value(), B_CONTROL_ON);
}


TEST(CheckBoxTest, TheMarkShowsTheValueAndTheLabelFitsItsWidth)
{
	CheckBoxWindow test;
	test.window.ShowAndWait();
	// The middle of the box, where the cross's arms meet.
	const uint32 clear = PixelOf(test.box, BPoint(7, 8));

	test.window->Lock();
	test.box->SetValue(B_CONTROL_ON);
	test.window->Unlock();
	Screen().WaitUntilIdle(test.window.Get());
	const uint32 marked = PixelOf(test.box, BPoint(7, 8));
	// The mask keeps the lowest byte, the blue of 0x00RRGGBB: bright before the mark is drawn,
	// dark after.
	EXPECT_GT(clear & 0xff, 0xc0u);
	EXPECT_LT(marked & 0xff, 0x40u);

	// The width-fitting of labels: StringWidth + 22 shows the whole label.
	test.window->Lock();
	float width = 0;
	float height = 0;
	test.box->GetPreferredSize(&width, &height);
	// The text width is rounded up first: a label 200.3 wide would give 201 + 22 = 223.
	EXPECT_EQ(width, std::ceil(test.box->StringWidth(test.box->Label())) + 22);
	EXPECT_GE(height, 13.0f);
	test.window->Unlock();
}
