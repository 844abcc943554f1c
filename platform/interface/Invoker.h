// Something that sends a message to a target when it is used: the base of
// the controls and menu items. The target is a handler (in its looper) or
// a messenger; Invoke sends a copy of the message and keeps its own.
#ifndef _INVOKER_H
#define _INVOKER_H

#include <Messenger.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

enum {
	B_CONTROL_INVOKED = 'CIVK',
	B_CONTROL_MODIFIED = 'CMOD',
};

class BInvoker {
public:
							BInvoker();
	// Takes ownership of message.
							BInvoker(BMessage* message,
								const BHandler* handler,
								const BLooper* looper = NULL);
							BInvoker(BMessage* message, BMessenger target);
	virtual					~BInvoker();

	// Takes ownership of message, deleting the previous one.
	virtual	status_t		SetMessage(BMessage* message);
			BMessage*		Message() const;
	// The message's what, 0 without a message.
			uint32			Command() const;

	// A handler must belong to a looper (B_BAD_VALUE otherwise); NULL for
	// both clears the target. With handler NULL, the looper's preferred
	// handler.
	virtual	status_t		SetTarget(const BHandler* handler,
								const BLooper* looper = NULL);
	virtual	status_t		SetTarget(BMessenger messenger);
			bool			IsTargetLocal() const;
			BHandler*		Target(BLooper** looper = NULL) const;
			BMessenger		Messenger() const;

	// Where replies to the sent messages go.
	virtual	status_t		SetHandlerForReply(BHandler* handler);
			BHandler*		HandlerForReply() const;

	// Sends a copy of message (the invoker's own when NULL) to the
	// target: B_BAD_VALUE without a message, the messenger's error when
	// the target is gone.
	virtual	status_t		Invoke(BMessage* message = NULL);
			status_t		InvokeNotify(BMessage* message,
								uint32 kind = B_CONTROL_INVOKED);

	// How long an invocation waits for room in the target's queue.
			status_t		SetTimeout(bigtime_t timeout);
			bigtime_t		Timeout() const;

protected:
			uint32			InvokeKind(bool* notify = NULL);
			void			BeginInvokeNotify(uint32 kind
								= B_CONTROL_INVOKED);
			void			EndInvokeNotify();

private:
							BInvoker(const BInvoker&) = delete;
			BInvoker&		operator=(const BInvoker&) = delete;

			BMessage*		fMessage;
			BMessenger		fMessenger;
			BHandler*		fReplyTo;
			bigtime_t		fTimeout;
			uint32			fNotifyKind;
			bool			fNotifying;
};

#endif	// _INVOKER_H
