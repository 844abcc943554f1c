// Every window of the program, in the order they were made: what
// BApplication::CountWindows and WindowAt read, and what the application
// asks when it is asked to quit.
#ifndef _PELKO_WINDOW_REGISTRY_H
#define _PELKO_WINDOW_REGISTRY_H

#include <vector>

#include <Messenger.h>
#include <SupportDefs.h>

class BWindow;

namespace BPrivate {

class WindowRegistry {
public:
	// A window enters when it is made and leaves first thing when it is
	// destroyed.
	static	void			Add(BWindow* window, const BMessenger& messenger);
	static	void			Remove(BWindow* window);
	static	int32			Count();
	// NULL out of range. The window may quit at any time after; lock it
	// (BLooper::Lock fails for a window that is gone) before using it.
	static	BWindow*		At(int32 index);
	// Messengers of all windows: the safe way to reach them from another
	// thread (LockTarget fails for a window that is gone).
	static	std::vector<BMessenger> Messengers();
};

}	// namespace BPrivate

#endif	// _PELKO_WINDOW_REGISTRY_H
