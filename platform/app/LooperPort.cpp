/*
 * A bounded queue between the threads that post and the loop that takes the messages, with the
 * looper's lock beside it. Post waits for room up to its timeout, PostFirst ignores the capacity,
 * and Next blocks until a message comes or the loop must end. One mutex guards queue and state,
 * with one condition for arrivals and one for room. After Close, a port that others still share
 * refuses messages.
 */
#include "LooperPort.h"

#include <Message.h>
#include <OS.h>

#include <atomic>
#include <utility>

#include "Deadline.h"

namespace BPrivate {

static port_id
next_port_id()
{
	static std::atomic<port_id> sNext{1};
	return sNext.fetch_add(1);
}


LooperPort::LooperPort(BLooper* looper, int32 capacity)
	:
	fLooper(looper),
	fCapacity(capacity > 0 ? capacity : 1),
	fID(next_port_id())
{
}


LooperPort::~LooperPort() = default;


status_t
LooperPort::Post(QueuedMessage message, bigtime_t timeout)
{
	std::unique_lock<std::mutex> lock(fMutex);
	if (!fOpen)
		return B_BAD_PORT_ID;

	if (_IsFull()) {
		// The loop's own thread would wait for itself to make room.
		const bigtime_t wait = fThread >= 0 && fThread == find_thread(NULL)
			? 0 : timeout;
		const Deadline deadline(wait);
		if (!deadline.Wait(fRoomMade, lock,
				[this] { return !fOpen || !_IsFull(); }))
			return deadline.TimeoutError();
		if (!fOpen)
			return B_BAD_PORT_ID;
	}

	fQueue.push_back(std::move(message));
	fMessageArrived.notify_one();
	return B_OK;
}


status_t
LooperPort::PostFirst(QueuedMessage message)
{
	std::lock_guard<std::mutex> lock(fMutex);
	if (!fOpen)
		return B_BAD_PORT_ID;
	fQueue.push_front(std::move(message));
	fMessageArrived.notify_one();
	return B_OK;
}


bool
LooperPort::Next(QueuedMessage* message)
{
	std::unique_lock<std::mutex> lock(fMutex);
	fMessageArrived.wait(lock, [this] {
		return fQuitRequested || !fOpen || !fQueue.empty();
	});
	// Quitting wins over queued messages: they stay in the queue until Close hands them out.
	if (fQuitRequested || !fOpen)
		return false;

	*message = std::move(fQueue.front());
	fQueue.pop_front();
	fRoomMade.notify_one();
	return true;
}


void
LooperPort::RequestQuit()
{
	{
		std::lock_guard<std::mutex> lock(fMutex);
		fQuitRequested = true;
		fMessageArrived.notify_all();
	}
	// The loop may be waiting for the looper's lock instead of a message. Called after fMutex is
	// released, so that the two mutexes are not nested here.
	fLock.InterruptLoop();
}


bool
LooperPort::IsQuitRequested() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fQuitRequested;
}


bool
LooperPort::IsMessageWaiting() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return !fQueue.empty();
}


int32
LooperPort::CountMessages() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return static_cast<int32>(fQueue.size());
}


void
LooperPort::SetThread(thread_id thread)
{
	std::lock_guard<std::mutex> lock(fMutex);
	fThread = thread;
}


thread_id
LooperPort::Thread() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fThread;
}


BLooper*
LooperPort::Looper() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fLooper;
}


bool
LooperPort::IsOpen() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fOpen;
}


std::deque<QueuedMessage>
LooperPort::Close()
{
	std::lock_guard<std::mutex> lock(fMutex);
	fOpen = false;
	fLooper = nullptr;
	fThread = -1;
	fMessageArrived.notify_all();
	fRoomMade.notify_all();
	// The caller gets the leftover messages, so they are destroyed after fMutex is released.
	return std::exchange(fQueue, {});
}


bool
LooperPort::_IsFull() const
{
	// The caller holds fMutex. PostFirst can push the size past the capacity, hence >=.
	return static_cast<int32>(fQueue.size()) >= fCapacity;
}

}	// namespace BPrivate
