#include "SdlCommandQueue.h"

#include <cstring>

#include <SDL.h>

namespace BPrivate {

bool
SdlCommandQueue::Start()
{
	fOwner = std::this_thread::get_id();
	fWakeEvent = SDL_RegisterEvents(1);
	if (fWakeEvent == uint32(-1))
		return false;
	fStarted = true;
	return true;
}


void
SdlCommandQueue::Queue(Command command)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fCommands.push_back(std::move(command));
	}
	Wake();
}


void
SdlCommandQueue::Wake()
{
	// One wake-up event in SDL's queue is enough; the thread clears the
	// flag before it takes the commands, so none is left behind. Before
	// Start the thread takes them anyway once it runs them.
	if (!fStarted.load() || fWakePending.exchange(true))
		return;
	SDL_Event wake;
	std::memset(&wake, 0, sizeof(wake));
	wake.type = fWakeEvent;
	if (SDL_PushEvent(&wake) < 0) {
		// A full queue wakes the thread anyway.
		fWakePending = false;
	}
}


void
SdlCommandQueue::RunAll()
{
	fWakePending = false;
	// What a command had queued while it ran (the held pointer's last
	// events, say) runs before SDL's next events.
	for (;;) {
		std::deque<Command> commands;
		{
			std::lock_guard<std::mutex> lock(fLock);
			commands.swap(fCommands);
		}
		if (commands.empty())
			break;
		for (Command& command : commands)
			command();
	}
}

}	// namespace BPrivate
