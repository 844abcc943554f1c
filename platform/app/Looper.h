// A handler with a thread and a message queue of its own. Run() starts the
// thread, which takes the messages one at a time and dispatches each with
// the looper locked. The lock is recursive and owned by one thread.
//
// A new looper is not locked: Run() neither needs nor releases the lock,
// and the loop waits for a thread that holds it. The looper is its own
// first handler (HandlerAt(0)).
//
// A looper that was Run() is ended with Quit(), never deleted directly:
// called on the looper's thread, Quit ends the loop after the current
// message and the looper deletes itself; called from another thread, it
// stops the loop, waits for the thread to end and deletes the looper, the
// caller holding the lock throughout, so no other thread gets in between
// (a looper that has quit itself already is left to delete itself, and
// the caller's lock is given up for that).
// Messages still queued are not dispatched; they are destroyed with the
// looper (a synchronous sender among them hears B_NO_REPLY). Threads that
// wait for the lock of a looper being deleted get B_BAD_VALUE, and only
// once it has let go of its handlers and filters.
#ifndef _LOOPER_H
#define _LOOPER_H

#include <Handler.h>
#include <OS.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class BList;
class BMessage;
class BMessageFilter;

namespace BPrivate {
class LooperPort;
}

#define B_LOOPER_PORT_DEFAULT_CAPACITY	200

class BLooper : public BHandler {
public:
	// priority is the loop thread's, recorded when Run() starts it;
	// portCapacity the number of messages the queue holds.
							BLooper(const char* name = NULL,
								int32 priority = B_NORMAL_PRIORITY,
								int32 portCapacity
									= B_LOOPER_PORT_DEFAULT_CAPACITY);
	virtual					~BLooper();

	// Posting copies the message into the queue; the caller keeps its
	// object. A NULL handler means the preferred handler when the message
	// is dispatched (the looper itself when there is none); a handler of
	// another looper gives B_MISMATCHED_VALUES. Replies go to replyTo,
	// else to the application. Posting never waits: a full queue gives
	// B_WOULD_BLOCK.
			status_t		PostMessage(uint32 command);
			status_t		PostMessage(BMessage* message);
			status_t		PostMessage(uint32 command, BHandler* handler,
								BHandler* replyTo = NULL);
			status_t		PostMessage(BMessage* message, BHandler* handler,
								BHandler* replyTo = NULL);

	// B_QUIT_REQUESTED for the looper itself asks QuitRequested() (the
	// answer goes back as the bool "result" when the sender waits) and
	// quits when it agrees; every other message goes to the handler's
	// MessageReceived.
	virtual	void			DispatchMessage(BMessage* message,
								BHandler* handler);
	virtual	void			MessageReceived(BMessage* message);

	// The message being dispatched, NULL between messages; owned by the
	// looper until DetachCurrentMessage hands it to the caller.
			BMessage*		CurrentMessage() const;
			BMessage*		DetachCurrentMessage();
			bool			IsMessageWaiting() const;

	// Handlers; the caller holds the lock. AddHandler makes the looper the
	// handler's next handler and refuses a handler of another looper.
			void			AddHandler(BHandler* handler);
			bool			RemoveHandler(BHandler* handler);
			int32			CountHandlers() const;
			BHandler*		HandlerAt(int32 index) const;
			int32			IndexOf(BHandler* handler) const;

			BHandler*		PreferredHandler() const;
	// A handler of another looper clears the preferred handler.
			void			SetPreferredHandler(BHandler* handler);

	// Starts the loop thread, named after the looper; answers its id (the
	// same id again on a second call).
	virtual	thread_id		Run();
	// See the top of this header. The caller holds the lock (it is taken
	// when it does not).
	virtual	void			Quit();
	virtual	bool			QuitRequested();

	// Locking goes through the registry of living loopers, so that it
	// fails (false, B_BAD_VALUE) instead of crashing when another thread
	// has just deleted the looper. LockWithTimeout gives B_WOULD_BLOCK
	// for 0 and B_TIMED_OUT.
			bool			Lock();
			void			Unlock();
			status_t		LockWithTimeout(bigtime_t timeout);
	// Whether the calling thread holds the lock.
			bool			IsLocked() const;
			thread_id		LockingThread() const;
			int32			CountLocks() const;

	// -1 before Run().
			thread_id		Thread() const;
			team_id			Team() const;
	// The looper whose loop runs on thread, or NULL.
	static	BLooper*		LooperForThread(thread_id thread);

	// Filters that see every message of the looper before the handler's
	// own filters. The looper owns them; the caller holds the lock.
	virtual	void			AddCommonFilter(BMessageFilter* filter);
	virtual	bool			RemoveCommonFilter(BMessageFilter* filter);
	// Deletes the current filters and takes over the list (NULL: none).
	virtual	void			SetCommonFilterList(BList* filters);
			BList*			CommonFilterList() const;

protected:
	// The message loop on the calling thread, until Quit() ends it or the
	// port closes. BApplication runs it on the thread that calls Run().
			void			_Loop();
	// Binds the loop to the calling thread without starting one.
			void			_SetLoopThread(thread_id thread);
	// Ends the loop after the current message without deleting anything.
			void			_StopLoop();
	// True once Quit() (or _StopLoop) has been asked for.
			bool			_IsQuitting() const;
	// Queues a copy of message for the looper itself ahead of every other
	// message, even when the queue is full.
			status_t		_PostFirst(const BMessage& message);

private:
	friend class BMessenger;
	friend class BHandler;

							BLooper(const BLooper&) = delete;
			BLooper&		operator=(const BLooper&) = delete;

			void			_ThreadMain(void* handshake);

			status_t		_Post(const BMessage& message, BHandler* handler,
								BHandler* replyTo);
			void			_DispatchOne(BMessage* message,
								BHandler* target, bool preferred);
			BHandler*		_ResolveTarget(BHandler* target,
								bool preferred) const;
			BHandler*		_ApplyFilters(BList* filters,
								BMessage* message, BHandler* target,
								bool* skip) const;
			BHandler*		_HandlerFilters(BMessage* message,
								BHandler* target, bool* skip) const;
			BHandler*		_ResolveSpecifiers(BMessage* message,
								BHandler* target) const;
			bool			_OwnsHandler(const BHandler* handler) const;
			void			_QuitRequestedReceived(BMessage* message);
			void			_ForwardTo(BHandler* handler);
			void			_QuitFromOtherThread();
			void			_StopThread();
			void			_DetachHandlers();

			std::shared_ptr<BPrivate::LooperPort> fPort;
	// Index 0 is the looper itself.
			std::vector<BHandler*> fHandlers;
			BHandler*		fPreferred;
			std::unique_ptr<BList> fCommonFilters;
			std::atomic<BMessage*> fCurrentMessage;
			std::atomic<thread_id> fThread;
			std::thread		fLoopThread;
			int32			fInitPriority;
	// Set by Quit() on the loop's own thread: the looper deletes itself
	// once the loop has ended.
			bool			fDeleteWhenDone;
			bool			fRunCalled;
};

#endif	// _LOOPER_H
