// Helpers for the interface kit's tests on the headless display: a looper
// that records what it is sent, screen points of views, screenshots.
#ifndef PELKO_INTERFACE_TEST_SUPPORT_H
#define PELKO_INTERFACE_TEST_SUPPORT_H

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/headless/HeadlessDriver.h"

#include <Looper.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

namespace pelko_test {

inline HeadlessDriver&
Screen()
{
	HeadlessDriver* display = HeadlessDriver::Get();
	EXPECT_NE(display, nullptr) << "the tests need the headless display";
	return *display;
}


// A looper of its own that keeps a copy of every message it gets.
class MessageLog : public BLooper {
public:
	static MessageLog* Start(const char* name = "message log")
	{
		MessageLog* log = new MessageLog(name);
		log->Run();
		return log;
	}

	void Stop()
	{
		if (Lock())
			Quit();
	}

	// A quit request is recorded like any message; the log quits only
	// through Stop().
	void DispatchMessage(BMessage* message, BHandler* handler) override
	{
		if (message->what == B_QUIT_REQUESTED)
			MessageReceived(message);
		else
			BLooper::DispatchMessage(message, handler);
	}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fMessages.push_back(*message);
		fChanged.notify_all();
	}

	// Waits until count messages of what arrived (any what with 0).
	bool WaitFor(uint32 what, int32 count = 1,
		std::chrono::milliseconds timeout = std::chrono::seconds(10))
	{
		std::unique_lock<std::mutex> lock(fLock);
		return fChanged.wait_for(lock, timeout,
			[&] { return _Count(what) >= count; });
	}

	int32 Count(uint32 what)
	{
		std::lock_guard<std::mutex> lock(fLock);
		return _Count(what);
	}

	// The last message of what (an empty message when none came).
	BMessage Last(uint32 what)
	{
		std::lock_guard<std::mutex> lock(fLock);
		for (auto it = fMessages.rbegin(); it != fMessages.rend(); ++it) {
			if (it->what == what)
				return *it;
		}
		return BMessage();
	}

	std::vector<uint32> Whats()
	{
		std::lock_guard<std::mutex> lock(fLock);
		std::vector<uint32> whats;
		for (const BMessage& message : fMessages)
			whats.push_back(message.what);
		return whats;
	}

private:
	explicit MessageLog(const char* name) : BLooper(name) {}

	int32 _Count(uint32 what) const
	{
		int32 count = 0;
		for (const BMessage& message : fMessages) {
			if (what == 0 || message.what == what)
				count++;
		}
		return count;
	}

	std::mutex				fLock;
	std::condition_variable	fChanged;
	std::vector<BMessage>	fMessages;
};


// Owns a started MessageLog for the length of a test.
class ScopedLog {
public:
	ScopedLog() : fLog(MessageLog::Start()) {}
	~ScopedLog() { fLog->Stop(); }
	ScopedLog(const ScopedLog&) = delete;
	ScopedLog& operator=(const ScopedLog&) = delete;

	MessageLog* operator->() const { return fLog; }
	MessageLog* Get() const { return fLog; }

private:
	MessageLog*	fLog;
};


// A shown window that is quit at the end of the scope.
template<typename WindowType>
class ScopedWindow {
public:
	explicit ScopedWindow(WindowType* window) : fWindow(window) {}
	~ScopedWindow()
	{
		if (fWindow != nullptr && fWindow->Lock())
			fWindow->Quit();
	}
	ScopedWindow(const ScopedWindow&) = delete;
	ScopedWindow& operator=(const ScopedWindow&) = delete;

	WindowType* operator->() const { return fWindow; }
	WindowType* Get() const { return fWindow; }
	// Shows the window and waits until it has drawn itself.
	void ShowAndWait()
	{
		fWindow->Show();
		Screen().WaitUntilIdle(fWindow);
	}

private:
	WindowType*	fWindow;
};


// The screen point of a point of a view.
inline BPoint
ScreenPoint(BView* view, BPoint local)
{
	BWindow* window = view->Window();
	window->Lock();
	const BPoint point = view->ConvertToScreen(local);
	window->Unlock();
	return point;
}


inline BPoint
CenterOf(BView* view)
{
	BWindow* window = view->Window();
	window->Lock();
	const BRect bounds = view->Bounds();
	const BPoint center((bounds.left + bounds.right) / 2,
		(bounds.top + bounds.bottom) / 2);
	const BPoint point = view->ConvertToScreen(BPoint(std::floor(center.x),
		std::floor(center.y)));
	window->Unlock();
	return point;
}


// The window's pixel at a point of a view, 0x00RRGGBB.
inline uint32
PixelOf(BView* view, BPoint local)
{
	BWindow* window = view->Window();
	window->Lock();
	const BPoint inWindow = window->ConvertFromScreen(
		view->ConvertToScreen(local));
	window->Unlock();
	uint32 rgb = 0xdeadbeef;
	Screen().PixelAt(window, inWindow, &rgb);
	return rgb;
}


// Saves the window's image as tests/screenshots/<name>.png in the build
// folder, for a person to look at; returns the path.
inline std::string
SaveScreenshot(BWindow* window, const char* name)
{
	const std::filesystem::path folder
		= std::filesystem::path(PELKO_BINARY_DIR) / "tests" / "screenshots";
	std::filesystem::create_directories(folder);
	const std::string path = (folder / (std::string(name) + ".png")).string();
	EXPECT_EQ(Screen().SaveWindowPNG(window, path.c_str()), B_OK) << path;
	return path;
}

}	// namespace pelko_test

#endif	// PELKO_INTERFACE_TEST_SUPPORT_H
