/*
 * These tests drive BMessenger against loopers and handlers living in the same process, and check
 * targeting, replies, timeouts, refusals and lookup by signature. The fixture's loop runs on its
 * own thread, and its handlers write what they receive into a shared event list that the test
 * thread compares with the expected strings. Because two threads are involved, a test first drains
 * the looper or waits on the list before it reads results. Tests that quit the fixture's looper
 * themselves must clear the pointer, since teardown quits whatever is left.
 */
#include <AppRegistry.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/app/LooperTestSupport.h"

using namespace looper_test;
using Strings = std::vector<std::string>;

namespace {

class MessengerTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// The looper is allocated with new because Quit() deletes it, so nothing here deletes it
		// directly.
		looper = new RecordingLooper("loop", events);
		looper->AddHandler(&first);
		looper->AddHandler(&second);
		looper->Run();
	}

	void TearDown() override
	{
		// Quit() must be called with the looper locked. The pointer is NULL when a test has
		// already quit the looper, and then there is nothing left to do. Quitting here also ends
		// the looper before the handlers and the event list it uses are destroyed.
		if (looper != NULL && looper->Lock())
			looper->Quit();
	}

	// Declared before the handlers, because members are built in order and both handlers are given
	// this list.
	Events events;
	RecordingHandler first{"first", events};
	RecordingHandler second{"second", events};
	RecordingLooper* looper = NULL;
};


// A reply of some other kind, with a field, to see that it is emptied.
BMessage
stale_reply()
{
	BMessage reply('old_');
	reply.AddInt32("old", 1);
	return reply;
}


TEST_F(MessengerTest, AnInvalidMessengerFailsEverything)
{
	BMessenger messenger;
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_FALSE(messenger.IsTargetLocal());
	EXPECT_EQ(-1, messenger.Team());
	// Starts out non-NULL, so the check below shows that Target() overwrites the pointer even when
	// it fails.
	BLooper* target = looper;
	EXPECT_EQ(NULL, messenger.Target(&target));
	EXPECT_EQ(NULL, target);
	EXPECT_FALSE(messenger.LockTarget());
	EXPECT_EQ(B_BAD_VALUE, messenger.LockTargetWithTimeout(0));

	EXPECT_EQ(B_BAD_PORT_ID, messenger.SendMessage('asyn'));
	// The reply comes in with a code and a field, so a failed send has to reset it rather than
	// merely leave it alone.
	BMessage reply = stale_reply();
	EXPECT_EQ(B_BAD_PORT_ID, messenger.SendMessage('sync', &reply));
	EXPECT_EQ(0u, reply.what);
	EXPECT_TRUE(reply.IsEmpty());
}


TEST_F(MessengerTest, IsMadeForAHandlerOrAPreferredHandler)
{
	RecordingLooper other("other", events);
	BHandler loose("loose");
	// One row for each combination of handler and looper. The last column is what Target()
	// returns, which is NULL for a preferred handler although that messenger is valid.
	struct Case {
		const char*		name;
		const BHandler*	handler;
		const BLooper*	looper;
		status_t		result;
		BHandler*		target;
	} cases[] = {
		{"nothing", NULL, NULL, B_BAD_VALUE, NULL},
		{"handler of no looper", &loose, NULL, B_BAD_HANDLER, NULL},
		{"handler of another looper", &first, &other, B_MISMATCHED_VALUES,
			NULL},
		{"handler", &first, NULL, B_OK, &first},
		{"handler and its looper", &first, looper, B_OK, &first},
		{"the looper itself", looper, NULL, B_OK, looper},
		{"preferred handler", NULL, looper, B_OK, NULL},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		status_t result = B_ERROR;
		BMessenger messenger(test.handler, test.looper, &result);
		EXPECT_EQ(test.result, result);
		EXPECT_EQ(test.result == B_OK, messenger.IsValid());
		BLooper* targetLooper = NULL;
		EXPECT_EQ(test.target, messenger.Target(&targetLooper));
		// A preferred-handler messenger still reports its looper here, which tells it apart from
		// an invalid one.
		EXPECT_EQ(test.result == B_OK ? looper : NULL, targetLooper);
	}

	EXPECT_EQ(BMessenger(&first), BMessenger(&first, looper));
	EXPECT_NE(BMessenger(&first), BMessenger(&second));
	// Both reach the same looper, but one names it as the handler and the other asks for its
	// preferred handler, so they are not equal.
	EXPECT_NE(BMessenger(looper), BMessenger(NULL, looper));
	EXPECT_EQ(BMessenger(), BMessenger());
	EXPECT_EQ(BPrivate::current_team(), BMessenger(&first).Team());
}


TEST_F(MessengerTest, BecomesInvalidWhenTheTargetGoes)
{
	BMessenger messenger(&first);
	BMessenger copy(messenger);
	ASSERT_EQ(B_OK, messenger.SendMessage('live'));
	ASSERT_EQ(B_OK, drain(looper));
	EXPECT_EQ((Strings{"first:live"}), events.List());

	// Quit() deletes the looper, so the pointer is cleared at once; otherwise TearDown() would
	// lock a deleted object.
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	looper = NULL;
	EXPECT_FALSE(messenger.IsValid());
	BLooper* target = NULL;
	EXPECT_EQ(NULL, messenger.Target(&target));
	EXPECT_EQ(NULL, target);
	EXPECT_EQ(B_BAD_PORT_ID, messenger.SendMessage('dead'));
	// Equality depends on what the messengers were made for, not on whether the target is still
	// alive.
	EXPECT_EQ(copy, messenger);
}


TEST_F(MessengerTest, WaitsForTheReply)
{
	// This runs on the looper's thread while the test thread blocks in SendMessage(). The first
	// SendReply() releases the sender, so the source stops waiting and a second reply is refused
	// as a duplicate.
	first.onMessage = [](BMessage* message) {
		EXPECT_TRUE(message->IsSourceWaiting());
		BMessage reply('pong');
		reply.AddString("echo", message->FindString("text"));
		EXPECT_EQ(B_OK, message->SendReply(&reply));
		EXPECT_FALSE(message->IsSourceWaiting());
		EXPECT_EQ(B_DUPLICATE_REPLY, message->SendReply('twic'));
	};
	BMessage ping('ping');
	ping.AddString("text", "hello");
	BMessage reply = stale_reply();
	ASSERT_EQ(B_OK, BMessenger(&first).SendMessage(&ping, &reply));
	EXPECT_EQ(static_cast<uint32>('pong'), reply.what);
	EXPECT_TRUE(reply.IsReply());
	EXPECT_STREQ("hello", reply.FindString("echo"));
	EXPECT_FALSE(reply.HasInt32("old"));
}


TEST_F(MessengerTest, AMessageDroppedUnansweredGivesNoReply)
{
	BMessage reply;
	// The handler has no onMessage here, so the message is deleted unanswered after dispatch. The
	// send itself still returns B_OK; only the reply's code tells that no answer came.
	ASSERT_EQ(B_OK, BMessenger(&first).SendMessage('swal', &reply));
	EXPECT_EQ(static_cast<uint32>(B_NO_REPLY), reply.what);
	EXPECT_EQ((Strings{"first:swal"}), events.List());
}


TEST_F(MessengerTest, StopsWaitingAfterTheReplyTimeout)
{
	BMessage* held = NULL;
	// Detaching keeps the looper from deleting the message after the handler returns. Deletion
	// would answer the sender with B_NO_REPLY, and the timeout would never be reached.
	first.onMessage = [&](BMessage*) { held = looper->DetachCurrentMessage(); };
	BMessage message('hold');
	BMessage reply = stale_reply();
	// Delivery may take forever, but the wait for the reply ends after 10000 microseconds, which
	// is 10 ms.
	EXPECT_EQ(B_TIMED_OUT, BMessenger(&first).SendMessage(&message, &reply,
		B_INFINITE_TIMEOUT, 10000));
	EXPECT_EQ(0u, reply.what);
	EXPECT_TRUE(reply.IsEmpty());

	// The handler sets held on the looper's thread, so it must have finished before held is read.
	ASSERT_EQ(B_OK, drain(looper));
	ASSERT_NE(nullptr, held);
	// Nobody waits any more; a late answer has nowhere to go.
	EXPECT_FALSE(held->IsSourceWaiting());
	EXPECT_EQ(B_BAD_PORT_ID, held->SendReply('late'));
	// A detached message belongs to whoever detached it.
	delete held;
}


TEST_F(MessengerTest, AFullQueueWaitsForRoomUpToTheTimeout)
{
	// The queue holds two messages and the loop is not running yet, so the two sends below fill it
	// and nothing drains it.
	RecordingLooper* small = new RecordingLooper("small", events,
		B_NORMAL_PRIORITY, 2);
	BMessenger messenger(small);
	ASSERT_EQ(B_OK, messenger.SendMessage('one_'));
	ASSERT_EQ(B_OK, small->PostMessage('two_'));

	BMessage three('thre');
	// A zero timeout reports B_WOULD_BLOCK, while a short one that runs out reports B_TIMED_OUT.
	// The cast picks the overload with a reply handler over the one with a reply message.
	EXPECT_EQ(B_WOULD_BLOCK, messenger.SendMessage(&three, static_cast<BHandler*>(NULL), 0));
	EXPECT_EQ(B_TIMED_OUT, messenger.SendMessage(&three, static_cast<BHandler*>(NULL),
		1000));
	EXPECT_EQ(B_WOULD_BLOCK, small->PostMessage('thre'));

	// A sender that waits gets through once the loop makes room.
	status_t sent = B_ERROR;
	std::thread sender([&] { sent = messenger.SendMessage(&three); });
	small->Run();
	// Joining comes before reading sent, which the other thread writes.
	sender.join();
	EXPECT_EQ(B_OK, sent);
	ASSERT_EQ(B_OK, drain(small));
	EXPECT_EQ((Strings{"small:one_", "small:two_", "small:thre"}),
		events.List());

	ASSERT_TRUE(small->Lock());
	small->Quit();
}


TEST_F(MessengerTest, RepliesToAnAsynchronousSendGoToReplyTo)
{
	RecordingLooper* other = new RecordingLooper("other", events);
	RecordingHandler collector("collector", events);
	other->AddHandler(&collector);
	collector.onMessage = [&](BMessage* message) {
		events.Add(message->IsReply() ? "is a reply" : "not a reply");
	};
	other->Run();

	first.onMessage = [&](BMessage* message) {
		EXPECT_FALSE(message->IsSourceWaiting());
		EXPECT_EQ(BMessenger(&collector), message->ReturnAddress());
		EXPECT_EQ(B_OK, message->SendReply('ansr'));
	};
	BMessage ask('ask_');
	ASSERT_EQ(B_OK, BMessenger(&first).SendMessage(&ask, &collector));
	// Waiting for the first answer before sending again keeps the six entries in a fixed order.
	ASSERT_TRUE(events.WaitUntil("is a reply"));
	ASSERT_EQ(B_OK, BMessenger(&first).SendMessage(&ask,
		BMessenger(&collector), B_INFINITE_TIMEOUT));
	// Each round adds three entries: the question, the answer and the collector's own note.
	ASSERT_TRUE(events.WaitFor(6));
	EXPECT_EQ((Strings{"first:ask_", "collector:ansr", "is a reply",
		"first:ask_", "collector:ansr", "is a reply"}), events.List());

	// Without a reply target, and without an application, an answer
	// cannot be sent and says so.
	first.onMessage = [&](BMessage* message) {
		events.Add(message->SendReply('ansr') == B_OK ? "sent" : "refused");
	};
	ASSERT_EQ(B_OK, BMessenger(&first).SendMessage('ask_'));
	ASSERT_EQ(B_OK, drain(looper));
	EXPECT_TRUE(events.Has("refused"));

	ASSERT_TRUE(other->Lock());
	other->Quit();
}


TEST_F(MessengerTest, ARoundTripCanAnswerTheReply)
{
	first.onMessage = [&](BMessage* message) {
		BMessage reply('rply');
		BMessage answer;
		// The looper's thread now waits in turn, until the test thread answers the reply with
		// 'thx_'.
		EXPECT_EQ(B_OK, message->SendReply(&reply, &answer));
		events.Add("answer " + code(answer.what));
	};
	BMessage reply;
	ASSERT_EQ(B_OK, BMessenger(&first).SendMessage('ask_', &reply));
	EXPECT_EQ(static_cast<uint32>('rply'), reply.what);
	EXPECT_TRUE(reply.IsSourceWaiting());
	EXPECT_EQ(B_OK, reply.SendReply('thx_'));
	// The handler adds its entry only after it wakes up, so the test has to wait for it.
	ASSERT_TRUE(events.WaitUntil("answer thx_"));
}


TEST_F(MessengerTest, RefusesToWaitForItself)
{
	status_t fromLoop = B_ERROR;
	first.onMessage = [&](BMessage*) {
		BMessage reply;
		// Runs on the looper's own thread, which would wait for an answer only it could give. The
		// send is refused instead of hanging.
		fromLoop = BMessenger(looper).SendMessage('self', &reply);
	};
	ASSERT_EQ(B_OK, looper->PostMessage('call', &first));
	ASSERT_EQ(B_OK, drain(looper));
	EXPECT_EQ(B_MESSAGE_TO_SELF, fromLoop);

	// Nor while holding the lock the loop needs to answer.
	ASSERT_TRUE(looper->Lock());
	BMessage reply = stale_reply();
	EXPECT_EQ(B_MESSAGE_TO_SELF, BMessenger(&first).SendMessage('lock',
		&reply));
	EXPECT_TRUE(reply.IsEmpty());
	looper->Unlock();
}


TEST_F(MessengerTest, FindsALooperRegisteredUnderASignature)
{
	const char* signature = "application/x-vnd.Pelko-Test";
	ASSERT_EQ(B_OK, BPrivate::AppRegistry::Register(signature, looper));
	RecordingLooper other("other", events);
	EXPECT_EQ(B_ALREADY_RUNNING,
		BPrivate::AppRegistry::Register(signature, &other));

	status_t result = B_ERROR;
	// The signature matches regardless of case, and a team of -1 accepts a looper without naming
	// its team.
	BMessenger bySignature("Application/X-Vnd.Pelko-TEST", -1, &result);
	EXPECT_EQ(B_OK, result);
	ASSERT_TRUE(bySignature.IsValid());
	EXPECT_EQ(BMessenger(NULL, looper), bySignature);
	ASSERT_EQ(B_OK, bySignature.SendMessage('sign'));
	ASSERT_EQ(B_OK, drain(looper));
	EXPECT_EQ((Strings{"loop:sign"}), events.List());

	struct Case {
		const char*		signature;
		team_id			team;
		status_t		result;
	} failures[] = {
		{"application/x-vnd.Pelko-Absent", -1, B_ERROR},
		{NULL, -1, B_BAD_VALUE},
		{"", -1, B_BAD_VALUE},
		{signature, BPrivate::current_team() + 1, B_BAD_TEAM_ID},
	};
	for (const Case& test : failures) {
		BMessenger messenger(test.signature, test.team, &result);
		EXPECT_EQ(test.result, result);
		EXPECT_FALSE(messenger.IsValid());
	}

	// A looper that goes leaves the registry.
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	looper = NULL;
	EXPECT_FALSE(BMessenger(signature).IsValid());
	// Registering the same signature succeeds now, where it gave B_ALREADY_RUNNING while the first
	// looper held it.
	EXPECT_EQ(B_OK, BPrivate::AppRegistry::Register(signature, &other));
	EXPECT_EQ(B_OK, BPrivate::AppRegistry::Unregister(signature));
	EXPECT_EQ(B_NAME_NOT_FOUND, BPrivate::AppRegistry::Unregister(signature));
}

}	// namespace
