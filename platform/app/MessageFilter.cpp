/*
 * Holds the criteria of a message filter and applies them in two steps. _Matches compares a
 * message with the command, delivery and source set at construction or by assignment, and Filter
 * passes a message to the hook.
 */
#include <MessageFilter.h>

#include <Message.h>

BMessageFilter::BMessageFilter(uint32 what, filter_hook func)
	:
	fWhat(what),
	fAnyCommand(false),
	fDelivery(B_ANY_DELIVERY),
	fSource(B_ANY_SOURCE),
	fHook(func),
	fLooper(NULL)
{
}


// The 0 in fWhat is a filler: fAnyCommand makes _Matches skip it, so the other constructors can
// still filter for command 0.
BMessageFilter::BMessageFilter(message_delivery delivery,
	message_source source, filter_hook func)
	:
	fWhat(0),
	fAnyCommand(true),
	fDelivery(delivery),
	fSource(source),
	fHook(func),
	fLooper(NULL)
{
}


BMessageFilter::BMessageFilter(message_delivery delivery,
	message_source source, uint32 what, filter_hook func)
	:
	fWhat(what),
	fAnyCommand(false),
	fDelivery(delivery),
	fSource(source),
	fHook(func),
	fLooper(NULL)
{
}


BMessageFilter::BMessageFilter(const BMessageFilter& filter)
	:
	fWhat(filter.fWhat),
	fAnyCommand(filter.fAnyCommand),
	fDelivery(filter.fDelivery),
	fSource(filter.fSource),
	fHook(filter.fHook),
	fLooper(NULL)
{
}


BMessageFilter::BMessageFilter(const BMessageFilter* filter)
	:
	BMessageFilter(*filter)
{
}


BMessageFilter::~BMessageFilter() = default;


BMessageFilter&
BMessageFilter::operator=(const BMessageFilter& filter)
{
	// The filter stays where it is attached; only the test changes.
	fWhat = filter.fWhat;
	fAnyCommand = filter.fAnyCommand;
	fDelivery = filter.fDelivery;
	fSource = filter.fSource;
	fHook = filter.fHook;
	return *this;
}


filter_result
BMessageFilter::Filter(BMessage* message, BHandler** target)
{
	// The hook also gets this filter, so one function can serve several filters.
	if (fHook != NULL)
		return fHook(message, target, this);
	return B_DISPATCH_MESSAGE;
}


bool
BMessageFilter::_Matches(const BMessage* message) const
{
	if (!fAnyCommand && message->what != fWhat)
		return false;

	const bool dropped = message->WasDropped();
	// Each setting rejects only its opposite: a dropped message fails B_PROGRAMMED_DELIVERY but
	// passes B_ANY_DELIVERY, which neither test names.
	if ((fDelivery == B_DROPPED_DELIVERY && !dropped)
		|| (fDelivery == B_PROGRAMMED_DELIVERY && dropped))
		return false;

	const bool remote = message->IsSourceRemote();
	if ((fSource == B_REMOTE_SOURCE && !remote)
		|| (fSource == B_LOCAL_SOURCE && remote))
		return false;
	return true;
}
