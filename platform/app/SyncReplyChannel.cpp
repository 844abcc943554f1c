/*
 * Carries a reply to the thread blocked in a ReplyWaiter and, if asked, blocks the replying thread
 * in turn until its reply is answered.
 */
#include "SyncReplyChannel.h"

#include <Message.h>
#include <Messenger.h>

#include "AsyncReplyChannel.h"
#include "ReplyWaiter.h"

namespace BPrivate {

SyncReplyChannel::SyncReplyChannel(std::shared_ptr<ReplyWaiter> waiter)
	:
	fWaiter(std::move(waiter))
{
}


SyncReplyChannel::~SyncReplyChannel()
{
	// Letting go of the channel unanswered wakes the sender with B_NO_REPLY; after an answer or a
	// timeout this changes nothing.
	fWaiter->Abandon();
}


status_t
SyncReplyChannel::SendReply(const BMessage& reply, const BMessenger& replyTo,
	BMessage* replyToReply, bigtime_t /*sendTimeout*/,
	bigtime_t replyTimeout)
{
	if (replyToReply == nullptr) {
		std::shared_ptr<ReplyChannel> back;
		if (replyTo.IsValid())
			back = std::make_shared<AsyncReplyChannel>(replyTo);
		return fWaiter->Deliver(reply, std::move(back));
	}

	auto answer = std::make_shared<ReplyWaiter>();
	// The new channel travels with the reply, so dropping that reply unanswered ends the wait
	// below.
	status_t status = fWaiter->Deliver(reply,
		std::make_shared<SyncReplyChannel>(answer));
	if (status == B_OK)
		status = answer->Wait(replyToReply, replyTimeout);
	if (status != B_OK) {
		replyToReply->MakeEmpty();
		replyToReply->what = 0;
	}
	return status;
}


bool
SyncReplyChannel::IsSourceWaiting() const
{
	return fWaiter->IsWaiting();
}


BMessenger
SyncReplyChannel::ReturnAddress() const
{
	return BMessenger();
}

}	// namespace BPrivate
