/*
 * Turns a handler, a looper or an application signature into a weak reference to a port, a handler
 * pointer and a preferred flag, and sends messages through them. The port is locked afresh for
 * each delivery, so a target that has gone shows up as an error code. The overloads that take a
 * command or a BHandler build a message or a messenger and pass it on. Asynchronous sends then go
 * to _Deliver with a channel back to a messenger; synchronous ones go through _SendAndWait, which
 * delivers with a channel that feeds a ReplyWaiter and blocks on that waiter.
 */
#include <Messenger.h>

#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <OS.h>

#include <functional>

#include "AppRegistry.h"
#include "AsyncReplyChannel.h"
#include "LooperPort.h"
#include "LooperRegistry.h"
#include "ReplyWaiter.h"
#include "SyncReplyChannel.h"

namespace {

void
make_empty(BMessage* reply)
{
	reply->MakeEmpty();
	reply->what = 0;
}


// Where the replies to an asynchronous send go.
BMessenger
reply_target(const BMessenger& replyTo)
{
	if (replyTo.IsValid())
		return replyTo;
	return BPrivate::AppRegistry::ApplicationMessenger();
}


std::shared_ptr<BPrivate::ReplyChannel>
async_channel(const BMessenger& replyTo)
{
	BMessenger target = reply_target(replyTo);
	if (!target.IsValid())
		return nullptr;
	return std::make_shared<BPrivate::AsyncReplyChannel>(target);
}

}	// namespace


BMessenger::BMessenger()
	:
	fHandler(NULL),
	fPreferred(false)
{
}


BMessenger::BMessenger(const BHandler* handler, const BLooper* looper,
	status_t* result)
	:
	BMessenger()
{
	_SetTo(handler, looper, result);
}


BMessenger::BMessenger(const char* signature, team_id team, status_t* result)
	:
	BMessenger()
{
	status_t status = B_OK;
	// Both checks come before the lookup, so on a bad signature or a foreign team the messenger
	// stays invalid, as BMessenger() left it. Any negative team skips the team check.
	if (signature == NULL || signature[0] == '\0')
		status = B_BAD_VALUE;
	else if (team >= 0 && team != BPrivate::current_team())
		status = B_BAD_TEAM_ID;
	else {
		*this = BPrivate::AppRegistry::MessengerFor(signature);
		if (!IsValid())
			status = B_ERROR;
	}
	if (result != NULL)
		*result = status;
}


BMessenger::BMessenger(const BMessenger& other) = default;


// The handler is dropped when preferred is set, so two preferred-handler messengers for one port
// compare equal whatever handler was passed.
BMessenger::BMessenger(std::shared_ptr<BPrivate::LooperPort> port,
	BHandler* handler, bool preferred)
	:
	fPort(port),
	fHandler(preferred ? NULL : handler),
	fPreferred(preferred)
{
}


BMessenger::~BMessenger() = default;


BMessenger&
BMessenger::operator=(const BMessenger& other) = default;


bool
BMessenger::operator==(const BMessenger& other) const
{
	// Comparing owners instead of locked pointers keeps the result stable after the port has died:
	// a messenger whose target is gone still differs from one that never had a target.
	return !fPort.owner_before(other.fPort) && !other.fPort.owner_before(fPort)
		&& fHandler == other.fHandler && fPreferred == other.fPreferred;
}


bool
BMessenger::operator!=(const BMessenger& other) const
{
	return !(*this == other);
}


bool
BMessenger::operator<(const BMessenger& other) const
{
	if (fPort.owner_before(other.fPort))
		return true;
	if (other.fPort.owner_before(fPort))
		return false;
	// std::less orders pointers to unrelated objects consistently, which the plain < does not
	// promise. The keys are those of operator==, so two messengers of which neither is less are
	// equal.
	if (fHandler != other.fHandler)
		return std::less<BHandler*>()(fHandler, other.fHandler);
	return fPreferred < other.fPreferred;
}


bool
BMessenger::IsValid() const
{
	std::shared_ptr<BPrivate::LooperPort> port = fPort.lock();
	return port != nullptr && port->IsOpen();
}


bool
BMessenger::IsTargetLocal() const
{
	return IsValid();
}


BHandler*
BMessenger::Target(BLooper** looper) const
{
	std::shared_ptr<BPrivate::LooperPort> port = fPort.lock();
	// fHandler is a plain pointer that nothing clears when the looper goes, so it is handed out
	// only while the port still names a looper.
	BLooper* target = port != nullptr ? port->Looper() : NULL;
	if (looper != NULL)
		*looper = target;
	return target != NULL ? fHandler : NULL;
}


bool
BMessenger::LockTarget() const
{
	return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


status_t
BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
	// The strong reference keeps the port alive while this thread waits for its lock.
	std::shared_ptr<BPrivate::LooperPort> port = fPort.lock();
	if (port == nullptr)
		return B_BAD_VALUE;
	return port->Lock().Lock(timeout);
}


team_id
BMessenger::Team() const
{
	return IsValid() ? BPrivate::current_team() : -1;
}


status_t
BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
	BMessage message(command);
	return SendMessage(&message, replyTo);
}


status_t
BMessenger::SendMessage(BMessage* message, BHandler* replyTo,
	bigtime_t timeout) const
{
	BMessenger replyMessenger;
	// A handler that belongs to no looper gives an invalid messenger here, which reply_target
	// treats like a missing one: the replies go to the application.
	if (replyTo != NULL)
		replyMessenger = BMessenger(replyTo);
	return SendMessage(message, replyMessenger, timeout);
}


status_t
BMessenger::SendMessage(BMessage* message, BMessenger replyTo,
	bigtime_t timeout) const
{
	if (message == NULL)
		return B_BAD_VALUE;
	return _Deliver(*message, async_channel(replyTo), timeout);
}


status_t
BMessenger::SendMessage(uint32 command, BMessage* reply) const
{
	BMessage message(command);
	return SendMessage(&message, reply);
}


status_t
BMessenger::SendMessage(BMessage* message, BMessage* reply,
	bigtime_t deliveryTimeout, bigtime_t replyTimeout) const
{
	if (reply == NULL)
		return B_BAD_VALUE;
	if (message == NULL) {
		make_empty(reply);
		return B_BAD_VALUE;
	}

	status_t status = _SendAndWait(*message, reply, deliveryTimeout,
		replyTimeout);
	// _SendAndWait writes to reply only when it succeeds, so what the caller had left in it has to
	// be cleared here.
	if (status != B_OK)
		make_empty(reply);
	return status;
}


status_t
BMessenger::_Deliver(const BMessage& message,
	std::shared_ptr<BPrivate::ReplyChannel> channel, bigtime_t timeout) const
{
	std::shared_ptr<BPrivate::LooperPort> port = fPort.lock();
	if (port == nullptr)
		return B_BAD_PORT_ID;

	BPrivate::QueuedMessage queued;
	// The channel is attached to the queued copy, so the caller's message stays unchanged and can
	// be sent again.
	queued.message = std::make_unique<BMessage>(message);
	queued.message->_SetReplyChannel(std::move(channel));
	queued.target = fHandler;
	queued.preferred = fPreferred;
	return port->Post(std::move(queued), timeout);
}


status_t
BMessenger::_SendAndWait(const BMessage& message, BMessage* reply,
	bigtime_t deliveryTimeout, bigtime_t replyTimeout) const
{
	std::shared_ptr<BPrivate::LooperPort> port = fPort.lock();
	if (port == nullptr || !port->IsOpen())
		return B_BAD_PORT_ID;

	// The answer would have to come from the waiting thread itself, or
	// from a loop that cannot run while this thread holds its lock.
	const thread_id self = find_thread(NULL);
	if (port->Thread() == self || port->Lock().IsLockedByCaller())
		return B_MESSAGE_TO_SELF;

	// The waiter is shared because the channel may outlive this call: after a timeout the message
	// can still be queued, and a late reply must find a live object. The two timeouts run one
	// after the other, so 1000000 for delivery and 2000000 for the reply can block for about three
	// seconds.
	auto waiter = std::make_shared<BPrivate::ReplyWaiter>();
	status_t status = _Deliver(message,
		std::make_shared<BPrivate::SyncReplyChannel>(waiter), deliveryTimeout);
	if (status != B_OK)
		return status;
	return waiter->Wait(reply, replyTimeout);
}


void
BMessenger::_SetTo(const BHandler* handler, const BLooper* looper,
	status_t* result)
{
	status_t status = B_OK;
	if (handler == NULL && looper == NULL)
		status = B_BAD_VALUE;
	else if (handler != NULL) {
		BLooper* owner = handler->Looper();
		if (owner == NULL)
			status = B_BAD_HANDLER;
		else if (looper != NULL && looper != owner)
			status = B_MISMATCHED_VALUES;
		else
			looper = owner;
	}

	std::shared_ptr<BPrivate::LooperPort> port;
	if (status == B_OK) {
		port = BPrivate::LooperRegistry::PortFor(looper);
		if (port == nullptr || !port->IsOpen())
			status = B_BAD_VALUE;
	}
	// On an error the messenger is left untouched, which means invalid when called from the
	// constructor. A NULL handler gets this far only with a looper, and then stands for its
	// preferred handler.
	if (status == B_OK)
		*this = BMessenger(port, const_cast<BHandler*>(handler),
			handler == NULL);
	if (result != NULL)
		*result = status;
}
