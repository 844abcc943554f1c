// A drag source as a file manager is one: it drags files to a screen
// point with the desktop's drag-and-drop protocol (XDND version 5,
// text/uri-list) and drops them on the window there.
//
//   xdnd_source [--still] [--offer TYPES] X Y FILE...
//   xdnd_source [--still] [--offer TYPES] --list LIST X Y
//
// The second form offers the bytes of the file LIST as they are, for the
// targets that must cope with whatever another program sends. TYPES, the
// targets offered in that order, separated by commas, are
// "text/uri-list,text/plain" unless given; more than three go in the
// source's XdndTypeList, as GTK's drag code offers them. Every target
// offered gives the same bytes.
// The pointer goes to X, Y (as the user's hand would take it) while the
// source holds the pointer, as during a real drag; with --still it stays
// where it is, as with a source that drags by the protocol alone (a
// touch screen, a remote desktop): only the messages say where. Exit status: 0 when the
// target took the drop and said it finished, 2 for bad arguments or no X
// server, 3 when no window there speaks the protocol, 4 when the target
// refused the files, 5 when it did not answer in time.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The protocol version this source speaks.
const long kVersion = 5;
// A target has this long to answer each step.
const int kAnswerTimeoutMs = 10000;

enum {
	kDropped = 0,
	kUsage = 2,
	kNoTarget = 3,
	kRefused = 4,
	kNoAnswer = 5,
};


struct Atoms {
	Atom	aware;
	Atom	enter;
	Atom	position;
	Atom	status;
	Atom	drop;
	Atom	finished;
	Atom	leave;
	Atom	selection;
	Atom	actionCopy;
	Atom	targets;
	Atom	typeList;

	explicit Atoms(Display* display)
	{
		aware = XInternAtom(display, "XdndAware", False);
		enter = XInternAtom(display, "XdndEnter", False);
		position = XInternAtom(display, "XdndPosition", False);
		status = XInternAtom(display, "XdndStatus", False);
		drop = XInternAtom(display, "XdndDrop", False);
		finished = XInternAtom(display, "XdndFinished", False);
		leave = XInternAtom(display, "XdndLeave", False);
		selection = XInternAtom(display, "XdndSelection", False);
		actionCopy = XInternAtom(display, "XdndActionCopy", False);
		targets = XInternAtom(display, "TARGETS", False);
		typeList = XInternAtom(display, "XdndTypeList", False);
	}
};


// A file URI: every byte but the unreserved ones and '/' percent-encoded,
// as file managers write them.
std::string
file_uri(const std::string& path)
{
	static const char kHex[] = "0123456789ABCDEF";
	std::string uri = "file://";
	for (unsigned char c : path) {
		const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
			|| (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_'
			|| c == '~' || c == '/';
		if (plain)
			uri += char(c);
		else {
			uri += '%';
			uri += kHex[c >> 4];
			uri += kHex[c & 0x0f];
		}
	}
	return uri;
}


std::string
absolute(const char* path)
{
	if (path[0] == '/')
		return path;
	char* here = getcwd(nullptr, 0);
	std::string result = here != nullptr ? here : "";
	free(here);
	return result + "/" + path;
}


bool
read_file(const char* path, std::string* contents)
{
	std::ifstream file(path, std::ios::binary);
	if (!file)
		return false;
	contents->assign(std::istreambuf_iterator<char>(file),
		std::istreambuf_iterator<char>());
	return !file.bad();
}


// The version of the protocol a window takes, 0 when it takes none.
long
aware_version(Display* display, const Atoms& atoms, Window window)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long after = 0;
	unsigned char* data = nullptr;
	long version = 0;
	if (XGetWindowProperty(display, window, atoms.aware, 0, 1, False,
			XA_ATOM, &type, &format, &count, &after, &data) == Success
		&& type == XA_ATOM && format == 32 && count == 1) {
		version = long(reinterpret_cast<unsigned long*>(data)[0]);
	}
	if (data != nullptr)
		XFree(data);
	return version;
}


// The window under the point that speaks the protocol: the top-level
// window there, or the client window inside a window manager's frame.
Window
find_target(Display* display, const Atoms& atoms, int x, int y,
	long* version)
{
	Window root = DefaultRootWindow(display);
	Window current = root;
	while (true) {
		Window child = None;
		int localX = 0;
		int localY = 0;
		if (!XTranslateCoordinates(display, root, current, x, y, &localX,
				&localY, &child)) {
			return None;
		}
		if (current != root) {
			*version = aware_version(display, atoms, current);
			if (*version > 0)
				return current;
		}
		if (child == None)
			return None;
		current = child;
	}
}


void
send_message(Display* display, Window target, Atom type, long l0, long l1,
	long l2, long l3, long l4)
{
	XEvent event;
	std::memset(&event, 0, sizeof(event));
	event.xclient.type = ClientMessage;
	event.xclient.display = display;
	event.xclient.window = target;
	event.xclient.message_type = type;
	event.xclient.format = 32;
	event.xclient.data.l[0] = l0;
	event.xclient.data.l[1] = l1;
	event.xclient.data.l[2] = l2;
	event.xclient.data.l[3] = l3;
	event.xclient.data.l[4] = l4;
	XSendEvent(display, target, False, NoEventMask, &event);
	XFlush(display);
}


// A timestamp of the server's own, for the selection and the messages.
Time
server_time(Display* display, Window window)
{
	const Atom stamp = XInternAtom(display, "PELKO_TIMESTAMP", False);
	XSelectInput(display, window, PropertyChangeMask);
	XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeReplace,
		nullptr, 0);
	XEvent event;
	XWindowEvent(display, window, PropertyChangeMask, &event);
	return event.xproperty.time;
}


bool
next_event(Display* display, XEvent* event,
	std::chrono::steady_clock::time_point deadline)
{
	while (XPending(display) == 0) {
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
			deadline - std::chrono::steady_clock::now()).count();
		if (left <= 0)
			return false;
		pollfd waiting = { ConnectionNumber(display), POLLIN, 0 };
		if (poll(&waiting, 1, int(left)) < 0 && errno != EINTR)
			return false;
	}
	XNextEvent(display, event);
	return true;
}


std::vector<Atom>
offered_atoms(Display* display, const std::string& names)
{
	std::vector<Atom> offered;
	size_t start = 0;
	while (start <= names.size()) {
		size_t end = names.find(',', start);
		if (end == std::string::npos)
			end = names.size();
		if (end > start) {
			offered.push_back(XInternAtom(display,
				names.substr(start, end - start).c_str(), False));
		}
		start = end + 1;
	}
	return offered;
}


// The enter message names up to three types itself; more go in the
// source's list.
void
send_enter(Display* display, const Atoms& atoms, Window source,
	Window target, long version, const std::vector<Atom>& offered)
{
	long types[3] = { 0, 0, 0 };
	long more = 0;
	if (offered.size() > 3) {
		XChangeProperty(display, source, atoms.typeList, XA_ATOM, 32,
			PropModeReplace,
			reinterpret_cast<const unsigned char*>(offered.data()),
			int(offered.size()));
		more = 1;
	} else {
		for (size_t i = 0; i < offered.size(); i++)
			types[i] = long(offered[i]);
	}
	send_message(display, target, atoms.enter, long(source),
		(version << 24) | more, types[0], types[1], types[2]);
}


void
answer_request(Display* display, const Atoms& atoms,
	const XSelectionRequestEvent& request, const std::string& uris,
	const std::vector<Atom>& offered)
{
	XEvent reply;
	std::memset(&reply, 0, sizeof(reply));
	reply.xselection.type = SelectionNotify;
	reply.xselection.display = display;
	reply.xselection.requestor = request.requestor;
	reply.xselection.selection = request.selection;
	reply.xselection.target = request.target;
	reply.xselection.time = request.time;
	reply.xselection.property = None;
	const Atom property = request.property != None ? request.property
		: request.target;
	const bool known = std::find(offered.begin(), offered.end(),
		request.target) != offered.end();
	if (known) {
		XChangeProperty(display, request.requestor, property, request.target,
			8, PropModeReplace,
			reinterpret_cast<const unsigned char*>(uris.data()),
			int(uris.size()));
		reply.xselection.property = property;
	} else if (request.target == atoms.targets) {
		std::vector<Atom> targets = { atoms.targets };
		targets.insert(targets.end(), offered.begin(), offered.end());
		XChangeProperty(display, request.requestor, property, XA_ATOM, 32,
			PropModeReplace,
			reinterpret_cast<const unsigned char*>(targets.data()),
			int(targets.size()));
		reply.xselection.property = property;
	}
	XSendEvent(display, request.requestor, False, NoEventMask, &reply);
	XFlush(display);
}

}	// namespace


int
main(int argc, char** argv)
{
	std::string offer = "text/uri-list,text/plain";
	bool still = false;
	if (argc >= 2 && std::strcmp(argv[1], "--still") == 0) {
		still = true;
		argv[1] = argv[0];
		argv++;
		argc--;
	}
	if (argc >= 3 && std::strcmp(argv[1], "--offer") == 0) {
		offer = argv[2];
		argv[2] = argv[0];
		argv += 2;
		argc -= 2;
	}
	const bool listed = argc == 5 && std::strcmp(argv[1], "--list") == 0;
	if (argc < 4 || (std::strcmp(argv[1], "--list") == 0 && !listed)) {
		std::fprintf(stderr, "usage: xdnd_source [--still] [--offer TYPES] X Y "
			"FILE...\n"
			"       xdnd_source [--still] [--offer TYPES] --list LIST X Y\n");
		return kUsage;
	}
	const int x = std::atoi(argv[listed ? 3 : 1]);
	const int y = std::atoi(argv[listed ? 4 : 2]);
	std::string uris;
	if (listed) {
		if (!read_file(argv[2], &uris)) {
			std::fprintf(stderr, "xdnd_source: cannot read %s\n", argv[2]);
			return kUsage;
		}
	} else {
		for (int i = 3; i < argc; i++)
			uris += file_uri(absolute(argv[i])) + "\r\n";
	}

	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr) {
		std::fprintf(stderr, "xdnd_source: cannot open the X display\n");
		return kUsage;
	}
	const Atoms atoms(display);
	const std::vector<Atom> offered = offered_atoms(display, offer);
	const Window root = DefaultRootWindow(display);
	const Window source = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0,
		0, 0);
	const Time time = server_time(display, source);
	XSetSelectionOwner(display, atoms.selection, source, time);

	// The user holds the files and carries them there.
	XGrabPointer(display, root, False, PointerMotionMask | ButtonReleaseMask,
		GrabModeAsync, GrabModeAsync, None, None, time);
	if (!still)
		XWarpPointer(display, None, root, 0, 0, 0, 0, x, y);
	XSync(display, False);

	long version = 0;
	const Window target = find_target(display, atoms, x, y, &version);
	if (target == None) {
		std::fprintf(stderr, "xdnd_source: no window at %d, %d takes drops\n",
			x, y);
		XUngrabPointer(display, CurrentTime);
		XCloseDisplay(display);
		return kNoTarget;
	}
	const long speaking = version < kVersion ? version : kVersion;
	send_enter(display, atoms, source, target, speaking, offered);
	send_message(display, target, atoms.position, long(source), 0,
		(long(x) << 16) | long(y), long(time), long(atoms.actionCopy));

	int result = kNoAnswer;
	bool dropped = false;
	auto deadline = std::chrono::steady_clock::now()
		+ std::chrono::milliseconds(kAnswerTimeoutMs);
	XEvent event;
	while (next_event(display, &event, deadline)) {
		if (event.type == SelectionRequest) {
			answer_request(display, atoms, event.xselectionrequest, uris,
				offered);
			continue;
		}
		if (event.type != ClientMessage
			|| Window(event.xclient.data.l[0]) != target) {
			continue;
		}
		if (event.xclient.message_type == atoms.status && !dropped) {
			if ((event.xclient.data.l[1] & 1) == 0) {
				send_message(display, target, atoms.leave, long(source), 0, 0,
					0, 0);
				result = kRefused;
				break;
			}
			send_message(display, target, atoms.drop, long(source), 0,
				long(time), 0, 0);
			dropped = true;
			deadline = std::chrono::steady_clock::now()
				+ std::chrono::milliseconds(kAnswerTimeoutMs);
		} else if (event.xclient.message_type == atoms.finished) {
			result = (event.xclient.data.l[1] & 1) != 0 ? kDropped : kRefused;
			break;
		}
	}
	if (result == kNoAnswer)
		std::fprintf(stderr, "xdnd_source: the target did not answer\n");
	else if (result == kRefused)
		std::fprintf(stderr, "xdnd_source: the target refused the files\n");
	XUngrabPointer(display, CurrentTime);
	XDestroyWindow(display, source);
	XCloseDisplay(display);
	return result;
}
