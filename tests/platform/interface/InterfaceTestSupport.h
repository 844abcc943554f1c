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

HeadlessDriver& Screen();


// A looper of its own that keeps a copy of every message it gets.
class MessageLog : public BLooper {
public:
	static MessageLog* Start(const char* name = "message log");

	void Stop();

	// A quit request is recorded like any message; the log quits only
	// through Stop().
	void DispatchMessage(BMessage* message, BHandler* handler) override;
	void MessageReceived(BMessage* message) override;

	// Waits until count messages of what arrived (any what with 0).
	bool WaitFor(uint32 what, int32 count = 1,
		std::chrono::milliseconds timeout = std::chrono::seconds(10));
	int32 Count(uint32 what);
	// The last message of what (an empty message when none came).
	BMessage Last(uint32 what);
	std::vector<uint32> Whats();

private:
	explicit MessageLog(const char* name) : BLooper(name) {}

	int32 _Count(uint32 what) const;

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
BPoint ScreenPoint(BView* view, BPoint local);
BPoint CenterOf(BView* view);

// The window's pixel at a point of a view, 0x00RRGGBB.
uint32 PixelOf(BView* view, BPoint local);

// Saves the window's image as tests/screenshots/<name>.png in the build
// folder, for a person to look at; returns the path.
std::string SaveScreenshot(BWindow* window, const char* name);

}	// namespace pelko_test

#endif	// PELKO_INTERFACE_TEST_SUPPORT_H
