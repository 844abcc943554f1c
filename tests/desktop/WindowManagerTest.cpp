// The program under a real window manager and without one: build/CPelko
// runs as a separate process on a private Xvfb, bare or with openbox
// managing it, and is read from the outside as a desktop reads it: where
// its windows' content lies, what they tell the window manager, how drops
// by the drag-and-drop protocol are answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>

#include <File.h>
#include <Message.h>

#include "common/TestSupport.h"
#include "desktop/DesktopTestSupport.h"
#include "desktop/XClient.h"
#include "desktop/XvfbServer.h"

using pelko_test::ScopedTempDir;
using pelko_test::XClient;
using pelko_test::XvfbServer;

namespace {

const char kEnglishName[] = "Mippleton Pelko";
const char kJapaneseName[] = "みっぷるとんぺるこぉ";
const int kTimeoutMs = 20000;
// The dialogs open this far below the main window's content.
const int kDialogOffset = 20;
// Points of the main window's content: on the list of source images, and
// on the project's name, which takes no files.
const int kListX = 195;
const int kListY = 95;
const int kNameX = 300;
const int kNameY = 270;


// One X server for the test program (CTest runs each test in a program
// of its own), with or without openbox; both go with the process.
struct Server {
	XvfbServer				xvfb;
	std::unique_ptr<XClient> x;
	bool					managed = false;
	pid_t					manager = -1;
	ScopedTempDir			managerHome;
	std::string				why;

	// Gone at the process's exit, the manager's scratch home with it.
	~Server()
	{
		if (manager > 0 && kill(manager, SIGTERM) == 0)
			waitpid(manager, nullptr, 0);
	}

	static Server& Get(bool managed)
	{
		static std::unique_ptr<Server> server(Open(managed));
		return *server;
	}

	static Server* Open(bool managed)
	{
		Server* server = new Server;
		server->managed = managed;
		if (!server->xvfb.Start(pelko_test::kScreenWidth,
				pelko_test::kScreenHeight, &server->why)) {
			return server;
		}
		server->xvfb.Export();
		server->x = std::make_unique<XClient>();
		if (!server->x->IsOpen()) {
			server->why = "the test's own X connection did not open";
			return server;
		}
		if (managed && !server->_StartManager())
			return server;
		return server;
	}

	bool Ready() const { return x != nullptr && x->IsOpen() && why.empty(); }

	// Ends openbox as a session does when the user changes the window
	// manager: it puts the windows back on the root, where they are.
	bool StopManager()
	{
		if (manager <= 0 || kill(manager, SIGTERM) != 0)
			return false;
		const bool ended = x->WaitUntil([&] {
			return waitpid(manager, nullptr, WNOHANG) == manager;
		});
		manager = -1;
		return ended;
	}

	// Once more for the tests after, where one ended it.
	bool RestartManager()
	{
		return !managed || manager > 0 || _StartManager();
	}

private:
	bool _StartManager()
	{
		if (pelko_test::FindProgram("openbox").empty()) {
			why = "openbox is not installed";
			return false;
		}
		manager = pelko_test::spawn_program("openbox", { "--sm-disable" },
			pelko_test::environment_with({ "HOME=" + managerHome.Path(),
				"XDG_CONFIG_HOME=" + managerHome.Path() }));
		if (manager <= 0
			|| !x->WaitUntil([&] { return x->HasWindowManager(); })) {
			why = "openbox did not start";
			return false;
		}
		return true;
	}
};


struct Place {
	int x = 0;
	int y = 0;
	int width = 0;
	int height = 0;
};


bool
contains(const std::vector<std::string>& names, const std::string& name)
{
	return std::find(names.begin(), names.end(), name) != names.end();
}


class WindowManagerTest : public testing::TestWithParam<bool> {
protected:
	void SetUp() override
	{
		Server& server = Server::Get(GetParam());
		if (!server.Ready())
			GTEST_SKIP() << server.why;
		x = server.x.get();
		fSettings = fConfig.Path() + "/KOVANI/MippletonPelko/";
	}

	void TearDown() override
	{
		if (fPid > 0) {
			kill(fPid, SIGKILL);
			waitpid(fPid, nullptr, 0);
		}
		Server& server = Server::Get(GetParam());
		if (server.Ready()) {
			EXPECT_TRUE(server.RestartManager())
				<< "openbox did not start again";
		}
	}

	// Starts build/CPelko and waits for its main window, drawn.
	void Start(const std::string& title = kEnglishName,
		const std::vector<std::string>& extra = {})
	{
		std::vector<std::string> changes = { "XDG_CONFIG_HOME="
			+ fConfig.Path(), "HOME=" + fConfig.Path() };
		changes.insert(changes.end(), extra.begin(), extra.end());
		fPid = pelko_test::spawn_program(
			std::string(PELKO_BINARY_DIR) + "/CPelko", {},
			pelko_test::environment_with(changes));
		ASSERT_GT(fPid, 0);
		ASSERT_TRUE(x->WaitUntil([&] {
			fMain = FindWindow(title);
			return fMain != 0 && IsDrawn(fMain);
		})) << "the main window did not come up";
		// Its place is the one to read once the window manager has
		// framed it.
		if (GetParam()) {
			ASSERT_TRUE(x->WaitUntil([&] { return x->IsFramed(fMain); }))
				<< "the window manager never framed the main window";
		}
	}

	// Quits the program as a user does, with Command+Q; it saves its
	// place on the way.
	void Quit()
	{
		ASSERT_GT(fPid, 0);
		WaitFocused(fMain);
		Command("q");
		int status = -1;
		EXPECT_TRUE(x->WaitUntil([&] {
			return waitpid(fPid, &status, WNOHANG) == fPid;
		})) << "the program did not end";
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
			<< "status " << status;
		fPid = -1;
		fMain = 0;
	}

	uint64_t FindWindow(const std::string& title)
	{
		for (uint64_t window : x->ClientWindows()) {
			if (x->IsShown(window) && !x->IsOverrideRedirect(window)
				&& x->Title(window) == title) {
				return window;
			}
		}
		return 0;
	}

	// A shown window of the program other than the main window and its
	// menus, or 0.
	uint64_t FindOther()
	{
		for (uint64_t window : x->ClientWindows()) {
			if (window != fMain && x->IsShown(window)
				&& !x->IsOverrideRedirect(window)
				&& x->Cardinals(window, "_NET_WM_PID")
					== std::vector<long>{ long(fPid) }) {
				return window;
			}
		}
		return 0;
	}

	uint64_t WaitForOther()
	{
		uint64_t found = 0;
		x->WaitUntil([&] {
			found = FindOther();
			return found != 0 && IsDrawn(found);
		});
		return found;
	}

	// Drawn once its first frame is on the screen (the server shows
	// black before it).
	bool IsDrawn(uint64_t window)
	{
		const Place place = PlaceOf(window);
		const std::vector<uint32_t> pixels = x->Grab(
			place.x + place.width / 2, place.y + place.height / 2, 1, 1);
		return !pixels.empty() && pixels[0] != 0;
	}

	// Where the window's content is on the screen.
	Place PlaceOf(uint64_t window)
	{
		Place place;
		x->Geometry(window, &place.x, &place.y, &place.width, &place.height);
		return place;
	}

	void WaitFocused(uint64_t window)
	{
		EXPECT_TRUE(x->WaitUntil([&] { return x->FocusWindow() == window; }))
			<< "the window did not get the keyboard";
	}

	void Command(const char* key)
	{
		x->PressKey("Alt_L");
		x->TypeKey(key);
		x->ReleaseKey("Alt_L");
		x->Sync();
	}

	BMessage ReadSettings(const std::string& name)
	{
		BMessage message;
		BFile file((fSettings + name).c_str(), B_READ_ONLY);
		if (file.InitCheck() == B_OK)
			message.Unflatten(&file);
		return message;
	}

	void WriteSettings(const std::string& name, const BMessage& message)
	{
		BFile file((fSettings + name).c_str(),
			B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
		ASSERT_EQ(message.Flatten(&file), B_OK);
	}

	// The window with the window manager's frame around it, when there is
	// one.
	void Screenshot(uint64_t window, const std::string& name)
	{
		Place place = PlaceOf(window);
		const std::vector<long> extents = x->Cardinals(window,
			"_NET_FRAME_EXTENTS");
		if (extents.size() == 4) {
			place.x -= int(extents[0]);
			place.y -= int(extents[2]);
			place.width += int(extents[0] + extents[1]);
			place.height += int(extents[2] + extents[3]);
		}
		place.x = std::max(0, place.x);
		place.y = std::max(0, place.y);
		place.width = std::min(pelko_test::kScreenWidth - place.x, place.width);
		place.height = std::min(pelko_test::kScreenHeight - place.y,
			place.height);
		const std::filesystem::path folder
			= std::filesystem::path(PELKO_BINARY_DIR) / "tests" / "screenshots";
		std::filesystem::create_directories(folder);
		EXPECT_TRUE(XClient::SavePNG(x->Grab(place.x, place.y, place.width,
			place.height), place.width, place.height, (folder
				/ ("WindowManagerTest-" + name + ".png")).string()));
	}

	// Runs the project's drag source with arguments; its exit status.
	int Drag(const std::vector<std::string>& args)
	{
		return pelko_test::run_program("xdnd_source", args,
			pelko_test::environment_with({})).status;
	}

	std::vector<uint32_t> GrabList()
	{
		const Place main = PlaceOf(fMain);
		return x->Grab(main.x + 10, main.y + 52, 380, 70);
	}

	XClient*		x = nullptr;
	ScopedTempDir	fConfig;
	ScopedTempDir	fFiles;
	std::string		fSettings;
	pid_t			fPid = -1;
	uint64_t		fMain = 0;
};


TEST_P(WindowManagerTest, TheMainWindowsPlaceHoldsToThePixelOverRestarts)
{
	ASSERT_NO_FATAL_FAILURE(Start());
	const Place first = PlaceOf(fMain);
	ASSERT_NO_FATAL_FAILURE(Quit());
	for (int run = 0; run < 4; run++) {
		SCOPED_TRACE("restart " + std::to_string(run + 1));
		// What was saved is the content's place.
		BRect saved;
		ASSERT_EQ(ReadSettings("CPelko_ExitStates.arc").FindRect("exFr",
			&saved), B_OK);
		EXPECT_EQ(saved.LeftTop(), BPoint(first.x, first.y));
		ASSERT_NO_FATAL_FAILURE(Start());
		const Place now = PlaceOf(fMain);
		EXPECT_EQ(now.x, first.x);
		EXPECT_EQ(now.y, first.y);
		ASSERT_NO_FATAL_FAILURE(Quit());
	}
}


// The window manager lets the window go while the program is busy: the
// program reads of it only once the window is back on the root, and the
// place it keeps is where the window is on the screen.
// Only a window manager can end, so this one runs under openbox alone.
class WindowManagerEndTest : public WindowManagerTest {};


TEST_P(WindowManagerEndTest, TheWindowKeepsItsPlaceWhenTheWindowManagerEnds)
{
	ASSERT_NO_FATAL_FAILURE(Start());
	const Place first = PlaceOf(fMain);
	ASSERT_EQ(kill(fPid, SIGSTOP), 0);
	Server& server = Server::Get(true);
	const bool stopped = server.StopManager();
	EXPECT_EQ(kill(fPid, SIGCONT), 0);
	ASSERT_TRUE(stopped) << "openbox did not end";
	const Place left = PlaceOf(fMain);
	EXPECT_EQ(left.x, first.x);
	EXPECT_EQ(left.y, first.y);
	x->Focus(fMain);
	ASSERT_NO_FATAL_FAILURE(Quit());
	BRect saved;
	ASSERT_EQ(ReadSettings("CPelko_ExitStates.arc").FindRect("exFr", &saved),
		B_OK);
	EXPECT_EQ(saved.LeftTop(), BPoint(first.x, first.y));
}


TEST_P(WindowManagerTest, APlaceOffTheScreenComesBackWhole)
{
	ASSERT_NO_FATAL_FAILURE(Start());
	const Place size = PlaceOf(fMain);
	ASSERT_NO_FATAL_FAILURE(Quit());
	struct Case {
		const char*	what;
		BPoint		saved;
	};
	const Case cases[] = {
		{ "a monitor to the right that is gone", BPoint(2500, 100) },
		{ "a larger screen's bottom", BPoint(600, 700) },
		{ "left of the screen", BPoint(-900, 40) },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		BMessage state = ReadSettings("CPelko_ExitStates.arc");
		BRect frame;
		ASSERT_EQ(state.FindRect("exFr", &frame), B_OK);
		frame.OffsetTo(test.saved);
		ASSERT_EQ(state.ReplaceRect("exFr", frame), B_OK);
		ASSERT_NO_FATAL_FAILURE(WriteSettings("CPelko_ExitStates.arc", state));
		ASSERT_NO_FATAL_FAILURE(Start());
		const Place place = PlaceOf(fMain);
		EXPECT_GE(place.x, 0);
		EXPECT_GE(place.y, 0);
		EXPECT_LE(place.x + size.width, pelko_test::kScreenWidth);
		EXPECT_LE(place.y + size.height, pelko_test::kScreenHeight);
		ASSERT_NO_FATAL_FAILURE(Quit());
	}
}


TEST_P(WindowManagerTest, WindowsTellTheDesktopWhatTheyAre)
{
	ASSERT_NO_FATAL_FAILURE(Start(kEnglishName,
		{ "DESKTOP_STARTUP_ID=pelko-launch-7 \"a\"" }));
	// The main window: the program's class, process and icon.
	EXPECT_EQ(x->Class(fMain), "mippleton-pelko/mippleton-pelko");
	EXPECT_EQ(x->Cardinals(fMain, "_NET_WM_PID"),
		std::vector<long>{ long(fPid) });
	int iconWidth = 0;
	int iconHeight = 0;
	EXPECT_FALSE(x->Icon(fMain, &iconWidth, &iconHeight).empty());
	EXPECT_FALSE(contains(x->AtomNames(fMain, "_NET_WM_WINDOW_TYPE"),
		"_NET_WM_WINDOW_TYPE_DIALOG"));
	// The launcher heard that the program is up.
	EXPECT_TRUE(x->WaitUntil([&] {
		return contains(x->StartupMessages(),
			"remove: ID=\"pelko-launch-7 \\\"a\\\"\"");
	})) << "no startup notification came";

	// A dialog: the start ID, below the main window's content.
	WaitFocused(fMain);
	Command("r");
	const uint64_t dialog = WaitForOther();
	ASSERT_NE(dialog, 0u) << "the start-ID dialog did not come up";
	EXPECT_EQ(x->TransientFor(dialog), fMain);
	EXPECT_TRUE(contains(x->AtomNames(dialog, "_NET_WM_WINDOW_TYPE"),
		"_NET_WM_WINDOW_TYPE_DIALOG"));
	EXPECT_EQ(x->Class(dialog), "mippleton-pelko/mippleton-pelko");
	EXPECT_FALSE(x->Icon(dialog, &iconWidth, &iconHeight).empty());
	const Place main = PlaceOf(fMain);
	const Place placed = PlaceOf(dialog);
	EXPECT_EQ(placed.x, main.x);
	EXPECT_EQ(placed.y, main.y + kDialogOffset);
}


TEST_P(WindowManagerTest, AnAlertShowsTheProgramsNameAndIsModalForTheMainWindow)
{
	struct Case {
		const char*	language;
		const char*	name;
		int32		setting;
	};
	const Case cases[] = {
		{ "English", kEnglishName, 1 },
		{ "Japanese", kJapaneseName, 0 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.language);
		if (test.setting == 0) {
			BMessage prefs = ReadSettings("CPelko_Prefs.arc");
			ASSERT_EQ(prefs.ReplaceInt32("pxLg", test.setting), B_OK);
			ASSERT_NO_FATAL_FAILURE(WriteSettings("CPelko_Prefs.arc", prefs));
		}
		ASSERT_NO_FATAL_FAILURE(Start(test.name));
		const std::string mode = GetParam() ? "openbox" : "bare";
		Screenshot(fMain, "main-" + std::string(test.language) + "-" + mode);
		// Go without images: an alert says what is missing.
		WaitFocused(fMain);
		Command("g");
		const uint64_t alert = WaitForOther();
		ASSERT_NE(alert, 0u) << "no alert came up";
		EXPECT_EQ(x->Title(alert), test.name);
		EXPECT_EQ(x->TransientFor(alert), fMain);
		EXPECT_TRUE(contains(x->AtomNames(alert, "_NET_WM_WINDOW_TYPE"),
			"_NET_WM_WINDOW_TYPE_DIALOG"));
		EXPECT_TRUE(contains(x->AtomNames(alert, "_NET_WM_STATE"),
			"_NET_WM_STATE_MODAL"));
		EXPECT_EQ(x->Cardinals(alert, "_NET_WM_PID"),
			std::vector<long>{ long(fPid) });
		Screenshot(alert, "alert-" + std::string(test.language) + "-" + mode);
		x->TypeKey("Return");
		x->Sync();
		EXPECT_TRUE(x->WaitUntil([&] { return FindOther() == 0; }))
			<< "the alert stayed";
		ASSERT_NO_FATAL_FAILURE(Quit());
	}
}


TEST_P(WindowManagerTest, DropsAreAnsweredByTheProtocol)
{
	const std::string image = fFiles.Join("one.png");
	pelko_test::WriteFile(image, "not really an image");
	const std::string relative = fFiles.Join("relative.txt");
	pelko_test::WriteFile(relative, "file:imgs/x.png\r\n");
	const std::string slashed = fFiles.Join("slashed.txt");
	pelko_test::WriteFile(slashed, "file://" + fFiles.Path()
		+ "%2Fone.png\r\n");
	ASSERT_NO_FATAL_FAILURE(Start());
	// The pointer is far from where the files go: only the protocol's
	// point tells.
	x->MovePointer(pelko_test::kScreenWidth - 5, pelko_test::kScreenHeight - 5);
	x->Sync();
	const Place main = PlaceOf(fMain);
	const std::string listX = std::to_string(main.x + kListX);
	const std::string listY = std::to_string(main.y + kListY);
	const std::string nameX = std::to_string(main.x + kNameX);
	const std::string nameY = std::to_string(main.y + kNameY);
	enum { kTaken = 0, kRefused = 4 };
	struct Case {
		const char*					what;
		std::vector<std::string>	args;
		int							status;
	};
	const Case cases[] = {
		{ "a relative URI", { "--still", "--list", relative, listX, listY },
			kRefused },
		{ "an encoded slash", { "--still", "--list", slashed, listX, listY },
			kRefused },
		{ "a source without a list of files", { "--still", "--offer",
			"text/plain", nameX, nameY, image }, kRefused },
		{ "a place that takes no files", { "--still", nameX, nameY, image },
			kRefused },
		{ "the list", { "--still", listX, listY, image }, kTaken },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		const std::vector<uint32_t> before = GrabList();
		EXPECT_EQ(Drag(test.args), test.status);
		if (test.status == kTaken) {
			EXPECT_TRUE(x->WaitUntil([&] { return GrabList() != before; }))
				<< "the dropped file was never listed";
		}
	}
}


INSTANTIATE_TEST_SUITE_P(Desktops, WindowManagerTest, testing::Bool(),
	[](const testing::TestParamInfo<bool>& info) {
		return std::string(info.param ? "UnderOpenbox" : "Bare");
	});
INSTANTIATE_TEST_SUITE_P(Desktops, WindowManagerEndTest, testing::Values(true),
	[](const testing::TestParamInfo<bool>&) {
		return std::string("UnderOpenbox");
	});

}	// namespace
