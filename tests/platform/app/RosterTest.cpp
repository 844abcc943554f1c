// Launching documents and web addresses through the desktop's opener, a
// stand-in first on PATH here: the argument vector it gets, the refusals
// that never run it, and that nothing waits for it: Launch returns while
// it runs, in a session of its own, and how it ends reaches a target.
#include <Entry.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <Roster.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/NamedPipe.h"
#include "common/TestSupport.h"

namespace {

// Only against a hang; nothing is timed by it.
constexpr auto kTimeout = std::chrono::seconds(20);

enum opener_end { ENDS_AT_ONCE, ENDS_WHEN_RELEASED };


// Puts a recording stand-in for the desktop's opener first on PATH: it
// writes its argument count and each argument, one a line, to a log, its
// process and session to another, tells the test that it ran, and may
// wait for the test before it ends.
class RosterTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		const char* path = getenv("PATH");
		fOldPath = path != NULL ? path : "";
		fHadPath = path != NULL;
		fBin = fDir.Join("bin");
		std::filesystem::create_directory(fBin);
		fLog = fDir.Join("opener.log");
		setenv("PATH", (fBin + ":" + fOldPath).c_str(), 1);
		WriteOpener("exit 0");
	}

	void TearDown() override
	{
		if (fHadPath)
			setenv("PATH", fOldPath.c_str(), 1);
		else
			unsetenv("PATH");
	}

	// end: how the opener ends, a shell command ("exit 4").
	void WriteOpener(const std::string& end,
		opener_end when = ENDS_AT_ONCE)
	{
		const std::string script = fBin + "/xdg-open";
		pelko_test::WriteFile(script, "#!/bin/sh\n"
			"printf '%s\\n' \"$#\" \"$@\" >> '" + fLog + "'\n"
			"cut -d' ' -f1,6 /proc/$$/stat >> '" + fDir.Join("sessions")
			+ "'\n"
			"printf x 1<>'" + fRan.Path() + "'\n"
			+ (when == ENDS_WHEN_RELEASED
				? "read line < '" + fRelease.Path() + "'\n" : "")
			+ end + "\n");
		ASSERT_EQ(chmod(script.c_str(), 0755), 0);
	}

	// Waits until the opener has run count times since the last call.
	bool WaitForRuns(int count = 1) { return fRan.WaitForBytes(count); }

	// Lets one opener that waits end.
	void Release() { ASSERT_TRUE(fRelease.WriteLine()); }

	// What the opener was given, or "" when it never ran.
	std::string Log()
	{
		if (!std::filesystem::exists(fLog))
			return "";
		return pelko_test::ReadFile(fLog);
	}

	// Each run's process and session, "PID SID" a line.
	std::vector<std::pair<pid_t, pid_t>> Sessions()
	{
		std::vector<std::pair<pid_t, pid_t>> sessions;
		std::istringstream lines(pelko_test::ReadFile(fDir.Join("sessions")));
		pid_t pid = 0;
		pid_t session = 0;
		while (lines >> pid >> session)
			sessions.push_back({ pid, session });
		return sessions;
	}

	entry_ref RefFor(const std::string& path)
	{
		entry_ref ref;
		EXPECT_EQ(B_OK, get_ref_for_path(path.c_str(), &ref));
		return ref;
	}

	pelko_test::ScopedTempDir fDir;
	std::string fBin;
	std::string fLog;
	std::string fOldPath;
	bool fHadPath = false;
	pelko_test::NamedPipe fRan{ fDir.Join("ran") };
	pelko_test::NamedPipe fRelease{ fDir.Join("release") };
};

// Keeps the cases of the failure notices that reach it.
class NoticeTarget : public BLooper {
public:
	NoticeTarget() : BLooper("notices") {}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fCases.push_back(message->FindInt32("case"));
		fStatuses.push_back(message->FindInt32("be:status"));
		fChanged.notify_all();
	}

	// Waits until the notice of that case has come; the cases so far.
	std::vector<int32> WaitForCase(int32 which)
	{
		std::unique_lock<std::mutex> lock(fLock);
		fChanged.wait_for(lock, kTimeout, [&] {
			return std::find(fCases.begin(), fCases.end(), which)
				!= fCases.end();
		});
		return fCases;
	}

	std::vector<int32> Statuses()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fStatuses;
	}

private:
	std::mutex				fLock;
	std::condition_variable	fChanged;
	std::vector<int32>		fCases;
	std::vector<int32>		fStatuses;
};

}	// namespace


TEST_F(RosterTest, OpensADocumentByItsAbsolutePath)
{
	// A name that a shell would split and an opener would take for an
	// option arrives as one absolute path.
	const std::string document = fDir.Join("-help me.htm");
	pelko_test::WriteFile(document, "<html></html>");
	entry_ref ref = RefFor(document);
	team_id team = 7;

	EXPECT_EQ(B_OK, be_roster->Launch(&ref, NULL, &team));
	ASSERT_TRUE(WaitForRuns());
	EXPECT_EQ("1\n" + document + "\n", Log());
	EXPECT_EQ(-1, team);
}


TEST_F(RosterTest, DoesNotRunTheOpenerForAMissingDocument)
{
	// A ref can be made for a file that does not exist, so the failure has to come from Launch().
	entry_ref ref = RefFor(fDir.Join("absent.htm"));
	EXPECT_EQ(B_ENTRY_NOT_FOUND, be_roster->Launch(&ref));
	EXPECT_EQ(B_BAD_VALUE,
		be_roster->Launch(static_cast<const entry_ref*>(NULL)));
	EXPECT_EQ("", Log());
}


TEST_F(RosterTest, ReportsAMissingOpener)
{
	const std::string document = fDir.Join("help.htm");
	pelko_test::WriteFile(document, "");
	entry_ref ref = RefFor(document);

	pelko_test::ScopedTempDir empty;
	setenv("PATH", empty.Path().c_str(), 1);
	EXPECT_EQ(B_LAUNCH_FAILED_APP_NOT_FOUND, be_roster->Launch(&ref));
}


TEST_F(RosterTest, OpensAWebAddressAsOneArgument)
{
	const char* url = "https://example.org/a b?x=1&y=$(touch oops);z";
	const char* args[] = { url };
	EXPECT_EQ(B_OK, be_roster->Launch("text/html", 1, args));
	EXPECT_EQ(B_OK, be_roster->Launch("TEXT/HTML", 1, args));
	ASSERT_TRUE(WaitForRuns(2));
	EXPECT_EQ("1\n" + std::string(url) + "\n1\n" + url + "\n", Log());
	EXPECT_FALSE(std::filesystem::exists("oops"));
}


TEST_F(RosterTest, RefusesWhatItCannotOpen)
{
	const char* option[] = { "--version" };
	const char* empty[] = { "" };
	const char* url[] = { "https://example.org/" };
	EXPECT_EQ(B_BAD_VALUE, be_roster->Launch("text/html", 1, option));
	EXPECT_EQ(B_BAD_VALUE, be_roster->Launch("text/html", 1, empty));
	// The argument count decides, so a count of 0 is refused although the array holds a usable
	// address.
	EXPECT_EQ(B_BAD_VALUE, be_roster->Launch("text/html", 0, url));
	EXPECT_EQ(B_LAUNCH_FAILED_NO_PREFERRED_APP,
		be_roster->Launch("image/png", 1, url));
	EXPECT_EQ(B_BAD_VALUE, be_roster->Launch("text/html"));
	EXPECT_EQ(B_LAUNCH_FAILED_NO_PREFERRED_APP,
		be_roster->Launch("image/png"));
	EXPECT_EQ("", Log());
}


TEST_F(RosterTest, LaunchReturnsWhileTheOpenerRunsInASessionOfItsOwn)
{
	WriteOpener("exit 0", ENDS_WHEN_RELEASED);
	const std::string document = fDir.Join("help.htm");
	pelko_test::WriteFile(document, "");
	const entry_ref ref = RefFor(document);
	const char* url[] = { "https://example.org/" };

	std::future<std::vector<status_t>> launched = std::async(
		std::launch::async, [&] {
			return std::vector<status_t>{ be_roster->Launch(&ref),
				be_roster->Launch("text/html", 1, url) };
		});
	const bool returned
		= launched.wait_for(kTimeout) == std::future_status::ready;
	const bool ran = WaitForRuns(2);
	const std::vector<std::pair<pid_t, pid_t>> sessions = Sessions();
	Release();
	Release();
	EXPECT_EQ(launched.get(), (std::vector<status_t>{ B_OK, B_OK }));
	EXPECT_TRUE(returned) << "Launch waited for the opener";
	ASSERT_TRUE(ran);
	ASSERT_EQ(sessions.size(), 2u);
	for (const auto& [pid, session] : sessions) {
		EXPECT_EQ(session, pid) << "not the leader of a session of its own";
		EXPECT_NE(session, getsid(0));
	}
}


TEST_F(RosterTest, AnOpenerThatFailsOnceRunningIsTold)
{
	const struct {
		const char*	end;
		bool		told;
	} cases[] = {
		{ "exit 0", false },
		{ "exit 4", true },
		{ "kill -KILL $$", true },
	};
	const std::string document = fDir.Join("help.htm");
	pelko_test::WriteFile(document, "");
	const entry_ref ref = RefFor(document);
	const char* url[] = { "https://example.org/" };
	NoticeTarget* target = new NoticeTarget;
	target->Run();

	std::vector<int32> expected;
	for (int32 i = 0; i < 3; i++) {
		WriteOpener(cases[i].end);
		BMessage notice('fail');
		notice.AddInt32("case", i);
		const status_t status = i % 2 == 0
			? be_roster->Launch(&ref, BMessenger(target), notice)
			: be_roster->Launch("text/html", 1, url, BMessenger(target),
				notice);
		ASSERT_EQ(status, B_OK) << cases[i].end;
		ASSERT_TRUE(WaitForRuns()) << cases[i].end;
		// Ended (collected or not) before the next one starts, so that
		// its notice, if any, comes before the next one's.
		siginfo_t info;
		waitid(P_PID, id_t(Sessions().back().first), &info,
			WEXITED | WNOWAIT);
		if (cases[i].told)
			expected.push_back(i);
	}
	WriteOpener("exit 5");
	BMessage last('fail');
	last.AddInt32("case", 99);
	ASSERT_EQ(be_roster->Launch(&ref, BMessenger(target), last), B_OK);
	expected.push_back(99);

	EXPECT_EQ(target->WaitForCase(99), expected);
	EXPECT_EQ(target->Statuses(), std::vector<int32>(expected.size(),
		B_LAUNCH_FAILED));
	target->Lock();
	target->Quit();
}
