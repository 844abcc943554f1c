// The project's ways in and out of the main view's list and fields, on
// their own: by a profile, through the exit state and through the history's
// messages, a project arrives whole, and the list finds its sources.
#include "mainwin/TCPelkoProjExchange.h"

#include "mainwin/CPelkoViewDefs.h"
#include "mainwin/TCPelkoSrcList.h"
#include "project/TCPelkoSItem.h"
#include "project/TProjProf.h"
#include "settings/CPelkoGlobals.h"

#include <Entry.h>
#include <Handler.h>
#include <ListView.h>
#include <Looper.h>
#include <Message.h>
#include <Path.h>
#include <TextControl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/TestSupport.h"

using namespace pelko_test;

namespace {

// The list and the five fields of a view, with the exchange over them.
struct ViewParts {
	BListView		list{BRect(0, 0, 200, 100), "LViewSrc",
						B_MULTIPLE_SELECTION_LIST};
	BTextControl	src{BRect(0, 0, 200, 20), "TxtCtrlSrc", "", "", NULL};
	BTextControl	rsrcID{BRect(0, 0, 200, 20), "TxtCtrlRsrcID", "", "",
						NULL};
	BTextControl	rsrcName{BRect(0, 0, 200, 20), "TxtCtrlRsrcName", "", "",
						NULL};
	BTextControl	dest{BRect(0, 0, 200, 20), "TxtCtrlDest", "", "", NULL};
	BTextControl	projName{BRect(0, 0, 200, 20), "TxtCtrlProjName", "", "",
						NULL};
	TCPelkoSrcList	sources{&list};
	TCPelkoProjExchange exchange{&sources,
		{&src, &rsrcID, &rsrcName, &dest, &projName}};

	// "path,id,name" for each row, then the five texts.
	std::vector<std::string> Shown() const
	{
		std::vector<std::string> shown;
		for (int32 i = 0; i < sources.CountItems(); i++) {
			const TCPelkoSItem* item = sources.ItemAt(i);
			BPath path = item->FullPath();
			shown.push_back(std::string(path.Path() != NULL ? path.Path()
				: "") + "," + std::to_string(item->fRsrcID) + ","
				+ item->fRsrcName.String());
		}
		for (const BTextControl* field : {&src, &rsrcID, &rsrcName, &dest,
				&projName})
			shown.push_back(field->Text());
		return shown;
	}
};


// Keeps the history requests that reach the window.
class RequestKeeper : public BLooper {
public:
	RequestKeeper() : BLooper("KeeperWin") {}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fRequests.push_back(*message);
		fChanged.notify_all();
	}

	// The limit only turns a hang into a failure.
	bool WaitForRequest(BMessage* request)
	{
		std::unique_lock<std::mutex> lock(fLock);
		if (!fChanged.wait_for(lock, std::chrono::seconds(20),
				[&] { return !fRequests.empty(); }))
			return false;
		*request = fRequests.front();
		return true;
	}

private:
	std::mutex				fLock;
	std::condition_variable	fChanged;
	std::vector<BMessage>	fRequests;
};

}	// namespace


class TCPelkoProjExchangeTest : public ::testing::Test {
protected:
	// A project of three sources with IDs and names at the edges, and
	// texts in every field.
	void Show(ViewParts& screen)
	{
		for (const char* name : {"c.png", "a.jpg", "b.gif"}) {
			const std::string path = fDir.Join(name);
			WriteFile(path, name);
			entry_ref ref;
			ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
			fRefs.push_back(ref);
		}
		screen.sources.Add(fRefs[0], 7, "c");
		screen.sources.Add(fRefs[1], -2, "");
		screen.sources.Add(fRefs[2], INT32_MAX, "名前");
		screen.src.SetText("typed source");
		screen.rsrcID.SetText("12x");
		screen.rsrcName.SetText("typed name");
		screen.dest.SetText("/somewhere/out.rsrc");
		screen.projName.SetText("プロジェクト");
	}

	ScopedTempDir			fDir;
	std::vector<entry_ref>	fRefs;
};


TEST_F(TCPelkoProjExchangeTest, AProjectArrivesWholeByEveryRoad)
{
	struct Case {
		const char*	road;
		std::function<void(ViewParts& from, ViewParts& to)> carry;
	};
	const Case cases[] = {
		{"a profile", [](ViewParts& from, ViewParts& to) {
			TProjProf proj;
			from.exchange.Store(&proj);
			to.exchange.Unstore(proj);
		}},
		{"the exit state", [](ViewParts& from, ViewParts& to) {
			from.exchange.SaveExitState();
			to.exchange.RestoreExitState();
		}},
		{"the history's messages", [](ViewParts& from, ViewParts& to) {
			RequestKeeper* window = new RequestKeeper();
			window->Run();
			TProjProf proj;
			from.exchange.Store(&proj);
			TCPelkoProjExchange::SendToHistory(proj, window);
			BMessage request;
			const bool arrived = window->WaitForRequest(&request);
			window->Lock();
			window->Quit();
			ASSERT_TRUE(arrived);
			EXPECT_EQ(request.what, uint32(CPELKO_ADD_MRUPP));
			// A history item carries the project in the same field.
			request.what = CPELKO_CHANGE_PROJ;
			to.exchange.Load(request);
		}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.road);
		fRefs.clear();
		auto from = std::make_unique<ViewParts>();
		Show(*from);
		// What the receiving view showed before is replaced.
		auto to = std::make_unique<ViewParts>();
		to->sources.Add(fRefs[2], 1, "before");
		to->projName.SetText("before");
		ASSERT_EQ(to->sources.Find(fRefs[2]), 0);

		c.carry(*from, *to);
		EXPECT_EQ(to->Shown(), from->Shown());
		for (int32 i = 0; i < 3; i++)
			EXPECT_EQ(to->sources.Find(fRefs[size_t(i)]), i) << i;
	}
	gxExitState.fProjMsg.MakeEmpty();
}
