// The program on a desktop, run as a user runs it (build/CPelko on a
// private Xvfb with a private settings folder, driven with XTEST): it
// never waits for another program, and once the session asks it to end,
// never for a person. Help and the author's page run the desktop's
// opener, a stand-in that holds on as a browser in the foreground does:
// the program goes on answering, collects the opener once it ends, and
// quits at once while it still runs. An opener that fails or cannot be
// started is told in an alert; SIGTERM with an alert or a dialog up ends
// the program with everything saved.
#include "desktop/DesktopTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>

#include <Entry.h>
#include <Rect.h>

#include "common/TestSupport.h"
#include "lang/CPelkoMsgIDs.h"
#include "lang/TCPelkoLLM.h"
#include "lib/OpenerTestSupport.h"
#include "settings/TExitState.h"

using namespace pelko_test;

namespace {

const char kMainTitle[] = "Mippleton Pelko";
// The menus of the main window's bar, from the left.
const int kToolsMenu = 2;
const int kHelpMenu = 3;
// Where the user moves the main window: the exit state must hold it.
const int kMovedLeft = 40;
const int kMovedTop = 60;


// The fields of /proc/PID/stat after the command's name: the state
// first ('S', 'Z', ...), then the parent, the group and the session.
// Empty when there is no such process any more.
std::vector<std::string>
process_stat(pid_t pid)
{
	std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
	const std::string text((std::istreambuf_iterator<char>(file)),
		std::istreambuf_iterator<char>());
	const size_t nameEnd = text.rfind(')');
	std::vector<std::string> fields;
	if (nameEnd == std::string::npos)
		return fields;
	std::istringstream rest(text.substr(nameEnd + 1));
	for (std::string field; rest >> field;)
		fields.push_back(field);
	return fields;
}


// Where the open menu is on the screen (left, top, width, height);
// empty while no menu is open.
std::vector<int>
open_menu()
{
	for (uint64_t window : X().StackingOrder()) {
		int left = 0, top = 0, width = 0, height = 0;
		// The program also keeps a 1 by 1 window off the screen while a
		// menu holds the pointer.
		if (X().IsShown(window) && X().IsOverrideRedirect(window)
			&& X().Geometry(window, &left, &top, &width, &height)
			&& width > 4 && height > 4) {
			return { left, top, width, height };
		}
	}
	return {};
}


// A shown window other than the main one whose title names the program
// (the About box), or 0.
uint64_t
about_box(uint64_t mainWindow)
{
	for (uint64_t window : X().StackingOrder()) {
		if (window != mainWindow && X().IsShown(window)
			&& X().Title(window).find(kMainTitle) != std::string::npos) {
			return window;
		}
	}
	return 0;
}


class ProgramQuitTest : public testing::Test {
protected:
	void SetUp() override
	{
		if (!Desktop::Get().ready)
			GTEST_SKIP() << Desktop::Get().why;
		fSettings = fConfig.Path() + "/KOVANI/MippletonPelko/";
		const std::string folder = std::string(PELKO_BINARY_DIR) + "/";
		fCatalog.Load(folder.c_str(), "CPelko_Eng.llm");
	}

	// Starts the program afresh, with no settings and the PATH given,
	// and moves its main window as a user would.
	void Start(const std::string& path)
	{
		std::filesystem::remove_all(fSettings);
		fProgram = std::make_unique<RunningProgram>(std::vector<std::string>{
			"XDG_CONFIG_HOME=" + fConfig.Path(), "HOME=" + fConfig.Path(),
			"PATH=" + path });
		ASSERT_GT(fProgram->Pid(), 0);
		fMain = wait_for_window(kMainTitle);
		ASSERT_NE(fMain, 0u) << "the main window did not come up";
		X().MoveWindow(fMain, kMovedLeft, kMovedTop);
		ASSERT_TRUE(poll_until([&] {
			int left = 0, top = 0, width = 0, height = 0;
			return X().Geometry(fMain, &left, &top, &width, &height)
				&& left == kMovedLeft && top == kMovedTop;
		}));
		WaitFocused(fMain);
		// The main window asks itself to read its history as it shows,
		// before the application's loop runs; once that loop has opened
		// a dialog, every key typed comes after that request.
		ASSERT_NO_FATAL_FAILURE(OpenAndCloseTheStartIDDialog());
	}

	// The start-ID dialog, which the application's loop opens.
	void OpenAndCloseTheStartIDDialog()
	{
		type_command("r");
		const uint64_t dialog = wait_for_window(fCatalog.Msg(kMsgRangeIDTitle));
		ASSERT_NE(dialog, 0u) << "the application's loop did not answer";
		WaitFocused(dialog);
		X().TypeKey("Escape");
		X().Sync();
		WaitFocused(fMain);
	}

	void WaitFocused(uint64_t window)
	{
		ASSERT_TRUE(poll_until([&] { return X().FocusWindow() == window; }))
			<< "window " << window << " did not get the keyboard";
	}

	void PressF1()
	{
		X().TypeKey("F1");
		X().Sync();
	}

	// Chooses from the menu bar with the keyboard, as a user can: Command
	// Escape opens the first menu, Right goes to the next one, the letter
	// an item begins with chooses it.
	void ChooseFromMenu(int menu, const char* letter)
	{
		type_command("Escape");
		std::vector<int> shown;
		ASSERT_TRUE(poll_until([&] { return !(shown = open_menu()).empty(); }))
			<< "no menu opened";
		for (int i = 0; i < menu; i++) {
			const std::vector<int> before = shown;
			X().TypeKey("Right");
			X().Sync();
			ASSERT_TRUE(poll_until([&] {
				shown = open_menu();
				return !shown.empty() && shown != before;
			})) << "menu " << i + 1 << " did not open";
		}
		X().TypeKey(letter);
		X().Sync();
		ASSERT_TRUE(poll_until([] { return open_menu().empty(); }))
			<< "the menu stayed open";
	}

	// The program has ended well and written every settings file; the
	// exit state holds where the main window was moved.
	void ExpectEndedWithEverythingSaved(const std::string& what)
	{
		EXPECT_EQ(fProgram->WaitForExit(), 0) << what;
		// Read back as the program reads it at its next start.
		TExitState exitState;
		EXPECT_TRUE(exitState.Load(BEntry((fSettings
			+ "CPelko_ExitStates.arc").c_str()))) << what;
		EXPECT_EQ(exitState.fFrame.LeftTop(), BPoint(kMovedLeft, kMovedTop))
			<< what;
		for (const char* name : { "CPelko_Prefs.arc", "CPelko_MRUProj.arc" }) {
			EXPECT_TRUE(std::filesystem::exists(fSettings + name))
				<< what << ": " << name;
		}
	}

	ScopedConfigHome				fConfig;
	std::string						fSettings;
	TCPelkoLLM						fCatalog;
	std::unique_ptr<RunningProgram>	fProgram;
	uint64_t						fMain = 0;
};

}	// namespace


TEST_F(ProgramQuitTest, HelpLeavesTheOpenerRunningAndQuitDoesNotWaitForIt)
{
	RecordingOpener opener(0, RecordingOpener::HOLDS);
	ASSERT_NO_FATAL_FAILURE(Start(getenv("PATH")));

	// Help, from the Help menu: the opener runs on, and the application's
	// loop answers the next command: the start-ID dialog comes up.
	ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(kHelpMenu, "h"));
	ASSERT_TRUE(opener.WaitUntilRan());
	const pid_t first = opener.Pid();
	EXPECT_EQ(opener.Argument(), std::string(PELKO_BINARY_DIR) + "/CPelko.htm");
	ASSERT_NO_FATAL_FAILURE(OpenAndCloseTheStartIDDialog());

	// Once it ends, the program collects it: no zombie is left.
	ASSERT_TRUE(opener.Release());
	EXPECT_TRUE(poll_until([&] { return process_stat(first).empty(); }))
		<< "the ended opener is left in state " << process_stat(first)[0];

	// The author's page, then Quit while its opener runs: the program ends
	// at once with everything saved; the opener runs on, in a session of
	// its own.
	ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(kHelpMenu, "j"));
	ASSERT_TRUE(opener.WaitUntilRan());
	const pid_t second = opener.Pid();
	EXPECT_EQ(opener.Argument().rfind("https://", 0), 0u) << opener.Argument();
	type_command("q");
	ExpectEndedWithEverythingSaved("Quit");
	const std::vector<std::string> stat = process_stat(second);
	ASSERT_GE(stat.size(), 4u) << "the opener was ended with the program";
	EXPECT_NE(stat[0], "Z");
	EXPECT_EQ(stat[3], std::to_string(second)) << "not in a session of its own";
	EXPECT_TRUE(opener.Release());
}


TEST_F(ProgramQuitTest, AnOpenerThatFailsOrCannotStartIsToldInAnAlert)
{
	ScopedTempDir noOpener;
	for (bool found : { true, false }) {
		const std::string what = found ? "failing opener" : "no opener";
		RecordingOpener opener(3);
		ASSERT_NO_FATAL_FAILURE(Start(found ? getenv("PATH")
			: noOpener.Path()));
		PressF1();
		ASSERT_TRUE(poll_until([&] { return X().ShownModalFor(fMain) != 0; }))
			<< what;
		EXPECT_EQ(opener.Ran(), found) << what;
		X().TypeKey("Return");
		X().Sync();
		EXPECT_TRUE(poll_until([&] { return X().ShownModalFor(fMain) == 0; }))
			<< what;
		WaitFocused(fMain);
		type_command("q");
		ExpectEndedWithEverythingSaved(what);
	}
}


TEST_F(ProgramQuitTest, SigtermWithAnAlertOrADialogUpEndsItWithEverythingSaved)
{
	ScopedTempDir noOpener;
	const struct {
		const char*					what;
		std::function<void()>		ask;
		std::function<uint64_t()>	shown;
	} cases[] = {
		{ "Go with an empty list: an alert on the main window's thread",
			[] { type_command("g"); },
			[this] { return X().ShownModalFor(fMain); } },
		{ "help without an opener: an alert on the application's thread",
			[this] { PressF1(); },
			[this] { return X().ShownModalFor(fMain); } },
		{ "the About box",
			[this] { ChooseFromMenu(kHelpMenu, "a"); },
			[this] { return about_box(fMain); } },
		{ "the preferences dialog",
			[this] { ChooseFromMenu(kToolsMenu, "p"); },
			[this] { return shown_window(fCatalog.Msg(kMsgPrefTitle)); } },
	};
	for (const auto& c : cases) {
		ASSERT_NO_FATAL_FAILURE(Start(noOpener.Path()));
		ASSERT_NO_FATAL_FAILURE(c.ask());
		ASSERT_TRUE(poll_until([&] { return c.shown() != 0; })) << c.what;
		kill(fProgram->Pid(), SIGTERM);
		ExpectEndedWithEverythingSaved(c.what);
	}
}
