// BAlert on the headless display: answered by click and by key, Go() and
// Go(invoker), the buttons' layout, the calling window drawing on while
// it waits, and a quit signal answering for the user.
#include <Alert.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <future>
#include <thread>
#include <vector>

#include <semaphore.h>
#include <unistd.h>

#include <Application.h>
#include <Button.h>
#include <InterfaceDefs.h>
#include <Invoker.h>
#include <Message.h>
#include <TextView.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

const uint32 kAnswered = 'answ';

// The two-button confirmation the program asks with.
BAlert*
confirmation(const char* title = "Title")
{
	BAlert* alert = new BAlert(title,
		"プロジェクト履歴をすべて削除してよろしいですか？\n\n"
		"A hint that is long enough to need a second line in the alert.",
		"キャンセル", "Y・はい", NULL, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->SetShortcut(0, B_ESCAPE);
	alert->SetShortcut(1, 'y');
	return alert;
}


BAlert*
wait_for_alert(const char* title = "Title")
{
	BAlert* alert = dynamic_cast<BAlert*>(Screen().WaitForWindow(title));
	if (alert != nullptr)
		Screen().WaitUntilIdle(alert);
	return alert;
}


// Go() on a thread of its own, which made the alert (a window belongs to
// the thread that made it until it is shown).
std::future<int32>
ask(const char* title = "Title")
{
	return std::async(std::launch::async,
		[title] { return confirmation(title)->Go(); });
}

}	// namespace


TEST(AlertTest, GoReturnsTheClickedButton)
{
	std::future<int32> answer = ask();
	BAlert* alert = wait_for_alert();
	ASSERT_NE(alert, nullptr);
	SaveScreenshot(alert, "AlertTest-Warning");

	Screen().Click(CenterOf(alert->ButtonAt(0)));
	EXPECT_EQ(answer.get(), 0);
}


TEST(AlertTest, ShortcutsAndEnterAnswer)
{
	const struct {
		char		key;
		uint32		modifiers;
		int32		expected;
	} cases[] = {
		{ 'y', 0, 1 },
		{ 'Y', B_SHIFT_KEY, 1 },
		{ B_ESCAPE, 0, 0 },
		{ B_ENTER, 0, 1 },
	};
	for (const auto& test : cases) {
		std::future<int32> answer = ask();
		ASSERT_NE(wait_for_alert(), nullptr);
		// A key that is no shortcut does nothing.
		Screen().TypeChar('q');
		Screen().TypeChar(test.key, test.modifiers);
		EXPECT_EQ(answer.get(), test.expected) << int(test.key);
	}
}


TEST(AlertTest, GoWithAnInvokerSendsWhich)
{
	ScopedLog log;
	BAlert* alert = new BAlert("Title", "Saved.", "ＯＫ", NULL, NULL,
		B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_INFO_ALERT);
	EXPECT_EQ(alert->Go(new BInvoker(new BMessage(kAnswered), log.Get())),
		B_OK);
	ASSERT_EQ(wait_for_alert(), alert);
	Screen().TypeChar(B_ENTER);
	ASSERT_TRUE(log->WaitFor(kAnswered));
	EXPECT_EQ(log->Last(kAnswered).FindInt32("which"), 0);
}


TEST(AlertTest, ButtonsStandRightAlignedInTheChosenWidths)
{
	const struct {
		button_width	width;
		bool			equal;
	} cases[] = {
		{ B_WIDTH_AS_USUAL, true },
		{ B_WIDTH_FROM_WIDEST, true },
		{ B_WIDTH_FROM_LABEL, false },
	};
	for (const auto& test : cases) {
		BAlert* alert = new BAlert("Layout", "Text", "A",
			"A much longer label", "C", test.width, B_INFO_ALERT);
		alert->Lock();
		const BRect bounds = alert->Bounds();
		const BRect a = alert->ButtonAt(0)->Frame();
		const BRect b = alert->ButtonAt(1)->Frame();
		const BRect c = alert->ButtonAt(2)->Frame();
		EXPECT_LT(a.right, b.left);
		EXPECT_LT(b.right, c.left);
		EXPECT_EQ(c.right, bounds.right - 10) << "the last rightmost";
		EXPECT_EQ(alert->DefaultButton(), alert->ButtonAt(2));
		EXPECT_GE(a.Width() + 1, test.width == B_WIDTH_FROM_LABEL ? 1 : 75);
		// The default button's ring makes it wider by its label alone.
		EXPECT_EQ(a.Width() == c.Width(), test.equal);
		EXPECT_EQ(a.Width() == b.Width(), test.width == B_WIDTH_FROM_WIDEST);
		// Centred on the screen.
		const BRect screen = Screen().ScreenFrame();
		EXPECT_NEAR(alert->Frame().left + alert->Frame().Width() / 2,
			screen.Width() / 2, 1.0);
		alert->Quit();
	}
}


namespace {

// A window that asks an alert from its own thread, after changing what it
// shows.
class AskingWindow : public BWindow {
public:
	AskingWindow()
		:
		BWindow(BRect(50, 50, 249, 149), "Asking", B_TITLED_WINDOW,
			B_NOT_RESIZABLE)
	{
		fPanel = new BView(Bounds(), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
		fPanel->SetViewColor(200, 200, 200);
		AddChild(fPanel);
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != 'ask') {
			BWindow::MessageReceived(message);
			return;
		}
		fPanel->SetViewColor(255, 0, 0);
		fPanel->Invalidate();
		BAlert* alert = new BAlert("Asked", "Go on?", "No", "Yes");
		answer = alert->Go();
	}

	std::atomic<int32>	answer{-2};

private:
	BView*				fPanel;
};

}	// namespace


TEST(AlertTest, GoOnAWindowThreadKeepsThatWindowDrawing)
{
	ScopedWindow<AskingWindow> window(new AskingWindow);
	window.ShowAndWait();
	window->PostMessage('ask');
	BAlert* alert = wait_for_alert("Asked");
	ASSERT_NE(alert, nullptr);

	// The window is in the middle of its message, and yet shows its
	// change.
	uint32 rgb = 0;
	ASSERT_TRUE(Screen().PixelAt(window.Get(), BPoint(100, 50), &rgb));
	EXPECT_EQ(rgb, 0xff0000u);

	// While the modal alert is up the window takes no clicks; the alert
	// takes its own.
	Screen().Click(window->ConvertToScreen(BPoint(100, 50)));
	Screen().Click(CenterOf(alert->ButtonAt(1)));
	Screen().WaitUntilIdle(window.Get());
	EXPECT_EQ(window->answer, 1);
}


TEST(AlertTest, TheTypesIconIsDrawnBesideTheText)
{
	BAlert* alert = confirmation("Icon");
	alert->Go(NULL);
	ASSERT_EQ(wait_for_alert("Icon"), alert);
	uint32 rgb = 0;
	// The warning triangle is yellow beside its mark.
	ASSERT_TRUE(Screen().PixelAt(alert, BPoint(27, 31), &rgb));
	EXPECT_GT((rgb >> 16) & 0xff, 0xc0u);
	EXPECT_GT((rgb >> 8) & 0xff, 0xa0u);
	EXPECT_LT(rgb & 0xff, 0x40u);
	alert->Lock();
	EXPECT_GT(alert->TextView()->CountLines(), 2) << "the text wraps";
	EXPECT_FALSE(alert->TextView()->IsEditable());
	// Closed from here, which waits for its thread: an alert still closing
	// itself when the test program ends would outlive what it uses.
	alert->Quit();
}


namespace {

// Asks its window with the lock held, as the program asks its main window
// whether it may quit, then refuses: the child checks the answers next.
class SignalledApp : public BApplication {
public:
	explicit SignalledApp(sem_t* asked)
		:
		BApplication("application/x-vnd.Pelko-AlertTest"),
		fAsked(asked)
	{
	}

	void ReadyToRun() override { sem_post(fAsked); }

	bool QuitRequested() override
	{
		BWindow* asking = window;
		if (asking != nullptr && asking->Lock())
			asking->Unlock();
		sem_post(fAsked);
		return false;
	}

	std::atomic<BWindow*> window{nullptr};

private:
	sem_t*	fAsked;
};


int
report(bool good, const char* what)
{
	if (!good)
		fprintf(stderr, "not so: %s\n", what);
	return good ? 0 : 1;
}


// Runs in a child process of its own, since the signal and the state it
// leaves are the whole process's: alerts up on threads of their own, on a
// window's thread and with an invoker, then SIGTERM. Exits 0 when each
// was answered with its cancel button and a later alert answers at once
// without being shown; names on standard error what was not so.
[[noreturn]] void
quit_signal_answers_the_alerts()
{
	// A quit that waits for the window, which waits for a person, ends
	// the child with SIGALRM instead of hanging the test.
	alarm(60);
	static sem_t asked;
	sem_init(&asked, 0, 0);
	SignalledApp* app = new SignalledApp(&asked);
	std::thread loop([app] { app->Run(); });
	sem_wait(&asked);

	const struct {
		const char*	title;
		const char*	labels[3];
		int32		escape;
		int32		cancel;
	} cases[] = {
		{ "One", { "ＯＫ", NULL, NULL }, -1, 0 },
		{ "Escape", { "Yes", "Cancel", NULL }, 1, 1 },
		{ "Three", { "A", "B", "C" }, -1, 0 },
	};
	std::vector<std::future<int32>> answers;
	for (const auto& c : cases) {
		answers.push_back(std::async(std::launch::async, [&c] {
			BAlert* alert = new BAlert(c.title, "Go on?", c.labels[0],
				c.labels[1], c.labels[2]);
			if (c.escape >= 0)
				alert->SetShortcut(c.escape, B_ESCAPE);
			return alert->Go();
		}));
	}
	ScopedLog log;
	BAlert* invoked = new BAlert("Invoked", "Go on?", "A", "B", "C");
	invoked->SetShortcut(2, B_ESCAPE);
	invoked->Go(new BInvoker(new BMessage(kAnswered), log.Get()));
	AskingWindow* window = new AskingWindow;
	window->Show();
	app->window = window;
	window->PostMessage('ask');
	int failures = 0;
	for (const char* title : { "One", "Escape", "Three", "Invoked", "Asked" })
		failures += report(Screen().WaitForWindow(title) != nullptr, title);

	kill(getpid(), SIGTERM);
	sem_wait(&asked);
	for (size_t i = 0; i < answers.size(); i++)
		failures += report(answers[i].get() == cases[i].cancel, cases[i].title);
	failures += report(log->WaitFor(kAnswered)
		&& log->Last(kAnswered).FindInt32("which") == 2, "Invoked");
	failures += report(window->answer == 0, "Asked");

	BAlert* late = new BAlert("Late", "Go on?", "A", "B");
	late->SetShortcut(1, B_ESCAPE);
	failures += report(late->Go() == 1, "Late answers with its cancel button");
	failures += report(Screen().FindWindow("Late") == nullptr, "Late unseen");
	_exit(failures == 0 ? 0 : 1);
}

}	// namespace


TEST(AlertQuitSignalTest, EveryAlertIsAnsweredWithItsCancelButton)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(quit_signal_answers_the_alerts(), testing::ExitedWithCode(0),
		"");
}
