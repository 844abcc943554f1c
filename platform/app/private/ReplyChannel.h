// The road back to the sender of a delivered message. The kit attaches one
// to a message when it delivers it; BMessage::SendReply and
// BMessage::IsSourceWaiting go through it. A synchronous sender waits on
// its channel for one reply; an asynchronous one names a reply target.
#ifndef _REPLY_CHANNEL_H
#define _REPLY_CHANNEL_H

#include <SupportDefs.h>

class BMessage;
class BMessenger;

namespace BPrivate {

class ReplyChannel {
public:
	virtual					~ReplyChannel() = default;

	// Hands a copy of reply to the waiting sender or to the reply target.
	// replyTo is where the receiver of the reply should answer it;
	// replyToReply, when not null, receives that answer (a synchronous
	// round trip with the given timeouts). A second reply to a waiting
	// sender gives B_DUPLICATE_REPLY.
	virtual	status_t		SendReply(const BMessage& reply,
								const BMessenger& replyTo,
								BMessage* replyToReply,
								bigtime_t sendTimeout,
								bigtime_t replyTimeout) = 0;

	// True while a synchronous sender waits and has not been answered.
	virtual	bool			IsSourceWaiting() const = 0;

	// The messenger of the sender (invalid when it has none).
	virtual	BMessenger		ReturnAddress() const = 0;
};

}	// namespace BPrivate

#endif	// _REPLY_CHANNEL_H
