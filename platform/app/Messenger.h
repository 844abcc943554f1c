// An address of a handler: a handler of a looper, a looper's preferred
// handler, or an application found by its signature. A messenger can be
// copied freely and outlives its target: once the target's looper is gone
// the messenger is simply invalid. All targets live in this process.
#ifndef _MESSENGER_H
#define _MESSENGER_H

#include <SupportDefs.h>

#include <memory>

class BHandler;
class BLooper;
class BMessage;

namespace BPrivate {
class LooperPort;
class ReplyChannel;
}

class BMessenger {
public:
	// An invalid messenger.
							BMessenger();
	// The handler in its looper; with handler NULL, the preferred handler
	// of looper. B_BAD_VALUE without either, B_BAD_HANDLER for a handler
	// that belongs to no looper, B_MISMATCHED_VALUES when looper is not
	// the handler's.
							BMessenger(const BHandler* handler,
								const BLooper* looper = NULL,
								status_t* result = NULL);
	// The preferred handler of the application running in this process
	// under signature (compared without regard to case). team, when not
	// -1, must be this process. B_BAD_VALUE for a missing signature,
	// B_BAD_TEAM_ID for another team, B_ERROR when no application runs
	// under it.
							BMessenger(const char* signature,
								team_id team = -1, status_t* result = NULL);
							BMessenger(const BMessenger& other);
							~BMessenger();

			BMessenger&		operator=(const BMessenger& other);
			bool			operator==(const BMessenger& other) const;
			bool			operator!=(const BMessenger& other) const;
	// An order for containers; means nothing else.
			bool			operator<(const BMessenger& other) const;

	// True while the target's looper exists.
			bool			IsValid() const;
			bool			IsTargetLocal() const;
	// The target handler (NULL for a preferred-handler target) and its
	// looper; both NULL once the looper is gone.
			BHandler*		Target(BLooper** looper) const;
	// Lock the target's looper: B_BAD_VALUE when it is gone (even when it
	// went while the caller waited for the lock).
			bool			LockTarget() const;
			status_t		LockTargetWithTimeout(bigtime_t timeout) const;
	// This process while the messenger is valid, else -1.
			team_id			Team() const;

	// Asynchronous sends: a copy of the message goes into the target's
	// queue; a full queue waits up to timeout for room (B_WOULD_BLOCK for
	// 0, B_TIMED_OUT). Replies go to replyTo, else to the application,
	// else nowhere (SendReply then fails). An invalid messenger gives
	// B_BAD_PORT_ID.
			status_t		SendMessage(uint32 command,
								BHandler* replyTo = NULL) const;
			status_t		SendMessage(BMessage* message,
								BHandler* replyTo = NULL,
								bigtime_t timeout = B_INFINITE_TIMEOUT) const;
			status_t		SendMessage(BMessage* message,
								BMessenger replyTo,
								bigtime_t timeout = B_INFINITE_TIMEOUT) const;

	// Synchronous sends: wait for exactly one reply. A message the target
	// drops unanswered gives B_OK with a B_NO_REPLY reply; no reply within
	// replyTimeout gives B_TIMED_OUT. Sending from the target looper's own
	// thread, or while holding its lock, could never be answered and
	// fails at once with B_MESSAGE_TO_SELF. On every failure reply is
	// left empty (what 0, no fields).
			status_t		SendMessage(uint32 command,
								BMessage* reply) const;
			status_t		SendMessage(BMessage* message, BMessage* reply,
								bigtime_t deliveryTimeout
									= B_INFINITE_TIMEOUT,
								bigtime_t replyTimeout
									= B_INFINITE_TIMEOUT) const;

private:
	friend class BLooper;

							BMessenger(
								std::shared_ptr<BPrivate::LooperPort> port,
								BHandler* handler, bool preferred);

			status_t		_Deliver(const BMessage& message,
								std::shared_ptr<BPrivate::ReplyChannel>
									channel,
								bigtime_t timeout) const;
			status_t		_SendAndWait(const BMessage& message,
								BMessage* reply, bigtime_t deliveryTimeout,
								bigtime_t replyTimeout) const;
			void			_SetTo(const BHandler* handler,
								const BLooper* looper, status_t* result);

			std::weak_ptr<BPrivate::LooperPort> fPort;
	// NULL with fPreferred.
			BHandler*		fHandler;
			bool			fPreferred;
};

#endif	// _MESSENGER_H
