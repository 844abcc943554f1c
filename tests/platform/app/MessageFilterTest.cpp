/*
 * Checks how a running looper applies message filters: which messages reach a filter's hook, in
 * what order common and handler filters run, and how a filter's result or a changed target alters
 * delivery. The fixture runs one RecordingLooper with two handlers, and scripted filters and
 * handlers write to the same Events list, so a test compares plain lists of strings. Deliver()
 * posts a message, drains the queue and returns just the entries added since its last call.
 * Filters for the running looper are added under its lock.
 */
#include <List.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>
#include <Messenger.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/LooperTestSupport.h"

using namespace looper_test;
using Strings = std::vector<std::string>;

namespace {

// A filter that records its name and then does what the test says.
class ScriptedFilter : public BMessageFilter {
public:
	ScriptedFilter(const std::string& name, Events& events,
			std::function<filter_result(BHandler**)> action = nullptr)
		: BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), fName(name),
		fEvents(events), fAction(std::move(action)) {}

	filter_result Filter(BMessage* message, BHandler** target) override
	{
		// The message of drain() passes through the filters too. It goes on unrecorded and without
		// the action, so a skipping or retargeting script touches only the message under test.
		if (message->what == kDrain)
			return B_DISPATCH_MESSAGE;
		fEvents.Add(fName);
		return fAction ? fAction(target) : B_DISPATCH_MESSAGE;
	}

private:
	std::string				fName;
	Events&					fEvents;
	std::function<filter_result(BHandler**)> fAction;
};


class MessageFilterTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// On the heap because Quit() deletes it. The handlers are members of the fixture and
		// outlive it, since TearDown() runs before members are destroyed.
		looper = new RecordingLooper("loop", events);
		looper->AddHandler(&first);
		looper->AddHandler(&second);
		looper->Run();
	}

	void TearDown() override
	{
		// Quit() needs the looper locked and deletes it, so no Unlock() may follow.
		if (looper->Lock())
			looper->Quit();
	}

	// Posts to first, waits until it is handled, answers what happened.
	Strings Deliver(BMessage message)
	{
		EXPECT_EQ(B_OK, looper->PostMessage(&message, &first));
		// Without this round trip the list could be read before the looper's thread has written to
		// it.
		EXPECT_EQ(B_OK, drain(looper));
		Strings happened = events.List();
		// Entries before fSeen were returned by earlier calls: with fSeen at 3 and 5 entries now,
		// entries 3 and 4 are returned and fSeen becomes 5.
		Strings fresh(happened.begin() + fSeen, happened.end());
		fSeen = happened.size();
		return fresh;
	}

	void AddCommon(BMessageFilter* filter)
	{
		// A failed ASSERT leaves only this helper, not the calling test.
		ASSERT_TRUE(looper->Lock());
		looper->AddCommonFilter(filter);
		looper->Unlock();
	}

	void AddTo(BHandler* handler, BMessageFilter* filter)
	{
		ASSERT_TRUE(looper->Lock());
		handler->AddFilter(filter);
		looper->Unlock();
	}

	Events events;
	RecordingHandler first{"first", events};
	RecordingHandler second{"second", events};
	RecordingLooper* looper = NULL;
	size_t fSeen = 0;
};


struct ConditionCase {
	const char*			name;
	std::function<BMessageFilter*(filter_hook)> make;
	uint32				what;
	bool				dropped;
	// Read only when dropped is set, as it travels in the drop information.
	bool				remote;
	bool				filtered;
};


// A filter_hook is a plain function without captures, so the count has to be global. The looper's
// thread writes it; the test reads it after Deliver() has drained the queue.
int sHookCalls = 0;

filter_result
counting_hook(BMessage* message, BHandler**, BMessageFilter* filter)
{
	EXPECT_NE(nullptr, filter->Looper());
	// A filter that tests only delivery or source can match the message of drain() as well, which
	// must not count.
	if (message->what == kDrain)
		return B_DISPATCH_MESSAGE;
	sHookCalls++;
	return B_DISPATCH_MESSAGE;
}


TEST_F(MessageFilterTest, TestsCommandDeliveryAndSourceBeforeTheHook)
{
	auto byCommand = [](filter_hook hook) {
		return new BMessageFilter('test', hook);
	};
	// Fixes delivery and source first and returns a maker that takes just the hook, so it fits
	// ConditionCase::make. The values are captured by copy because the maker outlives this call.
	auto byDelivery = [](message_delivery delivery, message_source source) {
		return [=](filter_hook hook) {
			return new BMessageFilter(delivery, source, hook);
		};
	};
	auto byAll = [](filter_hook hook) {
		return new BMessageFilter(B_DROPPED_DELIVERY, B_REMOTE_SOURCE,
			'test', hook);
	};
	const ConditionCase cases[] = {
		{"command matches", byCommand, 'test', false, false, true},
		{"command differs", byCommand, 'othr', false, false, false},
		{"dropped, is dropped", byDelivery(B_DROPPED_DELIVERY, B_ANY_SOURCE),
			'test', true, false, true},
		{"dropped, is posted", byDelivery(B_DROPPED_DELIVERY, B_ANY_SOURCE),
			'test', false, false, false},
		{"programmed, is posted",
			byDelivery(B_PROGRAMMED_DELIVERY, B_ANY_SOURCE),
			'test', false, false, true},
		{"programmed, is dropped",
			byDelivery(B_PROGRAMMED_DELIVERY, B_ANY_SOURCE),
			'test', true, false, false},
		{"remote, is remote", byDelivery(B_ANY_DELIVERY, B_REMOTE_SOURCE),
			'test', true, true, true},
		{"remote, is local", byDelivery(B_ANY_DELIVERY, B_REMOTE_SOURCE),
			'test', true, false, false},
		{"local, is local", byDelivery(B_ANY_DELIVERY, B_LOCAL_SOURCE),
			'test', false, false, true},
		{"local, is remote", byDelivery(B_ANY_DELIVERY, B_LOCAL_SOURCE),
			'test', true, true, false},
		{"all three match", byAll, 'test', true, true, true},
		{"all but the command", byAll, 'othr', true, true, false},
	};

	for (const ConditionCase& test : cases) {
		SCOPED_TRACE(test.name);
		BMessageFilter* filter = test.make(counting_hook);
		AddCommon(filter);
		sHookCalls = 0;

		BMessage message(test.what);
		// The drop information makes a message count as dropped, and as remote or local by its
		// second argument. Without it, a posted message counts as programmed and local.
		if (test.dropped)
			message._SetDropInfo(BPoint(3, 4), test.remote);
		Strings happened = Deliver(message);

		EXPECT_EQ(test.filtered ? 1 : 0, sHookCalls);
		// A hook that lets it pass changes nothing.
		EXPECT_EQ((Strings{"first:" + code(test.what)}), happened);

		ASSERT_TRUE(looper->Lock());
		// A removed filter belongs to the caller again, hence the delete below. Left attached, it
		// could raise the hook count of later rows.
		EXPECT_TRUE(looper->RemoveCommonFilter(filter));
		EXPECT_EQ(nullptr, filter->Looper());
		looper->Unlock();
		delete filter;
	}
}


TEST_F(MessageFilterTest, CommonFiltersComeBeforeTheHandlersOwn)
{
	AddCommon(new ScriptedFilter("common 1", events));
	AddCommon(new ScriptedFilter("common 2", events));
	AddTo(&first, new ScriptedFilter("first's", events));
	// Attached to the handler that is not the target, so its name must be missing from the result.
	AddTo(&second, new ScriptedFilter("second's", events));

	EXPECT_EQ((Strings{"common 1", "common 2", "first's", "first:ordr"}),
		Deliver(BMessage('ordr')));
}


TEST_F(MessageFilterTest, SkippedMessagesAreNotDispatched)
{
	AddTo(&first, new ScriptedFilter("skipper", events,
		[](BHandler**) { return B_SKIP_MESSAGE; }));
	// Comes after the skipper, so neither its name nor "first:skip" may be recorded.
	AddTo(&first, new ScriptedFilter("never", events));
	EXPECT_EQ((Strings{"skipper"}), Deliver(BMessage('skip')));

	// A waiting sender learns that no answer will come.
	BMessage reply;
	// Sending itself succeeds; only the reply's what tells that nobody answered.
	ASSERT_EQ(B_OK, BMessenger(&first).SendMessage('skip', &reply));
	EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
}


TEST_F(MessageFilterTest, RetargetsOnlyWithinTheLooper)
{
	// This looper is never run. It only gives stranger a looper other than the one under test.
	RecordingLooper other("other", events);
	RecordingHandler stranger("stranger", events);
	other.AddHandler(&stranger);
	BHandler* next = NULL;
	// The action reads next by reference on the looper's thread. The test changes it only between
	// deliveries, when the queue is drained.
	AddCommon(new ScriptedFilter("common", events, [&](BHandler** target) {
		*target = next;
		return B_DISPATCH_MESSAGE;
	}));

	next = &second;
	EXPECT_EQ((Strings{"common", "second:rtgt"}), Deliver(BMessage('rtgt')));

	// A handler of another looper, or none, keeps the original target.
	next = &stranger;
	EXPECT_EQ((Strings{"common", "first:rtgt"}), Deliver(BMessage('rtgt')));
	next = NULL;
	EXPECT_EQ((Strings{"common", "first:rtgt"}), Deliver(BMessage('rtgt')));

	// The looper itself is one of its handlers.
	next = looper;
	EXPECT_EQ((Strings{"common", "loop:rtgt"}), Deliver(BMessage('rtgt')));
}


TEST_F(MessageFilterTest, TheNewTargetsFiltersHaveTheirSay)
{
	AddTo(&first, new ScriptedFilter("first's", events, [&](BHandler** t) {
		*t = &second;
		return B_DISPATCH_MESSAGE;
	}));
	AddTo(&second, new ScriptedFilter("second's", events));
	EXPECT_EQ((Strings{"first's", "second's", "second:hand"}),
		Deliver(BMessage('hand')));

	// Filters that send a message back and forth do not hang the loop.
	AddTo(&second, new ScriptedFilter("back", events, [&](BHandler** t) {
		*t = &first;
		return B_DISPATCH_MESSAGE;
	}));
	// Which handler ends up with the message is left open; only the last entry is checked, to show
	// that one of them got it.
	Strings happened = Deliver(BMessage('loop'));
	ASSERT_FALSE(happened.empty());
	EXPECT_TRUE(happened.back() == "first:loop"
		|| happened.back() == "second:loop") << happened.back();
}


TEST_F(MessageFilterTest, KnowsItsTestAndItsLooper)
{
	BMessageFilter command('cmnd');
	EXPECT_EQ(static_cast<uint32>('cmnd'), command.Command());
	EXPECT_FALSE(command.FiltersAnyCommand());
	EXPECT_EQ(B_ANY_DELIVERY, command.MessageDelivery());
	EXPECT_EQ(B_ANY_SOURCE, command.MessageSource());

	BMessageFilter* any = new BMessageFilter(B_DROPPED_DELIVERY,
		B_LOCAL_SOURCE);
	EXPECT_TRUE(any->FiltersAnyCommand());
	EXPECT_EQ(B_DROPPED_DELIVERY, any->MessageDelivery());
	EXPECT_EQ(B_LOCAL_SOURCE, any->MessageSource());

	// Attached to a handler, it sees that handler's looper once there is
	// one; a copy is attached nowhere.
	BHandler loose("loose");
	// No lock is needed here, as the handler has no looper yet.
	loose.AddFilter(any);
	EXPECT_EQ(nullptr, any->Looper());
	ASSERT_TRUE(looper->Lock());
	looper->AddHandler(&loose);
	EXPECT_EQ(looper, any->Looper());
	BMessageFilter copy(*any);
	EXPECT_EQ(nullptr, copy.Looper());
	EXPECT_EQ(B_DROPPED_DELIVERY, copy.MessageDelivery());
	// The handler is a local, so it has to leave the looper before it goes out of scope.
	looper->RemoveHandler(&loose);
	looper->Unlock();
	EXPECT_EQ(nullptr, any->Looper());

	ASSERT_EQ(1, loose.FilterList()->CountItems());
	EXPECT_TRUE(loose.RemoveFilter(any));
	EXPECT_FALSE(loose.RemoveFilter(any));
	delete any;

	// A new list replaces the old one, whose filters go.
	BList* filters = new BList;
	filters->AddItem(new BMessageFilter('cmnd'));
	loose.SetFilterList(filters);
	EXPECT_EQ(filters, loose.FilterList());
}

}	// namespace
