// The part of a looper that others reach: its lock and its message queue.
// The looper, its messengers and the looper registry share it, and it
// outlives the looper: once the looper is gone the port is closed, so a
// late message is refused (B_BAD_PORT_ID) and a late lock fails, where a
// pointer to the looper itself would dangle.
#ifndef _LOOPER_PORT_H
#define _LOOPER_PORT_H

#include <SupportDefs.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "LooperLock.h"

class BHandler;
class BLooper;
class BMessage;

namespace BPrivate {

// A message waiting in a queue, with the handler it is for. With preferred
// the looper picks its preferred handler when it dispatches the message.
struct QueuedMessage {
	std::unique_ptr<BMessage>	message;
	BHandler*					target = nullptr;
	bool						preferred = false;
};


class LooperPort {
public:
							LooperPort(BLooper* looper, int32 capacity);
							~LooperPort();
							LooperPort(const LooperPort&) = delete;
			LooperPort&		operator=(const LooperPort&) = delete;

			LooperLock&		Lock() { return fLock; }

	// A number that tells ports apart in app_info; never reused.
			port_id			ID() const { return fID; }
			int32			Capacity() const { return fCapacity; }

	// Queues the message. A full queue waits up to timeout for room:
	// B_WOULD_BLOCK (timeout 0) or B_TIMED_OUT when none comes; the
	// looper's own thread never waits for room, since only it could make
	// some. B_BAD_PORT_ID once the port is closed. On failure the message
	// is destroyed.
			status_t		Post(QueuedMessage message, bigtime_t timeout);

	// Puts the message in front of all others, even in a full queue: for
	// the one message the kit itself must get through first.
			status_t		PostFirst(QueuedMessage message);

	// The loop's next message; waits for one. False when the loop is to
	// end (a quit was asked for or the port was closed).
			bool			Next(QueuedMessage* message);
	// Also ends the loop's wait for the lock (see LooperLock).
			void			RequestQuit();
			bool			IsQuitRequested() const;
			bool			IsMessageWaiting() const;
			int32			CountMessages() const;

	// The thread that runs the loop (-1 while there is none). The port
	// uses it to keep that thread from waiting on itself.
			void			SetThread(thread_id thread);
			thread_id		Thread() const;

	// The looper while it exists, NULL after Close.
			BLooper*		Looper() const;
			bool			IsOpen() const;

	// Refuses every later message and wakes the waiting senders; answers
	// the messages still queued, for the caller to destroy outside the
	// port's mutex.
			std::deque<QueuedMessage> Close();

private:
			bool			_IsFull() const;

	mutable	std::mutex		fMutex;
			std::condition_variable fMessageArrived;
			std::condition_variable fRoomMade;
			std::deque<QueuedMessage> fQueue;
			LooperLock		fLock;
			BLooper*		fLooper;
			const int32		fCapacity;
			const port_id	fID;
			thread_id		fThread = -1;
			bool			fQuitRequested = false;
			bool			fOpen = true;
};

}	// namespace BPrivate

#endif	// _LOOPER_PORT_H
