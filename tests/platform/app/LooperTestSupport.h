// Helpers of the looper kit's tests: handlers and loopers that record what
// reaches them, and a way to wait for things that happen on other threads.
#ifndef PELKO_LOOPER_TEST_SUPPORT_H
#define PELKO_LOOPER_TEST_SUPPORT_H

#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>
#include <Messenger.h>
#include <OS.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace looper_test {

// The command of drain(); loopers of these tests do not record it.
constexpr uint32 kDrain = 'drn_';

// "abcd" for a four-character code.
inline std::string
code(uint32 what)
{
	std::string text;
	for (int shift = 24; shift >= 0; shift -= 8)
		text += static_cast<char>((what >> shift) & 0xff);
	return text;
}


// What happened, in order, from any thread.
class Events {
public:
	void Add(const std::string& event)
	{
		std::lock_guard<std::mutex> lock(fMutex);
		fEvents.push_back(event);
		fChanged.notify_all();
	}

	// Waits until count events are in. The limit only keeps a broken kit
	// from hanging the test run; nothing is timed by it.
	bool WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> lock(fMutex);
		return fChanged.wait_for(lock, std::chrono::seconds(20),
			[&] { return fEvents.size() >= count; });
	}

	// Waits until that event is in (same limit as above).
	bool WaitUntil(const std::string& event)
	{
		std::unique_lock<std::mutex> lock(fMutex);
		return fChanged.wait_for(lock, std::chrono::seconds(20), [&] {
			return std::find(fEvents.begin(), fEvents.end(), event)
				!= fEvents.end();
		});
	}

	bool Has(const std::string& event)
	{
		std::lock_guard<std::mutex> lock(fMutex);
		return std::find(fEvents.begin(), fEvents.end(), event)
			!= fEvents.end();
	}

	std::vector<std::string> List()
	{
		std::lock_guard<std::mutex> lock(fMutex);
		return fEvents;
	}

private:
	std::mutex				fMutex;
	std::condition_variable	fChanged;
	std::vector<std::string> fEvents;
};


// Records "name:code" for each message and hands it on to a test hook.
class RecordingHandler : public BHandler {
public:
	RecordingHandler(const char* name, Events& events)
		: BHandler(name), fEvents(events) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kDrain)
			return;
		fEvents.Add(std::string(Name()) + ":" + code(message->what));
		if (onMessage)
			onMessage(message);
	}

	std::function<void(BMessage*)> onMessage;

private:
	Events&					fEvents;
};


// A looper that records like RecordingHandler, can be told what to answer
// to QuitRequested, and reports its destruction.
class RecordingLooper : public BLooper {
public:
	RecordingLooper(const char* name, Events& events,
			int32 priority = B_NORMAL_PRIORITY,
			int32 capacity = B_LOOPER_PORT_DEFAULT_CAPACITY)
		: BLooper(name, priority, capacity), fEvents(events) {}

	~RecordingLooper() override
	{
		fEvents.Add(std::string(Name()) + ":deleted");
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kDrain)
			return;
		fEvents.Add(std::string(Name()) + ":" + code(message->what));
		if (onMessage)
			onMessage(message);
	}

	bool QuitRequested() override { return allowQuit; }

	std::function<void(BMessage*)> onMessage;
	bool allowQuit = true;

private:
	Events&					fEvents;
};


// Records "<name>:gone" when the looper it is attached to has let go of
// its handlers and filters: the looper deletes its common filters last.
class GoneSignal : public BMessageFilter {
public:
	GoneSignal(const std::string& name, Events& events)
		: BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), fName(name),
		fEvents(events) {}
	~GoneSignal() override { fEvents.Add(fName + ":gone"); }

private:
	std::string				fName;
	Events&					fEvents;
};


// Lets a test wait until a looper that deletes itself is completely gone.
inline void
watch_deletion(BLooper* looper, Events& events)
{
	looper->AddCommonFilter(new GoneSignal(looper->Name(), events));
}


// Returns once every message posted to the looper before it has been
// handled: a synchronous round trip through the same queue.
inline status_t
drain(BLooper* looper)
{
	BMessage reply;
	return BMessenger(looper).SendMessage(kDrain, &reply);
}

}	// namespace looper_test

#endif	// PELKO_LOOPER_TEST_SUPPORT_H
