// A long Go of the program itself on a desktop, at the real delay and
// with gigabytes of real writing: the main window keeps answering, the
// progress shows and moves, and Cancel or any way of quitting stops the
// write with the old file kept and the settings saved; special files in
// the list are left out.
#include "desktop/ProgramTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class GoProgramTest : public ProgramTest {
protected:
	// Two sources of 1.9 GiB, sparse, so that the disk holds little but the
	// program writes every byte; a destination that is a resource file.
	void SetUp() override
	{
		ProgramTest::SetUp();
		if (IsSkipped())
			return;
		fSources = { fFiles.Join("first.png"), fFiles.Join("second.png") };
		for (const std::string& path : fSources) {
			pelko_test::WriteFile(path, "");
			ASSERT_EQ(truncate(path.c_str(), off_t(1900) << 20), 0);
		}
		pelko_test::WriteFile(fDest, fOld);
		fBefore = Entries();
	}

	std::vector<std::string> Entries()
	{
		return pelko_test::EntriesOf(fFiles.Path());
	}

	// The progress has the program's name for its title, as the main
	// window and the alerts have; 0 while there is none.
	uint64_t Progress()
	{
		const uint64_t alert = FindAlert();
		for (uint64_t window : x->StackingOrder()) {
			if (window != fMain && window != alert && x->IsShown(window)
					&& x->Title(window) == kEnglishName)
				return window;
		}
		return 0;
	}

	// Starts the program with the sources and the destination, and Go;
	// the progress window once it is drawn.
	uint64_t StartGo(MenuTwin& twin)
	{
		Start();
		if (HasFatalFailure())
			return 0;
		DropSources(twin);
		if (HasFatalFailure())
			return 0;
		TypeInto(kDestField, fDest, twin);
		return Go();
	}

	uint64_t Go()
	{
		WaitFocused();
		Command("g");
		uint64_t shown = 0;
		EXPECT_TRUE(wait_until([&] { return (shown = Progress()) != 0; }))
			<< "no progress came up";
		if (shown != 0) {
			EXPECT_TRUE(WaitDrawn(shown));
		}
		return shown;
	}

	void ExpectOldFileAndNothingBeside()
	{
		EXPECT_EQ(pelko_test::ReadFile(fDest), fOld);
		EXPECT_EQ(Entries(), fBefore);
	}

	const std::string			fOld = std::string("RS\0\0", 4)
		+ "the old resource file";
	std::vector<std::string>	fBefore;
};

}	// namespace


TEST_F(GoProgramTest, TheWindowAnswersWhileItWritesAndCancelKeepsTheOldFile)
{
	auto english = catalog(true);
	MenuTwin twin(*english, {});
	const uint64_t shown = StartGo(twin);
	ASSERT_NE(shown, 0u);
	int left = 0, top = 0, width = 0, height = 0;
	ASSERT_TRUE(x->Geometry(shown, &left, &top, &width, &height));
	const std::vector<uint32_t> first = x->Grab(left, top, width, height);

	// The main window answers the pointer and opens a menu.
	x->MovePointer(fLeft + 100, fTop + 100);
	x->Sync();
	OpenMenu(twin, 0);
	CloseMenu();
	// Moved half off the screen and back, it draws again what the
	// screen lost: the same picture as before.
	int mainWidth = 0, mainHeight = 0;
	ASSERT_TRUE(x->Geometry(fMain, &fLeft, &fTop, &mainWidth, &mainHeight));
	ASSERT_NO_FATAL_FAILURE(WaitUntilDrawn(fMain));
	const std::vector<uint32_t> whole = x->Grab(fLeft, fTop, mainWidth,
		mainHeight);
	const int homeLeft = fLeft;
	const int homeTop = fTop;
	const auto moveMain = [&](int toLeft, int toTop) {
		x->MoveWindow(fMain, toLeft, toTop);
		EXPECT_TRUE(wait_until([&] {
			int l = 0, t = 0, w = 0, h = 0;
			return x->Geometry(fMain, &l, &t, &w, &h) && l == toLeft
				&& t == toTop;
		})) << "the main window did not move to " << toLeft;
	};
	moveMain(-mainWidth / 2, homeTop);
	moveMain(homeLeft, homeTop);
	EXPECT_TRUE(wait_until([&] {
		return x->Grab(homeLeft, homeTop, mainWidth, mainHeight) == whole;
	})) << "the main window did not draw what was exposed";
	Screenshot(fMain, "main-during-Go");
	Screenshot(shown, "progress");
	ASSERT_TRUE(x->Geometry(shown, &left, &top, &width, &height));
	EXPECT_TRUE(wait_until([&] {
		return x->Grab(left, top, width, height) != first;
	})) << "the progress never moved";

	// Cancel: the progress goes before the alert comes.
	ClickAt(BPoint(left + 245 * fScale, top + 78 * fScale));
	ASSERT_NE(WaitForAlert(), 0u) << "no alert after Cancel";
	EXPECT_EQ(Progress(), 0u) << "the progress outlived the write";
	Answer("Return");
	ExpectOldFileAndNothingBeside();

	// Go is enabled again. Command+Q while the progress has the keyboard
	// quits as well.
	ASSERT_NE(Go(), 0u) << "Go was not enabled again";
	Command("q");
	EXPECT_EQ(wait_exit(fPid), 0);
	fPid = -1;
	ExpectOldFileAndNothingBeside();
}


TEST_F(GoProgramTest, EveryWayToQuitDuringAGoStopsItAndSavesTheSettings)
{
	auto english = catalog(true);
	MenuTwin twin(*english, {});
	const char* ways[] = { "SIGTERM", "SIGINT", "SIGHUP", "Quit item",
		"close box" };
	for (const std::string way : ways) {
		SCOPED_TRACE(way);
		std::filesystem::remove_all(fSettings);
		ASSERT_NE(StartGo(twin), 0u);
		if (way == "SIGTERM")
			kill(fPid, SIGTERM);
		else if (way == "SIGINT")
			kill(fPid, SIGINT);
		else if (way == "SIGHUP")
			kill(fPid, SIGHUP);
		else if (way == "Quit item") {
			// The main window's menu, with the progress up.
			const uint64_t popup = OpenMenu(twin, 0);
			ChooseItem(twin, popup, 0, 2);
		}
		else
			x->CloseWindow(fMain);
		x->Sync();
		EXPECT_EQ(wait_exit(fPid), 0);
		fPid = -1;
		ExpectOldFileAndNothingBeside();

		const BMessage exitState = read_settings(fSettings
			+ "CPelko_ExitStates.arc");
		BMessage project;
		ASSERT_EQ(exitState.FindMessage("exPP", &project), B_OK);
		const char* dest = nullptr;
		ASSERT_EQ(project.FindString("rxDe", &dest), B_OK);
		EXPECT_EQ(std::string(dest), fDest);
		// The history heard of the Go before it was written.
		const BMessage history = read_settings(fSettings
			+ "CPelko_MRUProj.arc");
		ASSERT_EQ(history.FindMessage("exPP", &project), B_OK);
		ASSERT_EQ(project.FindString("rxDe", &dest), B_OK);
		EXPECT_EQ(std::string(dest), fDest);
		EXPECT_TRUE(std::filesystem::exists(fSettings + "CPelko_Prefs.arc"));
	}
}


// A named pipe and a socket among the dropped files: Go does not wait for
// either, leaves both out and says the file was made.
TEST_F(ProgramTest, APipeAndASocketInTheListAreLeftOut)
{
	auto english = catalog(true);
	MenuTwin twin(*english, {});
	const std::string fifo = fFiles.Join("pipe.png");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
	const std::string socketPath = fFiles.Join("socket.png");
	const int sock = pelko_test::BindSocket(socketPath);
	ASSERT_GE(sock, 0);
	const std::vector<std::string> regular = fSources;
	fSources = { regular[0], fifo, socketPath, regular[1] };

	ASSERT_NO_FATAL_FAILURE(Start());
	ASSERT_NO_FATAL_FAILURE(DropSources(twin));
	TypeInto(kDestField, fDest, twin);
	WaitFocused();
	Command("g");
	ASSERT_NE(WaitForAlert(), 0u) << "Go never ended";
	Answer("Return");
	Quit();
	close(sock);

	BFile file(fDest.c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	BResources resources(&file);
	std::vector<std::pair<int32, std::string>> written;
	type_code type = 0;
	int32 id = 0;
	const char* name = nullptr;
	size_t size = 0;
	for (int32 i = 0; resources.GetResourceInfo(i, &type, &id, &name, &size);
			i++)
		written.push_back({ id, name });
	EXPECT_EQ(written, (std::vector<std::pair<int32, std::string>>{
		{ 0, "a" }, { 3, "b" } }));
}
