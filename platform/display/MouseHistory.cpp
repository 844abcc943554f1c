/*
 * Keeps a locked queue of numbered mouse events. Record appends, TakeNext marks the oldest untaken
 * one but leaves it queued, and Dispatching removes it and tells whether it had been taken.
 */
#include "MouseHistory.h"

#include <AppDefs.h>

namespace BPrivate {

int64
MouseHistory::Record(uint32 what, BPoint where, uint32 buttons,
	uint32 modifiers)
{
	std::lock_guard<std::mutex> lock(fLock);
	Entry entry;
	entry.event.serial = fNextSerial++;
	entry.event.what = what;
	entry.event.where = where;
	entry.event.buttons = buttons;
	entry.event.modifiers = modifiers;
	fPending.push_back(entry);
	return entry.event.serial;
}


bool
MouseHistory::TakeNext(Event* event)
{
	std::lock_guard<std::mutex> lock(fLock);
	for (Entry& entry : fPending) {
		if (entry.taken)
			continue;
		if (entry.event.what == B_MOUSE_DOWN)
			return false;
		entry.taken = true;
		*event = entry.event;
		return true;
	}
	return false;
}


bool
MouseHistory::Dispatching(int64 serial)
{
	std::lock_guard<std::mutex> lock(fLock);
	bool taken = false;
	// Serials rise along the queue, so entries older than this one go too; a serial no longer
	// queued counts as not taken.
	while (!fPending.empty() && fPending.front().event.serial <= serial) {
		if (fPending.front().event.serial == serial)
			taken = fPending.front().taken;
		fPending.pop_front();
	}
	return !taken;
}

}	// namespace BPrivate
