/*
 * Holds a single answer for a single wait. Deliver and Abandon compete under fMutex to supply it
 * and the first one wins, while Wait takes it or gives up at its deadline. Neither fHasAnswer nor
 * fGaveUp is ever reset, so each exchange needs a new waiter.
 */
#include "ReplyWaiter.h"

#include <AppDefs.h>
#include <Message.h>

#include "Deadline.h"
#include "ReplyChannel.h"

namespace BPrivate {

ReplyWaiter::ReplyWaiter() = default;


ReplyWaiter::~ReplyWaiter() = default;


status_t
ReplyWaiter::Deliver(const BMessage& reply,
	std::shared_ptr<ReplyChannel> channel)
{
	auto copy = std::make_unique<BMessage>(reply);
	copy->_SetIsReply(true);

	std::lock_guard<std::mutex> lock(fMutex);
	if (fGaveUp)
		return B_BAD_PORT_ID;
	if (fHasAnswer)
		return B_DUPLICATE_REPLY;
	fReply = std::move(copy);
	fReplyChannel = std::move(channel);
	fHasAnswer = true;
	fAnswered.notify_all();
	return B_OK;
}


void
ReplyWaiter::Abandon()
{
	auto noReply = std::make_unique<BMessage>(B_NO_REPLY);
	noReply->_SetIsReply(true);

	std::lock_guard<std::mutex> lock(fMutex);
	if (fHasAnswer || fGaveUp)
		return;
	fReply = std::move(noReply);
	fHasAnswer = true;
	fAnswered.notify_all();
}


bool
ReplyWaiter::IsWaiting() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return !fHasAnswer && !fGaveUp;
}


status_t
ReplyWaiter::Wait(BMessage* reply, bigtime_t timeout)
{
	std::unique_ptr<BMessage> answer;
	std::shared_ptr<ReplyChannel> channel;
	{
		std::unique_lock<std::mutex> lock(fMutex);
		const Deadline deadline(timeout);
		if (!deadline.Wait(fAnswered, lock, [this] { return fHasAnswer; })) {
			// Set under the lock that Deliver takes, so a later reply is refused with
			// B_BAD_PORT_ID instead of being stored for nobody. A timeout of 0 also ends here when
			// no answer is present yet.
			fGaveUp = true;
			return B_TIMED_OUT;
		}
		answer = std::move(fReply);
		channel = std::move(fReplyChannel);
	}

	// The reply's way back must not be dropped before it is attached, or
	// its own waiter would hear B_NO_REPLY.
	*reply = *answer;
	reply->_SetIsReply(true);
	reply->_SetReplyChannel(std::move(channel));
	return B_OK;
}

}	// namespace BPrivate
