// Where a synchronous sender waits for its one reply. The channel attached
// to the delivered message fills it; when that message goes away
// unanswered the sender gets a B_NO_REPLY message instead, so it never
// waits for an answer that cannot come.
#ifndef _REPLY_WAITER_H
#define _REPLY_WAITER_H

#include <SupportDefs.h>

#include <condition_variable>
#include <memory>
#include <mutex>

class BMessage;

namespace BPrivate {

class ReplyChannel;

class ReplyWaiter {
public:
							ReplyWaiter();
							~ReplyWaiter();
							ReplyWaiter(const ReplyWaiter&) = delete;
			ReplyWaiter&	operator=(const ReplyWaiter&) = delete;

	// Hands reply to the sender, with channel as the reply's own way back
	// (may be null). B_DUPLICATE_REPLY when an answer was given already,
	// B_BAD_PORT_ID when the sender stopped waiting.
			status_t		Deliver(const BMessage& reply,
								std::shared_ptr<ReplyChannel> channel);
	// The message will never be answered.
			void			Abandon();

	// True until the sender has an answer or has stopped waiting.
			bool			IsWaiting() const;

	// Waits up to timeout for the answer: B_OK with *reply set to it (a
	// B_NO_REPLY message when there was none), B_TIMED_OUT otherwise.
			status_t		Wait(BMessage* reply, bigtime_t timeout);

private:
	mutable	std::mutex		fMutex;
			std::condition_variable fAnswered;
			std::unique_ptr<BMessage> fReply;
			std::shared_ptr<ReplyChannel> fReplyChannel;
			bool			fHasAnswer = false;
			bool			fGaveUp = false;
};

}	// namespace BPrivate

#endif	// _REPLY_WAITER_H
