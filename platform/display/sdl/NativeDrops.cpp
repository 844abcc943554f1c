/*
 * Turns the renamed X11 client messages of a drag into Step values and sends the replies back to
 * the source. ReadStep yields the source's window, which AnswerPosition and Finish then need as
 * the address of their messages. RequestList goes between them at the drop, and its list arrives
 * later as a separate event. No state is kept here, so the caller carries the source and the
 * drop's time from one call to the next.
 */
#include "NativeDrops.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#	include <X11/Xatom.h>
#	include <X11/Xutil.h>
#endif

#include "X11Access.h"

namespace BPrivate {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// With an empty event mask the server delivers the event to the client that created the source
// window, whatever that client selected. The flush sends it now, since no reply is awaited.
void
send_to_source(Display* display, Window source, const char* type,
	const long data[5])
{
	XEvent event = client_message(display, source,
		XInternAtom(display, type, False), 32);
	for (int i = 0; i < 5; i++)
		event.xclient.data.l[i] = data[i];
	XSendEvent(display, source, False, NoEventMask, &event);
	XFlush(display);
}


// Whether the source's own list of what it offers (more than the enter
// message holds) names the list of files.
bool
type_list_offers(Display* display, Window source, Atom uriList)
{
	const Atom typeList = XInternAtom(display, "XdndTypeList", False);
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long after = 0;
	unsigned char* data = nullptr;
	bool found = false;
	// Reads at most 0x1000 units of 32 bits, so 4096 atoms; a type beyond those is not found.
	if (XGetWindowProperty(display, source, typeList, 0, 0x1000, False,
			XA_ATOM, &type, &format, &count, &after, &data) == Success
		&& format == 32 && data != nullptr) {
		// Xlib returns format 32 data as an array of longs, 8 bytes each on 64-bit systems, so a
		// uint32 pointer would misread it.
		const unsigned long* atoms = reinterpret_cast<unsigned long*>(data);
		for (unsigned long i = 0; i < count && !found; i++)
			found = atoms[i] == uriList;
	}
	if (data != nullptr)
		XFree(data);
	return found;
}


bool
offers_files(Display* display, const XClientMessageEvent& enter)
{
	const Atom uriList = XInternAtom(display, "text/uri-list", False);
	// Bit 0 set means more than three types, listed on the source's window; otherwise the message
	// itself holds up to three, in l[2] to l[4].
	if ((enter.data.l[1] & 1) != 0)
		return type_list_offers(display, Window(enter.data.l[0]), uriList);
	for (int i = 2; i < 5; i++) {
		if (Atom(enter.data.l[i]) == uriList)
			return true;
	}
	return false;
}

}	// namespace
#endif


bool
NativeDrops::ReadStep(const SDL_SysWMmsg* message, Step* step)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	const XEvent* x11 = x11_event(message);
	if (x11 == nullptr || x11->type != ClientMessage)
		return false;
	const XClientMessageEvent& event = x11->xclient;
	if (event.format != 32 || event.display == nullptr)
		return false;
	int kind = -1;
	for (int i = 0; i < 4 && kind < 0; i++) {
		// True creates no atom: a name nobody interned gives None, which is why a None message
		// type is refused below.
		if (event.message_type
				== XInternAtom(event.display, kRenamedDropSteps[i], True)) {
			kind = i;
		}
	}
	if (kind < 0 || event.message_type == None)
		return false;
	*step = Step();
	// The index becomes the kind, so kRenamedDropSteps must keep the order of Step::Kind.
	step->kind = Step::Kind(kind);
	step->window = uint64(event.window);
	step->source = uint64(Window(event.data.l[0]));
	switch (step->kind) {
		case Step::kEnter:
			step->version = int32((event.data.l[1] >> 24) & 0xff);
			step->offersFiles = offers_files(event.display, event);
			break;
		case Step::kPosition:
			// Both coordinates share one value: 0x012C00C8 gives x 300 and y 200.
			step->x = int32((event.data.l[2] >> 16) & 0xffff);
			step->y = int32(event.data.l[2] & 0xffff);
			step->time = uint32(event.data.l[3]);
			break;
		case Step::kDrop:
			step->time = uint32(event.data.l[2]);
			break;
		case Step::kLeave:
			break;
	}
	return true;
#else
	(void)message;
	(void)step;
	return false;
#endif
}


void
NativeDrops::AnswerPosition(SDL_Window* window, const Step& position,
	bool take)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	Display* display = nullptr;
	Window xWindow = None;
	if (!x11_window(window, &display, &xWindow))
		return;
	// Bit 1: every move is to be told, the answer may change anywhere.
	const long data[5] = { long(xWindow), (take ? 1L : 0L) | 2L, 0, 0,
		take ? long(XInternAtom(display, "XdndActionCopy", False)) : 0L };
	send_to_source(display, Window(position.source), "XdndStatus", data);
#else
	(void)window;
	(void)position;
	(void)take;
#endif
}


bool
NativeDrops::RequestList(SDL_Window* window, const Step& drop)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	Display* display = nullptr;
	Window xWindow = None;
	if (!x11_window(window, &display, &xWindow))
		return false;
	// The answer comes asynchronously, so true means only that the request was sent.
	XConvertSelection(display, XInternAtom(display, "XdndSelection", False),
		XInternAtom(display, "text/uri-list", False),
		XInternAtom(display, "_PELKO_DROPPED_LIST", False), xWindow,
		drop.time != 0 ? Time(drop.time) : CurrentTime);
	XFlush(display);
	return true;
#else
	(void)window;
	(void)drop;
	return false;
#endif
}


void
NativeDrops::Finish(SDL_Window* window, uint64 source, bool taken)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	Display* display = nullptr;
	Window xWindow = None;
	if (!x11_window(window, &display, &xWindow))
		return;
	const long data[5] = { long(xWindow), taken ? 1L : 0L,
		taken ? long(XInternAtom(display, "XdndActionCopy", False)) : 0L, 0,
		0 };
	send_to_source(display, Window(source), "XdndFinished", data);
#else
	(void)window;
	(void)source;
	(void)taken;
#endif
}

}	// namespace BPrivate
