// The framework window: the close box hides it, a quit asked from outside
// its loop is granted, workspace activations and language changes refresh
// its Deskbar title.
#include "framework/TKOVWin.h"

#include <gtest/gtest.h>

#include <View.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

// The tests run a real window through closing, quitting and refreshing, and look at its state
// under its lock after waiting for it to go idle. The overridden title hook counts its calls and
// returns false, so refreshes can be counted and a failing Deskbar is covered too.
class CountingWin : public TKOVWin {
public:
	CountingWin(BRect frame, const char* title)
		:
		TKOVWin(frame, title, B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
	}

	bool SetDeskBarTitle() override
	{
		deskbarTitles++;
		return false;
	}

	int32 deskbarTitles = 0;
};


int32
deskbar_titles(CountingWin* window)
{
	window->Lock();
	const int32 count = window->deskbarTitles;
	window->Unlock();
	return count;
}

}	// namespace


TEST(TKOVWinTest, CloseBoxHidesTheWindowAndKeepsItsState)
{
	CountingWin* window = new CountingWin(BRect(50, 60, 249, 159), "Keeper");
	ScopedWindow<CountingWin> scope(window);
	BView* child = new BView(BRect(0, 0, 49, 49), "child", B_FOLLOW_NONE, 0);
	window->AddChild(child);
	scope.ShowAndWait();
	window->Lock();
	// Changed after the first showing, so a window rebuilt from its constructor arguments would
	// not pass the checks below.
	child->MoveTo(20, 30);
	window->SetTitle("Moved");
	window->Unlock();

	Screen().CloseWindow(window);
	ASSERT_TRUE(Screen().WaitUntilIdle(window)) << "the window must live on";
	EXPECT_FALSE(Screen().IsVisible(window));

	// Closing a hidden window again changes nothing; one Show brings it
	// back as it was.
	Screen().CloseWindow(window);
	Screen().WaitUntilIdle(window);
	window->Lock();
	EXPECT_TRUE(window->IsHidden());
	// Hide and Show calls nest: had the second close hidden the window again, this single Show
	// would leave it hidden.
	window->Show();
	EXPECT_EQ(child->Frame(), BRect(20, 30, 69, 79));
	EXPECT_STREQ(window->Title(), "Moved");
	window->Unlock();
	Screen().WaitUntilIdle(window);
	EXPECT_TRUE(Screen().IsVisible(window));
}


TEST(TKOVWinTest, AQuitAskedFromOutsideTheLoopIsGranted)
{
	CountingWin* window = new CountingWin(BRect(0, 0, 99, 99), "Asked");
	ScopedWindow<CountingWin> scope(window);
	scope.ShowAndWait();

	window->Lock();
	// Called directly from the test's thread, not through the window's message loop, which is what
	// separates this from the close box.
	EXPECT_TRUE(window->QuitRequested());
	EXPECT_FALSE(window->IsHidden()) << "only the window's own loop hides";
	window->Unlock();
}


TEST(TKOVWinTest, WorkspacesAndLanguagesRefreshTheDeskbarTitle)
{
	CountingWin* window = new CountingWin(BRect(0, 0, 99, 99), "Deskbar");
	ScopedWindow<CountingWin> scope(window);
	scope.ShowAndWait();

	Screen().ActivateWorkspace(2, true);
	Screen().ActivateWorkspace(2, false);
	Screen().WaitUntilIdle(window);
	// One call for entering the workspace and one for leaving it.
	EXPECT_EQ(deskbar_titles(window), 2) << "every activation, either state";

	window->Lock();
	EXPECT_TRUE(window->SetLanguage(1))
		<< "the Deskbar's answer does not matter";
	EXPECT_TRUE(window->SetLanguage(7));
	window->Unlock();
	// The counter is never reset: two activations plus two language changes, with 7 counted like
	// 1.
	EXPECT_EQ(deskbar_titles(window), 4);
}
