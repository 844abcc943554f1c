// What the tests of the desktop display share: one private Xvfb and one
// desktop display for the whole test program (CTest runs each test in a
// program of its own), windows and views that write down what reaches
// them, waiting for the display and the screen, other programs, pixels,
// and the program itself run as a user runs it.
#ifndef PELKO_DESKTOP_TEST_SUPPORT_H
#define PELKO_DESKTOP_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <AppDefs.h>
#include <Message.h>
#include <Messenger.h>
#include <String.h>
#include <View.h>
#include <Window.h>

#include "DesktopDisplay.h"
#include "SdlDisplay.h"
#include "desktop/ChildProcess.h"
#include "desktop/XClient.h"
#include "desktop/XvfbServer.h"

namespace pelko_test {

using BPrivate::SdlDisplay;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr auto kEventTimeout = std::chrono::seconds(20);
constexpr bigtime_t kFrameTimeout = 20000000;
// What the input method test types: あ and é.
const std::vector<uint32_t> kComposedCharacters = { 0x3042, 0x00e9 };


// --- The desktop of the test program ---

// One X server and one desktop display for the whole program; CTest runs
// each test in a program of its own. Never destroyed: the display's
// thread talks to the server until the process ends, and the server goes
// with the process (see XvfbServer.h).
struct Desktop {
	XvfbServer				server;
	std::unique_ptr<XClient> x;
	bool					serverStarted = false;
	bool					ready = false;
	std::string				why;

	static Desktop& Get()
	{
		static Desktop* desktop = Open();
		return *desktop;
	}

	// The X resources the session sets on the server before the display
	// opens ("Xft.dpi:\t192" for a high-density desktop); a test program
	// that wants them says so before its first Get().
	static std::string& Resources()
	{
		static std::string resources;
		return resources;
	}

	static Desktop* Open()
	{
		Desktop* desktop = new Desktop;
		if (!desktop->server.Start(kScreenWidth, kScreenHeight,
				&desktop->why)) {
			return desktop;
		}
		desktop->serverStarted = true;
		desktop->server.Export();
		static std::string* folder = new std::string(desktop->server.Folder());
		std::atexit([] {
			std::error_code ignored;
			std::filesystem::remove_all(*folder, ignored);
		});

		desktop->x = std::make_unique<XClient>();
		if (!desktop->x->IsOpen()) {
			desktop->why = "the test's own X connection did not open";
			return desktop;
		}
		desktop->x->MapCharacters(kComposedCharacters);
		if (!Resources().empty())
			desktop->x->SetResources(Resources());

		BString reason;
		if (BPrivate::InstallDesktopDisplay(&reason) != B_OK) {
			desktop->why = std::string("the desktop display did not open: ")
				+ reason.String();
			return desktop;
		}
		desktop->ready = true;
		return desktop;
	}
};


// --- What the windows and views saw ---

// Written by the windows' threads, waited on by the test's.
class Record {
public:
	void Add(const std::string& entry, const BMessage* message = nullptr)
	{
		std::lock_guard<std::mutex> lock(fLock);
		fEntries.push_back({ entry, message != nullptr ? *message
			: BMessage() });
		fChanged.notify_all();
	}

	// Waits until count entries start with prefix.
	bool WaitFor(const std::string& prefix, int count = 1)
	{
		std::unique_lock<std::mutex> lock(fLock);
		return fChanged.wait_for(lock, kEventTimeout,
			[&] { return _Count(prefix) >= count; });
	}

	// Waits until count entries are exactly what.
	bool WaitForExactly(const std::string& what, int count = 1)
	{
		std::unique_lock<std::mutex> lock(fLock);
		return fChanged.wait_for(lock, kEventTimeout, [&] {
			return std::count_if(fEntries.begin(), fEntries.end(),
				[&](const Entry& entry) { return entry.what == what; })
				>= count;
		});
	}

	// The message of the index-th entry that is exactly what.
	BMessage MessageExactly(const std::string& what, int index = 0)
	{
		std::lock_guard<std::mutex> lock(fLock);
		for (const Entry& entry : fEntries) {
			if (entry.what == what && index-- == 0)
				return entry.message;
		}
		return BMessage();
	}

	int Count(const std::string& prefix)
	{
		std::lock_guard<std::mutex> lock(fLock);
		return _Count(prefix);
	}

	// The message of the index-th entry starting with prefix.
	BMessage Message(const std::string& prefix, int index = 0)
	{
		std::lock_guard<std::mutex> lock(fLock);
		for (const Entry& entry : fEntries) {
			if (entry.what.rfind(prefix, 0) == 0 && index-- == 0)
				return entry.message;
		}
		return BMessage();
	}

	std::vector<std::string> Entries(const std::string& prefix)
	{
		std::lock_guard<std::mutex> lock(fLock);
		std::vector<std::string> found;
		for (const Entry& entry : fEntries) {
			if (entry.what.rfind(prefix, 0) == 0)
				found.push_back(entry.what);
		}
		return found;
	}

private:
	struct Entry {
		std::string	what;
		BMessage	message;
	};

	int _Count(const std::string& prefix) const
	{
		int count = 0;
		for (const Entry& entry : fEntries) {
			if (entry.what.rfind(prefix, 0) == 0)
				count++;
		}
		return count;
	}

	std::mutex				fLock;
	std::condition_variable	fChanged;
	std::vector<Entry>		fEntries;
};

typedef std::shared_ptr<Record> RecordRef;


// A coloured view with a label that writes down what reaches it.
class TestView : public BView {
public:
	TestView(BRect frame, const char* name, RecordRef record,
		rgb_color color, const char* label = nullptr)
		:
		BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE),
		fRecord(std::move(record)),
		fLabel(label != nullptr ? label : "")
	{
		SetViewColor(color);
		SetLowColor(color);
	}

	void Draw(BRect) override
	{
		if (fLabel.empty())
			return;
		SetHighColor(0, 0, 0);
		SetFontSize(16);
		DrawString(fLabel.c_str(), BPoint(6, Bounds().Height() - 8));
	}

	void MouseDown(BPoint) override { _Note("down"); }
	void MouseUp(BPoint) override { _Note("up"); }

	void MouseMoved(BPoint, uint32 transit, const BMessage*) override
	{
		static const char* kTransits[] = { "entered", "inside", "exited",
			"outside" };
		_Note(std::string("moved:") + kTransits[transit]);
	}

	void KeyDown(const char* bytes, int32) override
	{
		_Note(std::string("key:") + bytes);
	}

	void MakeFocus(bool focused) override
	{
		BView::MakeFocus(focused);
		if (focused)
			fRecord->Add(std::string("focus:") + Name());
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == B_SIMPLE_DATA)
			fRecord->Add(std::string("drop:") + Name(), message);
		else
			BView::MessageReceived(message);
	}

private:
	void _Note(const std::string& what)
	{
		BMessage* current = Window()->CurrentMessage();
		fRecord->Add(what + ":" + Name(), current);
	}

	RecordRef	fRecord;
	std::string	fLabel;
};


class TestWindow : public BWindow {
public:
	TestWindow(BRect frame, const char* title, window_type type,
		uint32 flags, RecordRef record)
		:
		BWindow(frame, title, type, flags),
		fRecord(std::move(record))
	{
	}

	TestWindow(BRect frame, const char* title, window_look look,
		window_feel feel, uint32 flags, RecordRef record)
		:
		BWindow(frame, title, look, feel, flags),
		fRecord(std::move(record))
	{
	}

	~TestWindow() override { fRecord->Add("gone"); }

	void DispatchMessage(BMessage* message, BHandler* handler) override
	{
		if (message->what == B_MOUSE_DOWN && handler == this)
			fRecord->Add("window-down", message);
		BWindow::DispatchMessage(message, handler);
	}

	void MessageReceived(BMessage* message) override
	{
		switch (message->what) {
			case B_MOUSE_WHEEL_CHANGED:
				fRecord->Add("wheel", message);
				break;
			case 'ok':
				fRecord->Add("invoked:ok", message);
				break;
			case 'go':
				fRecord->Add("shortcut:go", message);
				break;
			default:
				BWindow::MessageReceived(message);
				break;
		}
	}

	void WindowActivated(bool active) override
	{
		fRecord->Add(active ? "activated:1" : "activated:0");
	}

	void FrameMoved(BPoint where) override
	{
		BMessage moved;
		moved.AddPoint("where", where);
		fRecord->Add("moved", &moved);
	}

	void FrameResized(float width, float height) override
	{
		BMessage resized;
		resized.AddFloat("width", width);
		resized.AddFloat("height", height);
		fRecord->Add("resized", &resized);
	}

	bool QuitRequested() override
	{
		fRecord->Add("quit?");
		return mayQuit;
	}

	std::atomic<bool> mayQuit{ true };

private:
	RecordRef	fRecord;
};


// Quits the window at the end of the scope, unless it is gone already.
class WindowScope {
public:
	WindowScope(TestWindow* window, RecordRef record)
		:
		fWindow(window),
		fRecord(std::move(record))
	{
	}

	~WindowScope()
	{
		if (fRecord->Count("gone") == 0 && fWindow->Lock())
			fWindow->Quit();
	}

private:
	TestWindow*	fWindow;
	RecordRef	fRecord;
};


// --- Waiting ---

inline SdlDisplay&
Desk()
{
	return *SdlDisplay::Get();
}


inline BPrivate::SdlDisplayProbe&
Screen()
{
	return Desk().Probe();
}


inline XClient&
X()
{
	return *Desktop::Get().x;
}


// Waits until the window has handled all that was queued for it, then
// until the display has put everything on the screen.
inline void
Settle(BWindow* window)
{
	BMessenger messenger(window);
	for (int round = 0; round < 1000; round++) {
		BMessage sync(BPrivate::kDisplaySyncMessage);
		BMessage reply;
		ASSERT_EQ(messenger.SendMessage(&sync, &reply), B_OK);
		if (reply.FindBool("idle"))
			break;
	}
	Screen().Sync();
}


// Shows the window and waits until it is active (unless it never takes
// the focus) and its first frame is on the screen.
inline void
ShowAndWait(TestWindow* window, Record& record, bool activates = true)
{
	const int activations = record.Count("activated:1");
	window->Show();
	if (activates) {
		ASSERT_TRUE(record.WaitFor("activated:1", activations + 1));
	}
	ASSERT_TRUE(Screen().WaitForFrames(window->_Surface(), 1, kFrameTimeout));
	Settle(window);
}


inline uint64_t
XWindowOf(BWindow* window)
{
	return Screen().X11Window(window->_Surface());
}


// --- Other programs ---

struct ProgramResult {
	int			status = -1;
	std::string	output;
	std::string	errors;
};


// Runs a program of the build with an argument vector and the given
// environment; what it writes is collected until it ends.
inline ProgramResult
run_program(const std::string& name, const std::vector<std::string>& args,
	const std::vector<std::string>& environment)
{
	ProgramResult result;
	const std::string path = std::string(PELKO_BINARY_DIR) + "/tests/" + name;
	std::vector<char*> argv = argument_vector(path, args);
	std::vector<char*> envp = environment_vector(environment);

	int out[2];
	int err[2];
	if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
		return result;
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, out[1], 1);
	posix_spawn_file_actions_adddup2(&actions, err[1], 2);
	pid_t pid = -1;
	const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr,
		argv.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	close(out[1]);
	close(err[1]);
	if (spawned == 0) {
		pollfd fds[2] = { { out[0], POLLIN, 0 }, { err[0], POLLIN, 0 } };
		std::string* into[2] = { &result.output, &result.errors };
		int open = 2;
		while (open > 0) {
			if (poll(fds, 2, -1) < 0)
				break;
			for (int i = 0; i < 2; i++) {
				if (fds[i].fd < 0 || fds[i].revents == 0)
					continue;
				char buffer[512];
				const ssize_t got = read(fds[i].fd, buffer, sizeof(buffer));
				if (got > 0)
					into[i]->append(buffer, size_t(got));
				else {
					fds[i].fd = -1;
					open--;
				}
			}
		}
		int status = 0;
		waitpid(pid, &status, 0);
		result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}
	close(out[0]);
	close(err[0]);
	return result;
}


// --- Looking at pixels ---

inline uint32_t
pixel(const std::vector<uint32_t>& pixels, int width, int x, int y)
{
	return pixels[size_t(y) * size_t(width) + size_t(x)];
}


// The dark pixels (text) in a rectangle of a grab.
inline int
dark_pixels(const std::vector<uint32_t>& pixels, int width, BRect area)
{
	int count = 0;
	for (int y = int(area.top); y <= int(area.bottom); y++) {
		for (int x = int(area.left); x <= int(area.right); x++) {
			const uint32_t rgb = pixel(pixels, width, x, y);
			const int luminance = int((rgb >> 16) & 0xff)
				+ int((rgb >> 8) & 0xff) + int(rgb & 0xff);
			if (luminance < 3 * 96)
				count++;
		}
	}
	return count;
}


const rgb_color kRed = { 255, 0, 0, 255 };
const rgb_color kGreen = { 0, 160, 0, 255 };
const rgb_color kWhite = { 255, 255, 255, 255 };


// --- The program itself, run as another process ---

// Waits for what another process does on the server: asked again every
// few milliseconds, there being no event to wait on across the processes.
inline bool
poll_until(const std::function<bool()>& done,
	std::chrono::milliseconds timeout = kEventTimeout)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	for (bool finished = done(); !finished; finished = done()) {
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return true;
}


// A shown top-level window of the server with that title, or 0.
inline uint64_t
shown_window(const std::string& title)
{
	return X().ShownWindow(title);
}


inline uint64_t
wait_for_window(const std::string& title)
{
	uint64_t found = 0;
	poll_until([&] { return (found = shown_window(title)) != 0; });
	return found;
}


// A key typed with Alt held, the Command key of the program.
inline void
type_command(const char* keysym)
{
	X().PressKey("Alt_L");
	X().TypeKey(keysym);
	X().ReleaseKey("Alt_L");
	X().Sync();
}


// build/CPelko started as a user starts it, with the changes to this
// process's environment given ("NAME=value"); killed at the end of the
// scope should it still run.
class RunningProgram {
public:
	explicit RunningProgram(const std::vector<std::string>& changes)
	{
		fPid = spawn_program(std::string(PELKO_BINARY_DIR) + "/CPelko", {},
			environment_with(changes));
		if (fPid < 0)
			return;
		fEnd = int(syscall(SYS_pidfd_open, fPid, 0));
	}

	~RunningProgram()
	{
		if (fPid > 0) {
			kill(fPid, SIGKILL);
			waitpid(fPid, nullptr, 0);
		}
		if (fEnd >= 0)
			close(fEnd);
	}

	RunningProgram(const RunningProgram&) = delete;
	RunningProgram& operator=(const RunningProgram&) = delete;

	pid_t Pid() const { return fPid; }

	// The exit status once it has ended (128 plus the number of a signal
	// that ended it), or -1 when it did not end in time.
	int WaitForExit(std::chrono::milliseconds timeout = kEventTimeout)
	{
		if (fPid <= 0)
			return -1;
		int status = 0;
		pollfd ended = { fEnd, POLLIN, 0 };
		const bool done = fEnd >= 0
			? poll(&ended, 1, int(timeout.count())) == 1
				&& waitpid(fPid, &status, 0) == fPid
			: poll_until([&] {
				return waitpid(fPid, &status, WNOHANG) == fPid;
			}, timeout);
		if (!done)
			return -1;
		fPid = -1;
		return WIFEXITED(status) ? WEXITSTATUS(status)
			: 128 + WTERMSIG(status);
	}

private:
	pid_t	fPid = -1;
	int		fEnd = -1;
};

}	// namespace pelko_test

#endif	// PELKO_DESKTOP_TEST_SUPPORT_H
