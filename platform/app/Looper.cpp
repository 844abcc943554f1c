#include <Looper.h>

#include <AppDefs.h>
#include <List.h>
#include <Message.h>
#include <MessageFilter.h>
#include <Messenger.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <string>
#include <system_error>

#include "AppRegistry.h"
#include "LooperPort.h"
#include "LooperRegistry.h"

namespace {

// How often a message may be passed on by filters or specifiers before
// the looper stops following: two filters that send a message to each
// other's handler must not hang the loop.
constexpr int kMaxRetargets = 16;


// What the new loop thread and Run() tell each other: the thread reports
// its id, then waits until Run() has stored its handle, since a looper that
// quits at once detaches that handle.
struct Handshake {
	std::promise<thread_id>	started;
	std::promise<void>		go;
};


void
delete_filters(BList* filters)
{
	if (filters == nullptr)
		return;
	for (int32 i = 0; i < filters->CountItems(); i++)
		delete static_cast<BMessageFilter*>(filters->ItemAt(i));
}

}	// namespace


BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
	:
	BHandler(name),
	fPort(std::make_shared<BPrivate::LooperPort>(this,
		portCapacity > 0 ? portCapacity : B_LOOPER_PORT_DEFAULT_CAPACITY)),
	fPreferred(NULL),
	fCurrentMessage(NULL),
	fThread(-1),
	fInitPriority(priority),
	fDeleteWhenDone(false),
	fRunCalled(false)
{
	fHandlers.push_back(this);
	_SetLooper(this);
	BPrivate::LooperRegistry::Add(this, fPort);
}


BLooper::~BLooper()
{
	_StopThread();

	// Whoever deletes the looper holds its lock to the end, so no other
	// thread is inside it. Those that wait for the lock get B_BAD_VALUE
	// only when the looper has let go of everything: a failed lock means
	// the looper is gone.
	BPrivate::LooperLock& lock = fPort->Lock();
	if (!lock.IsLockedByCaller())
		lock.Lock();

	BPrivate::LooperRegistry::Remove(this);
	BPrivate::AppRegistry::UnregisterLooper(this);
	std::deque<BPrivate::QueuedMessage> left = fPort->Close();

	// Synchronous senders of these hear B_NO_REPLY.
	left.clear();
	delete fCurrentMessage.exchange(NULL);

	_DetachHandlers();
	SetCommonFilterList(NULL);
	lock.Close();
}


// #pragma mark - posting and dispatching


status_t
BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	return _Post(message, this, NULL);
}


status_t
BLooper::PostMessage(BMessage* message)
{
	if (message == NULL)
		return B_BAD_VALUE;
	return _Post(*message, this, NULL);
}


status_t
BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
	BMessage message(command);
	return _Post(message, handler, replyTo);
}


status_t
BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
	if (message == NULL)
		return B_BAD_VALUE;
	return _Post(*message, handler, replyTo);
}


void
BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		_QuitRequestedReceived(message);
		return;
	}
	handler->MessageReceived(message);
}


void
BLooper::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}


BMessage*
BLooper::CurrentMessage() const
{
	return fCurrentMessage.load();
}


BMessage*
BLooper::DetachCurrentMessage()
{
	return fCurrentMessage.exchange(NULL);
}


bool
BLooper::IsMessageWaiting() const
{
	return fPort->IsMessageWaiting();
}


// #pragma mark - handlers


void
BLooper::AddHandler(BHandler* handler)
{
	if (handler == NULL || handler->Looper() == this)
		return;
	if (handler->Looper() != NULL) {
		fprintf(stderr, "BLooper::AddHandler: handler \"%s\" belongs to "
			"another looper; not added\n",
			handler->Name() != NULL ? handler->Name() : "");
		return;
	}
	fHandlers.push_back(handler);
	handler->_SetLooper(this);
	handler->SetNextHandler(this);
}


bool
BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == NULL || handler == this)
		return false;
	auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
	if (found == fHandlers.end())
		return false;

	fHandlers.erase(found);
	handler->_SetLooper(NULL);
	if (handler->NextHandler() == this)
		handler->SetNextHandler(NULL);
	if (fPreferred == handler)
		fPreferred = NULL;
	return true;
}


int32
BLooper::CountHandlers() const
{
	return static_cast<int32>(fHandlers.size());
}


BHandler*
BLooper::HandlerAt(int32 index) const
{
	if (index < 0 || index >= CountHandlers())
		return NULL;
	return fHandlers[index];
}


int32
BLooper::IndexOf(BHandler* handler) const
{
	auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
	if (found == fHandlers.end())
		return -1;
	return static_cast<int32>(found - fHandlers.begin());
}


BHandler*
BLooper::PreferredHandler() const
{
	return fPreferred;
}


void
BLooper::SetPreferredHandler(BHandler* handler)
{
	fPreferred = handler != NULL && _OwnsHandler(handler) ? handler : NULL;
}


// #pragma mark - the loop


thread_id
BLooper::Run()
{
	if (fRunCalled)
		return fThread.load();
	fRunCalled = true;

	Handshake handshake;
	std::future<thread_id> started = handshake.started.get_future();
	try {
		fLoopThread = std::thread(&BLooper::_ThreadMain, this, &handshake);
	} catch (const std::system_error&) {
		fRunCalled = false;
		return B_NO_MORE_THREADS;
	}
	const thread_id thread = started.get();
	// From here on the looper may quit and delete itself at any time.
	handshake.go.set_value();
	return thread;
}


void
BLooper::Quit()
{
	BPrivate::LooperLock& lock = fPort->Lock();
	if (!lock.IsLockedByCaller() && lock.Lock() != B_OK)
		return;

	if (!fRunCalled) {
		delete this;
		return;
	}
	if (find_thread(NULL) == fThread.load()) {
		// Still inside a message of this looper: the loop deletes the
		// looper once that message is done.
		fDeleteWhenDone = true;
		fPort->RequestQuit();
		return;
	}
	if (fDeleteWhenDone) {
		// It quit itself and its loop has ended: its thread deletes it as
		// soon as it gets the lock, which must not be held against it.
		while (lock.IsLockedByCaller())
			lock.Unlock();
		return;
	}
	_QuitFromOtherThread();
}


bool
BLooper::QuitRequested()
{
	return true;
}


// #pragma mark - locking


bool
BLooper::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


void
BLooper::Unlock()
{
	if (!fPort->Lock().Unlock()) {
		fprintf(stderr, "BLooper::Unlock: looper \"%s\" is not locked by "
			"this thread\n", Name() != NULL ? Name() : "");
	}
}


status_t
BLooper::LockWithTimeout(bigtime_t timeout)
{
	// By address, without touching the object: it may be gone already.
	return BPrivate::LooperRegistry::Lock(this, timeout);
}


bool
BLooper::IsLocked() const
{
	std::shared_ptr<BPrivate::LooperPort> port
		= BPrivate::LooperRegistry::PortFor(this);
	return port != nullptr && port->Lock().IsLockedByCaller();
}


thread_id
BLooper::LockingThread() const
{
	return fPort->Lock().Owner();
}


int32
BLooper::CountLocks() const
{
	return fPort->Lock().Count();
}


thread_id
BLooper::Thread() const
{
	return fThread.load();
}


team_id
BLooper::Team() const
{
	return BPrivate::current_team();
}


BLooper*
BLooper::LooperForThread(thread_id thread)
{
	return BPrivate::LooperRegistry::LooperForThread(thread);
}


// #pragma mark - common filters


void
BLooper::AddCommonFilter(BMessageFilter* filter)
{
	if (filter == NULL)
		return;
	if (fCommonFilters == nullptr)
		fCommonFilters = std::make_unique<BList>();
	if (fCommonFilters->HasItem(filter))
		return;
	fCommonFilters->AddItem(filter);
	filter->_SetLooper(this);
}


bool
BLooper::RemoveCommonFilter(BMessageFilter* filter)
{
	if (fCommonFilters == nullptr || !fCommonFilters->RemoveItem(filter))
		return false;
	filter->_SetLooper(NULL);
	return true;
}


void
BLooper::SetCommonFilterList(BList* filters)
{
	if (filters != NULL && filters == fCommonFilters.get())
		return;
	delete_filters(fCommonFilters.get());
	fCommonFilters.reset(filters);
	if (filters == NULL)
		return;
	for (int32 i = 0; i < filters->CountItems(); i++)
		static_cast<BMessageFilter*>(filters->ItemAt(i))->_SetLooper(this);
}


BList*
BLooper::CommonFilterList() const
{
	return fCommonFilters.get();
}


// #pragma mark - protected


void
BLooper::_Loop()
{
	BPrivate::QueuedMessage queued;
	while (fPort->Next(&queued)) {
		// Fails when a quit comes while this thread waits for the lock;
		// the message then stays undelivered.
		if (fPort->Lock().LockForLoop() != B_OK)
			break;
		_DispatchOne(queued.message.release(), queued.target,
			queued.preferred);
		fPort->Lock().Unlock();
		queued = BPrivate::QueuedMessage();
	}
}


void
BLooper::_SetLoopThread(thread_id thread)
{
	fThread.store(thread);
	fPort->SetThread(thread);
}


void
BLooper::_StopLoop()
{
	fPort->RequestQuit();
}


bool
BLooper::_IsQuitting() const
{
	return fPort->IsQuitRequested();
}


status_t
BLooper::_PostFirst(const BMessage& message)
{
	BPrivate::QueuedMessage queued;
	queued.message = std::make_unique<BMessage>(message);
	queued.target = this;
	return fPort->PostFirst(std::move(queued));
}


// #pragma mark - private


void
BLooper::_ThreadMain(void* data)
{
	Handshake* handshake = static_cast<Handshake*>(data);
	const char* name = Name() != NULL && Name()[0] != '\0' ? Name() : "looper";
	_SetLoopThread(BPrivate::register_thread(name, fInitPriority));
	// The handshake lives on Run()'s stack and is gone once Run() has its
	// answer; the future keeps what it needs.
	std::future<void> go = handshake->go.get_future();
	handshake->started.set_value(fThread.load());
	go.wait();

	_Loop();

	if (fDeleteWhenDone) {
		fLoopThread.detach();
		// Others holding the lock finish first; the lock is kept through
		// the destructors.
		fPort->Lock().Lock();
		delete this;
	}
	BPrivate::unregister_thread();
}


status_t
BLooper::_Post(const BMessage& message, BHandler* handler, BHandler* replyTo)
{
	if (handler != NULL && handler->Looper() != this)
		return B_MISMATCHED_VALUES;

	BMessenger target(fPort, handler, handler == NULL);
	// Posting never waits: from the loop's own thread a full queue could
	// never drain.
	return target.SendMessage(const_cast<BMessage*>(&message), replyTo, 0);
}


void
BLooper::_DispatchOne(BMessage* message, BHandler* target, bool preferred)
{
	fCurrentMessage.store(message);

	bool skip = false;
	BHandler* handler = _ResolveTarget(target, preferred);
	if (handler != NULL)
		handler = _ApplyFilters(fCommonFilters.get(), message, handler, &skip);
	if (handler != NULL && !skip)
		handler = _HandlerFilters(message, handler, &skip);
	if (handler != NULL && !skip && message->HasSpecifiers())
		handler = _ResolveSpecifiers(message, handler);
	if (handler != NULL && !skip)
		DispatchMessage(message, handler);

	// NULL when the message was detached; else it dies here, and a sender
	// still waiting for an answer hears B_NO_REPLY.
	delete fCurrentMessage.exchange(NULL);
}


BHandler*
BLooper::_ResolveTarget(BHandler* target, bool preferred) const
{
	if (preferred || target == NULL)
		return fPreferred != NULL ? fPreferred : const_cast<BLooper*>(this);
	// A handler removed since the message was sent gets nothing; its
	// address is compared, never followed.
	return _OwnsHandler(target) ? target : NULL;
}


BHandler*
BLooper::_ApplyFilters(BList* filters, BMessage* message, BHandler* target,
	bool* skip) const
{
	if (filters == NULL)
		return target;
	// By index: a filter may remove filters while it runs.
	for (int32 i = 0; i < filters->CountItems(); i++) {
		BMessageFilter* filter
			= static_cast<BMessageFilter*>(filters->ItemAt(i));
		if (!filter->_Matches(message))
			continue;
		BHandler* proposed = target;
		if (filter->Filter(message, &proposed) == B_SKIP_MESSAGE) {
			*skip = true;
			return target;
		}
		// Only a handler of this looper may take the message over; any
		// other choice would hand it to a handler whose looper is not
		// locked, so the message keeps its target.
		if (proposed != target && proposed != NULL && _OwnsHandler(proposed))
			target = proposed;
	}
	return target;
}


BHandler*
BLooper::_HandlerFilters(BMessage* message, BHandler* target,
	bool* skip) const
{
	// When a handler's filter sends the message on, the new handler's
	// filters get their say too.
	for (int hop = 0; hop < kMaxRetargets; hop++) {
		BHandler* next = _ApplyFilters(target->FilterList(), message, target,
			skip);
		if (*skip || next == target)
			return next;
		target = next;
	}
	return target;
}


BHandler*
BLooper::_ResolveSpecifiers(BMessage* message, BHandler* target) const
{
	for (int hop = 0; hop < kMaxRetargets; hop++) {
		int32 index = 0;
		int32 what = 0;
		const char* property = NULL;
		BMessage specifier;
		if (message->GetCurrentSpecifier(&index, &specifier, &what, &property)
				!= B_OK)
			return target;

		BHandler* next = target->ResolveSpecifier(message, index, &specifier,
			what, property);
		// NULL: the handler has answered the message itself.
		if (next == NULL || next == target)
			return next;
		if (!_OwnsHandler(next)) {
			const_cast<BLooper*>(this)->_ForwardTo(next);
			return NULL;
		}
		target = next;
	}
	return target;
}


void
BLooper::_ForwardTo(BHandler* handler)
{
	// A specifier led to a handler of another looper: the message itself,
	// with its way back to the sender, moves on to that looper's queue.
	std::shared_ptr<BPrivate::LooperPort> port
		= BPrivate::LooperRegistry::PortFor(handler->Looper());
	if (port == nullptr)
		return;
	BPrivate::QueuedMessage queued;
	queued.message.reset(DetachCurrentMessage());
	queued.target = handler;
	// Without waiting: the other looper may be waiting for this one.
	port->Post(std::move(queued), 0);
}


bool
BLooper::_OwnsHandler(const BHandler* handler) const
{
	return std::find(fHandlers.begin(), fHandlers.end(), handler)
		!= fHandlers.end();
}


void
BLooper::_QuitRequestedReceived(BMessage* message)
{
	const bool agreed = QuitRequested();
	if (message->IsSourceWaiting()) {
		BMessage reply(B_REPLY);
		reply.AddBool("result", agreed);
		message->SendReply(&reply);
	}
	if (agreed)
		Quit();
}


void
BLooper::_QuitFromOtherThread()
{
	// The caller holds the lock, so the loop is between messages: it ends
	// without the lock, and no other thread gets in before the looper is
	// gone.
	fPort->RequestQuit();
	if (fLoopThread.joinable())
		fLoopThread.join();
	delete this;
}


void
BLooper::_StopThread()
{
	// Only a looper deleted directly while its loop still runs (instead
	// of being quit) gets here with a joinable thread; stopping the loop
	// at least keeps the thread from dispatching into freed memory later.
	if (!fLoopThread.joinable() || fLoopThread.get_id()
			== std::this_thread::get_id())
		return;
	fPort->RequestQuit();
	fLoopThread.join();
}


void
BLooper::_DetachHandlers()
{
	for (BHandler* handler : fHandlers) {
		if (handler != this && handler->NextHandler() == this)
			handler->SetNextHandler(NULL);
		handler->_SetLooper(NULL);
	}
	fHandlers.clear();
	fPreferred = NULL;
}
