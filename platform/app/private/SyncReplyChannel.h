// The way back to a sender that waits for its reply (BMessenger's
// synchronous SendMessage). The delivered message holds the only
// reference, so when it is destroyed unanswered the sender hears
// B_NO_REPLY.
#ifndef _SYNC_REPLY_CHANNEL_H
#define _SYNC_REPLY_CHANNEL_H

#include <memory>

#include "ReplyChannel.h"

namespace BPrivate {

class ReplyWaiter;

class SyncReplyChannel : public ReplyChannel {
public:
	explicit				SyncReplyChannel(
								std::shared_ptr<ReplyWaiter> waiter);
	virtual					~SyncReplyChannel();

	// With replyToReply the replying thread waits, up to replyTimeout, for
	// the sender's answer to the reply; otherwise the sender may answer
	// the reply to replyTo.
	virtual	status_t		SendReply(const BMessage& reply,
								const BMessenger& replyTo,
								BMessage* replyToReply,
								bigtime_t sendTimeout,
								bigtime_t replyTimeout) override;
	virtual	bool			IsSourceWaiting() const override;
	// A waiting sender has no address of its own: invalid.
	virtual	BMessenger		ReturnAddress() const override;

private:
			std::shared_ptr<ReplyWaiter> fWaiter;
};

}	// namespace BPrivate

#endif	// _SYNC_REPLY_CHANNEL_H
