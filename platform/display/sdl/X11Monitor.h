// What the desktop display reads of an X server before SDL has started on
// it: that the server answers, the resources the session set on it (for
// the scale) and, where it has one monitor, that monitor's bounds as SDL
// will count them. With those the program's first window is built, placed
// and drawn while SDL is still starting, which takes most of the wait
// before the first frame.
//
// Only one monitor is taken: its bounds are the one thing SDL's own
// answer can be told from here without doubt. Several monitors (or a
// server without XRandR 1.3) leave the display to wait for SDL.
#ifndef _PELKO_X11_MONITOR_H
#define _PELKO_X11_MONITOR_H

#include <string>

#include <SupportDefs.h>

namespace BPrivate {

class X11Monitor {
public:
	// Makes the X library safe for threads, as SDL does when it starts;
	// before any thread uses it. Read runs while SDL opens its own
	// connection on another thread.
	static	void			PrepareThreads();

	// Reads the server DISPLAY names through a short connection of its
	// own. False when no server answers or the library is not safe for
	// threads.
			bool			Read();

	// The text of the root window's RESOURCE_MANAGER; empty when none.
			const std::string& Resources() const { return fResources; }

	// Whether the server has exactly one monitor, and its bounds in
	// pixels: where its picture begins on the screen and the size of its
	// mode, turned as the monitor is.
			bool			IsSingle() const { return fSingle; }
			int32			Left() const { return fLeft; }
			int32			Top() const { return fTop; }
			int32			Width() const { return fWidth; }
			int32			Height() const { return fHeight; }

private:
	static	bool			sThreadsSafe;

			std::string		fResources;
			bool			fSingle = false;
			int32			fLeft = 0;
			int32			fTop = 0;
			int32			fWidth = 0;
			int32			fHeight = 0;
};

}	// namespace BPrivate

#endif	// _PELKO_X11_MONITOR_H
