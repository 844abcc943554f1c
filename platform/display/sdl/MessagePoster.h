// Hands the display's messages to the windows from a thread of its own, in
// the order they were made. A window whose queue is full then holds up
// only this thread, never the display's, which must go on pumping the
// desktop's events and answering the windows' calls.
#ifndef _PELKO_MESSAGE_POSTER_H
#define _PELKO_MESSAGE_POSTER_H

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include <Message.h>
#include <Messenger.h>

namespace BPrivate {

class MessagePoster {
public:
							MessagePoster();
	// Delivers what is queued, then stops.
							~MessagePoster();
							MessagePoster(const MessagePoster&) = delete;
			MessagePoster&	operator=(const MessagePoster&) = delete;

			void			Post(const BMessenger& target, BMessage message);

private:
			void			_Run();

			std::mutex		fLock;
			std::condition_variable fChanged;
			std::deque<std::pair<BMessenger, BMessage>> fQueue;
			bool			fQuitting = false;
			std::thread		fThread;
};

}	// namespace BPrivate

#endif	// _PELKO_MESSAGE_POSTER_H
