// Helpers of the looper kit's tests: handlers and loopers that record what
// reaches them, and a way to wait for things that happen on other threads.
#ifndef PELKO_LOOPER_TEST_SUPPORT_H
#define PELKO_LOOPER_TEST_SUPPORT_H

#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>
#include <OS.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace looper_test {

// The command of drain(); loopers of these tests do not record it.
constexpr uint32 kDrain = 'drn_';

// "abcd" for a four-character code.
std::string code(uint32 what);


// What happened, in order, from any thread.
class Events {
public:
	void Add(const std::string& event);

	// Waits until count events are in. The limit only keeps a broken kit
	// from hanging the test run; nothing is timed by it.
	bool WaitFor(size_t count);
	// Waits until that event is in (same limit as above).
	bool WaitUntil(const std::string& event);

	bool Has(const std::string& event);
	std::vector<std::string> List();

private:
	std::mutex				fMutex;
	std::condition_variable	fChanged;
	std::vector<std::string> fEvents;
};


// Records "name:code" for each message and hands it on to a test hook.
class RecordingHandler : public BHandler {
public:
	RecordingHandler(const char* name, Events& events);

	void MessageReceived(BMessage* message) override;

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
			int32 capacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
	~RecordingLooper() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override { return allowQuit; }

	std::function<void(BMessage*)> onMessage;
	bool allowQuit = true;

private:
	Events&					fEvents;
};


// Lets a test wait until a looper that deletes itself is completely gone:
// "<name>:gone" comes once it has let go of its handlers and filters.
void watch_deletion(BLooper* looper, Events& events);

// Returns once every message posted to the looper before it has been
// handled: a synchronous round trip through the same queue.
status_t drain(BLooper* looper);

}	// namespace looper_test

#endif	// PELKO_LOOPER_TEST_SUPPORT_H
