/*
 * Sends a reply as an ordinary message to the messenger given at construction, so no sender is
 * blocked on it and the reply may itself ask for an answer.
 */
#include "AsyncReplyChannel.h"

#include <Message.h>

namespace BPrivate {

AsyncReplyChannel::AsyncReplyChannel(const BMessenger& target)
	:
	fTarget(target)
{
}


AsyncReplyChannel::~AsyncReplyChannel() = default;


status_t
AsyncReplyChannel::SendReply(const BMessage& reply, const BMessenger& replyTo,
	BMessage* replyToReply, bigtime_t sendTimeout, bigtime_t replyTimeout)
{
	// The caller's reply is const, so the reply mark goes on a copy.
	BMessage copy(reply);
	copy._SetIsReply(true);
	if (replyToReply != nullptr)
		return fTarget.SendMessage(&copy, replyToReply, sendTimeout,
			replyTimeout);
	return fTarget.SendMessage(&copy, replyTo, sendTimeout);
}


bool
AsyncReplyChannel::IsSourceWaiting() const
{
	return false;
}


BMessenger
AsyncReplyChannel::ReturnAddress() const
{
	return fTarget;
}

}	// namespace BPrivate
