// BRadioButton: the buttons of one parent form a group in which one is on.
#include <RadioButton.h>

#include <gtest/gtest.h>

#include <Box.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

// Both language buttons send this same code, so the tests tell them apart by the message's
// "source" pointer.
const uint32 kPicked = 'pick';


struct RadioWindow {
	RadioWindow()
		:
		window(new BWindow(BRect(100, 100, 339, 219), "Radio buttons",
			B_TITLED_WINDOW, B_NOT_RESIZABLE))
	{
		BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL, 0);
		panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		window->AddChild(panel);
		// As the preferences dialog builds its language box.
		BBox* box = new BBox(BRect(9, 11, 209, 71), "BoxLang");
		box->SetLabel("言語");
		japanese = new BRadioButton(BRect(10, 15, 140, 35), "RButtonJpn",
			"J・日本語 (Japanese)", new BMessage(kPicked));
		english = new BRadioButton(BRect(10, 35, 110, 55), "RButtonEng",
			"E・英語 (English)", new BMessage(kPicked));
		box->AddChild(japanese);
		box->AddChild(english);
		panel->AddChild(box);
		// A child of the panel, not of the box, which puts it in a group of its own. It has no
		// message, so it can't add to the count of kPicked.
		other = new BRadioButton(BRect(10, 80, 140, 100), "other",
			"Another group", NULL);
		panel->AddChild(other);
		// Sends the buttons' messages straight to the log, where a test can wait for them.
		japanese->SetTarget(log.Get());
		english->SetTarget(log.Get());
	}

	// Reads all three values under one lock, so the window's thread can't change one between the
	// reads. The caller must not count on the values staying current afterwards.
	void Values(int32* jpn, int32* eng, int32* alone)
	{
		window->Lock();
		*jpn = japanese->Value();
		*eng = english->Value();
		*alone = other->Value();
		window->Unlock();
	}

	// Built before the window and destroyed after it, so the buttons' target exists as long as
	// they do.
	ScopedLog				log;
	ScopedWindow<BWindow>	window;
	BRadioButton*			japanese;
	BRadioButton*			english;
	BRadioButton*			other;
};

}	// namespace


TEST(RadioButtonTest, ClickingOneTurnsItsSiblingsOff)
{
	RadioWindow test;
	test.window->Lock();
	// Starts with one button on in each group, so the click must turn off the first and leave the
	// second alone.
	test.japanese->SetValue(B_CONTROL_ON);
	test.other->SetValue(B_CONTROL_ON);
	test.window->Unlock();
	test.window.ShowAndWait();

	Screen().Click(CenterOf(test.english));
	ASSERT_TRUE(test.log->WaitFor(kPicked));
	int32 jpn, eng, alone;
	test.Values(&jpn, &eng, &alone);
	EXPECT_EQ(jpn, B_CONTROL_OFF);
	EXPECT_EQ(eng, B_CONTROL_ON);
	EXPECT_EQ(alone, B_CONTROL_ON) << "another parent is another group";
	void* source = nullptr;
	test.log->Last(kPicked).FindPointer("source", &source);
	EXPECT_EQ(source, test.english);

	// Clicking the selected one again keeps it on (and tells again).
	Screen().Click(CenterOf(test.english));
	// The number is the total since the start, so the message of the first click counts as one of
	// the two.
	ASSERT_TRUE(test.log->WaitFor(kPicked, 2));
	test.Values(&jpn, &eng, &alone);
	EXPECT_EQ(eng, B_CONTROL_ON);
}


TEST(RadioButtonTest, ReleasedOutsideNothingChanges)
{
	RadioWindow test;
	test.window->Lock();
	test.japanese->SetValue(B_CONTROL_ON);
	test.window->Unlock();
	test.window.ShowAndWait();

	const BPoint inside = CenterOf(test.english);
	// The button is built 101 pixels wide, so its edge lies 50 from the centre, and 150 is well
	// outside it. The point has x 210 in the box, past the box's right edge at 200, but is still
	// inside the window.
	const BPoint beside(inside.x + 150, inside.y);
	Screen().MouseDown(inside);
	Screen().MouseMove(beside);
	Screen().MouseUp(beside);
	// No message is expected, so there is none to wait for. An idle window shows that the mouse
	// events were handled before the values are read.
	Screen().WaitUntilIdle(test.window.Get());
	int32 jpn, eng, alone;
	test.Values(&jpn, &eng, &alone);
	EXPECT_EQ(jpn, B_CONTROL_ON);
	EXPECT_EQ(eng, B_CONTROL_OFF);
	EXPECT_EQ(test.log->Count(kPicked), 0);
}


TEST(RadioButtonTest, SetValueSelectsWithoutInvoking)
{
	RadioWindow test;
	test.window.ShowAndWait();
	test.window->Lock();
	// Both calls turn a button on; the later one wins and switches this one off again.
	test.english->SetValue(B_CONTROL_ON);
	test.japanese->SetValue(B_CONTROL_ON);
	test.window->Unlock();
	int32 jpn, eng, alone;
	test.Values(&jpn, &eng, &alone);
	EXPECT_EQ(jpn, B_CONTROL_ON);
	EXPECT_EQ(eng, B_CONTROL_OFF);
	// Gives a message sent by mistake time to arrive before the count is checked.
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.log->Count(kPicked), 0);
}


TEST(RadioButtonTest, SpaceSelectsTheFocusedButtonAndNeverTurnsItOff)
{
	RadioWindow test;
	test.window->Lock();
	// Keys go to the focused view, so the focus is set before the window is shown and typed into.
	test.english->MakeFocus(true);
	test.window->Unlock();
	test.window.ShowAndWait();

	Screen().TypeChar(' ');
	// The second space would turn a check box off again; a radio button stays on and sends its
	// message once more.
	Screen().TypeChar(' ');
	ASSERT_TRUE(test.log->WaitFor(kPicked, 2));
	int32 jpn, eng, alone;
	test.Values(&jpn, &eng, &alone);
	EXPECT_EQ(eng, B_CONTROL_ON);
}


TEST(RadioButtonTest, AnEmptyLabelFitsInTwentyTwoPixels)
{
	BRadioButton button(BRect(0, 0, 99, 19), "empty", "", NULL);
	float width = 0;
	// The button has no window, and the height may be left out with NULL. The preferred width
	// doesn't follow the frame, which is 100 pixels wide here.
	button.GetPreferredSize(&width, NULL);
	EXPECT_EQ(width, 22.0f);
}
