// The X11 desktop below SDL, as the display's few native calls reach it:
// shared by NativeDesktop, NativeWindow and NativeDrops, private to them.
#ifndef _PELKO_X11_ACCESS_H
#define _PELKO_X11_ACCESS_H

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
namespace BPrivate {

// The connection and the window SDL shows window on; false when there is
// no window or SDL shows it on another kind of desktop.
bool x11_window(SDL_Window* window, Display** display, Window* xWindow);

// The server's event a window manager message of SDL carries, or nullptr
// when there is none or it does not come from X11.
const XEvent* x11_event(const SDL_SysWMmsg* message);

// A client message of type to window, all of its data zero, for the
// caller to fill and send.
XEvent client_message(Display* display, Window window, Atom type,
	int format);

// The names the drag-and-drop protocol's messages to the program's
// windows (XdndEnter, XdndPosition, XdndLeave, XdndDrop, in this order)
// are given on their way from the server, so that SDL never sees them.
extern const char* const kRenamedDropSteps[4];

}	// namespace BPrivate
#endif

#endif	// _PELKO_X11_ACCESS_H
