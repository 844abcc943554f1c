// The narrow road between the interface kit's windows and whatever shows
// them. A window asks the display for a surface, hands it finished frames
// and changes its place, title and visibility; the display turns input
// into the original platform's messages and posts them to the window's
// queue. Every function here may be called from any thread (each window
// calls from its own); an implementation serialises them itself and never
// calls back into a window synchronously, so no window lock is ever taken
// by the display.
//
// Input messages, as a window receives them:
//   B_MOUSE_DOWN   "when" int64, "where" BPoint (window coordinates),
//                  "buttons" int32, "clicks" int32, "modifiers" int32
//   B_MOUSE_MOVED  "when", "where", "buttons", "modifiers"
//   B_MOUSE_UP     "when", "where", "buttons" (still held), "modifiers"
//                  (all three with "be:serial" int64, see MouseHistory.h)
//   B_KEY_DOWN / B_KEY_UP
//                  "when" int64, "key" int32 (key code), "raw_char" int32
//                  (the key's character without modifiers), "modifiers"
//                  int32, "bytes" string (what the key types, UTF-8),
//                  "byte" int8 (one item per byte of "bytes")
//   B_MOUSE_WHEEL_CHANGED
//                  "when", "be:wheel_delta_x" float, "be:wheel_delta_y"
//                  float (right and down count up), "modifiers"
//   B_SIMPLE_DATA  "refs" entry_refs; dropped (WasDropped) from another
//                  program (IsSourceRemote) at DropPoint (screen
//                  coordinates); with "be:drop" int64 when the display
//                  waits to hear whether the window took it (AnswerDrop)
//   B_WINDOW_ACTIVATED "when", "active" bool
//   B_WORKSPACE_ACTIVATED "when", "workspace" int32, "active" bool
//   B_WINDOW_MOVED "when", "where" BPoint (new left-top, screen)
//   B_WINDOW_RESIZED "when", "width" float, "height" float
//   B_QUIT_REQUESTED (the close box)
// Mouse messages, drops and the window messages go to the window itself
// (SurfaceOptions::window); keys go to its preferred handler
// (SurfaceOptions::focus), so that the window's common filters see them on
// their way to the focus view and may retarget them. InputMessage.h builds
// the input messages, WindowStack.h holds the rules of where they go.
#ifndef _PELKO_DISPLAY_H
#define _PELKO_DISPLAY_H

#include <memory>
#include <string>
#include <vector>

#include <Messenger.h>
#include <Rect.h>
#include <SupportDefs.h>

#include "MouseHistory.h"

class BMessage;

namespace BPrivate {

typedef int32 surface_id;		// > 0; 0 is "no surface"

// A message every window answers once it has handled all that was queued
// before it (the display's wait-until-idle round trip). The reply carries
// the bool "idle": false when handling the queue posted more work.
enum {
	kDisplaySyncMessage = '_dsy',
};

struct SurfaceOptions {
	BRect			frame;		// the content area, screen coordinates
	std::string		title;		// as the desktop shows it
	std::string		name;		// the window's own title
	// A popup (an open menu) has no decoration, lies above every window,
	// never takes the keyboard focus and is not activated.
	bool			popup = false;
	// While a modal surface is visible, the other windows of the program
	// get no input.
	bool			modal = false;
	// A surface that never becomes the active window (B_AVOID_FOCUS).
	bool			avoidFocus = false;
	// Whether the user may change the size by hand (not B_NOT_RESIZABLE).
	bool			resizable = true;
	BMessenger		window;		// the window as a handler
	BMessenger		focus;		// the window's preferred handler
	// Where the display records the mouse messages it posts (see
	// MouseHistory.h); may be null.
	std::shared_ptr<MouseHistory> mouseHistory;
};

// A finished frame: 32 bits a pixel, native-endian 0x00RRGGBB (the upper
// byte is ignored), rows bytesPerRow apart; width and height count pixels,
// the display's Scale() of them a unit. Valid only during Present.
struct FrameImage {
	const uint8*	bits = nullptr;
	int32			width = 0;
	int32			height = 0;
	int32			bytesPerRow = 0;
};

class Display {
public:
	virtual					~Display();

	// A new, hidden surface; a negative status code when the display
	// cannot make one.
	virtual	surface_id		CreateSurface(const SurfaceOptions& options) = 0;
	virtual	void			DestroySurface(surface_id id) = 0;

	virtual	void			SetVisible(surface_id id, bool visible) = 0;
	// Moves and resizes the content area (screen coordinates).
	virtual	void			SetFrame(surface_id id, BRect frame) = 0;
	virtual	void			SetTitle(surface_id id, const char* title) = 0;
	// Brings the surface to the front and makes it the active window; the
	// windows concerned hear of it through B_WINDOW_ACTIVATED.
	virtual	void			Activate(surface_id id) = 0;

	// Takes the pixels of dirty (surface coordinates, inclusive) from
	// image; the display keeps its own copy.
	virtual	void			Present(surface_id id, const FrameImage& image,
								BRect dirty) = 0;

	// While set, every mouse message goes to this surface, wherever the
	// pointer is (an open menu tracks the pointer this way); 0 releases.
	// A button press captures the pointer for its window by itself until
	// the last button is released.
	virtual	void			SetPointerCapture(surface_id id) = 0;

	// The main screen, in screen coordinates (left-top 0, 0).
	virtual	BRect			ScreenFrame() = 0;
	// Every screen, the main one first, in the same coordinates.
	virtual	std::vector<BRect> ScreenFrames();
	// How many of the screen's pixels make one unit of the coordinates
	// above, each way: 1, or 2 and more where the desktop asks programs
	// to draw at a high density. Frames, points and dirty rectangles stay
	// in units whatever it is; a frame's image holds Scale() pixels a unit
	// each way. Fixed for the display's life.
	virtual	int32			Scale();
	// The modifier keys held now.
	virtual	uint32			Modifiers() = 0;
	// The pointer now, screen coordinates, and the buttons held.
	virtual	void			GetPointer(BPoint* where, uint32* buttons) = 0;

	// What the window did with a drop that carried "be:drop": taken
	// when one of its views took the files. Tells the program that
	// dropped them; may be called from any thread.
	virtual	void			AnswerDrop(surface_id id, int64 drop,
								bool taken);

	// The system clipboard: a message of MIME-typed data fields, as the
	// original's clipboard held ("text/plain" B_MIME_TYPE data for text).
	virtual	status_t		SetClipboard(const BMessage& data) = 0;
	virtual	status_t		GetClipboard(BMessage* data) = 0;
	// The desktop's primary selection (PRIMARY on X11): the text the user
	// selected last, in any program, which a middle click pastes. Not
	// every display has one (B_NOT_SUPPORTED).
	virtual	status_t		SetPrimarySelection(const std::string& text);
	virtual	status_t		GetPrimarySelection(std::string* text);

	// Makes a display for Current() to install.
	typedef std::unique_ptr<Display> (*Maker)();

	// The display in use. When nothing was installed by its first call,
	// it installs what the maker chosen with SetMaker makes; without one,
	// a display with no screen, which refuses to make surfaces.
	static	Display*		Current();
	// The display in use, installing what maker makes when none is.
	static	Display*		CurrentOr(Maker maker);
	// Makes display the one in use; only before Current() was first
	// called (B_NOT_ALLOWED afterwards, and the given display is
	// dropped). The program installs its desktop display at start.
	static	status_t		Install(std::unique_ptr<Display> display);
	// Chooses what Current() installs when nothing was installed before
	// its first call; the tests choose the headless display so, which
	// leaves a test free to install another first.
	static	void			SetMaker(Maker maker);
};

}	// namespace BPrivate

#endif	// _PELKO_DISPLAY_H
