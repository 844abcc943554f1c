/*
 * Runs BLooper and BHandler through loopers and handlers that write each message they receive into
 * a shared Events list, so an expected order becomes a comparison of strings. A test posts from
 * its own thread, calls drain to wait until the looper has handled what was queued before, and
 * then reads the list. The fixture's looper is not running at first, so messages can be queued
 * ahead of Run. A looper deletes itself when it quits; tests that end it therefore clear their
 * pointer, and wait for a signal from its last filter where the deletion happens on the looper's
 * own thread.
 */
#include <Handler.h>
#include <Looper.h>
#include <MessageFilter.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/LooperTestSupport.h"

using namespace looper_test;
using Strings = std::vector<std::string>;

namespace {

// A looper "loop" with the handlers "first" and "second". Tests that end
// the looper themselves set looper to NULL.
class LooperTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		looper = new RecordingLooper("loop", events);
		looper->AddHandler(&first);
		looper->AddHandler(&second);
	}

	// Runs before the fixture's members are destroyed, so the looper goes while its two handlers
	// still exist, and the Events list its destructor writes to.
	void TearDown() override
	{
		if (looper != NULL && looper->Lock())
			looper->Quit();
	}

	Events events;
	RecordingHandler first{"first", events};
	RecordingHandler second{"second", events};
	RecordingLooper* looper = NULL;
};


TEST_F(LooperTest, DeliversInOrderToTheChosenHandler)
{
	looper->Run();
	BMessage three('thre');
	RecordingLooper other("other", events);

	ASSERT_EQ(B_OK, looper->PostMessage('one_'));
	ASSERT_EQ(B_OK, looper->PostMessage('two_', &first));
	ASSERT_EQ(B_OK, looper->PostMessage(&three, &second));
	// No handler: the preferred handler, and without one the looper.
	ASSERT_EQ(B_OK, looper->PostMessage('four', NULL));
	// Drained before a preferred handler is set, so that 'four' is certain to be dispatched while
	// there is none.
	ASSERT_EQ(B_OK, drain(looper));

	// The loop is running by now, so its handler settings are changed with the lock held.
	ASSERT_TRUE(looper->Lock());
	looper->SetPreferredHandler(&second);
	looper->Unlock();
	ASSERT_EQ(B_OK, looper->PostMessage('five', NULL));
	// The one-argument forms are for the looper itself.
	ASSERT_EQ(B_OK, looper->PostMessage('six_'));
	ASSERT_EQ(B_OK, drain(looper));

	EXPECT_EQ((Strings{"loop:one_", "first:two_", "second:thre", "loop:four",
		"second:five", "loop:six_"}), events.List());

	RecordingHandler loose("loose", events);
	// A target has to belong to the looper posted to: loose belongs to none, and other is a looper
	// of its own.
	EXPECT_EQ(B_MISMATCHED_VALUES, looper->PostMessage('nope', &loose));
	EXPECT_EQ(B_MISMATCHED_VALUES, looper->PostMessage('nope', &other));
	// The cast picks the overload that takes a message; a bare NULL could also stand for a command
	// constant.
	EXPECT_EQ(B_BAD_VALUE, looper->PostMessage(static_cast<BMessage*>(NULL)));
}


TEST_F(LooperTest, PostsACopyAndTheCallerKeepsItsMessage)
{
	first.onMessage = [&](BMessage* message) {
		events.Add("value " + std::to_string(message->FindInt32("value")));
	};
	BMessage message('copy');
	message.AddInt32("value", 1);
	// Posted before Run, the message is still queued when the original changes from 1 to 2. The
	// handler's "value 1" then shows that the copy was made at the time of posting.
	ASSERT_EQ(B_OK, looper->PostMessage(&message, &first));
	message.ReplaceInt32("value", 2);

	looper->Run();
	ASSERT_EQ(B_OK, drain(looper));
	EXPECT_EQ((Strings{"first:copy", "value 1"}), events.List());
	EXPECT_EQ(2, message.FindInt32("value"));
}


TEST_F(LooperTest, KeepsItsHandlers)
{
	// The looper counts as its own first handler, so first and second have the indexes 1 and 2,
	// and 3 is past the end.
	EXPECT_EQ(3, looper->CountHandlers());
	EXPECT_EQ(looper, looper->HandlerAt(0));
	EXPECT_EQ(&first, looper->HandlerAt(1));
	EXPECT_EQ(2, looper->IndexOf(&second));
	EXPECT_EQ(NULL, looper->HandlerAt(3));
	EXPECT_EQ(looper, looper->Looper());
	EXPECT_EQ(looper, first.Looper());
	EXPECT_EQ(looper, first.NextHandler());

	looper->SetPreferredHandler(&first);
	EXPECT_EQ(&first, looper->PreferredHandler());
	// Removing a handler also clears its next handler and its place as the preferred one. A second
	// removal fails, and a looper cannot be removed from itself.
	EXPECT_TRUE(looper->RemoveHandler(&first));
	EXPECT_EQ(NULL, first.Looper());
	EXPECT_EQ(NULL, first.NextHandler());
	EXPECT_EQ(NULL, looper->PreferredHandler());
	EXPECT_FALSE(looper->RemoveHandler(&first));
	EXPECT_FALSE(looper->RemoveHandler(looper));
	EXPECT_EQ(-1, looper->IndexOf(&first));

	// A handler belongs to one looper at a time.
	RecordingLooper other("other", events);
	// Adding a handler that another looper owns has no effect: other still counts only itself, and
	// it does not accept second as its preferred handler either.
	other.AddHandler(&second);
	EXPECT_EQ(looper, second.Looper());
	EXPECT_EQ(1, other.CountHandlers());
	other.SetPreferredHandler(&second);
	EXPECT_EQ(NULL, other.PreferredHandler());

	// Destroying the looper lets its handlers go.
	ASSERT_TRUE(looper->Lock());
	// This looper never ran, so Quit deletes it before returning and second can be checked at
	// once.
	looper->Quit();
	looper = NULL;
	EXPECT_EQ(NULL, second.Looper());
	EXPECT_EQ(NULL, second.NextHandler());
}


TEST_F(LooperTest, LockIsRecursiveAndOwnedByOneThread)
{
	looper->Run();
	ASSERT_TRUE(looper->Lock());
	ASSERT_TRUE(looper->Lock());
	EXPECT_TRUE(looper->IsLocked());
	EXPECT_EQ(2, looper->CountLocks());
	EXPECT_EQ(find_thread(NULL), looper->LockingThread());

	// The lock belongs to a thread, so each attempt needs another one. The join makes the status
	// it wrote visible here.
	auto tryFromOtherThread = [&](bigtime_t timeout) {
		status_t status = B_ERROR;
		std::thread other([&] {
			EXPECT_FALSE(looper->IsLocked());
			status = looper->LockWithTimeout(timeout);
			if (status == B_OK)
				looper->Unlock();
		});
		other.join();
		return status;
	};
	// A timeout of 0 tries once and reports B_WOULD_BLOCK; 1000 microseconds are waited out and
	// give B_TIMED_OUT.
	EXPECT_EQ(B_WOULD_BLOCK, tryFromOtherThread(0));
	EXPECT_EQ(B_TIMED_OUT, tryFromOtherThread(1000));
	// Two locks were taken, so after one Unlock the looper still belongs to this thread.
	looper->Unlock();
	EXPECT_EQ(B_WOULD_BLOCK, tryFromOtherThread(0));

	// A thread waiting for the lock gets it once the owner lets go.
	std::thread waiter([&] {
		ASSERT_TRUE(looper->Lock());
		events.Add("waiter locked");
		EXPECT_EQ(1, looper->CountLocks());
		looper->Unlock();
	});
	// Added while the lock is still held. The waiter cannot add its own event before the Unlock,
	// so the order is fixed whether it was already waiting or starts later.
	events.Add("owner unlocks");
	looper->Unlock();
	waiter.join();
	EXPECT_EQ((Strings{"owner unlocks", "waiter locked"}), events.List());
	EXPECT_EQ(-1, looper->LockingThread());

	// Unlocking a lock one does not hold changes nothing.
	ASSERT_TRUE(looper->Lock());
	// The call comes from a thread that does not own the lock, so the owner's count stays at 1.
	std::thread([&] { looper->Unlock(); }).join();
	EXPECT_EQ(1, looper->CountLocks());
	looper->Unlock();
}


TEST_F(LooperTest, RunsItsThreadNamedAndAtItsPriority)
{
	RecordingLooper* display = new RecordingLooper("display loop", events,
		B_DISPLAY_PRIORITY);
	thread_id dispatchThread = -1;
	// Written on the looper's thread and read here only after drain has returned.
	display->onMessage = [&](BMessage*) { dispatchThread = find_thread(NULL); };
	EXPECT_EQ(-1, display->Thread());

	const thread_id thread = display->Run();
	ASSERT_GT(thread, 0);
	EXPECT_EQ(thread, display->Thread());
	// A second Run starts nothing new and returns the same thread.
	EXPECT_EQ(thread, display->Run());
	EXPECT_EQ(display, BLooper::LooperForThread(thread));
	EXPECT_EQ(NULL, BLooper::LooperForThread(find_thread(NULL)));

	thread_info info;
	ASSERT_EQ(B_OK, get_thread_info(thread, &info));
	EXPECT_EQ(B_DISPLAY_PRIORITY, info.priority);
	EXPECT_STREQ("display loop", info.name);
	// set_thread_priority returns the priority the thread had before, not the new one.
	EXPECT_EQ(B_DISPLAY_PRIORITY, set_thread_priority(thread, B_LOW_PRIORITY));
	ASSERT_EQ(B_OK, get_thread_info(thread, &info));
	EXPECT_EQ(B_LOW_PRIORITY, info.priority);

	ASSERT_EQ(B_OK, display->PostMessage('thrd'));
	ASSERT_EQ(B_OK, drain(display));
	EXPECT_EQ(thread, dispatchThread);

	ASSERT_TRUE(display->Lock());
	display->Quit();
}


TEST_F(LooperTest, QuitFromAnotherThreadDropsWhatIsQueued)
{
	looper->Run();
	ASSERT_TRUE(looper->Lock());
	for (int i = 0; i < 5; i++)
		ASSERT_EQ(B_OK, looper->PostMessage('left'));
	// The lock has been held since before the first post, so the loop could not dispatch any of
	// the five. Called from another thread, Quit returns once the looper is deleted, which is why
	// the list can be read without waiting.
	looper->Quit();
	looper = NULL;

	EXPECT_EQ((Strings{"loop:deleted"}), events.List());
	EXPECT_EQ(NULL, first.Looper());
}


TEST_F(LooperTest, QuitOfALooperNeverRunDeletesIt)
{
	ASSERT_EQ(B_OK, looper->PostMessage('left'));
	// No Lock is needed first: a new looper is locked by the thread that made it until Run. The
	// queued message is dropped.
	looper->Quit();
	looper = NULL;
	EXPECT_EQ((Strings{"loop:deleted"}), events.List());
}


TEST_F(LooperTest, QuitOnItsOwnThreadEndsAfterTheCurrentMessage)
{
	looper->onMessage = [&](BMessage* message) {
		if (message->what != 'quit')
			return;
		// On the looper's own thread Quit returns and lets the current message finish, so the
		// looper's name can still be read below.
		looper->Quit();
		// Still alive until this message is done.
		events.Add(std::string("still ") + looper->Name());
	};
	ASSERT_EQ(B_OK, looper->PostMessage('quit'));
	// Queued before Run, so it is already waiting when 'quit' is handled; it is still never
	// delivered.
	ASSERT_EQ(B_OK, looper->PostMessage('late'));
	watch_deletion(looper, events);
	looper->Run();

	// The deletion happens on the looper's thread, so it has to be waited for.
	ASSERT_TRUE(events.WaitUntil("loop:gone"));
	looper = NULL;
	EXPECT_EQ((Strings{"loop:quit", "still loop", "loop:deleted",
		"loop:gone"}), events.List());
}


TEST_F(LooperTest, QuitRequestedDecidesAndIsAnswered)
{
	looper->allowQuit = false;
	watch_deletion(looper, events);
	looper->Run();
	BMessenger messenger(looper);
	BMessage reply;
	// Starts as the opposite of the first answer expected, so a value left untouched would show.
	bool result = true;

	ASSERT_EQ(B_OK, messenger.SendMessage(B_QUIT_REQUESTED, &reply));
	EXPECT_EQ(static_cast<uint32>(B_REPLY), reply.what);
	ASSERT_EQ(B_OK, reply.FindBool("result", &result));
	EXPECT_FALSE(result);
	EXPECT_TRUE(messenger.IsValid());

	looper->allowQuit = true;
	ASSERT_EQ(B_OK, messenger.SendMessage(B_QUIT_REQUESTED, &reply));
	ASSERT_EQ(B_OK, reply.FindBool("result", &result));
	EXPECT_TRUE(result);
	// The answer can arrive before the looper is gone, and the messenger is checked only after
	// that.
	ASSERT_TRUE(events.WaitUntil("loop:gone"));
	looper = NULL;
	EXPECT_FALSE(messenger.IsValid());
}


TEST_F(LooperTest, CurrentMessageCanBeDetached)
{
	BMessage* detached = NULL;
	first.onMessage = [&](BMessage* message) {
		EXPECT_EQ(message, looper->CurrentMessage());
		// Detaching passes the message to the caller: it outlives the dispatch, is no longer the
		// current message, and has to be deleted by the test.
		detached = looper->DetachCurrentMessage();
		EXPECT_EQ(NULL, looper->CurrentMessage());
	};
	looper->Run();
	BMessage message('dtch');
	message.AddString("key", "value");
	ASSERT_EQ(B_OK, looper->PostMessage(&message, &first));
	ASSERT_EQ(B_OK, drain(looper));

	ASSERT_NE(nullptr, detached);
	EXPECT_EQ(static_cast<uint32>('dtch'), detached->what);
	EXPECT_STREQ("value", detached->FindString("key"));
	delete detached;

	ASSERT_TRUE(looper->Lock());
	EXPECT_EQ(NULL, looper->CurrentMessage());
	looper->Unlock();
}


TEST_F(LooperTest, LockingAQuitLooperFailsCleanly)
{
	looper->Run();
	EXPECT_TRUE(first.LockLooper());
	EXPECT_TRUE(looper->IsLocked());
	first.UnlockLooper();

	BMessenger messenger(looper);
	ASSERT_TRUE(messenger.LockTarget());
	EXPECT_TRUE(looper->IsLocked());
	looper->Unlock();

	// A thread that waits for the lock while the looper is quit gets an
	// error, never the lock of a looper that is gone.
	ASSERT_TRUE(looper->Lock());
	// Starts as B_OK, so the check below holds only if the waiter stored an error. The result is
	// the same whether the waiter reaches the lock before or after the Quit.
	status_t waited = B_OK;
	std::thread waiter([&] {
		waited = messenger.LockTargetWithTimeout(B_INFINITE_TIMEOUT);
	});
	looper->Quit();
	looper = NULL;
	waiter.join();

	EXPECT_EQ(B_BAD_VALUE, waited);
	EXPECT_FALSE(messenger.LockTarget());
	EXPECT_EQ(B_BAD_VALUE, messenger.LockTargetWithTimeout(0));
	// The handler outlives the looper and belongs to none now, so locking through it fails like
	// locking through the messenger.
	EXPECT_EQ(B_BAD_VALUE, first.LockLooperWithTimeout(0));
	EXPECT_FALSE(first.LockLooper());
}


TEST_F(LooperTest, HandlerPassesWhatItDoesNotUnderstandAlong)
{
	// A plain handler's default hands the message to its next handler
	// (the looper); at the end of the chain a waiting sender is told.
	BHandler plain("plain");
	looper->AddHandler(&plain);
	looper->Run();
	ASSERT_EQ(B_OK, looper->PostMessage('pass', &plain));
	ASSERT_EQ(B_OK, drain(looper));
	EXPECT_EQ((Strings{"loop:pass"}), events.List());

	ASSERT_TRUE(looper->Lock());
	// Adding the handler had made the looper its next one. With that link cut the chain ends at
	// plain, and the sender gets B_MESSAGE_NOT_UNDERSTOOD.
	plain.SetNextHandler(NULL);
	looper->Unlock();
	BMessage reply;
	ASSERT_EQ(B_OK, BMessenger(&plain).SendMessage('what', &reply));
	EXPECT_EQ(static_cast<uint32>(B_MESSAGE_NOT_UNDERSTOOD), reply.what);

	ASSERT_TRUE(looper->Lock());
	// plain is a local and is destroyed before TearDown quits the looper, so it has to be taken
	// out first.
	looper->RemoveHandler(&plain);
	looper->Unlock();
}


// Resolves "Near" to a handler of its own looper and "Far" to one of
// another looper.
class ScriptedHandler : public RecordingHandler {
public:
	ScriptedHandler(Events& events, BHandler* near, BHandler* far)
		: RecordingHandler("scripted", events), fNear(near), fFar(far) {}

	BHandler* ResolveSpecifier(BMessage* message, int32 index,
		BMessage* specifier, int32 what, const char* property) override
	{
		// Takes the specifier off, so that it is not put to the chosen handler again.
		message->PopSpecifier();
		if (strcmp(property, "Near") == 0)
			return fNear;
		if (strcmp(property, "Far") == 0)
			return fFar;
		return BHandler::ResolveSpecifier(message, index, specifier, what,
			property);
	}

private:
	// Both handlers are borrowed and have to outlive this one.
	BHandler*				fNear;
	BHandler*				fFar;
};


TEST_F(LooperTest, SpecifiersLeadToTheirHandler)
{
	RecordingLooper* far = new RecordingLooper("far", events);
	RecordingHandler remote("remote", events);
	far->AddHandler(&remote);
	remote.onMessage = [](BMessage* message) { message->SendReply(B_REPLY); };
	far->Run();
	ScriptedHandler scripted(events, &second, &remote);
	looper->AddHandler(&scripted);
	looper->Run();

	BMessage near(B_GET_PROPERTY);
	near.AddSpecifier("Near");
	ASSERT_EQ(B_OK, looper->PostMessage(&near, &scripted));
	ASSERT_EQ(B_OK, drain(looper));
	// Scripted itself records nothing: the message was redirected before its MessageReceived could
	// run.
	EXPECT_EQ((Strings{"second:PGET"}), events.List());

	// On to another looper, with the way back to the waiting sender.
	BMessage farAway(B_GET_PROPERTY);
	farAway.AddSpecifier("Far");
	BMessage reply;
	// Waits for the reply that remote sends from far's thread, so no drain is needed before the
	// list is read.
	ASSERT_EQ(B_OK, BMessenger(&scripted).SendMessage(&farAway, &reply));
	EXPECT_EQ(static_cast<uint32>(B_REPLY), reply.what);
	EXPECT_EQ((Strings{"second:PGET", "remote:PGET"}), events.List());

	ASSERT_TRUE(looper->Lock());
	looper->RemoveHandler(&scripted);
	looper->Unlock();
	ASSERT_TRUE(far->Lock());
	// Ends far while its handler remote, a local of this test, still exists.
	far->Quit();
}

}	// namespace


// Tells on which thread the looper it is attached to let go of it: the
// looper deletes its common filters last.
class DeletingThread : public BMessageFilter {
public:
	explicit DeletingThread(std::promise<thread_id>* deleter)
		: BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), fDeleter(deleter) {}
	// A promise can be set only once, and it has to outlive the filter.
	~DeletingThread() override { fDeleter->set_value(find_thread(NULL)); }

private:
	std::promise<thread_id>*	fDeleter;
};


// A looper that has quit itself is quit from another thread that holds
// its lock as the loop ends: that quit does not wait for the looper's
// thread, which waits for the lock, and the looper's own thread deletes
// it, once. The handler hands its lock over for the other thread to hold
// it then.
TEST(LooperSelfQuitTest, AQuitFromAnotherThreadLeavesItToDeleteItself)
{
	Events events;
	RecordingLooper* looper = new RecordingLooper("self", events);
	// The promises are shared because the detached thread may still use them after the test has
	// returned on a failed assertion.
	auto handing = std::make_shared<std::promise<void>>();
	auto locked = std::make_shared<std::promise<void>>();
	auto quit = std::make_shared<std::promise<void>>();
	// A shared_future can be copied along with the handler's lambda; a plain future cannot.
	std::shared_future<void> lockTaken = locked->get_future().share();
	looper->onMessage = [looper, handing, lockTaken](BMessage*) {
		// Marks the looper to end after this message. The handler then signals, gives up the lock
		// the loop holds during dispatch, and returns only once the other thread has that lock.
		looper->Quit();
		handing->set_value();
		looper->Unlock();
		lockTaken.wait();
	};
	std::promise<thread_id> deleter;
	std::future<thread_id> deleted = deleter.get_future();
	looper->AddCommonFilter(new DeletingThread(&deleter));
	const thread_id loopThread = looper->Run();
	const BMessenger messenger(looper);
	std::future<void> quitted = quit->get_future();
	// Detached: should the quit wait for ever, the test fails instead of
	// hanging.
	std::thread([messenger, looper, handing, locked, quit] {
		handing->get_future().wait();
		if (messenger.LockTarget()) {
			// Set only with the lock in hand, so the loop ends while this thread holds it and goes
			// on to its own Quit.
			locked->set_value();
			looper->Quit();
		}
		quit->set_value();
	}).detach();
	ASSERT_EQ(looper->PostMessage('quit'), B_OK);

	ASSERT_EQ(quitted.wait_for(std::chrono::seconds(20)),
		std::future_status::ready) << "the quit waited for the looper";
	// Waited for separately, since the other thread's Quit may return before the looper's thread
	// has deleted it.
	ASSERT_EQ(deleted.wait_for(std::chrono::seconds(20)),
		std::future_status::ready) << "the looper was never deleted";
	EXPECT_EQ(deleted.get(), loopThread);
	EXPECT_EQ(events.List(), (Strings{ "self:quit", "self:deleted" }));
}
