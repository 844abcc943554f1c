// The real program against settings and catalogs a hostile or unlucky
// user left it: named pipes in the place of each settings file and of the
// English catalog, a saved frame of a billion pixels, a damaged file, a
// project name of thousands of characters in the history. build/CPelko
// runs on a private Xvfb with a private settings folder; its window must
// come up and answer, and SIGTERM must end it with its files written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <File.h>
#include <Message.h>
#include <Rect.h>

#include "desktop/ProgramTestSupport.h"

namespace fs = std::filesystem;

namespace {

const char kAlertTitle[] = "Title";
const char kExitStates[] = "CPelko_ExitStates.arc";
const char kPrefs[] = "CPelko_Prefs.arc";
const char kHistory[] = "CPelko_MRUProj.arc";
const char kCatalog[] = "CPelko_Eng.llm";


std::string
flattened(const BMessage& message)
{
	std::string data(size_t(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(data.data(), ssize_t(data.size())), B_OK);
	return data;
}


class HostileSettingsTest : public testing::Test {
protected:
	void SetUp() override
	{
		Desktop& desktop = Desktop::Get();
		if (!desktop.ready)
			GTEST_SKIP() << desktop.why;
		x = desktop.x.get();
		fSettings = fConfig.Path() + "/KOVANI/MippletonPelko/";
		fs::create_directories(fSettings);
		fProgram = std::string(PELKO_BINARY_DIR) + "/CPelko";
	}

	void TearDown() override
	{
		if (fPid > 0) {
			kill(fPid, SIGKILL);
			waitpid(fPid, nullptr, 0);
		}
	}

	// A copy of the program in a folder of its own, for a catalog of our
	// making beside it; the resources travel inside the executable.
	std::string CopyProgram()
	{
		const std::string copy = fProgramDir.Join("CPelko");
		fs::copy_file(fProgram, copy);
		fProgram = copy;
		return fProgramDir.Path() + "/";
	}

	void Start()
	{
		fPid = pelko_test::spawn_program(fProgram, {},
			pelko_test::environment_with({ "XDG_CONFIG_HOME=" + fConfig.Path(),
				"HOME=" + fConfig.Path() }));
		ASSERT_GT(fPid, 0);
	}

	uint64_t WaitForWindow(const std::string& title)
	{
		uint64_t found = 0;
		wait_until([&] { return (found = x->ShownWindow(title)) != 0; });
		return found;
	}

	// Up, and drawn: the server shows black before the first frame.
	bool WaitDrawn(uint64_t window)
	{
		return wait_until([&] { return x->IsDrawn(window); });
	}

	// The widest menu on the screen now, 0 for none.
	int WidestPopup()
	{
		int widest = 0;
		for (uint64_t window : x->StackingOrder()) {
			int left = 0, top = 0, width = 0, height = 0;
			if (x->IsShown(window) && x->IsOverrideRedirect(window)
				&& x->Geometry(window, &left, &top, &width, &height)
				&& height > 4) {
				widest = std::max(widest, width);
			}
		}
		return widest;
	}

	// Command+Escape opens the first menu of the window that has the
	// keyboard; true once it is on the screen.
	bool OpenFirstMenu()
	{
		x->PressKey("Alt_L");
		x->TypeKey("Escape");
		x->ReleaseKey("Alt_L");
		x->Sync();
		return wait_until([&] { return WidestPopup() > 4; });
	}

	// SIGTERM ends the program as Quit does; its exit status.
	int Terminate()
	{
		kill(fPid, SIGTERM);
		int status = 0;
		const bool ended = wait_until([&] {
			return waitpid(fPid, &status, WNOHANG) == fPid;
		});
		if (!ended)
			return -1;
		fPid = -1;
		return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	}

	XClient*		x = nullptr;
	ScopedTempDir	fConfig;
	ScopedTempDir	fProgramDir;
	std::string		fSettings;
	std::string		fProgram;
	pid_t			fPid = -1;
};

}	// namespace


// A named pipe nobody writes into, in the place of each settings file and
// of the English catalog: the program neither waits on it nor writes into
// it, starts with the defaults, and saves every other file at its end.
TEST_F(HostileSettingsTest, NamedPipesInThePlaceOfItsFilesAreLeftAlone)
{
	const char* const places[] = { kExitStates, kPrefs, kHistory, kCatalog };
	for (const char* place : places) {
		SCOPED_TRACE(place);
		for (const char* name : { kExitStates, kPrefs, kHistory })
			fs::remove(fSettings + name);
		const bool catalog = place == kCatalog;
		const std::string pipe = catalog
			? CopyProgram() + kCatalog : fSettings + place;
		ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
		ASSERT_NO_FATAL_FAILURE(Start());

		if (catalog) {
			// The English catalog cannot be read: the program says so,
			// then goes on in Japanese, the language built into it.
			const uint64_t alert = WaitForWindow(kAlertTitle);
			ASSERT_NE(alert, 0u) << "no alert about the catalog";
			ASSERT_TRUE(WaitDrawn(alert));
			ASSERT_TRUE(wait_until([&] { return x->FocusWindow() == alert; }));
			x->TypeKey("Return");
			x->Sync();
		}
		const uint64_t main = WaitForWindow(catalog ? kJapaneseName
			: kEnglishName);
		ASSERT_NE(main, 0u) << "the main window did not come up";
		EXPECT_TRUE(WaitDrawn(main));
		// The history is read once the window is up: it answers after.
		EXPECT_TRUE(OpenFirstMenu()) << "the window does not answer";
		x->TypeKey("Escape");
		x->Sync();

		EXPECT_EQ(Terminate(), 0);
		EXPECT_TRUE(fs::is_fifo(pipe));
		for (const char* name : { kExitStates, kPrefs, kHistory }) {
			if (name != place) {
				EXPECT_TRUE(fs::is_regular_file(fSettings + name)) << name;
			}
		}
		fs::remove(pipe);
		fProgram = std::string(PELKO_BINARY_DIR) + "/CPelko";
		fs::remove(fProgramDir.Join("CPelko"));
	}
}


// A frame of a billion pixels each way around a project named with a
// megabyte, a cut preferences file and a history whose project is named
// with 2,000 characters: the window comes up at the first start's place
// and size, the Projects menu opens within the screen, and at the end the
// damaged file is kept aside, both projects kept whole.
TEST_F(HostileSettingsTest, HugeFrameDamagedFileAndLongNamesAreSurvived)
{
	std::string megabyteName;
	while (megabyteName.size() < 1024 * 1024)
		megabyteName += "pictures of the harbour ";
	BMessage exitState;
	BMessage project;
	project.AddString("rxPN", megabyteName.c_str());
	exitState.AddMessage("exPP", &project);
	exitState.AddRect("exFr", BRect(-1e9f, -1e9f, 1e9f, 1e9f));
	pelko_test::WriteFile(fSettings + kExitStates, flattened(exitState));

	BMessage prefs;
	prefs.AddBool("pbAF", false);
	prefs.AddInt32("pxLg", 1);
	const std::string cut = flattened(prefs).substr(0, 30);
	pelko_test::WriteFile(fSettings + kPrefs, cut);

	const std::string longName = "harbour " + std::string(1992, 'w');
	BMessage named;
	named.AddString("rxPN", longName.c_str());
	BMessage history;
	history.AddMessage("exPP", &named);
	pelko_test::WriteFile(fSettings + kHistory, flattened(history));

	ASSERT_NO_FATAL_FAILURE(Start());
	const uint64_t main = WaitForWindow(kEnglishName);
	ASSERT_NE(main, 0u) << "the main window did not come up";
	ASSERT_TRUE(WaitDrawn(main));
	int left = 0, top = 0, width = 0, height = 0;
	ASSERT_TRUE(x->Geometry(main, &left, &top, &width, &height));
	EXPECT_EQ(left, 5);
	EXPECT_EQ(top, 25);
	EXPECT_LT(width, kScreenWidth);
	EXPECT_LT(height, kScreenHeight);

	// The first menu, then the next one: the history's, as wide as the
	// screen allows and no wider.
	ASSERT_TRUE(wait_until([&] { return x->FocusWindow() == main; }));
	ASSERT_TRUE(OpenFirstMenu());
	const int generate = WidestPopup();
	x->TypeKey("Right");
	x->Sync();
	EXPECT_TRUE(wait_until([&] {
		return WidestPopup() > std::max(generate, kScreenWidth / 2);
	})) << "the Projects menu did not open";
	EXPECT_LE(WidestPopup(), kScreenWidth);
	x->TypeKey("Escape");
	x->Sync();

	EXPECT_EQ(Terminate(), 0);
	EXPECT_EQ(pelko_test::ReadFile(fSettings + kPrefs + ".damaged"), cut);
	EXPECT_TRUE(read_settings(fSettings + kPrefs).HasBool("pbAF"));
	const BMessage exitStateSaved = read_settings(fSettings + kExitStates);
	BRect frame;
	ASSERT_EQ(exitStateSaved.FindRect("exFr", &frame), B_OK);
	EXPECT_EQ(frame.LeftTop(), BPoint(5, 25));
	EXPECT_LT(frame.Width(), kScreenWidth);
	BMessage shown;
	ASSERT_EQ(exitStateSaved.FindMessage("exPP", &shown), B_OK);
	const char* shownName = "";
	shown.FindString("rxPN", &shownName);
	EXPECT_EQ(std::string(shownName), megabyteName);
	BMessage kept;
	ASSERT_EQ(read_settings(fSettings + kHistory).FindMessage("exPP", &kept),
		B_OK);
	const char* name = "";
	kept.FindString("rxPN", &name);
	EXPECT_EQ(std::string(name), longName);
}


// A history cut short (a full disk, a crash of another program) is not
// written over with an empty one at the end: it is kept aside whole.
TEST_F(HostileSettingsTest, CutHistoryIsKeptAside)
{
	BMessage history;
	for (int i = 0; i < 10; i++) {
		BMessage project;
		project.AddString("rxPN", ("project " + std::to_string(i)).c_str());
		history.AddMessage("exPP", &project);
	}
	const std::string whole = flattened(history);
	const std::string cut = whole.substr(0, whole.size() * 2 / 3);
	pelko_test::WriteFile(fSettings + kHistory, cut);

	ASSERT_NO_FATAL_FAILURE(Start());
	const uint64_t main = WaitForWindow(kEnglishName);
	ASSERT_NE(main, 0u) << "the main window did not come up";
	ASSERT_TRUE(WaitDrawn(main));
	// The history is read after the first frame; a menu that opens shows
	// the window has come to it.
	ASSERT_TRUE(wait_until([&] { return x->FocusWindow() == main; }));
	EXPECT_TRUE(OpenFirstMenu());
	x->TypeKey("Escape");
	x->Sync();

	EXPECT_EQ(Terminate(), 0);
	EXPECT_EQ(pelko_test::ReadFile(fSettings + kHistory + ".damaged"), cut);
	EXPECT_TRUE(fs::is_regular_file(fSettings + kHistory));
	EXPECT_FALSE(read_settings(fSettings + kHistory).HasMessage("exPP"));
}
