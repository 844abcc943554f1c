// The pointer moves and releases a display has posted to one window and
// the window has not yet dispatched. BView::GetMouse with its queue
// argument takes them in order, as the original took them out of the
// window's queue, so that a view tracking the mouse inside MouseDown sees
// every step; the queued messages it took are then not dispatched again.
//
// The display records each B_MOUSE_MOVED and B_MOUSE_UP (and each
// B_MOUSE_DOWN, which GetMouse must not reach past) before posting it, and
// puts the serial it got into the message as "be:serial". Thread-safe.
#ifndef _PELKO_MOUSE_HISTORY_H
#define _PELKO_MOUSE_HISTORY_H

#include <deque>
#include <mutex>

#include <Point.h>
#include <SupportDefs.h>

namespace BPrivate {

class MouseHistory {
public:
	struct Event {
		int64	serial = 0;
		uint32	what = 0;
		BPoint	where;			// window coordinates
		uint32	buttons = 0;
		uint32	modifiers = 0;
	};

	// Display side: the serial for the message's "be:serial".
			int64			Record(uint32 what, BPoint where, uint32 buttons,
								uint32 modifiers);

	// Window side, on its own thread. The oldest moved or released event
	// not yet dispatched, unless a press comes first; it counts as taken.
			bool			TakeNext(Event* event);
	// The window dispatches the message of serial: false when GetMouse
	// took it already (the views must not see it again).
			bool			Dispatching(int64 serial);

private:
	struct Entry {
		Event	event;
		bool	taken = false;
	};

			std::mutex		fLock;
			std::deque<Entry> fPending;
			int64			fNextSerial = 1;
};

}	// namespace BPrivate

#endif	// _PELKO_MOUSE_HISTORY_H
