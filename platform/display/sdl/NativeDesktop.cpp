#include "NativeDesktop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
// For the hook that sees each event as it comes from the server.
#	include <X11/Xlibint.h>
#endif

#include <Errors.h>
#include <OS.h>

#include "InputMessage.h"
#include "X11Access.h"

namespace BPrivate {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
const unsigned int kGrabMask = ButtonPressMask | ButtonReleaseMask
	| PointerMotionMask;


// The hold's own bit of an X button; the server's state names only the
// first five.
#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's own handler ends the process at any protocol error, and some are
// no fault of ours: a drag source that quit before our answer reached it
// leaves a window that no longer exists. The error is told on standard
// error and the program goes on, so nothing the user has open is lost.
int
report_x_error(Display* display, XErrorEvent* error)
{
	char text[256] = "";
	XGetErrorText(display, error->error_code, text, sizeof(text));
	fprintf(stderr, "X error ignored: %s (request %d)\n", text,
		error->request_code);
	return 0;
}
#endif


unsigned int
button_bit(unsigned int button)
{
	return button < 32 ? 1u << button : 0;
}


unsigned int
buttons_of_state(unsigned int state)
{
	const unsigned int kMasks[] = { Button1Mask, Button2Mask, Button3Mask,
		Button4Mask, Button5Mask };
	unsigned int buttons = 0;
	for (unsigned int i = 0; i < 5; i++) {
		if ((state & kMasks[i]) != 0)
			buttons |= button_bit(i + 1);
	}
	return buttons;
}


// Where the pointer is on the screen and the server's state of its
// buttons and modifiers; false when the server could not say.
bool
query_pointer(Display* display, int* x, int* y, unsigned int* state)
{
	Window root = None;
	Window child = None;
	int windowX = 0;
	int windowY = 0;
	return XQueryPointer(display, DefaultRootWindow(display), &root, &child,
		x, y, &windowX, &windowY, state);
}


// The drag-and-drop protocol's messages and the names they are given on
// the one connection that takes the protocol; set on the display's
// thread, which alone reads that connection's events.
struct DropProtocol {
	Display*	display = nullptr;
	Atom		steps[4] = { None, None, None, None };
	Atom		renamed[4] = { None, None, None, None };
	Bool		(*convert)(Display*, XEvent*, xEvent*) = nullptr;
};
DropProtocol sDropProtocol;

const char* const kProtocolSteps[] = { "XdndEnter", "XdndPosition",
	"XdndLeave", "XdndDrop" };


// Xlib's own conversion of the event, then: a message of the protocol is
// renamed, so that SDL leaves it to the display (see NativeDrops.h).
Bool
take_drop_step(Display* display, XEvent* event, xEvent* wire)
{
	const Bool queued = sDropProtocol.convert(display, event, wire);
	if (!queued || display != sDropProtocol.display
		|| event->type != ClientMessage || event->xclient.format != 32) {
		return queued;
	}
	for (int i = 0; i < 4; i++) {
		if (event->xclient.message_type == sDropProtocol.steps[i]) {
			event->xclient.message_type = sDropProtocol.renamed[i];
			break;
		}
	}
	return queued;
}


// Whether the atom is the one of that name; never makes the atom.
bool
is_atom(Display* display, Atom atom, const char* name)
{
	return atom != None && atom == XInternAtom(display, name, True);
}
#endif

}	// namespace


#if defined(SDL_VIDEO_DRIVER_X11)
// The held pointer, on a connection to the server of its own and a thread
// that alone uses that connection. The display's thread asks for the hold
// and its end and waits for the server's answer; the events go to the
// handler as they are read.
//
// The hold freezes the pointer after each press and release until that
// event is handled here: when the pointer is let go after the last
// button's release, no event can be on its way to the hold any more, and
// the next press goes to whichever window is under the pointer.
class NativeDesktop::PointerHold {
public:
	explicit				PointerHold(PointerHandler handler);
							~PointerHold();

	// Connects to the server named displayName and starts the thread.
			status_t		Open(const char* displayName);
			status_t		Grab() { return _Ask(kGrab); }
			void			Release() { _Ask(kRelease); }

private:
	enum Request {
		kGrab,
		kRelease,
	};
	struct Asked {
		Request			request;
		std::promise<status_t> answer;
	};

	// From the display's thread.
			status_t		_Ask(Request request);
			void			_Wake();

	// The hold's thread.
			void			_Run();
			bool			_Serve();
			void			_Stop();
			status_t		_Grab();
			void			_Release();
			status_t		_Take();
			void			_Thaw();
			void			_Ungrab();
			bool			_Wait();
			void			_ReadEvents();
			void			_Button(const XButtonEvent& event);
			void			_Deliver(PointerEvent::Kind kind, int x, int y,
								unsigned int button);

			PointerHandler	fHandler;
			Display*		fDisplay = nullptr;
			Window			fWindow = None;
			int				fWake[2] = { -1, -1 };
			std::thread		fThread;

			std::mutex		fLock;
			std::deque<Asked> fAsked;
			bool			fQuitting = false;
			bool			fStopped = false;

	// The hold's thread alone, once it runs.
	// Whether the display wants the pointer held, and whether the server
	// holds it for this connection.
			bool			fWanted = false;
			bool			fHeld = false;
	// The buttons down, as the events read so far left them.
			unsigned int	fDown = 0;
};


NativeDesktop::PointerHold::PointerHold(PointerHandler handler)
	:
	fHandler(std::move(handler))
{
}


NativeDesktop::PointerHold::~PointerHold()
{
	if (fThread.joinable()) {
		{
			std::lock_guard<std::mutex> lock(fLock);
			fQuitting = true;
		}
		_Wake();
		fThread.join();
	}
	if (fDisplay != nullptr) {
		if (fHeld)
			XUngrabPointer(fDisplay, CurrentTime);
		if (fWindow != None)
			XDestroyWindow(fDisplay, fWindow);
		XCloseDisplay(fDisplay);
	}
	for (int fd : fWake) {
		if (fd >= 0)
			close(fd);
	}
}


status_t
NativeDesktop::PointerHold::Open(const char* displayName)
{
	fDisplay = XOpenDisplay(displayName);
	if (fDisplay == nullptr)
		return B_ERROR;
	// Invisible and unmanaged, off the screen: only a place for the held
	// pointer's events.
	XSetWindowAttributes attributes;
	attributes.override_redirect = True;
	fWindow = XCreateWindow(fDisplay, DefaultRootWindow(fDisplay), -1, -1, 1,
		1, 0, 0, InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
	if (fWindow == None)
		return B_ERROR;
	XMapWindow(fDisplay, fWindow);
	XSync(fDisplay, False);
	if (pipe2(fWake, O_CLOEXEC | O_NONBLOCK) != 0)
		return B_ERROR;
	// From here on the connection is the thread's alone.
	fThread = std::thread([this] { _Run(); });
	return B_OK;
}


status_t
NativeDesktop::PointerHold::_Ask(Request request)
{
	std::future<status_t> answer;
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (fStopped)
			return B_ERROR;
		fAsked.push_back(Asked{ request, std::promise<status_t>() });
		answer = fAsked.back().answer.get_future();
	}
	_Wake();
	return answer.get();
}


void
NativeDesktop::PointerHold::_Wake()
{
	// A full pipe already wakes the thread.
	const char byte = 0;
	if (write(fWake[1], &byte, 1) < 0 && errno != EAGAIN)
		fprintf(stderr, "pointer hold: cannot wake its thread (%s)\n",
			strerror(errno));
}


void
NativeDesktop::PointerHold::_Run()
{
	while (_Serve()) {
		_ReadEvents();
		if (!_Wait())
			break;
	}
	_Stop();
}


bool
NativeDesktop::PointerHold::_Serve()
{
	std::deque<Asked> asked;
	bool quitting = false;
	{
		std::lock_guard<std::mutex> lock(fLock);
		asked.swap(fAsked);
		quitting = fQuitting;
	}
	for (Asked& each : asked) {
		if (each.request == kGrab)
			each.answer.set_value(_Grab());
		else {
			_Release();
			// What the server sent while it held the pointer is handed on
			// before the release is told: it happened before.
			_ReadEvents();
			each.answer.set_value(B_OK);
		}
	}
	return !quitting;
}


void
NativeDesktop::PointerHold::_Stop()
{
	// Nothing asked from now on waits for an answer that cannot come.
	std::deque<Asked> asked;
	{
		std::lock_guard<std::mutex> lock(fLock);
		fStopped = true;
		asked.swap(fAsked);
	}
	for (Asked& each : asked)
		each.answer.set_value(B_ERROR);
}


status_t
NativeDesktop::PointerHold::_Grab()
{
	fWanted = true;
	if (fHeld)
		return B_OK;
	return _Take();
}


void
NativeDesktop::PointerHold::_Release()
{
	fWanted = false;
	// The press in progress ends held: its release comes here too.
	if (fHeld && fDown == 0)
		_Ungrab();
}


status_t
NativeDesktop::PointerHold::_Take()
{
	// The server has the hold once it answers.
	const int result = XGrabPointer(fDisplay, fWindow, False, kGrabMask,
		GrabModeSync, GrabModeAsync, None, None, CurrentTime);
	if (result == AlreadyGrabbed || result == GrabFrozen)
		return B_BUSY;
	if (result != GrabSuccess)
		return B_ERROR;
	fHeld = true;
	// Frozen, the pointer's state is the one the events to come start
	// from.
	int rootX = 0;
	int rootY = 0;
	unsigned int state = 0;
	fDown = 0;
	if (query_pointer(fDisplay, &rootX, &rootY, &state))
		fDown = buttons_of_state(state);
	_Thaw();
	return B_OK;
}


void
NativeDesktop::PointerHold::_Thaw()
{
	// Until the next press or release.
	XAllowEvents(fDisplay, SyncPointer, CurrentTime);
	XFlush(fDisplay);
}


void
NativeDesktop::PointerHold::_Ungrab()
{
	XUngrabPointer(fDisplay, CurrentTime);
	// Let go once the server answers.
	XSync(fDisplay, False);
	fHeld = false;
}


bool
NativeDesktop::PointerHold::_Wait()
{
	pollfd fds[2] = {
		{ ConnectionNumber(fDisplay), POLLIN, 0 },
		{ fWake[0], POLLIN, 0 },
	};
	if (poll(fds, 2, -1) < 0) {
		if (errno == EINTR)
			return true;
		fprintf(stderr, "pointer hold: cannot wait for the server (%s)\n",
			strerror(errno));
		return false;
	}
	if ((fds[1].revents & POLLIN) != 0) {
		char bytes[64];
		while (read(fWake[0], bytes, sizeof(bytes)) > 0) {
		}
	}
	return true;
}


void
NativeDesktop::PointerHold::_ReadEvents()
{
	// What the answers to this thread's requests brought along too.
	while (XPending(fDisplay) > 0) {
		XEvent event;
		XNextEvent(fDisplay, &event);
		switch (event.type) {
			case MotionNotify:
				_Deliver(PointerEvent::kMoved, event.xmotion.x_root,
					event.xmotion.y_root, 0);
				break;
			case ButtonPress:
			case ButtonRelease:
				_Button(event.xbutton);
				break;
			default:
				break;
		}
	}
}


void
NativeDesktop::PointerHold::_Button(const XButtonEvent& event)
{
	const bool pressed = event.type == ButtonPress;
	if (pressed)
		fDown |= button_bit(event.button);
	else
		fDown &= ~button_bit(event.button);
	_Deliver(pressed ? PointerEvent::kPressed : PointerEvent::kReleased,
		event.x_root, event.y_root, event.button);
	if (!fHeld) {
		// Pressed before the server had the pointer let go: the hold
		// comes back for the rest of the press, so that its release
		// comes here too and not to a window that never saw the press.
		if (pressed && _Take() == B_OK && !fWanted && fDown == 0)
			_Ungrab();
		return;
	}
	if (!fWanted && fDown == 0)
		_Ungrab();
	else
		_Thaw();
}


void
NativeDesktop::PointerHold::_Deliver(PointerEvent::Kind kind, int x, int y,
	unsigned int button)
{
	PointerEvent event;
	event.kind = kind;
	event.x = x;
	event.y = y;
	event.button = int32(button);
	event.when = system_time();
	fHandler(event);
}
#else
class NativeDesktop::PointerHold {
};
#endif


NativeDesktop::NativeDesktop(PointerHandler handler)
	:
	fHandler(std::move(handler))
{
#if defined(SDL_VIDEO_DRIVER_X11)
	XSetErrorHandler(report_x_error);
#endif
}


NativeDesktop::~NativeDesktop()
{
#if defined(SDL_VIDEO_DRIVER_X11)
	Display* display = static_cast<Display*>(fAskingDisplay);
	if (display != nullptr && sDropProtocol.display == display) {
		XLockDisplay(display);
		XESetWireToEvent(display, ClientMessage, sDropProtocol.convert);
		XUnlockDisplay(display);
		sDropProtocol = DropProtocol();
	}
#endif
}


void
NativeDesktop::TakeDropProtocol(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	Display* display = nullptr;
	Window xWindow = None;
	if (fAskingDisplay != nullptr || sDropProtocol.display != nullptr
		|| !x11_window(window, &display, &xWindow)) {
		return;
	}
	XLockDisplay(display);
	for (int i = 0; i < 4; i++) {
		sDropProtocol.steps[i] = XInternAtom(display, kProtocolSteps[i],
			False);
		sDropProtocol.renamed[i] = XInternAtom(display, kRenamedDropSteps[i],
			False);
	}
	sDropProtocol.convert = XESetWireToEvent(display, ClientMessage,
		take_drop_step);
	sDropProtocol.display = display;
	XUnlockDisplay(display);
	fAskingDisplay = display;
#else
	(void)window;
#endif
}


uint64
NativeDesktop::X11Window(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	Display* display = nullptr;
	Window xWindow = None;
	if (x11_window(window, &display, &xWindow))
		return uint64(xWindow);
#else
	(void)window;
#endif
	return 0;
}


bool
NativeDesktop::ResourceText(std::string* text)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	if (text == nullptr)
		return false;
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr)
		return false;
	const char* resources = XResourceManagerString(display);
	const bool found = resources != nullptr;
	if (found)
		*text = resources;
	XCloseDisplay(display);
	return found;
#else
	(void)text;
	return false;
#endif
}


bool
NativeDesktop::SyncServer(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	Display* display = nullptr;
	Window xWindow = None;
	if (!x11_window(window, &display, &xWindow))
		return false;
	XSync(display, False);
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
	Display* display = nullptr;
	Window xWindow = None;
	if (!x11_window(window, &display, &xWindow))
		return false;
	int rootX = 0;
	int rootY = 0;
	unsigned int mask = 0;
	if (!query_pointer(display, &rootX, &rootY, &mask))
		return false;
	*x = rootX;
	*y = rootY;
	*buttons = 0;
	if ((mask & Button1Mask) != 0)
		*buttons |= kPrimaryButton;
	if ((mask & Button3Mask) != 0)
		*buttons |= kSecondaryButton;
	if ((mask & Button2Mask) != 0)
		*buttons |= kTertiaryButton;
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
	const XEvent* event = x11_event(message);
	if (event == nullptr || event->type != SelectionNotify)
		return false;
	const XSelectionEvent& selection = event->xselection;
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


bool
NativeDesktop::ButtonPoint(const SDL_SysWMmsg* message, uint64* window,
	int32* x, int32* y)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	const XEvent* event = x11_event(message);
	if (event == nullptr
		|| (event->type != ButtonPress && event->type != ButtonRelease)) {
		return false;
	}
	*window = uint64(event->xbutton.window);
	*x = event->xbutton.x_root;
	*y = event->xbutton.y_root;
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
NativeDesktop::SendRelease(SDL_Window* window, const PointerEvent& release)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	Display* display = nullptr;
	Window xWindow = None;
	if (!x11_window(window, &display, &xWindow) || release.button < 1)
		return false;
	int left = 0;
	int top = 0;
	SDL_GetWindowPosition(window, &left, &top);
	XEvent event;
	std::memset(&event, 0, sizeof(event));
	XButtonEvent& button = event.xbutton;
	button.type = ButtonRelease;
	button.display = display;
	button.window = xWindow;
	button.root = DefaultRootWindow(display);
	button.subwindow = None;
	button.time = CurrentTime;
	button.x = release.x - left;
	button.y = release.y - top;
	button.x_root = release.x;
	button.y_root = release.y;
	// The state before the event: the button still down.
	if (release.button <= 5)
		button.state = Button1Mask << (release.button - 1);
	button.button = (unsigned int)release.button;
	button.same_screen = True;
	const Status sent = XSendEvent(display, button.window, False,
		ButtonReleaseMask, &event);
	XFlush(display);
	return sent != 0;
#else
	(void)window;
	(void)release;
	return false;
#endif
}


status_t
NativeDesktop::GrabPointer(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	if (fHold == nullptr) {
		Display* display = nullptr;
		Window xWindow = None;
		if (!x11_window(window, &display, &xWindow))
			return B_ERROR;
		// The server SDL shows the windows on, whatever DISPLAY says now.
		auto hold = std::make_unique<PointerHold>(fHandler);
		if (hold->Open(DisplayString(display)) != B_OK)
			return B_ERROR;
		fHold = std::move(hold);
	}
	return fHold->Grab();
#else
	(void)window;
	return B_ERROR;
#endif
}


void
NativeDesktop::UngrabPointer()
{
#if defined(SDL_VIDEO_DRIVER_X11)
	if (fHold != nullptr)
		fHold->Release();
#endif
}

}	// namespace BPrivate
