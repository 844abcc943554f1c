/*
 * Drives BApplication through a subclass that logs its hooks as strings in an Events list, which
 * the tests compare with the expected sequence. A typical test queues messages before Run(), lets
 * Run() dispatch them on the test's own thread until something quits, and then reads the list. The
 * application is a process-wide singleton behind be_app, be_app_messenger and be_roster, so one
 * test's object must be gone before the next test makes its own. Helper loopers have threads of
 * their own and are ended with Lock() and Quit().
 */
#include <AppDefs.h>
#include <AppRegistry.h>
#include <Application.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <Path.h>
#include <Roster.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/app/LooperTestSupport.h"

using namespace looper_test;
using Strings = std::vector<std::string>;

namespace {

const char* kSignature = "application/x-vnd.Pelko-ApplicationTest";


// Logs before calling onReady or onMessage, so the list shows a message even when the callback
// quits the application.
class TestApp : public BApplication {
public:
	TestApp(Events& events, const char* signature = kSignature)
		: BApplication(signature), fEvents(events) {}

	void ReadyToRun() override
	{
		fEvents.Add(IsLaunching() ? "ready" : "ready, not launching?");
		readyThread = find_thread(NULL);
		if (onReady)
			onReady();
	}

	void MessageReceived(BMessage* message) override
	{
		fEvents.Add("app:" + code(message->what)
			+ (message->IsReply() ? " reply" : ""));
		if (onMessage)
			onMessage(message);
	}

	void AboutRequested() override { fEvents.Add("about"); }
	void RefsReceived(BMessage*) override { fEvents.Add("refs"); }

	void ArgvReceived(int32 argc, char** argv) override
	{
		std::string text = "argv " + std::to_string(argc);
		for (int32 i = 0; i < argc; i++)
			text += std::string(" ") + argv[i];
		fEvents.Add(text);
	}

	bool QuitRequested() override
	{
		fEvents.Add("asked");
		// Counts the questions and says yes from number quitAfter on: with 2 the first is refused
		// and the second ends Run().
		return ++quitQuestions >= quitAfter;
	}

	// Ends Run() from another thread, as a window's thread would.
	void QuitFromAnotherThread()
	{
		fQuitter = std::thread([this] { Quit(); });
	}

	// Joins before the base class is torn down, since the thread may still be inside Quit() of
	// this object; a std::thread destroyed unjoined would also end the process.
	~TestApp() override
	{
		if (fQuitter.joinable())
			fQuitter.join();
	}

	std::function<void()> onReady;
	std::function<void(BMessage*)> onMessage;
	thread_id readyThread = -1;
	int quitQuestions = 0;
	int quitAfter = 1;

private:
	Events&					fEvents;
	std::thread				fQuitter;
};


TEST(ApplicationTest, RunsOnTheCallingThreadUntilQuit)
{
	Events events;
	{
		// The block ends the application's life early, so that the globals and the roster can be
		// checked after its destructor.
		TestApp app(events);
		ASSERT_EQ(B_OK, app.InitCheck());
		EXPECT_EQ(&app, be_app);
		EXPECT_EQ(BMessenger(&app), be_app_messenger);
		EXPECT_TRUE(app.IsLaunching());
		EXPECT_STREQ(kSignature, app.Signature());

		app.onMessage = [&](BMessage* message) {
			if (message->what == 'erly')
				app.QuitFromAnotherThread();
		};
		// Posted before Run(), yet ReadyToRun() has to come first in the log.
		ASSERT_EQ(B_OK, app.PostMessage('erly'));
		EXPECT_EQ(find_thread(NULL), app.Run());

		EXPECT_EQ(find_thread(NULL), app.readyThread);
		EXPECT_FALSE(app.IsLaunching());
		EXPECT_EQ((Strings{"ready", "app:erly"}), events.List());
		EXPECT_EQ(&app, be_app);
	}
	EXPECT_EQ(NULL, be_app);
	EXPECT_FALSE(be_app_messenger.IsValid());
	EXPECT_FALSE(be_roster->IsRunning(kSignature));
}


TEST(ApplicationTest, RefusesBadSignaturesAndASecondApplication)
{
	Events events;
	status_t error = B_OK;
	{
		// The signature lacks the application/ part. The object is still built; the error comes
		// through the pointer and through InitCheck().
		BApplication bad("x-vnd.not-an-application", &error);
		EXPECT_EQ(B_BAD_VALUE, error);
		EXPECT_EQ(B_BAD_VALUE, bad.InitCheck());
		EXPECT_FALSE(be_roster->IsRunning("x-vnd.not-an-application"));
	}

	TestApp app(events);
	{
		BApplication second("application/x-vnd.Pelko-Second", &error);
		EXPECT_EQ(B_ALREADY_RUNNING, error);
		EXPECT_EQ(&app, be_app);
		EXPECT_FALSE(be_roster->IsRunning("application/x-vnd.Pelko-Second"));
	}
	// The refused second object has been destroyed by now, and its destructor must not have
	// cleared the globals of the first.
	EXPECT_EQ(&app, be_app);
	EXPECT_TRUE(be_app_messenger.IsValid());
}


TEST(ApplicationTest, QuitRequestedDecidesWhetherRunEnds)
{
	Events events;
	TestApp app(events);
	app.quitAfter = 2;
	ASSERT_EQ(B_OK, app.PostMessage(B_QUIT_REQUESTED));
	ASSERT_EQ(B_OK, app.PostMessage(B_QUIT_REQUESTED));
	// The second question gets a yes and ends the loop, so this message is not dispatched and must
	// not show up in the log.
	ASSERT_EQ(B_OK, app.PostMessage('late'));
	app.Run();
	EXPECT_EQ((Strings{"ready", "asked", "asked"}), events.List());

	// Without windows the platform's own answer is yes.
	EXPECT_TRUE(app.BApplication::QuitRequested());
}


TEST(ApplicationTest, HandsSystemMessagesToItsHooks)
{
	Events events;
	TestApp app(events);
	RecordingHandler helper("helper", events);
	app.AddHandler(&helper);

	// argc and the argv strings are unpacked into the hook's C arguments, which gives "argv 2
	// pelko --x" in the log.
	BMessage argv(B_ARGV_RECEIVED);
	argv.AddInt32("argc", 2);
	argv.AddString("argv", "pelko");
	argv.AddString("argv", "--x");
	ASSERT_EQ(B_OK, app.PostMessage(&argv));
	ASSERT_EQ(B_OK, app.PostMessage(B_REFS_RECEIVED));
	ASSERT_EQ(B_OK, app.PostMessage(B_ABOUT_REQUESTED));
	// For another handler of the application it is an ordinary message.
	ASSERT_EQ(B_OK, app.PostMessage(B_ABOUT_REQUESTED, &helper));
	ASSERT_EQ(B_OK, app.PostMessage('othr'));
	ASSERT_EQ(B_OK, app.PostMessage(B_QUIT_REQUESTED));
	app.Run();

	EXPECT_EQ((Strings{"ready", "argv 2 pelko --x", "refs", "about",
		"helper:_ABR", "app:othr", "asked"}), events.List());
}


TEST(ApplicationTest, RepliesWithoutAReplyTargetReachTheApplication)
{
	Events events;
	TestApp app(events);
	// On the heap because the looper is deleted by its own Quit().
	RecordingLooper* server = new RecordingLooper("server", events);
	server->onMessage = [](BMessage* message) { message->SendReply('ansr'); };
	server->Run();

	// No reply handler is named, and the answer then goes to the application, where IsReply() adds
	// the " reply" in the log.
	app.onReady = [&] { BMessenger(server).SendMessage('ask_'); };
	app.onMessage = [&](BMessage* message) {
		if (message->what == 'ansr')
			app.Quit();
	};
	app.Run();
	EXPECT_EQ((Strings{"ready", "server:ask_", "app:ansr reply"}),
		events.List());

	ASSERT_TRUE(server->Lock());
	server->Quit();
}


TEST(ApplicationTest, KnowsItsOwnFile)
{
	Events events;
	TestApp app(events);
	char expected[PATH_MAX];
	ASSERT_NE(nullptr, realpath("/proc/self/exe", expected));

	app_info info;
	ASSERT_EQ(B_OK, app.GetAppInfo(&info));
	EXPECT_STREQ(kSignature, info.signature);
	EXPECT_EQ(getpid(), info.team);
	// Run() has not been called; the thread is the one that constructed the application.
	EXPECT_EQ(find_thread(NULL), info.thread);
	EXPECT_GT(info.port, 0);
	BPath path(&info.ref);
	ASSERT_EQ(B_OK, path.InitCheck());
	EXPECT_STREQ(expected, path.Path());

	app_info byRoster;
	ASSERT_EQ(B_OK, be_roster->GetAppInfo(kSignature, &byRoster));
	EXPECT_EQ(info.ref, byRoster.ref);
	EXPECT_EQ(info.port, byRoster.port);
	ASSERT_EQ(B_OK, be_roster->GetRunningAppInfo(getpid(), &byRoster));
	EXPECT_STREQ(kSignature, byRoster.signature);
	EXPECT_EQ(B_BAD_TEAM_ID, be_roster->GetRunningAppInfo(getpid() + 1,
		&byRoster));
	EXPECT_TRUE(be_roster->IsRunning(kSignature));
	EXPECT_EQ(getpid(), be_roster->TeamFor(kSignature));
	EXPECT_EQ(B_ERROR, be_roster->TeamFor("application/x-vnd.Pelko-None"));
	EXPECT_EQ(B_ERROR, be_roster->GetAppInfo("application/x-vnd.Pelko-None",
		&byRoster));
}


// The desktop's taskbar service does not exist here; a test can stand in
// for it with a looper registered under its signature.
TEST(ApplicationTest, AStandInAnswersUnderAServiceSignature)
{
	const char* deskbar = "application/x-vnd.Be-TSKB";
	Events events;
	TestApp app(events);

	BMessage script(B_SET_PROPERTY);
	script.AddSpecifier("Label");
	script.AddSpecifier("Menu", "Old title");
	script.AddSpecifier("Window", "Deskbar");
	script.AddString("data", "New title");

	// A stale what shows that a failed send clears the reply: 'old_' must turn into 0.
	BMessage reply = BMessage('old_');
	EXPECT_EQ(B_BAD_PORT_ID, BMessenger(deskbar).SendMessage(&script, &reply));
	EXPECT_EQ(0u, reply.what);

	RecordingLooper* standIn = new RecordingLooper("deskbar", events);
	standIn->onMessage = [&](BMessage* message) {
		const char* property = NULL;
		int32 index = 0;
		// The specifier added last is the current one, so Window comes out although Label was
		// added first.
		message->GetCurrentSpecifier(&index, NULL, NULL, &property);
		events.Add(std::string("specifier ") + property);
		events.Add(std::string("data ") + message->FindString("data"));
		message->SendReply(B_REPLY);
	};
	standIn->Run();
	ASSERT_EQ(B_OK, BPrivate::AppRegistry::Register(deskbar, standIn));

	ASSERT_EQ(B_OK, BMessenger(deskbar).SendMessage(&script, &reply));
	EXPECT_EQ(static_cast<uint32>(B_REPLY), reply.what);
	EXPECT_EQ((Strings{"deskbar:PSET", "specifier Window", "data New title"}),
		events.List());

	ASSERT_TRUE(standIn->Lock());
	standIn->Quit();
	// Quit() also ends the registration; the test does not take it back by hand.
	EXPECT_FALSE(BMessenger(deskbar).IsValid());
}

}	// namespace
