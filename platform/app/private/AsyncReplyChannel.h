// The way back to a sender that did not wait: replies are sent to the
// messenger it named (its reply handler, or the application).
#ifndef _ASYNC_REPLY_CHANNEL_H
#define _ASYNC_REPLY_CHANNEL_H

#include <Messenger.h>

#include "ReplyChannel.h"

namespace BPrivate {

class AsyncReplyChannel : public ReplyChannel {
public:
	explicit				AsyncReplyChannel(const BMessenger& target);
	virtual					~AsyncReplyChannel();

	// Sends a copy of reply, marked as a reply, to the target. Fails as
	// the send fails (B_BAD_PORT_ID once the target is gone).
	virtual	status_t		SendReply(const BMessage& reply,
								const BMessenger& replyTo,
								BMessage* replyToReply,
								bigtime_t sendTimeout,
								bigtime_t replyTimeout) override;
	virtual	bool			IsSourceWaiting() const override;
	virtual	BMessenger		ReturnAddress() const override;

private:
			BMessenger		fTarget;
};

}	// namespace BPrivate

#endif	// _ASYNC_REPLY_CHANNEL_H
