// The windows, as the application object sees them. The app kit lies
// below the interface kit and knows nothing of windows; the interface kit
// installs its window list here, and BApplication asks it when it counts
// its windows or is asked to quit.
#ifndef _WINDOW_LIST_HOOK_H
#define _WINDOW_LIST_HOOK_H

#include <SupportDefs.h>

class BWindow;

namespace BPrivate {

class WindowListHook {
public:
	virtual					~WindowListHook() = default;

	virtual	int32			CountWindows() = 0;
	virtual	BWindow*		WindowAt(int32 index) = 0;
	// The default BApplication::QuitRequested: ask every window, with its
	// lock held, whether it may quit, and quit each one that agrees; false
	// as soon as one refuses.
	virtual	bool			QuitWindows() = 0;

	// Not owned; NULL removes the hook. Without one the application has
	// no windows.
	static	void			Install(WindowListHook* hook);
	static	WindowListHook*	Installed();
};

}	// namespace BPrivate

#endif	// _WINDOW_LIST_HOOK_H
