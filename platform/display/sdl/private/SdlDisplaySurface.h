// What the desktop display keeps of each surface; shared by the files of
// the display (SdlDisplay.cpp manages the windows, SdlDisplayEvents.cpp
// translates the desktop's events), private to them.
#ifndef _PELKO_SDL_DISPLAY_SURFACE_H
#define _PELKO_SDL_DISPLAY_SURFACE_H

#include <memory>

#include <Rect.h>

#include "SdlDisplay.h"
#include "SdlRenderedSurface.h"
#include "SurfaceImage.h"

struct SDL_Window;

namespace BPrivate {

struct SdlDisplay::Surface {
	surface_id		id = 0;
	SurfaceOptions	options;

	// Under fLock: the display's copy of the window's pixels and the part
	// not yet on the screen. Nothing goes to the screen before the
	// window's first frame, so that the first frame shown is one the
	// window drew.
	SurfaceImage	image;

	// The display's thread alone.
	SDL_Window*		window = nullptr;
	// Where SDL counts in units, the window's pixels go through a
	// renderer of its own instead of SDL's window surface.
	std::unique_ptr<SdlRenderedSurface> rendered;
	uint32			windowID = 0;
	BRect			frame;		// as the window knows it
	// Every window but the main window and the popups: kept with the
	// main window by the window manager.
	bool			dialog = false;
};

}	// namespace BPrivate

#endif	// _PELKO_SDL_DISPLAY_SURFACE_H
