/*
 * Turns what loopers and handlers do into strings in an Events list guarded by a mutex, so tests
 * on one thread can wait for and compare what happened on others. The recorders log each message
 * except kDrain and then call the test's onMessage hook, if set; deletions are logged as well.
 */
#include "platform/app/LooperTestSupport.h"

#include <Messenger.h>

#include <algorithm>
#include <chrono>

namespace looper_test {

std::string
code(uint32 what)
{
	std::string text;
	// Takes the highest byte first: 0x6f6e655f, which is 'one_', gives o, n, e and _.
	for (int shift = 24; shift >= 0; shift -= 8)
		text += static_cast<char>((what >> shift) & 0xff);
	return text;
}


void
Events::Add(const std::string& event)
{
	std::lock_guard<std::mutex> lock(fMutex);
	fEvents.push_back(event);
	fChanged.notify_all();
}


bool
Events::WaitFor(size_t count)
{
	std::unique_lock<std::mutex> lock(fMutex);
	// Returns at once if enough events are there already, and false after 20 seconds.
	return fChanged.wait_for(lock, std::chrono::seconds(20),
		[&] { return fEvents.size() >= count; });
}


bool
Events::WaitUntil(const std::string& event)
{
	std::unique_lock<std::mutex> lock(fMutex);
	return fChanged.wait_for(lock, std::chrono::seconds(20), [&] {
		return std::find(fEvents.begin(), fEvents.end(), event)
			!= fEvents.end();
	});
}


bool
Events::Has(const std::string& event)
{
	std::lock_guard<std::mutex> lock(fMutex);
	return std::find(fEvents.begin(), fEvents.end(), event) != fEvents.end();
}


std::vector<std::string>
Events::List()
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fEvents;
}


RecordingHandler::RecordingHandler(const char* name, Events& events)
	:
	BHandler(name),
	fEvents(events)
{
}


void
RecordingHandler::MessageReceived(BMessage* message)
{
	if (message->what == kDrain)
		return;
	fEvents.Add(std::string(Name()) + ":" + code(message->what));
	if (onMessage)
		onMessage(message);
}


RecordingLooper::RecordingLooper(const char* name, Events& events,
	int32 priority, int32 capacity)
	:
	BLooper(name, priority, capacity),
	fEvents(events)
{
}


RecordingLooper::~RecordingLooper()
{
	// Runs before BLooper's own destructor, so the name is still there.
	fEvents.Add(std::string(Name()) + ":deleted");
}


void
RecordingLooper::MessageReceived(BMessage* message)
{
	if (message->what == kDrain)
		return;
	fEvents.Add(std::string(Name()) + ":" + code(message->what));
	if (onMessage)
		onMessage(message);
}


namespace {

// The looper deletes its common filters last.
class GoneSignal : public BMessageFilter {
public:
	GoneSignal(const std::string& name, Events& events)
		:
		BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE),
		fName(name),
		fEvents(events)
	{
	}

	~GoneSignal() override { fEvents.Add(fName + ":gone"); }

private:
	// A copy, because the looper is already being destroyed when it is read.
	std::string				fName;
	Events&					fEvents;
};

}	// namespace


void
watch_deletion(BLooper* looper, Events& events)
{
	// The looper owns the filter from here on.
	looper->AddCommonFilter(new GoneSignal(looper->Name(), events));
}


status_t
drain(BLooper* looper)
{
	BMessage reply;
	// Must not be called on the looper's own thread, which would wait for itself.
	return BMessenger(looper).SendMessage(kDrain, &reply);
}

}	// namespace looper_test
