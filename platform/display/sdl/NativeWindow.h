// What the desktop display tells an X11 window manager about a window
// beyond what SDL does, and the moves it makes itself. Kept apart from
// SDL's handling for two reasons:
//
// - Places. A window manager takes a new window's place as the place of
//   the frame it puts around it, unless the window asks it to keep the
//   content where it is (the static gravity of the size hints); the
//   place the display reads back is the content's. Every window here
//   asks for the static gravity, so a frame read back and given again
//   puts the content at the same pixel, with or without a manager; moves
//   go to the server as they are, where SDL would take the frame off
//   them a second time.
//   Where a window is, the display reads from the server itself, after
//   each event that may have moved it: SDL turns the coordinates of a
//   real ConfigureNotify (relative to the parent the window had then)
//   into screen coordinates through the parent it has when SDL gets to
//   the event. Around a window manager taking a window or letting it go
//   the two differ, and a window put back on the root at its place reads
//   as one at the screen's corner.
// - What the desktop knows of the program: the class it finds the
//   program's desktop entry and icon by, the modal state, the startup
//   notification the launcher waits for.
//
// No X or SDL type but SDL_Window and SDL_SysWMmsg shows here; every call
// is for the display's thread and does nothing (false) off X11.
#ifndef _PELKO_NATIVE_WINDOW_H
#define _PELKO_NATIVE_WINDOW_H

#include <string>

#include <SupportDefs.h>

struct SDL_SysWMmsg;
struct SDL_Window;

namespace BPrivate {

class NativeWindow {
public:
	struct Hints {
		// The resource name and class of WM_CLASS.
		std::string		className;
		// The startup notification's ID the launcher passed, or empty.
		std::string		startupID;
		bool			modal = false;
	};

	// Before the window is first shown.
	static	bool			Prepare(SDL_Window* window, const Hints& hints);
	// Puts the window's content at x, y on the screen (desktop
	// coordinates).
	static	bool			MoveTo(SDL_Window* window, int32 x, int32 y);
	// The X window of an event SDL passed on after which the window may
	// be elsewhere on the screen: its ConfigureNotify or its
	// ReparentNotify. False for any other message.
	static	bool			MayHaveMoved(const SDL_SysWMmsg* message,
								uint64* window);
	// Where the content of window is on the screen after that event
	// (desktop coordinates): the place a synthetic ConfigureNotify tells,
	// which window managers send in screen coordinates, or else the
	// place the server has now. False when the server could not say.
	static	bool			PlaceAfter(const SDL_SysWMmsg* message,
								SDL_Window* window, int32* x, int32* y);
	// Tells the launcher that the program it started is up (the
	// startup notification's end), through the window's connection.
	static	bool			EndStartup(SDL_Window* window,
								const std::string& startupID);
};

}	// namespace BPrivate

#endif	// _PELKO_NATIVE_WINDOW_H
