// The few things the desktop display does on the X11 desktop itself, below
// SDL: naming a window by its X id (for the tests), reading the files
// another program dropped as it sent them, and holding the whole desktop's
// pointer for a surface. SDL drops the pointer's events outside
// its windows, and a menu must see a click elsewhere; while the pointer is
// held here, its events come to a connection and a window of this
// object's own, which SDL does not know: SDL lets go of its own
// connection's hold on the pointer whenever the focus moves between its
// windows and whenever a press ends, which would lose the click that
// falls in between.
//
// Kept apart because the X headers define names (None, Window, Status...)
// that clash with ours; no X or SDL type but SDL_Window shows here. Used on
// the display's thread only, but for the handler of the held pointer's
// events, which runs on a thread of the hold's own. At most one object
// asks for file lists at a time.
#ifndef _PELKO_NATIVE_DESKTOP_H
#define _PELKO_NATIVE_DESKTOP_H

#include <functional>
#include <memory>
#include <string>

#include <SupportDefs.h>

struct SDL_SysWMmsg;
struct SDL_Window;

namespace BPrivate {

class NativeDesktop {
public:
	struct PointerEvent {
		enum Kind {
			kMoved,
			kPressed,
			kReleased,
		};
		Kind			kind = kMoved;
		int32			x = 0;			// screen coordinates
		int32			y = 0;
		int32			button = 0;		// X's numbering: 1 left, 2 middle,
										// 3 right, 4 to 7 the wheel
		bigtime_t		when = 0;		// as read from the server
	};
	// Called on the hold's own thread, once for each event, in order.
	typedef std::function<void(const PointerEvent&)> PointerHandler;

	explicit				NativeDesktop(PointerHandler handler);
							~NativeDesktop();
							NativeDesktop(const NativeDesktop&) = delete;
			NativeDesktop&	operator=(const NativeDesktop&) = delete;

	// The X11 window, 0 when the window is not on an X11 desktop.
	static	uint64			X11Window(SDL_Window* window);

	// The X resources the session set on the server (the text of the
	// root window's RESOURCE_MANAGER, "Xft.dpi:\t192" and the like), read
	// through a short connection of its own to the server DISPLAY names.
	// False when there is none or the desktop is not X11.
	static	bool			ResourceText(std::string* text);

	// Waits until the server has handled every request made through the
	// connection of window. False when the desktop is not X11.
	static	bool			SyncServer(SDL_Window* window);

	// The pointer as the server sees it now, through the connection of
	// window: screen coordinates and the Be button bits. SDL's own answer
	// may be one it kept from before the last events it read. False when
	// the desktop is not X11.
	static	bool			QueryPointer(SDL_Window* window, int32* x,
								int32* y, uint32* buttons);

	// The list of URIs (text/uri-list) another program dropped on one of
	// the program's windows, from a message SDL passed on: the display
	// fetched the list onto that window (see NativeDrops.h), where it is
	// read here byte for byte. window is the X window; list is empty when
	// the server had no list of bytes. False for any other message.
	static	bool			DroppedList(const SDL_SysWMmsg* message,
								uint64* window, std::string* list);

	// The X window of a button's press or release that SDL passed on
	// before its own report of it, and where the pointer was, in screen
	// coordinates. SDL reports a button at the last position it saw the
	// pointer move to and on the window it last saw it in, which are
	// stale when the pointer came into the window while another program
	// or a menu held it. False for any other message.
	static	bool			ButtonPoint(const SDL_SysWMmsg* message,
								uint64* window, int32* x, int32* y);

	// Hands SDL the release of a press it reported on window whose
	// release came to the held pointer instead (SDL lets go of its own
	// hold on a press whenever the focus moves between its windows, and
	// the hold may then take the pointer before the release): SDL counts
	// the button down until it reads a release, and till then ignores that
	// button's presses. False when the desktop is not X11 or the server
	// took no such event.
	static	bool			SendRelease(SDL_Window* window,
								const PointerEvent& release);

	// Takes the drag-and-drop protocol from SDL on the connection of
	// window: its messages to the program's windows come to the display
	// under names of their own (see NativeDrops.h). Once for the
	// connection; undone when this object goes.
			void			TakeDropProtocol(SDL_Window* window);

	// Holds the whole desktop's pointer for the program of window, on the
	// same server: every press, release and move comes to the handler
	// wherever the pointer is, over the program's windows too, until
	// UngrabPointer. B_OK once the server holds it for the program;
	// B_BUSY while another client holds it (SDL itself for the press in
	// progress over one of its windows), to be asked again once that
	// press ended; B_ERROR when the desktop is not X11 or the server
	// refuses.
			status_t		GrabPointer(SDL_Window* window);
	// Lets the pointer go, at the end of the press in progress if one is:
	// the release of a press the handler had comes to it as well.
			void			UngrabPointer();

private:
	class PointerHold;

			PointerHandler	fHandler;
			std::unique_ptr<PointerHold> fHold;
			void*			fAskingDisplay = nullptr;
};

}	// namespace BPrivate

#endif	// _PELKO_NATIVE_DESKTOP_H
