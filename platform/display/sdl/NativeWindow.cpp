#include "NativeWindow.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#	include <X11/Xatom.h>
#	include <X11/Xutil.h>
#endif

#include "X11Access.h"

namespace BPrivate {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL wrote the size hints already (the fixed size of a window the user
// may not resize): the gravity is added to them.
void
keep_content_in_place(Display* display, Window window)
{
	XSizeHints* hints = XAllocSizeHints();
	if (hints == nullptr)
		return;
	long supplied = 0;
	if (XGetWMNormalHints(display, window, hints, &supplied) == 0)
		hints->flags = 0;
	hints->flags |= PWinGravity;
	hints->win_gravity = StaticGravity;
	XSetWMNormalHints(display, window, hints);
	XFree(hints);
}


void
set_class(Display* display, Window window, const std::string& className)
{
	XClassHint* hint = XAllocClassHint();
	if (hint == nullptr)
		return;
	std::vector<char> name(className.begin(), className.end());
	name.push_back('\0');
	hint->res_name = name.data();
	hint->res_class = name.data();
	XSetClassHint(display, window, hint);
	XFree(hint);
}


// Before the window is mapped the state is the window's own property;
// the window manager reads it when it takes the window.
void
add_modal_state(Display* display, Window window)
{
	const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
	const Atom modal = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
	XChangeProperty(display, window, state, XA_ATOM, 32, PropModeAppend,
		reinterpret_cast<const unsigned char*>(&modal), 1);
}


void
set_startup_id(Display* display, Window window, const std::string& id)
{
	const Atom property = XInternAtom(display, "_NET_STARTUP_ID", False);
	const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
	XChangeProperty(display, window, property, utf8, 8, PropModeReplace,
		reinterpret_cast<const unsigned char*>(id.data()), int(id.size()));
}


// A value of the startup notification's messages, quoted so that spaces,
// quotes and backslashes in it survive.
std::string
quoted(const std::string& value)
{
	std::string text = "\"";
	for (char c : value) {
		if (c == '"' || c == '\\')
			text += '\\';
		text += c;
	}
	return text + "\"";
}
#endif

}	// namespace


bool
NativeWindow::Prepare(SDL_Window* window, const Hints& hints)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	Display* display = nullptr;
	Window xWindow = None;
	if (!x11_window(window, &display, &xWindow))
		return false;
	keep_content_in_place(display, xWindow);
	if (!hints.className.empty())
		set_class(display, xWindow, hints.className);
	if (hints.modal)
		add_modal_state(display, xWindow);
	if (!hints.startupID.empty())
		set_startup_id(display, xWindow, hints.startupID);
	XFlush(display);
	return true;
#else
	(void)window;
	(void)hints;
	return false;
#endif
}


bool
NativeWindow::MoveTo(SDL_Window* window, int32 x, int32 y)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	Display* display = nullptr;
	Window xWindow = None;
	if (!x11_window(window, &display, &xWindow))
		return false;
	XMoveWindow(display, xWindow, x, y);
	XFlush(display);
	return true;
#else
	(void)window;
	(void)x;
	(void)y;
	return false;
#endif
}


bool
NativeWindow::MayHaveMoved(const SDL_SysWMmsg* message, uint64* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	const XEvent* event = x11_event(message);
	if (event == nullptr)
		return false;
	// SDL asks for the windows' own structure events only: event and
	// window are the same.
	switch (event->type) {
		case ConfigureNotify:
			*window = uint64(event->xconfigure.window);
			return true;
		case ReparentNotify:
			*window = uint64(event->xreparent.window);
			return true;
		default:
			return false;
	}
#else
	(void)message;
	(void)window;
	return false;
#endif
}


bool
NativeWindow::PlaceAfter(const SDL_SysWMmsg* message, SDL_Window* window,
	int32* x, int32* y)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	const XEvent* event = x11_event(message);
	Display* display = nullptr;
	Window xWindow = None;
	if (event == nullptr || !x11_window(window, &display, &xWindow))
		return false;
	if (event->type == ConfigureNotify && event->xconfigure.send_event) {
		*x = event->xconfigure.x;
		*y = event->xconfigure.y;
		return true;
	}
	// The event's own coordinates are relative to a parent the window
	// may no longer have; the server's answer holds for now, and any
	// later change brings an event of its own.
	int left = 0;
	int top = 0;
	Window child = None;
	if (!XTranslateCoordinates(display, xWindow, DefaultRootWindow(display),
			0, 0, &left, &top, &child)) {
		return false;
	}
	*x = left;
	*y = top;
	return true;
#else
	(void)message;
	(void)window;
	(void)x;
	(void)y;
	return false;
#endif
}


bool
NativeWindow::EndStartup(SDL_Window* window, const std::string& startupID)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	Display* display = nullptr;
	Window xWindow = None;
	if (startupID.empty() || !x11_window(window, &display, &xWindow))
		return false;
	// The text goes to the root window in pieces of twenty bytes, the
	// first one marked as the beginning, the last one ending in its NUL.
	const std::string text = "remove: ID=" + quoted(startupID);
	const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
	const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
	const Window root = DefaultRootWindow(display);
	const size_t kPiece = 20;
	for (size_t start = 0; start <= text.size(); start += kPiece) {
		XEvent event = client_message(display, xWindow,
			start == 0 ? begin : more, 8);
		const size_t length = std::min(kPiece, text.size() + 1 - start);
		std::memcpy(event.xclient.data.b, text.c_str() + start, length);
		XSendEvent(display, root, False, PropertyChangeMask, &event);
	}
	XFlush(display);
	return true;
#else
	(void)window;
	(void)startupID;
	return false;
#endif
}

}	// namespace BPrivate
