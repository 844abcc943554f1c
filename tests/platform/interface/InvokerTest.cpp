// BInvoker: its message, its targets, and what Invoke delivers.
#include <Invoker.h>

#include <gtest/gtest.h>

#include <Handler.h>
#include <Message.h>

#include "platform/interface/InterfaceTestSupport.h"

using pelko_test::ScopedLog;

TEST(InvokerTest, InvokeSendsACopyToTheTarget)
{
	ScopedLog log;
	BInvoker invoker(new BMessage('tick'), log.Get());
	EXPECT_EQ(invoker.Command(), uint32('tick'));
	EXPECT_TRUE(invoker.IsTargetLocal());
	BLooper* looper = nullptr;
	// The log is a looper and so also a handler: it comes back both as the target and as the
	// looper.
	EXPECT_EQ(invoker.Target(&looper), log.Get());
	EXPECT_EQ(looper, log.Get());

	ASSERT_EQ(invoker.Invoke(), B_OK);
	ASSERT_EQ(invoker.Invoke(), B_OK) << "the invoker keeps its message";
	// A message passed to Invoke stays the caller's, so it may live on the stack, and the
	// invoker's own message is not replaced.
	BMessage other('othr');
	ASSERT_EQ(invoker.Invoke(&other), B_OK);
	// A looper handles its messages in the order they were sent, so once this last one is in, both
	// 'tick' messages are too and can be counted.
	ASSERT_TRUE(log->WaitFor('othr'));
	EXPECT_EQ(log->Count('tick'), 2);
	EXPECT_NE(invoker.Message(), nullptr);
}


TEST(InvokerTest, TargetsAndTheirErrors)
{
	ScopedLog log;
	BInvoker invoker;
	EXPECT_EQ(invoker.Invoke(), B_BAD_VALUE) << "no message";
	// The invoker takes over the message, hence the new.
	invoker.SetMessage(new BMessage('tock'));
	EXPECT_NE(invoker.Invoke(), B_OK) << "no target";

	BHandler loose("loose");
	EXPECT_NE(invoker.SetTarget(&loose), B_OK)
		<< "a handler outside any looper cannot be a target";
	EXPECT_EQ(invoker.SetTarget(BMessenger(log.Get())), B_OK);
	EXPECT_EQ(invoker.Messenger(), BMessenger(log.Get()));
	ASSERT_EQ(invoker.Invoke(), B_OK);
	EXPECT_TRUE(log->WaitFor('tock'));

	// Clearing the target is allowed and leaves a messenger that is not valid.
	EXPECT_EQ(invoker.SetTarget(NULL, NULL), B_OK);
	EXPECT_FALSE(invoker.Messenger().IsValid());
	invoker.SetTimeout(1000);
	EXPECT_EQ(invoker.Timeout(), 1000);
	invoker.SetMessage(NULL);
	EXPECT_EQ(invoker.Command(), 0u);
}
