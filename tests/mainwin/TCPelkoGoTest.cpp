// Go on its own, without a view: it writes the project it was given, as it
// was given, tells its target when the write is over, and ends as the user
// or the quit asked.
#include "mainwin/TCPelkoGo.h"

#include "lang/CPelkoMsgIDs.h"
#include "mainwin/TCPelkoGoJob.h"
#include "project/TCPelkoSItem.h"
#include "project/TProjProf.h"
#include "settings/CPelkoGlobals.h"

#include <Entry.h>
#include <Errors.h>
#include <Handler.h>
#include <Looper.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/TestSupport.h"
#include "platform/storage/StrictResourceReader.h"

using namespace pelko_test;

namespace {

// Where the job tells that its write is over.
class DoneWaiter : public BHandler {
public:
	DoneWaiter() : BHandler("DoneWaiter") {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != TCPelkoGoJob::kMsgDone)
			return;
		std::lock_guard<std::mutex> lock(fLock);
		fDone++;
		fChanged.notify_all();
	}

	// Takes one end told. The limit only turns a hang into a failure.
	bool WaitForDone()
	{
		std::unique_lock<std::mutex> lock(fLock);
		if (!fChanged.wait_for(lock, std::chrono::seconds(60),
				[&] { return fDone > 0; }))
			return false;
		fDone--;
		return true;
	}

private:
	std::mutex				fLock;
	std::condition_variable	fChanged;
	int						fDone = 0;
};


class TCPelkoGoTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(gxLLM.Load("", ""));
		fLooper = new BLooper("GoTarget");
		fLooper->Lock();
		fLooper->AddHandler(&fWaiter);
		fLooper->Unlock();
		fLooper->Run();
	}

	void TearDown() override
	{
		fLooper->Lock();
		fLooper->RemoveHandler(&fWaiter);
		fLooper->Quit();
	}

	static entry_ref RefOf(const std::string& path)
	{
		entry_ref ref;
		EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK) << path;
		return ref;
	}

	ScopedTempDir	fDir;
	DoneWaiter		fWaiter;
	BLooper*		fLooper = nullptr;
};

}	// namespace


TEST_F(TCPelkoGoTest, WritesTheProjectAsItWasGiven)
{
	const std::string a = fDir.Join("a.png");
	WriteFile(a, "first");
	const std::string gone = fDir.Join("gone.png");
	const std::string b = fDir.Join("b.gif");
	WriteFile(b, "second, longer");
	const std::string dest = fDir.Join("out.rsrc");

	TCPelkoGo go(&fWaiter);
	EXPECT_FALSE(go.IsGoing());
	{
		TProjProf proj;
		proj.fSItems.AddItem(new TCPelkoSItem(RefOf(a), 5, "a"));
		WriteFile(gone, "");
		proj.fSItems.AddItem(new TCPelkoSItem(RefOf(gone), 6, "gone"));
		ASSERT_EQ(unlink(gone.c_str()), 0);
		proj.fSItems.AddItem(new TCPelkoSItem(RefOf(b), -1, ""));
		ASSERT_TRUE(go.Start(proj, dest.c_str()));
		// The project goes before the write is over; the write has its
		// own copy.
	}
	EXPECT_TRUE(go.IsGoing());
	ASSERT_TRUE(fWaiter.WaitForDone());
	bool succeeded = false;
	EXPECT_TRUE(go.Done(&succeeded));
	EXPECT_TRUE(succeeded);
	EXPECT_TRUE(go.IsGoing());
	go.End();
	EXPECT_FALSE(go.IsGoing());

	StrictResources strict;
	ASSERT_TRUE(StrictRead(ReadFile(dest), 4, &strict));
	EXPECT_EQ(strict.resources, (std::vector<StrictResource>{
		{'RAWT', 5, "a", "first"}, {'RAWT', -1, "", "second, longer"}}));
}


// A write long enough to be stopped in the middle: the user's Cancel is
// told, a quit's is not, and a stop is over at once; the old file stays.
TEST_F(TCPelkoGoTest, EachEndingLeavesTheOldFileAndTellsAsAsked)
{
	enum Ending { kCancel, kQuit, kStop };
	struct Case {
		const char*	what;
		Ending		ending;
		bool		told;
	};
	const Case cases[] = {
		{"cancel", kCancel, true},
		{"quit", kQuit, false},
		{"stop", kStop, false},
	};
	const std::string big = fDir.Join("big.png");
	WriteFile(big, "");
	ASSERT_EQ(truncate(big.c_str(), off_t(1) << 30), 0);
	const std::string old = std::string("RS\0\0", 4) + "the old file";
	const std::string dest = fDir.Join("out.rsrc");
	WriteFile(dest, old);

	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		TCPelkoGo go(&fWaiter);
		TProjProf proj;
		proj.fSItems.AddItem(new TCPelkoSItem(RefOf(big), 1, "big"));
		ASSERT_TRUE(go.Start(proj, dest.c_str()));
		if (c.ending == kStop) {
			go.Stop();
			EXPECT_FALSE(go.IsGoing());
		} else {
			go.Cancel(c.ending == kQuit);
			ASSERT_TRUE(fWaiter.WaitForDone());
			bool succeeded = true;
			EXPECT_EQ(go.Done(&succeeded), c.told);
			EXPECT_FALSE(succeeded);
			const std::string text = go.FailureText().String();
			EXPECT_EQ(text, std::string(gxLLM.Msg(kMsgCannotMakeRsrc))
				+ dest + "\n" + be_strerror(B_CANCELED));
			go.End();
		}
		EXPECT_EQ(ReadFile(dest), old);
	}
}
