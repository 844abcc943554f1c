// The commands the windows' threads hand the display's thread: SDL belongs
// to that one thread, which takes the commands in turn with the desktop's
// events. A command queued wakes the thread with one event of its own in
// SDL's queue.
#ifndef _PELKO_SDL_COMMAND_QUEUE_H
#define _PELKO_SDL_COMMAND_QUEUE_H

#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include <SupportDefs.h>

namespace BPrivate {

class SdlCommandQueue {
public:
	typedef std::function<void()> Command;

	// On the display's thread, once SDL's video runs: that thread runs
	// the commands from now on. False when SDL has no room for the
	// wake-up event. Commands queued before wait for the thread's first
	// RunAll; nothing touches SDL for them while it starts.
			bool			Start();
	// Whether Start has been called: from any thread.
			bool			Started() const { return fStarted.load(); }
			bool			IsWakeUp(uint32 eventType) const
								{ return eventType == fWakeEvent; }

	// From any thread.
			void			Queue(Command command);
	// Runs task on the display's thread and waits for its result; at
	// once when called there.
			template<typename Result>
			Result			Call(std::function<Result()> task);
	// Wakes the display's thread without a command (a frame to show).
			void			Wake();

	// On the display's thread: every command queued so far, and those
	// they queue while they run.
			void			RunAll();

private:
			std::mutex		fLock;
			std::deque<Command> fCommands;
			std::atomic<bool> fWakePending = false;
			std::atomic<bool> fStarted = false;
			uint32			fWakeEvent = 0;
			std::atomic<std::thread::id> fOwner;
};


template<typename Result>
Result
SdlCommandQueue::Call(std::function<Result()> task)
{
	if (std::this_thread::get_id() == fOwner.load())
		return task();
	std::packaged_task<Result()> packaged(std::move(task));
	std::future<Result> result = packaged.get_future();
	Queue([&packaged] { packaged(); });
	return result.get();
}

}	// namespace BPrivate

#endif	// _PELKO_SDL_COMMAND_QUEUE_H
