// BTextControl on the headless display: typing (also composed text),
// selecting with the mouse and with Shift and the arrows, the clipboard,
// Enter, the modification message, the divider and Tab.
#include <TextControl.h>

#include <gtest/gtest.h>

#include <string>

#include <InterfaceDefs.h>
#include <KeyMap.h>
#include <Message.h>
#include <TextView.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

const uint32 kEntered = 'entr';
const uint32 kModified = 'modf';


struct FieldWindow {
	// No Lock call is needed here, because a new window is already locked by the thread that makes
	// it. The first field starts with the focus, so tests can type without clicking.
	FieldWindow()
		:
		window(new BWindow(BRect(100, 100, 519, 179), "Text fields",
			B_TITLED_WINDOW, B_NOT_RESIZABLE))
	{
		BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL, 0);
		panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		window->AddChild(panel);
		field = new BTextControl(BRect(10, 10, 410, 29), "TxtCtrlSrc",
			"F・画像ファイル名", "", new BMessage(kEntered),
			B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
		field->SetDivider(92);
		field->SetModificationMessage(new BMessage(kModified));
		panel->AddChild(field);
		second = new BTextControl(BRect(10, 40, 410, 59), "second",
			"Second", "", NULL);
		panel->AddChild(second);
		field->SetTarget(log.Get());
		field->MakeFocus(true);
	}

	// Copies the characters while the lock is held; the pointer that Text() hands out belongs to
	// the control and may go stale once the window's thread edits again.
	std::string Text()
	{
		window->Lock();
		const std::string text = field->Text();
		window->Unlock();
		return text;
	}

	// The screen point of a byte offset of a field's text, on its line.
	BPoint PointOf(BTextControl* control, int32 offset)
	{
		window->Lock();
		BTextView* view = control->TextView();
		const BPoint point(view->PointAt(offset).x, view->TextRect().top + 5);
		window->Unlock();
		return ScreenPoint(view, point);
	}

	// The mouse dragged across the first field between two offsets.
	void Drag(int32 from, int32 to)
	{
		Screen().MouseDown(PointOf(field, from));
		Screen().MouseMove(PointOf(field, to));
		Screen().MouseUp(PointOf(field, to));
		Screen().WaitUntilIdle(window.Get());
	}

	void Selection(int32* start, int32* end)
	{
		window->Lock();
		field->TextView()->GetSelection(start, end);
		window->Unlock();
	}

	// Members are destroyed in reverse order, so the window's holder goes first and the log, which
	// the field sends to, is still there meanwhile.
	ScopedLog				log;
	ScopedWindow<BWindow>	window;
	BTextControl*			field;
	BTextControl*			second;
};

// Home and End, which TypeChar does not type.
void
type_key(char byte, int32 key, uint32 modifiers = 0)
{
	BPrivate::HeadlessDisplay::KeyEvent event;
	event.key = key;
	// The cast keeps a byte of 0x80 or more from being sign-extended where char is signed.
	event.rawChar = uint8(byte);
	event.bytes.assign(1, byte);
	event.modifiers = modifiers;
	Screen().TypeKey(event);
}

}	// namespace


TEST(TextControlTest, TypedAndComposedTextNeverSplitsACharacter)
{
	FieldWindow test;
	test.window.ShowAndWait();

	Screen().TypeText("ab");
	// Each of these two characters takes three bytes in UTF-8, so an edit that stepped by bytes
	// would leave a broken sequence behind.
	Screen().InputText("日本");
	Screen().TypeChar('c');
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.Text(), "ab日本c");

	// Backspace and Left step over whole characters.
	Screen().TypeChar(B_BACKSPACE);
	// The first Backspace took the c and this one takes 本, leaving "ab日". Left then puts the caret
	// before 日, which is where the X goes in.
	Screen().TypeChar(B_BACKSPACE);
	Screen().TypeChar(B_LEFT_ARROW);
	Screen().TypeChar('X');
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.Text(), "abX日");
	EXPECT_TRUE(test.log->WaitFor(kModified));
}


TEST(TextControlTest, ShiftArrowsSelectAndTheClipboardCopiesAndPastes)
{
	FieldWindow test;
	// The window is not shown yet and this thread still holds its first lock; the pair nests
	// inside that one.
	test.window->Lock();
	test.field->SetText("ソース.png");
	test.window->Unlock();
	test.window.ShowAndWait();
	EXPECT_EQ(test.log->Count(kModified), 0) << "SetText is no user edit";

	// From the end, three characters to the left: "png".
	type_key(B_END, BPrivate::kKeyEnd);
	for (int i = 0; i < 3; i++)
		Screen().TypeChar(B_LEFT_ARROW, B_SHIFT_KEY);
	Screen().TypeChar('c', B_COMMAND_KEY);
	// Home drops the selection and moves the caret to the front, so the paste inserts "png" there
	// and does not replace the selected "png" at the end.
	type_key(B_HOME, BPrivate::kKeyHome);
	Screen().TypeChar('v', B_CONTROL_KEY);
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.Text(), "pngソース.png");

	// Command+A and Command+X empty the field onto the clipboard.
	Screen().TypeChar('a', B_COMMAND_KEY);
	Screen().TypeChar('x', B_COMMAND_KEY);
	// The field is empty by now, so Shift and Right have nothing to select. The two pastes then
	// follow one another, since the caret stands after the pasted text.
	Screen().TypeChar(B_RIGHT_ARROW, B_SHIFT_KEY);
	Screen().TypeChar('v', B_COMMAND_KEY);
	Screen().TypeChar('v', B_COMMAND_KEY);
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.Text(), "pngソース.pngpngソース.png");
}


TEST(TextControlTest, MouseSetsTheCaretAndDragSelects)
{
	FieldWindow test;
	test.window->Lock();
	test.field->SetText("abcdef");
	test.window->Unlock();
	test.window.ShowAndWait();

	test.Drag(2, 5);
	int32 start, end;
	test.Selection(&start, &end);
	EXPECT_EQ(start, 2);
	EXPECT_EQ(end, 5);

	Screen().TypeChar('-');
	Screen().WaitUntilIdle(test.window.Get());
	EXPECT_EQ(test.Text(), "ab-f");
}


TEST(TextControlTest, EnterAndLeavingAfterAnEditInvoke)
{
	FieldWindow test;
	test.window.ShowAndWait();

	Screen().TypeText("12");
	Screen().TypeChar(B_ENTER);
	// This has to stop the test on failure, as the next lines read the message.
	ASSERT_TRUE(test.log->WaitFor(kEntered));
	void* source = nullptr;
	test.log->Last(kEntered).FindPointer("source", &source);
	EXPECT_EQ(source, test.field);

	// Tab leaves without a change: no second invocation; after a change
	// it invokes.
	Screen().TypeChar(B_TAB);
	// Back in the first field its "12" is selected, so the 3 replaces it. That is the change which
	// makes the next Tab invoke.
	Screen().TypeChar(B_TAB, B_SHIFT_KEY);
	Screen().TypeChar('3');
	Screen().TypeChar(B_TAB);
	ASSERT_TRUE(test.log->WaitFor(kEntered, 2));
	Screen().WaitUntilIdle(test.window.Get());
	// WaitFor returns once the second message is there; the exact count after idling would also
	// show a third one, such as from the Tab without a change.
	EXPECT_EQ(test.log->Count(kEntered), 2);
	EXPECT_EQ(test.Text(), "3") << "Tab into a field selects its text";
}


TEST(TextControlTest, TabStopsOnceInEachFieldAndDisabledFieldsAreSkipped)
{
	FieldWindow test;
	test.window.ShowAndWait();
	Screen().TypeChar(B_TAB);
	Screen().WaitUntilIdle(test.window.Get());
	test.window->Lock();
	// The focus is on the text view inside the control, not on the control itself.
	EXPECT_EQ(test.window->CurrentFocus(), test.second->TextView());
	test.field->SetEnabled(false);
	test.window->Unlock();

	// With the first field disabled the second is the one stop left, so Tab comes round to it
	// again. The typed z shows that it really gets the keys.
	Screen().TypeChar(B_TAB);
	Screen().TypeChar('z');
	Screen().WaitUntilIdle(test.window.Get());
	test.window->Lock();
	EXPECT_EQ(test.window->CurrentFocus(), test.second->TextView());
	EXPECT_STREQ(test.second->Text(), "z");
	EXPECT_STREQ(test.field->Text(), "");
	test.window->Unlock();
}


TEST(TextControlTest, TheDividerPlacesTheField)
{
	FieldWindow test;
	test.window->Lock();
	EXPECT_EQ(test.field->Divider(), 92.0f);
	EXPECT_GT(test.field->TextView()->Frame().left, 92.0f);
	test.field->SetDivider(111);
	EXPECT_EQ(test.field->Divider(), 111.0f);
	EXPECT_GT(test.field->TextView()->Frame().left, 111.0f);
	EXPECT_LT(test.field->TextView()->Frame().left, 116.0f);
	// The control was made with B_NAVIGABLE but passes it on to its inner text view. If both
	// carried the flag, Tab would stop twice in one field.
	EXPECT_EQ(test.field->Flags() & B_NAVIGABLE, 0u);
	EXPECT_NE(test.field->TextView()->Flags() & B_NAVIGABLE, 0u);
	test.window->Unlock();
}


// Text selected with the mouse (or all of it with Command+A) becomes the
// desktop's primary selection; a middle click in another field puts it
// where the click was. A click that selects nothing leaves it.
TEST(TextControlTest, SelectedTextIsThePrimarySelectionAMiddleClickPastesIt)
{
	FieldWindow test;
	test.window->Lock();
	test.field->SetText("abcdef");
	test.second->SetText("xy");
	test.window->Unlock();
	ASSERT_EQ(Screen().SetPrimarySelection("before"), B_OK);
	test.window.ShowAndWait();

	test.Drag(2, 5);
	std::string primary;
	ASSERT_EQ(Screen().GetPrimarySelection(&primary), B_OK);
	EXPECT_EQ(primary, "cde");

	Screen().Click(test.PointOf(test.second, 1), B_TERTIARY_MOUSE_BUTTON);
	Screen().WaitUntilIdle(test.window.Get());
	test.window->Lock();
	EXPECT_EQ(std::string(test.second->Text()), "xcdey");
	EXPECT_TRUE(test.second->TextView()->IsFocus());
	test.window->Unlock();

	// A click to place the caret selects nothing: the selection stays.
	Screen().Click(test.PointOf(test.field, 2));
	Screen().WaitUntilIdle(test.window.Get());
	ASSERT_EQ(Screen().GetPrimarySelection(&primary), B_OK);
	EXPECT_EQ(primary, "cde");

	Screen().TypeChar('a', B_COMMAND_KEY);
	Screen().WaitUntilIdle(test.window.Get());
	ASSERT_EQ(Screen().GetPrimarySelection(&primary), B_OK);
	EXPECT_EQ(primary, "abcdef");
}
