// The few things the desktop display does on the X11 desktop itself, below
// SDL: naming a window by its X id (for the tests), reading the files
// another program dropped as it sent them, and holding the whole desktop's
// pointer for a surface. SDL drops the pointer's events outside
// its windows, and a menu must see a click elsewhere; while the pointer is
// held here, those events come to a window of this object's own, which SDL
// does not know, and reach the display as the server sent them.
//
// Kept apart because the X headers define names (None, Window, Status...)
// that clash with ours; no X or SDL type but SDL_Window shows here. Used on
// the display's thread only.
#ifndef _PELKO_NATIVE_DESKTOP_H
#define _PELKO_NATIVE_DESKTOP_H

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
	};

							NativeDesktop() = default;
							~NativeDesktop();
							NativeDesktop(const NativeDesktop&) = delete;
			NativeDesktop&	operator=(const NativeDesktop&) = delete;

	// The X11 window, 0 when the window is not on an X11 desktop.
	static	uint64			X11Window(SDL_Window* window);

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
	// the program's windows, from a message SDL passed on: SDL speaks the
	// drag-and-drop protocol and fetches the list onto that window, where
	// it is read here byte for byte (SDL's own reading of it mistakes some
	// lines for other files). window is the X window; list is empty when
	// the server had no list of bytes. False for any other message.
	static	bool			DroppedList(const SDL_SysWMmsg* message,
								uint64* window, std::string* list);

	// Holds the pointer for the program of window: its events come to
	// the program wherever the pointer is, over its own windows as usual.
	// B_ERROR when the desktop is not X11 or the server refuses.
			status_t		GrabPointer(SDL_Window* window);
	// SDL lets the pointer go whenever the focus moves between its
	// windows; this takes it back while it is to be held.
			void			KeepGrab();
			void			UngrabPointer();
			bool			IsGrabbing() const { return fGrabbing; }

	// An event of the held pointer outside the program's windows, from a
	// message SDL passed on from the server; false for any other message.
			bool			PointerEventOf(const SDL_SysWMmsg* message,
								PointerEvent* event) const;

private:
			void			_Release();

			void*			fDisplay = nullptr;
			uint64			fGrabWindow = 0;
			bool			fGrabbing = false;
};

}	// namespace BPrivate

#endif	// _PELKO_NATIVE_DESKTOP_H
