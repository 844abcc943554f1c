// The program itself on a desktop: build/CPelko runs as a separate
// process on a private Xvfb with a private settings folder, and is driven
// only as a user drives it, with synthetic input (XTEST) and with files
// dragged from the project's own drag source. What it leaves is read from
// the outside: the windows on the server, the resource file it writes, the
// settings files, the opener it runs.
//
// The program's windows are found by their titles. Where a menu item or a
// menu title is clicked, its place comes from a twin of the menu bar and
// menus laid out in this process with the same fonts and labels.
#ifndef PELKO_PROGRAM_TEST_SUPPORT_H
#define PELKO_PROGRAM_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <File.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Resources.h>
#include <String.h>
#include <Window.h>

#include "common/TestSupport.h"
#include "desktop/ChildProcess.h"
#include "desktop/XClient.h"
#include "desktop/XvfbServer.h"
#include "lang/CPelkoMsgIDs.h"
#include "lang/TCPelkoLLM.h"
#include "lib/OpenerTestSupport.h"

using pelko_test::environment_with;
using pelko_test::RecordingOpener;
using pelko_test::ScopedTempDir;
using pelko_test::spawn_program;
using pelko_test::XClient;
using pelko_test::XvfbServer;

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr auto kTimeout = std::chrono::seconds(20);
const char kEnglishName[] = "Mippleton Pelko";
const char kJapaneseName[] = "みっぷるとんぺるこぉ";

// The main view's controls (in the view, below the menu bar).
const BPoint kListPoint(200, 70);
const BPoint kDestField(300, 210);
const BPoint kProjNameField(300, 250);
const BPoint kRenumberButton(455, 142);


// One X server for the test program (CTest runs each test in a program
// of its own); it goes with the process.
struct Desktop {
	XvfbServer				server;
	std::unique_ptr<XClient> x;
	bool					ready = false;
	std::string				why;

	static Desktop& Get()
	{
		static Desktop* desktop = Open();
		return *desktop;
	}

	static Desktop* Open()
	{
		Desktop* desktop = new Desktop;
		if (!desktop->server.Start(kScreenWidth, kScreenHeight,
				&desktop->why)) {
			return desktop;
		}
		desktop->server.Export();
		desktop->x = std::make_unique<XClient>();
		if (!desktop->x->IsOpen()) {
			desktop->why = "the test's own X connection did not open";
			return desktop;
		}
		desktop->ready = true;
		return desktop;
	}
};


// Waits for something another process does: the server is asked again
// every few milliseconds, there being no event to wait on across the
// processes.
inline bool
wait_until(const std::function<bool()>& done,
	std::chrono::milliseconds timeout = kTimeout)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	while (!done()) {
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return true;
}


// The exit status, or -1 when the process did not end in time (it is
// then killed).
inline int
wait_exit(pid_t pid, std::chrono::milliseconds timeout = kTimeout)
{
	int status = 0;
	const bool ended = wait_until([&] {
		return waitpid(pid, &status, WNOHANG) == pid;
	}, timeout);
	if (!ended) {
		ADD_FAILURE() << "the program did not end in time; "
			<< pelko_test::describe_threads(pid);
		kill(pid, SIGKILL);
		waitpid(pid, &status, 0);
		return -1;
	}
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}


// A settings record as the program wrote it.
inline BMessage
read_settings(const std::string& path)
{
	BMessage message;
	BFile file(path.c_str(), B_READ_ONLY);
	if (file.InitCheck() == B_OK)
		message.Unflatten(&file);
	return message;
}


inline std::string
keysym_for(char c, bool* shift)
{
	*shift = false;
	if (c >= 'A' && c <= 'Z') {
		*shift = true;
		return std::string(1, char(c - 'A' + 'a'));
	}
	if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
		return std::string(1, c);
	switch (c) {
		case '/': return "slash";
		case '.': return "period";
		case '-': return "minus";
		case ' ': return "space";
		case '_': *shift = true; return "minus";
	}
	ADD_FAILURE() << "no key for '" << c << "'";
	return "space";
}


// The menu bar and the menus as the main window builds them, laid out
// here with the same fonts: where each title and each item lies.
class MenuTwin {
public:
	MenuTwin(TCPelkoLLM& catalog, const std::vector<std::string>& history)
	{
		fWindow = new BWindow(BRect(0, 0, 499, 599), "twin", B_TITLED_WINDOW,
			0);
		fWindow->Lock();
		fBar = new BMenuBar(BRect(0, 0, 0, 0), "MenuBar",
			B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);
		fWindow->AddChild(fBar);

		auto msg = [&](int id) { return catalog.Msg(id); };
		std::vector<std::vector<std::pair<std::string, char>>> menus = {
			{ { msg(kMsgMenuGo), 'G' }, { "", 0 }, { msg(kMsgMenuQuit), 'Q' } },
			{},
			{ { msg(kMsgMenuRangeID), 'R' }, { "", 0 },
				{ msg(kMsgMenuPref), 0 } },
			{ { msg(kMsgMenuHelp), 0 }, { "", 0 },
				{ msg(kMsgMenuAuthorWeb), 0 }, { "", 0 },
				{ msg(kMsgMenuAbout), 0 } },
		};
		for (const std::string& item : history)
			menus[1].push_back({ item, 0 });
		menus[1].push_back({ "", 0 });
		menus[1].push_back({ msg(kMsgMenuDelAllMRUPP), 0 });

		const int titles[] = { kMsgMenuGenerate, kMsgMenuProj, kMsgMenuTools,
			kMsgMenuHelpMenu };
		for (size_t i = 0; i < menus.size(); i++) {
			fBar->AddItem(_Menu(msg(titles[i]), menus[i]));
			// A second copy, shown as a column, gives the items' places.
			BMenu* column = _Menu("column", menus[i]);
			fWindow->AddChild(column);
			fColumns.push_back(column);
		}
		fWindow->Unlock();
	}

	~MenuTwin()
	{
		if (fWindow->Lock())
			fWindow->Quit();
	}

	float BarHeight()
	{
		fWindow->Lock();
		const float height = fBar->Frame().Height();
		fWindow->Unlock();
		return height;
	}

	BPoint TitleCenter(int menu)
	{
		fWindow->Lock();
		const BRect frame = fBar->ItemAt(menu)->Frame();
		fWindow->Unlock();
		return BPoint((frame.left + frame.right) / 2,
			(frame.top + frame.bottom) / 2);
	}

	BPoint ItemCenter(int menu, int item)
	{
		fWindow->Lock();
		const BRect frame = fColumns[size_t(menu)]->ItemAt(item)->Frame();
		fWindow->Unlock();
		return BPoint((frame.left + frame.right) / 2,
			(frame.top + frame.bottom) / 2);
	}

private:
	BMenu* _Menu(const std::string& title,
		const std::vector<std::pair<std::string, char>>& items)
	{
		BMenu* menu = new BMenu(title.c_str(), B_ITEMS_IN_COLUMN);
		for (const auto& [label, shortcut] : items) {
			if (label.empty())
				menu->AddSeparatorItem();
			else {
				menu->AddItem(new BMenuItem(label.c_str(), new BMessage('twin'),
					shortcut, 0));
			}
		}
		return menu;
	}

	BWindow*			fWindow;
	BMenuBar*			fBar;
	std::vector<BMenu*>	fColumns;
};


class ProgramTest : public testing::Test {
protected:
	void SetUp() override
	{
		Desktop& desktop = Desktop::Get();
		if (!desktop.ready)
			GTEST_SKIP() << desktop.why;
		x = desktop.x.get();
		fSettings = fConfig.Path() + "/KOVANI/MippletonPelko/";
		for (const char* name : { "a.png", "b.gif", "c.jpeg" }) {
			std::string body = std::string("image ") + name;
			for (int i = 0; i < 300; i++)
				body += char(i * 7 + name[0]);
			pelko_test::WriteFile(fFiles.Join(name), body);
			fSources.push_back(fFiles.Join(name));
		}
		fDest = fFiles.Join("out.rsrc");
	}

	void TearDown() override
	{
		if (fPid > 0) {
			kill(fPid, SIGKILL);
			waitpid(fPid, nullptr, 0);
		}
	}

	// Starts build/CPelko and waits for its main window.
	void Start(const char* title = kEnglishName,
		const std::vector<std::string>& extra = {},
		const std::vector<std::string>& args = {})
	{
		std::vector<std::string> changes = { "XDG_CONFIG_HOME=" + fConfig.Path(),
			"HOME=" + fConfig.Path() };
		changes.insert(changes.end(), extra.begin(), extra.end());
		fPid = spawn_program(std::string(PELKO_BINARY_DIR) + "/CPelko", args,
			environment_with(changes));
		ASSERT_GT(fPid, 0);
		fMain = WaitForWindow(title);
		ASSERT_NE(fMain, 0u) << "the main window did not come up";
		int width = 0;
		int height = 0;
		x->Geometry(fMain, &fLeft, &fTop, &width, &height);
		ASSERT_TRUE(WaitDrawn(fMain)) << "the main window was never drawn";
	}

	// Input is for a window on the screen: one whose first frame is there
	// (the server shows black before it).
	bool WaitDrawn(uint64_t window)
	{
		return wait_until([&] { return x->IsDrawn(window); });
	}

	// Keys for a window wait until it has the keyboard: the main window
	// after a panel or an alert went away, a window that has just come up
	// (it may be drawn before the program gives it the keyboard).
	void WaitFocused(uint64_t window = 0)
	{
		const uint64_t focused = window != 0 ? window : fMain;
		EXPECT_TRUE(wait_until([&] { return x->FocusWindow() == focused; }))
			<< (focused == fMain ? "the main window" : "the window")
			<< " did not get the focus";
	}

	void Quit()
	{
		WaitFocused();
		Command("q");
		EXPECT_EQ(wait_exit(fPid), 0);
		fPid = -1;
	}

	// A shown top-level window with that title, or 0.
	uint64_t FindWindow(const std::string& title)
	{
		return x->ShownWindow(title);
	}

	// An alert: shown, modal for the main window (its title on the
	// desktop is the program's name).
	uint64_t FindAlert()
	{
		return x->ShownModalFor(fMain);
	}
	uint64_t WaitForAlert()
	{
		uint64_t found = 0;
		wait_until([&] { return (found = FindAlert()) != 0; });
		return found;
	}
	uint64_t WaitForWindow(const std::string& title)
	{
		uint64_t found = 0;
		wait_until([&] { return (found = FindWindow(title)) != 0; });
		return found;
	}

	bool WaitForWindowGone(const std::string& title)
	{
		return wait_until([&] { return FindWindow(title) == 0; });
	}

	// The shown override-redirect windows big enough to be menus (the
	// program also keeps a 1 by 1 one off the screen while a menu holds
	// the pointer).
	std::vector<uint64_t> Popups()
	{
		std::vector<uint64_t> found;
		for (uint64_t window : x->StackingOrder()) {
			int left = 0, top = 0, width = 0, height = 0;
			if (x->IsShown(window) && x->IsOverrideRedirect(window)
				&& x->Geometry(window, &left, &top, &width, &height)
				&& width > 4 && height > 4) {
				found.push_back(window);
			}
		}
		return found;
	}

	// The open menu's window: one shown since the menu was clicked, or 0.
	uint64_t FindPopup()
	{
		for (uint64_t window : Popups()) {
			if (std::find(fBefore.begin(), fBefore.end(), window)
					== fBefore.end()) {
				return window;
			}
		}
		return 0;
	}

	// A point of the main view, on the screen (in pixels: at a scale
	// above 1, the left-top pixel of the unit).
	BPoint InView(BPoint point, MenuTwin& twin)
	{
		return BPoint(fLeft + fScale * point.x,
			fTop + fScale * (twin.BarHeight() + 1 + point.y));
	}

	void ClickAt(BPoint point)
	{
		x->Click(int(point.x), int(point.y));
		x->Sync();
	}

	void Type(const std::string& text)
	{
		for (char c : text) {
			bool shift = false;
			const std::string key = keysym_for(c, &shift);
			if (shift)
				x->PressKey("Shift_L");
			x->TypeKey(key.c_str());
			if (shift)
				x->ReleaseKey("Shift_L");
		}
		x->Sync();
	}

	// Alt is Command on this desktop.
	void Command(const char* key)
	{
		x->PressKey("Alt_L");
		x->TypeKey(key);
		x->ReleaseKey("Alt_L");
		x->Sync();
	}

	void Control(const char* key)
	{
		x->PressKey("Control_L");
		x->TypeKey(key);
		x->ReleaseKey("Control_L");
		x->Sync();
	}

	// Opens a menu of the main window's bar; the popup's window.
	uint64_t OpenMenu(MenuTwin& twin, int menu)
	{
		const BPoint title = twin.TitleCenter(menu);
		fBefore = Popups();
		ClickAt(BPoint(fLeft + fScale * title.x, fTop + fScale * title.y));
		uint64_t popup = 0;
		wait_until([&] { return (popup = FindPopup()) != 0; });
		EXPECT_NE(popup, 0u) << "menu " << menu << " did not open";
		if (popup != 0) {
			EXPECT_TRUE(WaitDrawn(popup));
		}
		return popup;
	}

	// Closes the open menu as a user does, with Escape.
	void CloseMenu()
	{
		x->TypeKey("Escape");
		x->Sync();
		EXPECT_TRUE(wait_until([&] { return FindPopup() == 0; }))
			<< "the menu stayed open";
	}

	// Chooses an item of an open menu, with modifier held when given.
	void ChooseItem(MenuTwin& twin, uint64_t popup, int menu, int item,
		const char* modifier = nullptr)
	{
		int left = 0, top = 0, width = 0, height = 0;
		x->Geometry(popup, &left, &top, &width, &height);
		const BPoint center = twin.ItemCenter(menu, item);
		if (modifier != nullptr)
			x->PressKey(modifier);
		ClickAt(BPoint(left + fScale * center.x, top + fScale * center.y));
		EXPECT_TRUE(wait_until([&] { return FindPopup() == 0; }))
			<< "the menu stayed open";
		if (modifier != nullptr) {
			// Held until the program has acted on the choice: the alert
			// that asks comes up.
			WaitForAlert();
			x->ReleaseKey(modifier);
			x->Sync();
		}
	}

	// Answers the alert that is up with a key.
	void Answer(const char* key)
	{
		ASSERT_NE(WaitForAlert(), 0u) << "no alert came up";
		x->TypeKey(key);
		x->Sync();
		ASSERT_TRUE(wait_until([&] { return FindAlert() == 0; }));
		// Input is the main window's again once it has the focus back.
		EXPECT_TRUE(wait_until([&] { return x->FocusWindow() == fMain; }))
			<< "the main window did not get the focus back";
	}

	// The program redraws what a window that went away uncovered when the
	// server tells it to; its picture is whole once it holds still.
	void WaitUntilDrawn(uint64_t window)
	{
		int left = 0, top = 0, width = 0, height = 0;
		ASSERT_TRUE(x->Geometry(window, &left, &top, &width, &height));
		std::vector<uint32_t> last;
		int still = 0;
		EXPECT_TRUE(wait_until([&] {
			std::vector<uint32_t> now = x->Grab(left, top, width, height);
			still = now == last ? still + 1 : 0;
			last = std::move(now);
			return still >= 10;
		}));
	}

	void Screenshot(uint64_t window, const std::string& name, int extraHeight
		= 0)
	{
		int left = 0, top = 0, width = 0, height = 0;
		ASSERT_TRUE(x->Geometry(window, &left, &top, &width, &height));
		height = std::min(kScreenHeight - top, height + fScale * extraHeight);
		const std::filesystem::path folder
			= std::filesystem::path(PELKO_BINARY_DIR) / "tests" / "screenshots";
		std::filesystem::create_directories(folder);
		EXPECT_TRUE(XClient::SavePNG(x->Grab(left, top, width, height), width,
			height, (folder / ("ProgramTest-" + name + ".png")).string()));
	}

	// The screen under the main window's list.
	std::vector<uint32_t> GrabList(MenuTwin& twin)
	{
		const BPoint corner = InView(BPoint(10, 32), twin);
		return x->Grab(int(corner.x), int(corner.y), 386 * fScale,
			74 * fScale);
	}

	// Drops the sources on the list and waits until the program took them.
	void DropSources(MenuTwin& twin)
	{
		const BPoint list = InView(kListPoint, twin);
		std::vector<std::string> args = { std::to_string(int(list.x)),
			std::to_string(int(list.y)) };
		args.insert(args.end(), fSources.begin(), fSources.end());
		const std::vector<uint32_t> before = GrabList(twin);
		const pid_t source = spawn_program(std::string(PELKO_BINARY_DIR)
			+ "/tests/xdnd_source", args, environment_with({}));
		ASSERT_EQ(wait_exit(source), 0) << "the drop was not taken";
		// Taken by the display; listed once the window has handled it.
		ASSERT_TRUE(wait_until([&] { return GrabList(twin) != before; }))
			<< "the dropped files were never listed";
	}

	// Types into a text field and waits until the field shows a change.
	void TypeInto(BPoint field, const std::string& text, MenuTwin& twin)
	{
		const BPoint point = InView(field, twin);
		const auto grab = [&] {
			return x->Grab(int(point.x) - 190 * fScale, int(point.y) - 8 * fScale,
				300 * fScale, 16 * fScale);
		};
		const std::vector<uint32_t> before = grab();
		ClickAt(point);
		Type(text);
		EXPECT_TRUE(wait_until([&] { return grab() != before; }))
			<< "the field never showed the typing";
	}

	// Command+G and the success alert answered with Enter.
	void Go()
	{
		WaitFocused();
		Command("g");
		Answer("Return");
	}

	XClient*					x = nullptr;
	pelko_test::ScopedTempDir	fConfig;
	ScopedTempDir				fFiles;
	std::vector<std::string>	fSources;
	std::string					fDest;
	std::string					fSettings;
	pid_t						fPid = -1;
	uint64_t					fMain = 0;
	std::vector<uint64_t>		fBefore;
	int							fLeft = 0;
	int							fTop = 0;
	// Pixels a unit of the program under test (GDK_SCALE).
	int							fScale = 1;
};


inline std::unique_ptr<TCPelkoLLM>
catalog(bool english)
{
	auto catalog = std::make_unique<TCPelkoLLM>();
	const std::string folder = std::string(PELKO_BINARY_DIR) + "/";
	if (english)
		catalog->Load(folder.c_str(), "CPelko_Eng.llm");
	else
		catalog->Load("", "");
	return catalog;
}

}	// namespace

#endif	// PELKO_PROGRAM_TEST_SUPPORT_H
