// A test that a looper applies to messages before it dispatches them: for
// all messages of the looper (common filters) or for those of one handler.
// A filter can let a message pass, swallow it, or send it to another
// handler of the same looper.
#ifndef _MESSAGE_FILTER_H
#define _MESSAGE_FILTER_H

#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;
class BMessageFilter;

enum filter_result {
	B_SKIP_MESSAGE,
	B_DISPATCH_MESSAGE
};

enum message_delivery {
	B_ANY_DELIVERY,
	B_DROPPED_DELIVERY,
	B_PROGRAMMED_DELIVERY
};

enum message_source {
	B_ANY_SOURCE,
	B_REMOTE_SOURCE,
	B_LOCAL_SOURCE
};

typedef filter_result (*filter_hook)(BMessage* message, BHandler** target,
	BMessageFilter* filter);


class BMessageFilter {
public:
	// A filter for one command.
							BMessageFilter(uint32 what,
								filter_hook func = NULL);
	// A filter for every command, by delivery and source.
							BMessageFilter(message_delivery delivery,
								message_source source,
								filter_hook func = NULL);
							BMessageFilter(message_delivery delivery,
								message_source source, uint32 what,
								filter_hook func = NULL);
	// A copy tests the same and is attached to no looper.
							BMessageFilter(const BMessageFilter& filter);
							BMessageFilter(const BMessageFilter* filter);
	virtual					~BMessageFilter();

			BMessageFilter&	operator=(const BMessageFilter& filter);

	// Called only for messages that match the command, the delivery and
	// the source. The default calls the hook function when there is one
	// and otherwise lets the message through. Changing *target sends the
	// message to that handler instead; the looper accepts only handlers
	// of its own and keeps the original target otherwise.
	virtual	filter_result	Filter(BMessage* message, BHandler** target);

			message_delivery MessageDelivery() const { return fDelivery; }
			message_source	MessageSource() const { return fSource; }
			uint32			Command() const { return fWhat; }
			bool			FiltersAnyCommand() const { return fAnyCommand; }
	// The looper whose messages the filter sees; NULL while it is not
	// attached to a looper or to a handler that belongs to one.
			BLooper*		Looper() const { return fLooper; }

private:
	friend class BHandler;
	friend class BLooper;

	// True when the command, the delivery and the source fit.
			bool			_Matches(const BMessage* message) const;

			void			_SetLooper(BLooper* looper) { fLooper = looper; }

			uint32			fWhat;
			bool			fAnyCommand;
			message_delivery fDelivery;
			message_source	fSource;
			filter_hook		fHook;
			BLooper*		fLooper;
};

#endif	// _MESSAGE_FILTER_H
