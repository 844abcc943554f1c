// The shortcut key filter: Control with any key, Enter, Escape and the
// function keys go to the window (or the filter's handler); every other
// key stays with the focused view.
#include "framework/TSCFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <AppDefs.h>
#include <Handler.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;
using Keys = std::vector<int32>;

namespace {

// Both tests type the same keys at a shown window and compare what each receiver wrote down. The
// field, the window and the optional handler record the raw_char of the key presses that reach
// them, so the lists show where the filter sent each key. The filter has to be installed before
// TypeEveryKind, and the lists are read under the window's lock once the window is idle.
class KeyView : public BView {
public:
	KeyView()
		:
		BView(BRect(0, 0, 49, 19), "field", B_FOLLOW_NONE,
			B_WILL_DRAW | B_NAVIGABLE)
	{
	}

	void KeyDown(const char*, int32) override
	{
		// The raw character leaves out the modifiers, so Control+F is recorded as 'f' and not as a
		// control code.
		keys.push_back(Window()->CurrentMessage()->FindInt32("raw_char"));
	}

	Keys keys;
};


class KeyWindow : public BWindow {
public:
	KeyWindow()
		:
		BWindow(BRect(10, 10, 209, 109), "Filtered", B_TITLED_WINDOW, 0)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == B_KEY_DOWN)
			keys.push_back(message->FindInt32("raw_char"));
		else
			BWindow::MessageReceived(message);
	}

	Keys keys;
};


class KeyHandler : public BHandler {
public:
	KeyHandler() : BHandler("catcher") {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == B_KEY_DOWN)
			keys.push_back(message->FindInt32("raw_char"));
	}

	Keys keys;
};


class TKOVKeyFilterTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new KeyWindow;
		fField = new KeyView;
		fWindow->AddChild(fField);
		// Without a focused view, the keys the filter lets through would have no field to arrive
		// in.
		fField->MakeFocus(true);
		fScope.reset(new ScopedWindow<KeyWindow>(fWindow));
	}

	void TearDown() override { fScope.reset(); }

	// Every kind of key, once.
	void TypeEveryKind()
	{
		fScope->ShowAndWait();
		Screen().TypeText("a1", 0);
		Screen().TypeChar('f', B_CONTROL_KEY);
		Screen().TypeChar(B_ENTER, 0);
		Screen().TypeChar(B_ESCAPE, 0);
		Screen().TypeFunctionKey(1, 0);
		Screen().TypeFunctionKey(5, 0);
		Screen().TypeChar(B_LEFT_ARROW, 0);
		Screen().TypeChar(B_TAB, 0);
		Screen().TypeChar(B_TAB, B_CONTROL_KEY);
		Screen().TypeChar('x', B_CONTROL_KEY | B_SHIFT_KEY);
		Screen().WaitUntilIdle(fWindow);
	}

	KeyWindow*	fWindow = nullptr;
	KeyView*	fField = nullptr;
	std::unique_ptr<ScopedWindow<KeyWindow>> fScope;
};

// In typing order. F1 and F5 share the raw character B_FUNCTION_KEY, hence the pair. Of eleven
// presses seven are here and three stay with the field; the plain Tab is in neither list.
const Keys kCaught = { 'f', B_ENTER, B_ESCAPE, B_FUNCTION_KEY,
	B_FUNCTION_KEY, B_TAB, 'x' };
const Keys kLeftWithTheField = { 'a', '1', B_LEFT_ARROW };

}	// namespace


TEST_F(TKOVKeyFilterTest, ShortcutKeysGoToTheWindowOthersStay)
{
	fWindow->AddCommonFilter(new TSCFilter(NULL));
	TypeEveryKind();

	fWindow->Lock();
	EXPECT_EQ(fWindow->keys, kCaught);
	EXPECT_EQ(fField->keys, kLeftWithTheField)
		<< "Tab without Control navigates; the filter leaves it alone";
	fWindow->Unlock();
}


TEST_F(TKOVKeyFilterTest, AHandlerGivenTakesTheCaughtKeys)
{
	KeyHandler* handler = new KeyHandler;
	fWindow->AddHandler(handler);
	fWindow->AddCommonFilter(new TSCFilter(handler));
	TypeEveryKind();

	fWindow->Lock();
	EXPECT_EQ(handler->keys, kCaught);
	// An empty list shows that the keys were redirected to the handler, not delivered to both.
	EXPECT_TRUE(fWindow->keys.empty());
	EXPECT_EQ(fField->keys, kLeftWithTheField);
	// The window lives on until TearDown, so it must let go of the handler before the delete
	// below.
	fWindow->RemoveHandler(handler);
	fWindow->Unlock();
	delete handler;
}
