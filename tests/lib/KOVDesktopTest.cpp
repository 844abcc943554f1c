// The desktop services: alerts, documents and web pages opened through
// the desktop's opener (a recording stand-in on PATH here), the Deskbar's
// scripting message (a stand-in registered under its signature), visible
// button presses, controls fitted to their labels, windows moved onto the
// screen.
#include "lib/KOVDesktop.h"

#include <AppRegistry.h>
#include <Application.h>
#include <Button.h>
#include <CheckBox.h>
#include <Deskbar.h>
#include <Looper.h>
#include <Message.h>
#include <Path.h>
#include <RadioButton.h>
#include <Roster.h>
#include <Screen.h>
#include <StringView.h>
#include <TextControl.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>


#include "common/TestSupport.h"
#include "lib/AlertTestSupport.h"
#include "lib/OpenerTestSupport.h"
#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

// The tests call the desktop functions and check what arrives outside them: the alert's texts, the
// opener's argument, the Deskbar's message, the frames of views and windows. AnswerAlert runs a
// call on a second thread, since an alert blocks its caller until it is clicked. ScopedDeskbar
// registers a FakeDeskbar that keeps each request, and specifiers_of takes such a request apart.
// An opener that fails after its start is reported by a message to the application, so the tests
// of that case need a RunningApp, whose loop passes the message to show_opener_failure.
const char kDeskbarSignature[] = "application/x-vnd.Be-TSKB";


// Answers scripting messages as the Deskbar would, with the reply code
// given, and keeps what it was sent.
class FakeDeskbar : public BLooper {
public:
	explicit FakeDeskbar(uint32 replyWhat)
		:
		BLooper("fake Deskbar"),
		fReplyWhat(replyWhat)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		{
			std::lock_guard<std::mutex> lock(fLock);
			fReceived.push_back(*message);
		}
		// The copy is stored before the reply leaves, so once the sender has its answer,
		// Received() already contains the message. The lock is released by then and is not held
		// while sending.
		message->SendReply(fReplyWhat);
	}

	// Returns a copy made under the lock, because the looper's own thread may be adding to the
	// list.
	std::vector<BMessage> Received()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fReceived;
	}

private:
	uint32					fReplyWhat;
	std::mutex				fLock;
	std::vector<BMessage>	fReceived;
};


// Keeps a FakeDeskbar running and registered for the life of the object. The looper is not deleted
// here: Quit() does that, so the pointer is dead once the destructor has run.
class ScopedDeskbar {
public:
	explicit ScopedDeskbar(uint32 replyWhat)
		:
		fDeskbar(new FakeDeskbar(replyWhat))
	{
		// The loop runs before the signature is registered, so whoever finds the looper there gets
		// an answer.
		fDeskbar->Run();
		EXPECT_EQ(BPrivate::AppRegistry::Register(kDeskbarSignature,
			fDeskbar), B_OK);
	}

	~ScopedDeskbar()
	{
		// The entry goes first, so that no lookup can find a looper that is about to be deleted.
		// Quit() must be called with the looper locked.
		BPrivate::AppRegistry::Unregister(kDeskbarSignature);
		if (fDeskbar->Lock())
			fDeskbar->Quit();
	}

	FakeDeskbar* operator->() const { return fDeskbar; }

private:
	FakeDeskbar*	fDeskbar;
};


// One step of a scripting path in a form that can be compared and printed. An empty name and the
// index -1 stand for a field the specifier does not carry.
struct Specifier {
	int32		what;
	std::string	property;
	std::string	name;
	int32		index;

	bool operator==(const Specifier&) const = default;
};


std::ostream&
operator<<(std::ostream& out, const Specifier& s)
{
	return out << s.what << " " << s.property << " '" << s.name << "' "
		<< s.index;
}


// The specifiers of a scripting message in the order they were added.
std::vector<Specifier>
specifiers_of(BMessage message)
{
	// The message is taken by value because PopSpecifier changes it; the caller's request stays
	// whole.
	std::vector<Specifier> found;
	int32 index = 0;
	BMessage specifier;
	int32 what = 0;
	const char* property = nullptr;
	// The current specifier is the one added last, so the path comes out backwards, and inserting
	// at the front restores the order of adding. For the Deskbar request "Window" is read first
	// and ends up last, behind "Label".
	while (message.GetCurrentSpecifier(&index, &specifier, &what, &property)
			== B_OK) {
		Specifier s{what, property, "", -1};
		const char* name = nullptr;
		if (specifier.FindString("name", &name) == B_OK)
			s.name = name;
		specifier.FindInt32("index", &s.index);
		found.insert(found.begin(), s);
		if (message.PopSpecifier() != B_OK)
			break;
	}
	return found;
}


// A button that records how it is pressed.
class RecordingButton : public BButton {
public:
	RecordingButton()
		:
		BButton(BRect(10, 10, 89, 34), "button", "Press", new BMessage('prss'))
	{
	}

	// Notes the call before passing it on, so the steps stand in the order of the calls while the
	// button still behaves as a real one.
	void SetValue(int32 value) override
	{
		steps.push_back("value " + std::to_string(value));
		BButton::SetValue(value);
	}

	status_t Invoke(BMessage* message = nullptr) override
	{
		steps.push_back("invoke");
		return BButton::Invoke(message);
	}

	std::vector<std::string> steps;
};


// The application's loop, running for the life of the object, with the
// program's handling of a failed opener: its alert.
class RunningApp : public BApplication {
public:
	RunningApp()
		:
		BApplication("application/x-vnd.Pelko-KOVDesktopTest")
	{
		fLoop = std::thread([this] { Run(); });
		// Once the loop has its thread, a send from this one is answered.
		BMessage reply;
		// Until the loop's thread has taken over, the application counts this thread as its own
		// and refuses a send that waits for a reply, with B_MESSAGE_TO_SELF. Any other result ends
		// the wait. The message 'sync' needs no handler, since only the fact of an answer matters.
		while (BMessenger(this).SendMessage('sync', &reply)
				== B_MESSAGE_TO_SELF) {
			std::this_thread::yield();
		}
	}

	~RunningApp() override
	{
		// The loop must have ended before the members and the base class go, and a std::thread
		// destroyed while joinable would terminate the program.
		PostMessage(B_QUIT_REQUESTED);
		fLoop.join();
	}

	void MessageReceived(BMessage* message) override
	{
		if (!show_opener_failure(message))
			BApplication::MessageReceived(message);
	}

private:
	std::thread	fLoop;
};


// The width of a text can be a fraction, and the expected sizes count whole units: 87.3 becomes
// 88.
float
ceiled_width(BView* view, const char* text)
{
	return std::ceil(view->StringWidth(text));
}

}	// namespace


TEST(KOVDesktopTest, ShowMsgJoinsItsTextsAndDefaultsTheButton)
{
	struct Case {
		const char*	text1;
		const char*	text2;
		const char*	button;
		const char*	text;
		const char*	label;
	};
	// The blank line between the texts stays even when one of them is empty, and a null label and
	// an empty one both give the default button.
	const Case cases[] = {
		{"First", "second", "Go", "First\n\nsecond", "Go"},
		{"Only the first", "", nullptr, "Only the first\n\n", "ＯＫ"},
		{"", "just the second", "", "\n\njust the second", "ＯＫ"},
	};
	for (const Case& c : cases) {
		// The answer is the index of the clicked button, 0 for the first, so -1 shows a call that
		// never set it. AnswerAlert joins its thread before returning, so the variable can be read
		// without a lock.
		int32 answer = -1;
		const AlertSeen alert = AnswerAlert([&] {
			answer = show_msg(c.text1, c.text2, c.button, B_WARNING_ALERT);
		});
		EXPECT_EQ(answer, 0);
		ASSERT_TRUE(alert.shown);
		EXPECT_EQ(alert.text, c.text);
		EXPECT_EQ(alert.buttons, std::vector<std::string>{c.label});
		EXPECT_EQ(alert.type, B_WARNING_ALERT);
	}
}


TEST(KOVDesktopTest, ShowHelpOpensTheDocumentWithTheOpener)
{
	RecordingOpener opener;
	ScopedTempDir dir;
	WriteFile(dir.Join("Help.htm"), "<html></html>");

	EXPECT_TRUE(show_help(dir.Join("Help.htm").c_str(), "Heading", "Fail"));
	// show_help returns without waiting for the opener, so its records may be read only after
	// this.
	ASSERT_TRUE(opener.WaitUntilRan());
	EXPECT_EQ(opener.ArgumentCount(), "1");
	EXPECT_EQ(opener.Argument(), dir.Join("Help.htm"));
}


TEST(KOVDesktopTest, ShowHelpNamesTheFullPathOfAMissingDocument)
{
	RecordingOpener opener;
	// This application never runs its loop; it is here to tell the folder of the test program,
	// against which the relative document name is resolved.
	BApplication app("application/x-vnd.Pelko-KOVDesktopTest");
	app_info info;
	ASSERT_EQ(app.GetAppInfo(&info), B_OK);
	BPath folder;
	ASSERT_EQ(BPath(&info.ref).GetParent(&folder), B_OK);

	bool shown = true;
	const AlertSeen alert = AnswerAlert([&] {
		shown = show_help("NoSuchHelp.htm", "★ Pelko ★", "No help:\n");
	});
	EXPECT_FALSE(shown);
	EXPECT_EQ(alert.text, std::string("★ Pelko ★\n\nNo help:\n")
		+ folder.Path() + "/NoSuchHelp.htm");
	EXPECT_EQ(alert.buttons, std::vector<std::string>{"ＯＫ"});
	EXPECT_EQ(alert.type, B_WARNING_ALERT);
	EXPECT_FALSE(opener.Ran());
}


// The opener runs on, as a browser in the foreground does: the call has
// returned long before it ends.
TEST(KOVDesktopTest, ShowHelpAndShowUrlDoNotWaitForTheOpener)
{
	RecordingOpener opener(0, RecordingOpener::HOLDS);
	ScopedTempDir dir;
	WriteFile(dir.Join("Help.htm"), "<html></html>");

	// One call after the other, each opener seen to have run before the
	// next starts: two openers running at once would write their records
	// in any order.
	const auto returnsWhileItsOpenerHolds = [&](std::function<bool()> call,
			std::future<bool>* result) {
		*result = std::async(std::launch::async, call);
		// The limit is reached only when the call waits for its opener; the helper then returns
		// false and the test can still release the opener, where a plain get() would hang.
		const bool returned = result->wait_for(std::chrono::seconds(20))
			== std::future_status::ready;
		EXPECT_TRUE(opener.WaitUntilRan(1));
		return returned;
	};
	// Both futures live outside the helper, because the destructor of a future from std::async
	// waits for its task.
	std::future<bool> help;
	std::future<bool> url;
	const bool helpReturned = returnsWhileItsOpenerHolds([&] {
		return show_help(dir.Join("Help.htm").c_str(), "Head", "Fail");
	}, &help);
	const bool urlReturned = returnsWhileItsOpenerHolds([&] {
		return show_url("http://kovani.example/", "Head", "Fail");
	}, &url);
	const std::string lastArgument = opener.Argument();
	EXPECT_TRUE(opener.Release());
	EXPECT_TRUE(opener.Release());
	EXPECT_TRUE(help.get());
	EXPECT_TRUE(url.get());
	EXPECT_TRUE(helpReturned) << "show_help waited for the opener";
	EXPECT_TRUE(urlReturned) << "show_url waited for the opener";
	EXPECT_EQ(lastArgument, "http://kovani.example/");
}


// An opener that fails once it runs is told from the application's loop,
// in the alert a failure to start it gives.
TEST(KOVDesktopTest, ShowHelpReportsAFailingOpener)
{
	RecordingOpener opener(1);
	RunningApp app;
	ScopedTempDir dir;
	WriteFile(dir.Join("Help.htm"), "<html></html>");

	bool shown = false;
	const AlertSeen alert = AnswerAlert([&] {
		shown = show_help(dir.Join("Help.htm").c_str(), "Head", "Failed: ");
	});
	// The call succeeds because the opener did start; its exit status 1 is known only later and
	// brings up the alert through the application's loop.
	EXPECT_TRUE(shown);
	EXPECT_EQ(alert.text, "Head\n\nFailed: " + dir.Join("Help.htm"));
	EXPECT_EQ(alert.type, B_WARNING_ALERT);
}


TEST(KOVDesktopTest, ShowUrlPassesTheAddressWhole)
{
	RecordingOpener opener;
	std::string longUrl = "https://example.com/";
	// The address starts with 20 characters and grows by 5 a round, so it stops at exactly 400
	// after 76 rounds.
	while (longUrl.size() < 400)
		longUrl += "path/";
	for (const std::string& url : {std::string("http://kovani.example/?a=b c"),
			longUrl}) {
		EXPECT_TRUE(show_url(url.c_str(), "Head", "Fail"));
		// Waits for one more run in each round, so the records read next belong to this address
		// and not to the one before. The blank in the first address would give two arguments if it
		// were split.
		ASSERT_TRUE(opener.WaitUntilRan());
		EXPECT_EQ(opener.ArgumentCount(), "1");
		EXPECT_EQ(opener.Argument(), url);
	}
}


TEST(KOVDesktopTest, ShowUrlReportsAFailureWithTheAddress)
{
	RunningApp app;
	for (int status : {1, 0}) {
		RecordingOpener opener(status);
		// The opener fails once it runs; an address the opener would take
		// for an option is refused before it runs.
		const std::string url = status != 0 ? "http://kovani.example/"
			: "--help";
		// Starts as the opposite of what is expected, so the check passes only if the call sets
		// it: false before the opener that starts and fails, true before the refused "--help".
		bool shown = status == 0;
		const AlertSeen alert = AnswerAlert([&] {
			shown = show_url(url.c_str(), "Head", "Cannot show: ");
		});
		EXPECT_EQ(shown, status != 0) << url;
		EXPECT_EQ(alert.text, "Head\n\nCannot show: " + url);
		EXPECT_EQ(alert.buttons, std::vector<std::string>{"ＯＫ"});
		EXPECT_EQ(alert.type, B_WARNING_ALERT);
	}
}


TEST(KOVDesktopTest, OnlyAFailedOpenersNoticeShowsAnAlert)
{
	// The first message has both texts but another code, the second has the right code but lacks
	// "kvTx". Each must be turned down, as must null.
	BMessage other('othr');
	other.AddString("kvHd", "Head");
	other.AddString("kvTx", "Text");
	BMessage incomplete(KOV_OPENER_FAILED);
	incomplete.AddString("kvHd", "Head");
	EXPECT_FALSE(show_opener_failure(&other));
	EXPECT_FALSE(show_opener_failure(&incomplete));
	EXPECT_FALSE(show_opener_failure(nullptr));
	EXPECT_EQ(Screen().FindWindow("Title"), nullptr);
}


TEST(KOVDesktopTest, DeskbarTitleWithoutADeskbarIsFalse)
{
	// A registration left over from elsewhere would make the result below meaningless.
	ASSERT_FALSE(BPrivate::AppRegistry::IsRegistered(kDeskbarSignature));
	EXPECT_FALSE(set_deskbar_title("Old", "New"));
}


TEST(KOVDesktopTest, DeskbarTitleSpeaksTheScriptingProtocol)
{
	// B_REPLY is the answer that counts as success; the next test sends another one.
	ScopedDeskbar deskbar(B_REPLY);
	EXPECT_TRUE(set_deskbar_title("みっぷるとんぺるこぉ", "Mippleton Pelko"));

	const std::vector<BMessage> received = deskbar->Received();
	ASSERT_EQ(received.size(), 1u);
	const BMessage& request = received[0];
	EXPECT_EQ(request.what, uint32(B_SET_PROPERTY));
	const char* data = nullptr;
	ASSERT_EQ(request.FindString("data", &data), B_OK);
	EXPECT_STREQ(data, "Mippleton Pelko");

	// Where the Deskbar stands decides the index of the bar's view; ours
	// stands at the top.
	ASSERT_EQ(BDeskbar().Location(), B_DESKBAR_TOP);
	// The path is built from the inside out. Read from the end: in the window "Deskbar", the view
	// "BarView", its child view 1 and there the menu with the old title, whose "Label" is set to
	// the new one.
	const std::vector<Specifier> expected = {
		{B_DIRECT_SPECIFIER, "Label", "", -1},
		{B_NAME_SPECIFIER, "Menu", "みっぷるとんぺるこぉ", -1},
		{B_INDEX_SPECIFIER, "View", "", 1},
		{B_NAME_SPECIFIER, "View", "BarView", -1},
		{B_NAME_SPECIFIER, "Window", "Deskbar", -1},
	};
	EXPECT_EQ(specifiers_of(request), expected);
}


TEST(KOVDesktopTest, DeskbarTitleIsFalseForAnyOtherAnswer)
{
	ScopedDeskbar deskbar(B_MESSAGE_NOT_UNDERSTOOD);
	EXPECT_FALSE(set_deskbar_title("Old", "New"));
	// The request did arrive, once, so the false comes from the reply and not from a failed send.
	EXPECT_EQ(deskbar->Received().size(), 1u);
}


TEST(KOVDesktopTest, ClickButtonPressesVisiblyThenInvokes)
{
	// A null button must be ignored; the test only has to get past this line.
	click_button(nullptr);

	// Declared before the window and so destroyed after it: the button's target outlives the
	// button.
	ScopedLog log;
	ScopedWindow<BWindow> window(new BWindow(BRect(100, 100, 199, 149),
		"Click", B_TITLED_WINDOW, B_NOT_RESIZABLE));
	RecordingButton* button = new RecordingButton;
	window->AddChild(button);
	button->SetTarget(log.Get());
	window.ShowAndWait();

	// The window's loop is running by now, so the button is pressed and its steps are copied under
	// the window's lock.
	ASSERT_TRUE(window->Lock());
	click_button(button);
	const std::vector<std::string> steps = button->steps;
	const int32 value = button->Value();
	window->Unlock();

	EXPECT_EQ(steps,
		(std::vector<std::string>{"value 1", "value 0", "invoke"}));
	EXPECT_EQ(value, 0);
	EXPECT_TRUE(log->WaitFor('prss'));
}


TEST(KOVDesktopTest, ControlsAreFittedToTheirLabels)
{
	ScopedWindow<BWindow> window(new BWindow(BRect(100, 100, 499, 299),
		"Fitting", B_TITLED_WINDOW, B_NOT_RESIZABLE));
	BCheckBox* box = new BCheckBox(BRect(10, 10, 300, 27), "box",
		"A・リソースＩＤとリソース名を自動記入", nullptr);
	BCheckBox* emptyBox = new BCheckBox(BRect(10, 30, 300, 47), "empty box",
		"", nullptr);
	BRadioButton* radio = new BRadioButton(BRect(10, 50, 300, 70), "radio",
		"E・英語 (English)", nullptr);
	BRadioButton* emptyRadio = new BRadioButton(BRect(10, 75, 300, 95),
		"empty radio", "", nullptr);
	BStringView* text = new BStringView(BRect(10, 100, 300, 115), "text",
		"S・取り込む画像");
	BTextControl* field = new BTextControl(BRect(10, 120, 300, 140), "field",
		"F・画像ファイル名", "", nullptr);
	BButton* button = new BButton(BRect(10, 150, 300, 174), "button",
		"G・実行", nullptr);
	for (BView* view : std::vector<BView*>{box, emptyBox, radio, emptyRadio,
			text, field, button})
		window->AddChild(view);

	// Taken before the fitting, because a text control keeps its frame and only its divider moves.
	const BRect fieldFrame = field->Frame();
	adjust_cbox_width(box);
	adjust_cbox_width(emptyBox);
	adjust_rbutton_width(radio);
	adjust_rbutton_width(emptyRadio);
	adjust_strview_width(text);
	adjust_txtctrl_width(field);
	adjust_button_width(button);

	// A check box or radio button is 22 wider than its label, so an empty label leaves exactly 22.
	// Text views and the divider of a text control get 2 more than the text.
	EXPECT_EQ(box->Frame().Width(), ceiled_width(box, box->Label()) + 22);
	EXPECT_EQ(emptyBox->Frame().Width(), 22);
	EXPECT_EQ(radio->Frame().Width(),
		ceiled_width(radio, radio->Label()) + 22);
	EXPECT_EQ(emptyRadio->Frame().Width(), 22);
	EXPECT_EQ(text->Frame().Width(), ceiled_width(text, text->Text()) + 2);
	EXPECT_EQ(field->Divider(), ceiled_width(field, field->Label()) + 2);
	EXPECT_EQ(field->Frame(), fieldFrame);
	float preferred = 0;
	float height = 0;
	button->GetPreferredSize(&preferred, &height);
	EXPECT_EQ(button->Frame().Width(), std::ceil(preferred));

	// Heights and positions stay.
	EXPECT_EQ(box->Frame().LeftTop(), BPoint(10, 10));
	// A height is bottom minus top: 27 - 10 gives 17 here, and 174 - 150 gives 24 for the button.
	EXPECT_EQ(box->Frame().Height(), 17);
	EXPECT_EQ(radio->Frame().Height(), 20);
	EXPECT_EQ(text->Frame().Height(), 15);
	EXPECT_EQ(button->Frame().Height(), 24);
	// A new window is locked by the thread that made it, and this one is never shown, so the work
	// above needed no Lock(); this gives that lock back.
	window->Unlock();
}


TEST(KOVDesktopTest, WindowsAreMovedOntoTheScreenWithMargins)
{
	const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	struct Case {
		BRect	frame;
		BPoint	expected;
	};
	// A window keeps 5 from the left, right and bottom edges and 24 from the top. With a right
	// edge at 1023, the second window of width 199 starts at 923 and moves to 1023 - 199 - 5 =
	// 819. The last one is larger than the screen: the same sum gives -505, so the left margin
	// wins, and likewise the top one.
	const Case cases[] = {
		{BRect(100, 100, 299, 199), BPoint(100, 100)},
		{BRect(screen.right - 100, 100, screen.right + 99, 199),
			BPoint(screen.right - 199 - 5, 100)},
		{BRect(100, screen.bottom - 50, 299, screen.bottom + 49),
			BPoint(100, screen.bottom - 99 - 5)},
		{BRect(-50, 10, 149, 109), BPoint(5, 24)},
		{BRect(0, 0, screen.right + 500, screen.bottom + 500), BPoint(5, 24)},
	};
	for (const Case& c : cases) {
		ScopedWindow<BWindow> window(new BWindow(c.frame, "Moved",
			B_TITLED_WINDOW, B_NOT_RESIZABLE));
		const BRect result = move_window_into_screen(window.Get());
		EXPECT_EQ(window->Frame().LeftTop(), c.expected) << c.frame.left;
		EXPECT_EQ(result, BRect(c.expected.x, c.expected.y, c.frame.right,
			c.frame.bottom));
		// The window is moved and not shrunk, even when it is wider than the screen.
		EXPECT_EQ(window->Frame().Width(), c.frame.Width());
	}
}
