#include "desktop/XClient.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include <cairo.h>
#include <poll.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace pelko_test {

namespace {

// A failed request (a window gone meanwhile) must not end the test
// program, which is what Xlib does by default.
int
note_error(Display*, XErrorEvent* error)
{
	std::fprintf(stderr, "X error %d on request %d\n", int(error->error_code),
		int(error->request_code));
	// Xlib ignores this value; returning at all is what lets the program go on.
	return 0;
}


// Reads a whole property; the caller frees the data with XFree.
bool
get_property(Display* display, Window window, Atom property, Atom* type,
	int* format, unsigned long* count, unsigned char** data)
{
	unsigned long after = 0;
	*data = nullptr;
	// The length counts 32-bit units, so up to 64 MiB are read, and False leaves the property in
	// place. A property that does not exist still reports Success, with type None and no data,
	// hence the second test.
	return XGetWindowProperty(display, window, property, 0, 1 << 24, False,
		AnyPropertyType, type, format, count, &after, data) == Success
		&& *data != nullptr;
}


// X names Latin-1 characters by their code, the others by their code
// point above 0x01000000.
KeySym
keysym_for(uint32_t codePoint)
{
	// For example, U+00E9 gives 0xe9 and U+753B gives 0x0100753b.
	return codePoint < 0x100 ? KeySym(codePoint)
		: KeySym(0x01000000 | codePoint);
}


// Returns true once an event is queued, without taking it off the queue. XPending comes before
// poll because Xlib may already have read events from the socket, which poll would then not
// report; it also sends requests still buffered.
bool
wait_for_event(Display* display, std::chrono::steady_clock::time_point deadline)
{
	while (XPending(display) == 0) {
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
			deadline - std::chrono::steady_clock::now()).count();
		if (left <= 0)
			return false;
		// Waits at most 100 ms a turn, then looks at the queue and the deadline again. A signal
		// that interrupts poll only starts another turn.
		pollfd waiting = { ConnectionNumber(display), POLLIN, 0 };
		// Waits for the server's event, with a deadline; not a sleep.
		if (poll(&waiting, 1, int(std::min<long long>(left, 100))) < 0
			&& errno != EINTR) {
			return false;
		}
	}
	return true;
}

}	// namespace


XClient::XClient()
{
	fDisplay = XOpenDisplay(nullptr);
	// The handler belongs to the whole process, so it also gets the errors of other Xlib
	// connections in it, and it stays after this client is gone.
	if (fDisplay != nullptr)
		XSetErrorHandler(note_error);
}


XClient::~XClient()
{
	// Closing the connection also makes the server destroy the clipboard window and end its
	// ownership of the clipboard.
	if (fDisplay != nullptr)
		XCloseDisplay(fDisplay);
}


void
XClient::Sync()
{
	// False keeps the events already queued, which the clipboard loops may still need.
	XSync(fDisplay, False);
}


void
XClient::DestroyMissingWindow()
{
	// An ID of another client's range that the server never handed out.
	XDestroyWindow(fDisplay, 0x1ffffffe);
	// The error comes back before the sync's reply, so the handler has run when this returns.
	XSync(fDisplay, False);
}


// #pragma mark - The user's hands


void
XClient::MovePointer(int x, int y)
{
	// Screen -1 means the one the pointer is on; x and y are absolute there.
	XTestFakeMotionEvent(fDisplay, -1, x, y, CurrentTime);
	Sync();
}


void
XClient::PressButton(int button)
{
	XTestFakeButtonEvent(fDisplay, unsigned(button), True, CurrentTime);
	Sync();
}


void
XClient::ReleaseButton(int button)
{
	XTestFakeButtonEvent(fDisplay, unsigned(button), False, CurrentTime);
	Sync();
}


void
XClient::Click(int x, int y, int button)
{
	// The pointer moves first, since a button event goes to wherever the pointer is.
	MovePointer(x, y);
	PressButton(button);
	ReleaseButton(button);
}


void
XClient::PressKey(const char* keysym)
{
	// The key stays down until ReleaseKey(), so a modifier can be held around TypeKey(). Shift is
	// not added: where "a" and "A" share a key, both names press the same one.
	XTestFakeKeyEvent(fDisplay, _Keycode(keysym), True, CurrentTime);
	Sync();
}


void
XClient::ReleaseKey(const char* keysym)
{
	XTestFakeKeyEvent(fDisplay, _Keycode(keysym), False, CurrentTime);
	Sync();
}


void
XClient::TypeKey(const char* keysym)
{
	PressKey(keysym);
	ReleaseKey(keysym);
}


void
XClient::MapCharacters(const std::vector<uint32_t>& codePoints)
{
	int low = 0;
	int high = 0;
	XDisplayKeycodes(fDisplay, &low, &high);
	for (uint32_t codePoint : codePoints) {
		KeySym symbol = keysym_for(codePoint);
		// The character already has a key in the layout.
		if (XKeysymToKeycode(fDisplay, symbol) != 0)
			continue;
		// The map is fetched anew for each character, as the previous turn may have filled a key.
		// It holds perCode symbols for each key: with low 8 and perCode 7, key 10 has entries 14
		// to 20.
		int perCode = 0;
		KeySym* map = XGetKeyboardMapping(fDisplay, KeyCode(low),
			high - low + 1, &perCode);
		// The last key that gives nothing.
		int spare = 0;
		// Zero can stand for "none found" because X keycodes start at 8.
		for (int code = high; code >= low && spare == 0; code--) {
			bool empty = true;
			for (int i = 0; i < perCode; i++) {
				if (map[(code - low) * perCode + i] != NoSymbol)
					empty = false;
			}
			if (empty)
				spare = code;
		}
		XFree(map);
		// With no free key left, this character and those after it stay unmapped, and the caller
		// is not told.
		if (spare == 0)
			return;
		XChangeKeyboardMapping(fDisplay, spare, 1, &symbol, 1);
		Sync();
	}
}


void
XClient::TypeCharacter(uint32_t codePoint)
{
	const KeySym symbol = keysym_for(codePoint);
	const unsigned int code = XKeysymToKeycode(fDisplay, symbol);
	// A character on no key is skipped silently. No modifier is pressed for the others, so they
	// must be a key's first symbol, which is where MapCharacters() puts them.
	if (code == 0)
		return;
	XTestFakeKeyEvent(fDisplay, code, True, CurrentTime);
	XTestFakeKeyEvent(fDisplay, code, False, CurrentTime);
	Sync();
}


// #pragma mark - The window manager's part


void
XClient::CloseWindow(uint64_t window)
{
	// This is the message a window manager sends for the close box. It only asks: the program
	// decides what to do, so the window may still exist on return.
	XEvent event;
	std::memset(&event, 0, sizeof(event));
	event.xclient.type = ClientMessage;
	event.xclient.window = Window(window);
	event.xclient.message_type = XInternAtom(fDisplay, "WM_PROTOCOLS", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = long(XInternAtom(fDisplay, "WM_DELETE_WINDOW",
		False));
	event.xclient.data.l[1] = CurrentTime;
	// With an empty event mask the server delivers the event to the client that created the
	// window.
	XSendEvent(fDisplay, Window(window), False, NoEventMask, &event);
	Sync();
}


void
XClient::MoveWindow(uint64_t window, int x, int y)
{
	XMoveWindow(fDisplay, Window(window), x, y);
	Sync();
}


void
XClient::SetResources(const std::string& text)
{
	// Replaces the whole property, so resources set earlier are lost unless the text repeats them.
	XChangeProperty(fDisplay, DefaultRootWindow(fDisplay),
		XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
		reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
	Sync();
}


void
XClient::Focus(uint64_t window)
{
	XSetInputFocus(fDisplay, Window(window), RevertToPointerRoot, CurrentTime);
	Sync();
}


void
XClient::ResizeWindow(uint64_t window, int width, int height)
{
	XResizeWindow(fDisplay, Window(window), unsigned(width), unsigned(height));
	Sync();
}


// #pragma mark - Reading the server


std::vector<uint64_t>
XClient::StackingOrder()
{
	std::vector<uint64_t> windows;
	Window root = None;
	Window parent = None;
	Window* children = nullptr;
	unsigned int count = 0;
	if (XQueryTree(fDisplay, DefaultRootWindow(fDisplay), &root, &parent,
			&children, &count)) {
		// The server lists children bottom to top, and the loop keeps that order. Unmapped windows
		// are in the list too; IsShown() tells them apart.
		for (unsigned int i = 0; i < count; i++)
			windows.push_back(children[i]);
		XFree(children);
	}
	return windows;
}


uint64_t
XClient::FocusWindow()
{
	// The result may also be 0 (None) or 1 (PointerRoot), which are not windows.
	Window focus = None;
	int revert = 0;
	XGetInputFocus(fDisplay, &focus, &revert);
	return focus;
}


std::string
XClient::Title(uint64_t window)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned char* data = nullptr;
	std::string title;
	// A window without this property, or one already gone, gives an empty title.
	if (get_property(fDisplay, Window(window),
			XInternAtom(fDisplay, "_NET_WM_NAME", False), &type, &format,
			&count, &data)) {
		title.assign(reinterpret_cast<char*>(data), count);
	}
	if (data != nullptr)
		XFree(data);
	return title;
}


bool
XClient::IsOverrideRedirect(uint64_t window)
{
	XWindowAttributes attributes;
	return XGetWindowAttributes(fDisplay, Window(window), &attributes)
		&& attributes.override_redirect;
}


bool
XClient::IsShown(uint64_t window)
{
	XWindowAttributes attributes;
	// IsViewable needs the window and all its ancestors mapped; a window covered by others still
	// counts.
	return XGetWindowAttributes(fDisplay, Window(window), &attributes)
		&& attributes.map_state == IsViewable;
}


uint64_t
XClient::ShownWindow(const std::string& title)
{
	for (uint64_t window : StackingOrder()) {
		if (IsShown(window) && Title(window) == title)
			return window;
	}
	return 0;
}


bool
XClient::IsDrawn(uint64_t window)
{
	int left = 0, top = 0, width = 0, height = 0;
	if (!Geometry(window, &left, &top, &width, &height))
		return false;
	const std::vector<uint32_t> pixels = Grab(left + width / 2,
		top + height / 2, 1, 1);
	return !pixels.empty() && pixels[0] != 0;
}


bool
XClient::Geometry(uint64_t window, int* x, int* y, int* width, int* height)
{
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(fDisplay, Window(window), &attributes))
		return false;
	// The attributes give a position relative to the parent, so the window's own origin is
	// translated to the root instead.
	Window child = None;
	XTranslateCoordinates(fDisplay, Window(window), DefaultRootWindow(fDisplay),
		0, 0, x, y, &child);
	*width = attributes.width;
	*height = attributes.height;
	return true;
}


bool
XClient::FixedSize(uint64_t window)
{
	XSizeHints hints;
	long supplied = 0;
	if (!XGetWMNormalHints(fDisplay, Window(window), &hints, &supplied))
		return false;
	// The flags come first, as a size without its flag means nothing. A minimum and maximum of 501
	// by 250 is fixed; a minimum alone is not.
	return (hints.flags & PMinSize) != 0 && (hints.flags & PMaxSize) != 0
		&& hints.min_width == hints.max_width
		&& hints.min_height == hints.max_height;
}


std::vector<uint32_t>
XClient::Icon(uint64_t window, int* width, int* height)
{
	std::vector<uint32_t> pixels;
	*width = 0;
	*height = 0;
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned char* data = nullptr;
	if (get_property(fDisplay, Window(window),
			XInternAtom(fDisplay, "_NET_WM_ICON", False), &type, &format,
			&count, &data) && format == 32 && count >= 2) {
		// 32-bit properties come as longs.
		const long* values = reinterpret_cast<const long*>(data);
		// The data is width, height, then the pixels row by row, each in a long even where a long
		// has 64 bits.
		const unsigned long w = (unsigned long)values[0];
		const unsigned long h = (unsigned long)values[1];
		// A 16 by 16 icon needs 2 + 256 = 258 values. With fewer, the size stays 0 by 0 and the
		// result empty.
		if (count >= 2 + w * h) {
			*width = int(w);
			*height = int(h);
			for (unsigned long i = 0; i < w * h; i++)
				pixels.push_back(uint32_t(values[2 + i]));
		}
	}
	if (data != nullptr)
		XFree(data);
	return pixels;
}


std::vector<uint64_t>
XClient::ClientWindows()
{
	const Atom wmState = XInternAtom(fDisplay, "WM_STATE", False);
	std::vector<uint64_t> clients;
	// The managed window inside a frame carries WM_STATE.
	std::function<bool(Window)> find_client = [&](Window window) {
		Atom type = None;
		int format = 0;
		unsigned long count = 0;
		unsigned char* data = nullptr;
		const bool managed = get_property(fDisplay, window, wmState, &type,
			&format, &count, &data);
		if (data != nullptr)
			XFree(data);
		if (managed) {
			clients.push_back(window);
			return true;
		}
		Window root = None;
		Window parent = None;
		Window* children = nullptr;
		unsigned int childCount = 0;
		bool found = false;
		if (XQueryTree(fDisplay, window, &root, &parent, &children,
				&childCount)) {
			for (unsigned int i = 0; i < childCount; i++)
				found = find_client(children[i]) || found;
			XFree(children);
		}
		return found;
	};
	for (uint64_t window : StackingOrder()) {
		if (!find_client(Window(window)))
			clients.push_back(window);
	}
	return clients;
}


uint64_t
XClient::TransientFor(uint64_t window)
{
	Window parent = None;
	if (!XGetTransientForHint(fDisplay, Window(window), &parent))
		return 0;
	return parent;
}


uint64_t
XClient::ShownModalFor(uint64_t owner)
{
	for (uint64_t window : ClientWindows()) {
		if (window == owner || !IsShown(window) || TransientFor(window) != owner)
			continue;
		const std::vector<std::string> state = AtomNames(window,
			"_NET_WM_STATE");
		if (std::find(state.begin(), state.end(), "_NET_WM_STATE_MODAL")
				!= state.end()) {
			return window;
		}
	}
	return 0;
}


std::vector<std::string>
XClient::AtomNames(uint64_t window, const char* property)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned char* data = nullptr;
	std::vector<std::string> names;
	if (get_property(fDisplay, Window(window),
			XInternAtom(fDisplay, property, False), &type, &format, &count,
			&data) && format == 32) {
		const unsigned long* atoms = reinterpret_cast<unsigned long*>(data);
		for (unsigned long i = 0; i < count; i++) {
			char* name = XGetAtomName(fDisplay, Atom(atoms[i]));
			if (name != nullptr) {
				names.push_back(name);
				XFree(name);
			}
		}
	}
	if (data != nullptr)
		XFree(data);
	return names;
}


std::string
XClient::Class(uint64_t window)
{
	XClassHint hint = { nullptr, nullptr };
	if (!XGetClassHint(fDisplay, Window(window), &hint))
		return std::string();
	std::string text = std::string(hint.res_name != nullptr ? hint.res_name
		: "") + "/" + (hint.res_class != nullptr ? hint.res_class : "");
	XFree(hint.res_name);
	XFree(hint.res_class);
	return text;
}


std::vector<long>
XClient::Cardinals(uint64_t window, const char* property)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned char* data = nullptr;
	std::vector<long> values;
	if (get_property(fDisplay, Window(window),
			XInternAtom(fDisplay, property, False), &type, &format, &count,
			&data) && format == 32) {
		const unsigned long* numbers = reinterpret_cast<unsigned long*>(data);
		values.assign(numbers, numbers + count);
	}
	if (data != nullptr)
		XFree(data);
	return values;
}


bool
XClient::HasWindowManager()
{
	return !AtomNames(DefaultRootWindow(fDisplay), "_NET_SUPPORTED").empty();
}


bool
XClient::IsFramed(uint64_t window)
{
	const std::vector<long> extents = Cardinals(window, "_NET_FRAME_EXTENTS");
	if (extents.size() != 4)
		return false;
	Window root = None;
	Window parent = None;
	Window* children = nullptr;
	unsigned int count = 0;
	if (!XQueryTree(fDisplay, Window(window), &root, &parent, &children,
			&count)) {
		return false;
	}
	if (children != nullptr)
		XFree(children);
	XWindowAttributes attributes;
	return parent != root
		&& XGetWindowAttributes(fDisplay, Window(window), &attributes)
		&& attributes.x == extents[0] && attributes.y == extents[2];
}


bool
XClient::WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
	_Watch();
	const auto deadline = std::chrono::steady_clock::now()
		+ std::chrono::milliseconds(timeoutMs);
	while (true) {
		_ReadEvents();
		if (done())
			return true;
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
			deadline - std::chrono::steady_clock::now()).count();
		if (left <= 0)
			return done();
		// Woken by the server's next event; what comes without one (the
		// program's exit, its pixels) is looked at again within a short
		// while.
		pollfd waiting = { ConnectionNumber(fDisplay), POLLIN, 0 };
		if (XPending(fDisplay) == 0
			&& poll(&waiting, 1, int(std::min<long long>(left, 50))) < 0
			&& errno != EINTR) {
			return done();
		}
	}
}


void
XClient::_Watch()
{
	if (fWatching)
		return;
	fWatching = true;
	// The root tells of windows coming and going, of its properties and
	// of the messages sent to it (the startup notification's).
	XSelectInput(fDisplay, DefaultRootWindow(fDisplay),
		SubstructureNotifyMask | PropertyChangeMask);
	XSync(fDisplay, False);
}


void
XClient::_ReadEvents()
{
	const Atom begin = XInternAtom(fDisplay, "_NET_STARTUP_INFO_BEGIN", False);
	const Atom more = XInternAtom(fDisplay, "_NET_STARTUP_INFO", False);
	while (XPending(fDisplay) > 0) {
		XEvent event;
		XNextEvent(fDisplay, &event);
		if (event.type == CreateNotify) {
			// The program's windows tell of their own changes too.
			XSelectInput(fDisplay, event.xcreatewindow.window,
				PropertyChangeMask | StructureNotifyMask
				| SubstructureNotifyMask);
			continue;
		}
		if (event.type != ClientMessage || event.xclient.format != 8
			|| (event.xclient.message_type != begin
				&& event.xclient.message_type != more)) {
			continue;
		}
		if (event.xclient.message_type == begin)
			fStartupText.clear();
		const char* bytes = event.xclient.data.b;
		const size_t length = strnlen(bytes, 20);
		fStartupText.append(bytes, length);
		if (length < 20) {
			fStartupMessages.push_back(fStartupText);
			fStartupText.clear();
		}
	}
}


std::vector<uint32_t>
XClient::Grab(int x, int y, int width, int height)
{
	std::vector<uint32_t> pixels;
	XImage* image = XGetImage(fDisplay, DefaultRootWindow(fDisplay), x, y,
		unsigned(width), unsigned(height), AllPlanes, ZPixmap);
	// The server refuses a rectangle that reaches outside the screen, and the result is then
	// empty.
	if (image == nullptr)
		return pixels;
	pixels.reserve(size_t(width) * size_t(height));
	for (int row = 0; row < height; row++) {
		for (int column = 0; column < width; column++)
			pixels.push_back(uint32_t(XGetPixel(image, column, row)) & 0xffffff);
	}
	XDestroyImage(image);
	return pixels;
}


bool
XClient::SavePNG(const std::vector<uint32_t>& pixels, int width, int height,
	const std::string& path)
{
	if (pixels.size() != size_t(width) * size_t(height) || width <= 0)
		return false;
	// The surface borrows the pixels rather than copying them, so they must outlive it. Each
	// uint32_t is one RGB24 pixel, hence the row length of width * 4 bytes.
	cairo_surface_t* surface = cairo_image_surface_create_for_data(
		(unsigned char*)pixels.data(), CAIRO_FORMAT_RGB24, width, height,
		width * 4);
	const cairo_status_t status = cairo_surface_write_to_png(surface,
		path.c_str());
	cairo_surface_destroy(surface);
	return status == CAIRO_STATUS_SUCCESS;
}


// #pragma mark - The clipboard


bool
XClient::ReadClipboard(std::string* text)
{
	return ReadSelection("CLIPBOARD", text);
}


bool
XClient::ReadSelection(const char* selection, std::string* text)
{
	const Window window = Window(_OwnWindow());
	const Atom clipboard = XInternAtom(fDisplay, selection, False);
	const Atom utf8 = XInternAtom(fDisplay, "UTF8_STRING", False);
	const Atom property = XInternAtom(fDisplay, "PELKO_PASTE", False);
	XConvertSelection(fDisplay, clipboard, utf8, property, window,
		CurrentTime);
	XFlush(fDisplay);
	const auto deadline = std::chrono::steady_clock::now()
		+ std::chrono::seconds(10);
	while (wait_for_event(fDisplay, deadline)) {
		XEvent event;
		XNextEvent(fDisplay, &event);
		if (event.type != SelectionNotify)
			continue;
		if (event.xselection.property == None)
			return false;
		Atom type = None;
		int format = 0;
		unsigned long count = 0;
		unsigned char* data = nullptr;
		const bool got = get_property(fDisplay, window, property, &type,
			&format, &count, &data);
		if (got)
			text->assign(reinterpret_cast<char*>(data), count);
		if (data != nullptr)
			XFree(data);
		return got;
	}
	return false;
}


bool
XClient::TakeClipboard()
{
	const Window window = Window(_OwnWindow());
	const Atom clipboard = XInternAtom(fDisplay, "CLIPBOARD", False);
	XSetSelectionOwner(fDisplay, clipboard, window, CurrentTime);
	Sync();
	// Setting the owner has no reply of its own, so the server is asked who holds the clipboard
	// now.
	return XGetSelectionOwner(fDisplay, clipboard) == window;
}


bool
XClient::ServeClipboard(const std::string& text,
	const std::function<bool()>& busy, int timeoutMs)
{
	const Atom utf8 = XInternAtom(fDisplay, "UTF8_STRING", False);
	const Atom targets = XInternAtom(fDisplay, "TARGETS", False);
	const auto deadline = std::chrono::steady_clock::now()
		+ std::chrono::milliseconds(timeoutMs);
	while (busy()) {
		if (std::chrono::steady_clock::now() >= deadline)
			return false;
		// Short waits let busy() be asked again even when no request arrives.
		if (!wait_for_event(fDisplay, std::chrono::steady_clock::now()
				+ std::chrono::milliseconds(100))) {
			continue;
		}
		XEvent event;
		XNextEvent(fDisplay, &event);
		if (event.type != SelectionRequest)
			continue;
		const XSelectionRequestEvent& request = event.xselectionrequest;
		XEvent reply;
		std::memset(&reply, 0, sizeof(reply));
		reply.xselection.type = SelectionNotify;
		reply.xselection.requestor = request.requestor;
		reply.xselection.selection = request.selection;
		reply.xselection.target = request.target;
		reply.xselection.time = request.time;
		// None tells the requestor it was refused; it stays for any target not handled below.
		reply.xselection.property = None;
		if (request.target == utf8 || request.target == XA_STRING) {
			XChangeProperty(fDisplay, request.requestor, request.property,
				request.target, 8, PropModeReplace,
				reinterpret_cast<const unsigned char*>(text.data()),
				int(text.size()));
			reply.xselection.property = request.property;
		} else if (request.target == targets) {
			// Format 32 data is passed to Xlib as longs, which is the size of Atom.
			const Atom offered[] = { targets, utf8, XA_STRING };
			XChangeProperty(fDisplay, request.requestor, request.property,
				XA_ATOM, 32, PropModeReplace,
				reinterpret_cast<const unsigned char*>(offered), 3);
			reply.xselection.property = request.property;
		}
		// Sent after the property is written, because the requestor reads it on this notice.
		XSendEvent(fDisplay, request.requestor, False, NoEventMask, &reply);
		XFlush(fDisplay);
	}
	return true;
}


// #pragma mark - private


unsigned char
XClient::_Keycode(const char* keysym)
{
	return (unsigned char)XKeysymToKeycode(fDisplay, XStringToKeysym(keysym));
}


uint64_t
XClient::_OwnWindow()
{
	// The window is never mapped, but as a child of the root it appears in StackingOrder() from
	// the first clipboard use on.
	if (fWindow == 0) {
		fWindow = XCreateSimpleWindow(fDisplay, DefaultRootWindow(fDisplay),
			0, 0, 1, 1, 0, 0, 0);
		XSelectInput(fDisplay, Window(fWindow), PropertyChangeMask);
	}
	return fWindow;
}

}	// namespace pelko_test
