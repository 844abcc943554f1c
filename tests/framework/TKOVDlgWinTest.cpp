// The dialog window and view pair: placement on the screen, showing and
// hiding with the thread's priority, the result message, and the shortcut
// keys injected on the headless display.
#include "framework/TKOVDlgWin.h"

#include <gtest/gtest.h>

#include <vector>

#include <AppDefs.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Message.h>
#include <OS.h>
#include <RadioButton.h>
#include <TextControl.h>
#include <TextView.h>

#include "framework/TKOVDlgView.h"
#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;
using Whats = std::vector<uint32>;

namespace {

// Controls whose labels share and hide letters: "E" begins a radio button
// inside a box and, later, a button; "ＯＫ" begins with a full-width
// letter.
class ShortcutView : public TKOVDlgView {
public:
	// Only the position of the frame is kept, as the size is set to 300 by 150 here. The order in
	// which the children are added is part of the tests: Control with a letter acts on the first
	// match in that order, so the box with "E・radio" must come before "E・button".
	ShortcutView(BRect frame)
		:
		TKOVDlgView(frame, "ShortcutView")
	{
		ResizeTo(300, 150);
		field = new BTextControl(BRect(10, 10, 150, 29), "TxtCtrl",
			"S・start", "", NULL);
		AddChild(field);
		BBox* box = new BBox(BRect(10, 40, 150, 100), "Box");
		radioE = new BRadioButton(BRect(5, 15, 130, 33), "RButtonE",
			"E・radio", new BMessage('radE'));
		radioJ = new BRadioButton(BRect(5, 35, 130, 53), "RButtonJ",
			"J・other", new BMessage('radJ'));
		// Both radio buttons share the box as their parent, which is what makes selecting one turn
		// the other off.
		box->AddChild(radioE);
		box->AddChild(radioJ);
		AddChild(box);
		buttonE = _Button(BRect(160, 40, 250, 64), "E・button", 'butE');
		checkBox = new BCheckBox(BRect(10, 110, 150, 127), "CBox", "A・auto",
			new BMessage('cbox'));
		AddChild(checkBox);
		buttonGo = _Button(BRect(160, 70, 250, 94), "G・go", 'go  ');
		buttonHelp = _Button(BRect(160, 100, 250, 124), "F1・help", 'help');
		buttonOK = _Button(BRect(260, 10, 295, 34), "ＯＫ", 'ok  ');
		// The Enter test relies on this being the default button while the focus is in the text
		// field.
		buttonGo->MakeDefault(true);
	}

	void AttachedToWindow() override
	{
		// Targets and focus are set here and not in the constructor, because a view has a looper
		// to receive messages, and a window to hold the focus, only once it is attached.
		TKOVDlgView::AttachedToWindow();
		for (BControl* control : { (BControl*)radioE, (BControl*)radioJ,
				(BControl*)buttonE, (BControl*)checkBox, (BControl*)buttonGo,
				(BControl*)buttonHelp, (BControl*)buttonOK }) {
			control->SetTarget(this);
		}
		field->MakeFocus(true);
	}

	void MessageReceived(BMessage* message) override
	{
		// Runs on the window's thread and keeps only the message code. The base class is not
		// called, so a control's message ends here; the tests lock the window to read the list.
		received.push_back(message->what);
	}

	bool SetLanguage(TLang language) override
	{
		languages.push_back(language);
		// The call is passed on after it is noted, so the framework's own handling still takes
		// place.
		return TKOVDlgView::SetLanguage(language);
	}

	BTextControl*	field;
	BRadioButton*	radioE;
	BRadioButton*	radioJ;
	BButton*		buttonE;
	BCheckBox*		checkBox;
	BButton*		buttonGo;
	BButton*		buttonHelp;
	BButton*		buttonOK;
	Whats			received;
	std::vector<TLang> languages;

private:
	BButton* _Button(BRect frame, const char* label, uint32 what)
	{
		BButton* button = new BButton(frame, label, label, new BMessage(what));
		AddChild(button);
		return button;
	}
};


// A dialog built by the framework's pattern; withView false leaves it
// without a dialog view.
class TestDlgWin : public TKOVDlgWin {
public:
	// The frame sets where the window opens. With a view its size is replaced by the view's, and
	// without one it stays as given, which the placement test needs for its arithmetic.
	TestDlgWin(BRect frame, bool withView = true)
		:
		TKOVDlgWin(frame, "Dialog")
	{
		if (!withView)
			return;
		view = new ShortcutView(frame.OffsetToCopy(B_ORIGIN));
		// This inherited pointer is how the framework finds the dialog view. Left unset, as in the
		// windows without a view, SetMessage() answers B_NO_INIT and keys are dropped.
		fDlgView = view;
		// The view starts at the origin and has made itself 300 by 150, so these two values are
		// the window's new width and height.
		ResizeTo(view->Frame().right, view->Frame().bottom);
		AddChild(view);
	}

	bool SetDeskBarTitle() override
	{
		// Counts the calls, so that a test can tell that a change of language also asks for a new
		// Deskbar title.
		deskbarTitles++;
		return true;
	}

	ShortcutView*	view = nullptr;
	int32			deskbarTitles = 0;
};


// Answers -1 when the thread cannot be looked up, which equals neither of the priorities the tests
// expect.
int32
priority_of(BWindow* window)
{
	thread_info info;
	if (get_thread_info(window->Thread(), &info) != B_OK)
		return -1;
	return info.priority;
}


// Gives each key test a fresh dialog that is already shown and idle, with the focus in the text
// field and "G・go" as the default button.
class TKOVDlgKeysTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new TestDlgWin(BRect(100, 100, 200, 200));
		fView = fWindow->view;
		fScope.reset(new ScopedWindow<TestDlgWin>(fWindow));
		fWindow->Appear();
		Screen().WaitUntilIdle(fWindow);
	}

	void TearDown() override { fScope.reset(); }

	// Types a key and answers the messages the controls sent meanwhile.
	Whats Type(char c, uint32 modifiers = 0)
	{
		Screen().TypeChar(c, modifiers);
		return _Sent();
	}

	Whats TypeFunctionKey(int32 number)
	{
		Screen().TypeFunctionKey(number, 0);
		return _Sent();
	}

	TestDlgWin*		fWindow = nullptr;
	ShortcutView*	fView = nullptr;
	std::unique_ptr<ScopedWindow<TestDlgWin>> fScope;

private:
	Whats _Sent()
	{
		// The key and the messages it causes are handled on the window's thread; reading earlier
		// could miss them. Clearing the list under the same lock makes each call report only what
		// came since the last one.
		Screen().WaitUntilIdle(fWindow);
		fWindow->Lock();
		const Whats sent = fView->received;
		fView->received.clear();
		fWindow->Unlock();
		return sent;
	}
};

}	// namespace


TEST(TKOVDlgWinTest, PlacementKeepsTheWindowInsideTheScreen)
{
	// The window's bounds are 201 x 101, so the centre is whole.
	const struct {
		int32	screenWidth;
		int32	screenHeight;
		// True asks for the given point, moved only as far as the screen demands; false asks for
		// the centre and ignores the point.
		bool	atPoint;
		BPoint	point;
		// On a screen 1024 wide the last column is 1023, so the largest left edge is 1023 - 201 -
		// 5 = 817: a request for 817 stays and one for 900 is pulled back to it. Downwards the
		// limit is 767 - 101 - 5 = 661. Negative requests, and windows larger than the screen, end
		// at 0. The centre is (1023 - 201) / 2 = 411, and it may be negative: (149 - 201) / 2 =
		// -26.
		BPoint	expected;
	} cases[] = {
		{ 1024, 768, true, BPoint(100, 50), BPoint(100, 50) },
		{ 1024, 768, true, BPoint(817, 661), BPoint(817, 661) },
		{ 1024, 768, true, BPoint(900, 50), BPoint(1023 - 201 - 5, 50) },
		{ 1024, 768, true, BPoint(100, 700), BPoint(100, 767 - 101 - 5) },
		{ 1024, 768, true, BPoint(-30, -40), BPoint(0, 0) },
		{ 150, 90, true, BPoint(20, 20), BPoint(0, 0) },
		{ 1024, 768, false, BPoint(5, 5), BPoint(411, 333) },
		{ 150, 90, false, BPoint(5, 5), BPoint(-26, -6) },
	};
	TestDlgWin* window = new TestDlgWin(BRect(0, 0, 201, 101), false);
	ScopedWindow<TestDlgWin> scope(window);
	for (const auto& c : cases) {
		Screen().SetScreenSize(c.screenWidth, c.screenHeight);
		EXPECT_EQ(window->SetPos(c.atPoint, c.point), c.expected)
			<< c.point.x << ", " << c.point.y;
		// The returned point must also be where the window really is.
		EXPECT_EQ(window->Frame().LeftTop(), c.expected);
	}
	// The screen is shared with the other tests, so its usual size is put back.
	Screen().SetScreenSize(1024, 768);
}


TEST(TKOVDlgWinTest, ShownAtDisplayPriorityHiddenAtLowPriority)
{
	TestDlgWin* window = new TestDlgWin(BRect(10, 10, 60, 60));
	ScopedWindow<TestDlgWin> scope(window);
	window->Appear();
	Screen().WaitUntilIdle(window);
	EXPECT_TRUE(Screen().IsVisible(window));
	EXPECT_EQ(priority_of(window), B_DISPLAY_PRIORITY);

	// Hidden twice, as two Escapes queued at once would do: one Appear
	// still brings the dialog back.
	window->Lock();
	window->Hide();
	window->Hide();
	window->Unlock();
	EXPECT_FALSE(Screen().IsVisible(window));
	EXPECT_EQ(priority_of(window), B_LOW_PRIORITY);
	// A plain BWindow counts its Hide() calls and would need as many Show() calls. Appear() has to
	// make up for both with one call, and raise the thread's priority again.
	window->Appear();
	Screen().WaitUntilIdle(window);
	EXPECT_TRUE(Screen().IsVisible(window));
	EXPECT_EQ(priority_of(window), B_DISPLAY_PRIORITY);

	// Shown but behind another window: Appear brings it to the front.
	ScopedWindow<BWindow> other(new BWindow(BRect(300, 300, 399, 399),
		"Other", B_TITLED_WINDOW, 0));
	other.ShowAndWait();
	other->Lock();
	other->Activate(true);
	other->Unlock();
	Screen().WaitUntilIdle(other.Get());
	// Unless the other window is in front at this point, the check after Appear() would prove
	// nothing.
	ASSERT_EQ(Screen().ActiveWindow(), other.Get());
	window->Appear();
	Screen().WaitUntilIdle(window);
	EXPECT_EQ(Screen().ActiveWindow(), window);
	window->Lock();
	EXPECT_FALSE(window->IsHidden());
	window->Unlock();
}


TEST(TKOVDlgWinTest, TheStoredMessageGoesToTheTargetAsACopy)
{
	TestDlgWin* bare = new TestDlgWin(BRect(0, 0, 50, 50), false);
	ScopedWindow<TestDlgWin> bareScope(bare);
	BMessage refused('refu');
	// The message is on the stack, so the window must neither keep nor delete it when it refuses.
	EXPECT_EQ(bare->SetMessage(&refused), B_NO_INIT)
		<< "without a dialog view the caller keeps the message";
	EXPECT_EQ(bare->Message(), nullptr);

	TestDlgWin* window = new TestDlgWin(BRect(0, 0, 50, 50));
	ScopedWindow<TestDlgWin> scope(window);
	// With both target and message missing, the missing target is reported; B_BAD_VALUE follows
	// only once a target is set.
	EXPECT_EQ(window->Invoke(), B_NO_INIT) << "no target";
	ScopedLog log;
	window->SetTarget(log.Get());
	EXPECT_EQ(window->Invoke(), B_BAD_VALUE) << "no message";

	// An accepted message belongs to the window, which is why these are created with new and not
	// deleted by the test.
	EXPECT_EQ(window->SetMessage(new BMessage('frst')), B_OK);
	BMessage* result = new BMessage('rslt');
	result->AddString("text", "typed");
	EXPECT_EQ(window->SetMessage(result), B_OK);
	// Setting the stored message again must not delete it as the old one, or the calls below would
	// use freed memory.
	EXPECT_EQ(window->SetMessage(result), B_OK) << "the same one stays";
	EXPECT_EQ(window->Message(), result);

	EXPECT_EQ(window->Invoke(), B_OK);
	EXPECT_EQ(window->Invoke(), B_OK);
	BMessage other('othr');
	// A message given to Invoke() is sent in place of the stored one and does not replace it, so
	// one on the stack will do.
	EXPECT_EQ(window->Invoke(&other), B_OK);
	// Messages reach the log in the order they were sent, so once the last has arrived both
	// results are there too.
	ASSERT_TRUE(log->WaitFor('othr'));
	EXPECT_EQ(log->Whats(), (Whats{ 'rslt', 'rslt', 'othr' }));
	EXPECT_STREQ(log->Last('rslt').FindString("text"), "typed");
	EXPECT_EQ(window->Message(), result) << "still the window's";

	// Taking the target away brings back the first error, although a message is still stored.
	window->SetTarget(NULL);
	EXPECT_EQ(window->Invoke(), B_NO_INIT);
}


TEST(TKOVDlgWinTest, LanguageReachesTheViewAndTheDeskbarTitle)
{
	TestDlgWin* window = new TestDlgWin(BRect(0, 0, 50, 50));
	ScopedWindow<TestDlgWin> scope(window);
	EXPECT_TRUE(window->SetLanguage(1));
	EXPECT_TRUE(window->SetLanguage(0));
	EXPECT_EQ(window->view->languages, (std::vector<TLang>{ 1, 0 }));
	// One title request for each of the two language changes.
	EXPECT_EQ(window->deskbarTitles, 2);
}


TEST(TKOVDlgWinTest, KeysInAWindowWithoutADialogViewAreDropped)
{
	TestDlgWin* window = new TestDlgWin(BRect(0, 0, 50, 50), false);
	ScopedWindow<TestDlgWin> scope(window);
	window->Appear();
	Screen().TypeChar(B_ENTER, 0);
	Screen().TypeChar('g', B_CONTROL_KEY);
	Screen().TypeChar(B_ESCAPE, 0);
	// An idle window shows that its thread got through the keys; still being visible shows that
	// Escape alone does not close a dialog of this class.
	EXPECT_TRUE(Screen().WaitUntilIdle(window));
	EXPECT_TRUE(Screen().IsVisible(window));
}


TEST_F(TKOVDlgKeysTest, EnterClicksTheFocusedOrElseTheDefaultButton)
{
	EXPECT_EQ(Type(B_ENTER), (Whats{ 'go  ' })) << "from the text field";

	fWindow->Lock();
	// A focused button wins over the default one, so "G・go" must stay silent here.
	fView->buttonHelp->MakeFocus(true);
	fWindow->Unlock();
	EXPECT_EQ(Type(B_ENTER), (Whats{ 'help' }));

	fWindow->Lock();
	// The focus has to leave the help button as well, since that button would otherwise still take
	// the Enter.
	fView->checkBox->MakeFocus(true);
	fWindow->SetDefaultButton(NULL);
	fWindow->Unlock();
	EXPECT_EQ(Type(B_ENTER), Whats{}) << "no button to click";
}


TEST_F(TKOVDlgKeysTest, ControlLetterActsOnTheFirstLabelInTreeOrder)
{
	// Radio buttons and the check box change their value and take the focus without sending their
	// message, so an empty list is expected; only the push buttons send one.
	EXPECT_EQ(Type('e', B_CONTROL_KEY), Whats{})
		<< "the radio button in the box comes before the button";
	fWindow->Lock();
	EXPECT_EQ(fView->radioE->Value(), B_CONTROL_ON);
	EXPECT_TRUE(fView->radioE->IsFocus());
	fWindow->Unlock();

	// A radio button's letter selects it; typed again it stays selected.
	struct Step {
		char letter;
		int32 valueE;
		int32 valueJ;
	};
	// The first step repeats the letter typed just before, with "E・radio" already on. The others
	// move the selection to J, repeat J, and move it back, with exactly one of the two on after
	// each step.
	for (const Step step : {Step{'e', B_CONTROL_ON, B_CONTROL_OFF},
			Step{'j', B_CONTROL_OFF, B_CONTROL_ON},
			Step{'j', B_CONTROL_OFF, B_CONTROL_ON},
			Step{'e', B_CONTROL_ON, B_CONTROL_OFF}}) {
		EXPECT_EQ(Type(step.letter, B_CONTROL_KEY), Whats{});
		fWindow->Lock();
		EXPECT_EQ(fView->radioE->Value(), step.valueE) << step.letter;
		EXPECT_EQ(fView->radioJ->Value(), step.valueJ) << step.letter;
		fWindow->Unlock();
	}

	EXPECT_EQ(Type('a', B_CONTROL_KEY), Whats{});
	fWindow->Lock();
	EXPECT_EQ(fView->checkBox->Value(), B_CONTROL_ON);
	EXPECT_TRUE(fView->checkBox->IsFocus());
	fWindow->Unlock();
	EXPECT_EQ(Type('a', B_CONTROL_KEY), Whats{});
	fWindow->Lock();
	EXPECT_EQ(fView->checkBox->Value(), B_CONTROL_OFF) << "toggled back";
	fWindow->Unlock();

	EXPECT_EQ(Type('s', B_CONTROL_KEY), Whats{});
	fWindow->Lock();
	// The focus goes to the text view inside the text control, not to the control itself.
	EXPECT_TRUE(fView->field->TextView()->IsFocus());
	fWindow->Unlock();

	EXPECT_EQ(Type('g', B_CONTROL_KEY), (Whats{ 'go  ' }));
	EXPECT_EQ(Type('f', B_CONTROL_KEY), (Whats{ 'help' }))
		<< "\"F1・help\" begins with f";
}


TEST_F(TKOVDlgKeysTest, KeysNoLabelBeginsWithDoNothing)
{
	EXPECT_EQ(Type('o', B_CONTROL_KEY), Whats{})
		<< "a full-width letter is no letter key";
	EXPECT_EQ(Type('z', B_CONTROL_KEY), Whats{});
	EXPECT_EQ(Type(B_ESCAPE), Whats{});
	// "F1・help" answers to Control+F through its first letter; the function key itself is not tied
	// to the label.
	EXPECT_EQ(TypeFunctionKey(1), Whats{});
	fWindow->Lock();
	EXPECT_STREQ(fView->field->Text(), "") << "Control keys never type";
	EXPECT_FALSE(fWindow->IsHidden());
	fWindow->Unlock();

	// Plain letters still go to the focused field.
	Type('x');
	fWindow->Lock();
	EXPECT_STREQ(fView->field->Text(), "x");
	fWindow->Unlock();
}
