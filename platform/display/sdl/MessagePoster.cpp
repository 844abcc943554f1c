#include "MessagePoster.h"

namespace BPrivate {

MessagePoster::MessagePoster()
	:
	fThread(&MessagePoster::_Run, this)
{
}


MessagePoster::~MessagePoster()
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fQuitting = true;
	}
	fChanged.notify_all();
	fThread.join();
}


void
MessagePoster::Post(const BMessenger& target, BMessage message)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fQueue.emplace_back(target, std::move(message));
	}
	fChanged.notify_one();
}


void
MessagePoster::_Run()
{
	std::unique_lock<std::mutex> lock(fLock);
	while (true) {
		fChanged.wait(lock, [this] { return fQuitting || !fQueue.empty(); });
		if (fQueue.empty())
			return;
		std::pair<BMessenger, BMessage> next = std::move(fQueue.front());
		fQueue.pop_front();
		lock.unlock();
		// A window that is gone no longer needs to hear of it; nothing
		// else can fail here.
		next.first.SendMessage(&next.second);
		lock.lock();
	}
}

}	// namespace BPrivate
