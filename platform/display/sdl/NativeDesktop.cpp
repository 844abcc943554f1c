#include "NativeDesktop.h"

#include <SDL_syswm.h>

#include <Errors.h>
#include <InterfaceDefs.h>

namespace BPrivate {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
const unsigned int kGrabMask = ButtonPressMask | ButtonReleaseMask
	| PointerMotionMask;


bool
x11_info(SDL_Window* window, SDL_SysWMinfo* info)
{
	if (window == nullptr)
		return false;
	SDL_VERSION(&info->version);
	return SDL_GetWindowWMInfo(window, info)
		&& info->subsystem == SDL_SYSWM_X11;
}


// Whether the atom is the one of that name; never makes the atom.
bool
is_atom(Display* display, Atom atom, const char* name)
{
	return atom != None && atom == XInternAtom(display, name, True);
}
#endif

}	// namespace


NativeDesktop::~NativeDesktop()
{
	_Release();
}


uint64
NativeDesktop::X11Window(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	SDL_SysWMinfo info;
	if (x11_info(window, &info))
		return uint64(info.info.x11.window);
#else
	(void)window;
#endif
	return 0;
}


bool
NativeDesktop::SyncServer(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	SDL_SysWMinfo info;
	if (!x11_info(window, &info))
		return false;
	XSync(info.info.x11.display, False);
	return true;
#else
	(void)window;
	return false;
#endif
}


bool
NativeDesktop::QueryPointer(SDL_Window* window, int32* x, int32* y,
	uint32* buttons)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	SDL_SysWMinfo info;
	if (!x11_info(window, &info))
		return false;
	Display* display = info.info.x11.display;
	Window root = None;
	Window child = None;
	int rootX = 0;
	int rootY = 0;
	int windowX = 0;
	int windowY = 0;
	unsigned int mask = 0;
	if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child,
			&rootX, &rootY, &windowX, &windowY, &mask)) {
		return false;
	}
	*x = rootX;
	*y = rootY;
	*buttons = 0;
	if ((mask & Button1Mask) != 0)
		*buttons |= B_PRIMARY_MOUSE_BUTTON;
	if ((mask & Button3Mask) != 0)
		*buttons |= B_SECONDARY_MOUSE_BUTTON;
	if ((mask & Button2Mask) != 0)
		*buttons |= B_TERTIARY_MOUSE_BUTTON;
	return true;
#else
	(void)window;
	(void)x;
	(void)y;
	(void)buttons;
	return false;
#endif
}


bool
NativeDesktop::DroppedList(const SDL_SysWMmsg* message, uint64* window,
	std::string* list)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	if (message == nullptr || message->subsystem != SDL_SYSWM_X11
		|| message->msg.x11.event.type != SelectionNotify) {
		return false;
	}
	const XSelectionEvent& selection = message->msg.x11.event.xselection;
	Display* display = selection.display;
	if (display == nullptr || selection.property == None
		|| !is_atom(display, selection.selection, "XdndSelection")
		|| !is_atom(display, selection.target, "text/uri-list")) {
		return false;
	}
	// All of it in one read: the server holds the whole property already.
	const long kWholeProperty = 0x1fffffff;
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long after = 0;
	unsigned char* data = nullptr;
	const int status = XGetWindowProperty(display, selection.requestor,
		selection.property, 0, kWholeProperty, False, AnyPropertyType, &type,
		&format, &count, &after, &data);
	// A list the server could not hand over, or one not made of bytes,
	// names no files.
	list->clear();
	if (status == Success && format == 8 && data != nullptr)
		list->assign(reinterpret_cast<const char*>(data), size_t(count));
	if (data != nullptr)
		XFree(data);
	*window = uint64(selection.requestor);
	return true;
#else
	(void)message;
	(void)window;
	(void)list;
	return false;
#endif
}


status_t
NativeDesktop::GrabPointer(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	if (fGrabWindow == 0) {
		SDL_SysWMinfo info;
		if (!x11_info(window, &info))
			return B_ERROR;
		Display* display = info.info.x11.display;
		// Invisible and unmanaged, off the screen: only a place for the
		// held pointer's events that SDL leaves alone.
		XSetWindowAttributes attributes;
		attributes.override_redirect = True;
		attributes.event_mask = kGrabMask;
		const Window grabWindow = XCreateWindow(display,
			DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, InputOnly,
			CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
		if (grabWindow == None)
			return B_ERROR;
		XMapWindow(display, grabWindow);
		fDisplay = display;
		fGrabWindow = grabWindow;
	}
	Display* display = static_cast<Display*>(fDisplay);
	const int result = XGrabPointer(display, Window(fGrabWindow), True,
		kGrabMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
	XFlush(display);
	fGrabbing = result == GrabSuccess;
	return fGrabbing ? B_OK : B_ERROR;
#else
	(void)window;
	return B_ERROR;
#endif
}


void
NativeDesktop::KeepGrab()
{
#if defined(SDL_VIDEO_DRIVER_X11)
	if (!fGrabbing)
		return;
	Display* display = static_cast<Display*>(fDisplay);
	XGrabPointer(display, Window(fGrabWindow), True, kGrabMask, GrabModeAsync,
		GrabModeAsync, None, None, CurrentTime);
	XFlush(display);
#endif
}


void
NativeDesktop::UngrabPointer()
{
#if defined(SDL_VIDEO_DRIVER_X11)
	if (!fGrabbing)
		return;
	fGrabbing = false;
	Display* display = static_cast<Display*>(fDisplay);
	XUngrabPointer(display, CurrentTime);
	XFlush(display);
#endif
}


bool
NativeDesktop::PointerEventOf(const SDL_SysWMmsg* message,
	PointerEvent* event) const
{
#if defined(SDL_VIDEO_DRIVER_X11)
	if (!fGrabbing || message == nullptr
		|| message->subsystem != SDL_SYSWM_X11) {
		return false;
	}
	const XEvent& x = message->msg.x11.event;
	if (x.xany.window != Window(fGrabWindow))
		return false;
	switch (x.type) {
		case MotionNotify:
			event->kind = PointerEvent::kMoved;
			event->x = x.xmotion.x_root;
			event->y = x.xmotion.y_root;
			return true;
		case ButtonPress:
		case ButtonRelease:
			event->kind = x.type == ButtonPress ? PointerEvent::kPressed
				: PointerEvent::kReleased;
			event->x = x.xbutton.x_root;
			event->y = x.xbutton.y_root;
			event->button = int32(x.xbutton.button);
			return true;
		default:
			return false;
	}
#else
	(void)message;
	(void)event;
	return false;
#endif
}


void
NativeDesktop::_Release()
{
#if defined(SDL_VIDEO_DRIVER_X11)
	if (fGrabWindow == 0)
		return;
	Display* display = static_cast<Display*>(fDisplay);
	UngrabPointer();
	XDestroyWindow(display, Window(fGrabWindow));
	XFlush(display);
	fGrabWindow = 0;
#endif
}

}	// namespace BPrivate
