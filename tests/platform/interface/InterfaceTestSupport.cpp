/*
 * Gives the interface tests a message recorder, view-to-screen conversion, pixel reading and
 * screenshots. MessageLog runs on its own thread and appends a copy of each message under fLog;
 * test threads wait, count and read under that same mutex, woken through fChanged. The view
 * helpers lock the view's window only while they convert coordinates, so the view must already be
 * attached to one. Pixels and images are then fetched through Screen().
 */
#include "platform/interface/InterfaceTestSupport.h"

#include <cmath>
#include <filesystem>

namespace pelko_test {

HeadlessDriver&
Screen()
{
	HeadlessDriver* display = HeadlessDriver::Get();
	EXPECT_NE(display, nullptr) << "the tests need the headless display";
	return *display;
}


MessageLog*
MessageLog::Start(const char* name)
{
	MessageLog* log = new MessageLog(name);
	log->Run();
	return log;
}


void
MessageLog::Stop()
{
	// Quit() needs the looper locked and deletes it, so the pointer is dead afterwards.
	if (Lock())
		Quit();
}


void
MessageLog::DispatchMessage(BMessage* message, BHandler* handler)
{
	// BLooper would answer a quit request by ending the looper, so it goes straight to
	// MessageReceived.
	if (message->what == B_QUIT_REQUESTED)
		MessageReceived(message);
	else
		BLooper::DispatchMessage(message, handler);
}


void
MessageLog::MessageReceived(BMessage* message)
{
	std::lock_guard<std::mutex> lock(fLock);
	fMessages.push_back(*message);
	fChanged.notify_all();
}


bool
MessageLog::WaitFor(uint32 what, int32 count,
	std::chrono::milliseconds timeout)
{
	std::unique_lock<std::mutex> lock(fLock);
	// Counts everything since the start, so waiting for a second message takes count 2, not
	// another wait for 1.
	return fChanged.wait_for(lock, timeout,
		[&] { return _Count(what) >= count; });
}


int32
MessageLog::Count(uint32 what)
{
	std::lock_guard<std::mutex> lock(fLock);
	return _Count(what);
}


BMessage
MessageLog::Last(uint32 what)
{
	std::lock_guard<std::mutex> lock(fLock);
	for (auto it = fMessages.rbegin(); it != fMessages.rend(); ++it) {
		if (it->what == what)
			return *it;
	}
	return BMessage();
}


std::vector<uint32>
MessageLog::Whats()
{
	std::lock_guard<std::mutex> lock(fLock);
	std::vector<uint32> whats;
	for (const BMessage& message : fMessages)
		whats.push_back(message.what);
	return whats;
}


int32
MessageLog::_Count(uint32 what) const
{
	int32 count = 0;
	for (const BMessage& message : fMessages) {
		if (what == 0 || message.what == what)
			count++;
	}
	return count;
}


BPoint
ScreenPoint(BView* view, BPoint local)
{
	BWindow* window = view->Window();
	window->Lock();
	const BPoint point = view->ConvertToScreen(local);
	window->Unlock();
	return point;
}


BPoint
CenterOf(BView* view)
{
	BWindow* window = view->Window();
	window->Lock();
	const BRect bounds = view->Bounds();
	const BPoint center((bounds.left + bounds.right) / 2,
		(bounds.top + bounds.bottom) / 2);
	// Bounds from 0 to 19 give 9.5, floored to pixel 9.
	const BPoint point = view->ConvertToScreen(BPoint(std::floor(center.x),
		std::floor(center.y)));
	window->Unlock();
	return point;
}


uint32
PixelOf(BView* view, BPoint local)
{
	BWindow* window = view->Window();
	window->Lock();
	const BPoint inWindow = window->ConvertFromScreen(
		view->ConvertToScreen(local));
	window->Unlock();
	// A colour has a zero top byte, so this value shows that no pixel was written.
	uint32 rgb = 0xdeadbeef;
	Screen().PixelAt(window, inWindow, &rgb);
	return rgb;
}


std::string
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
