// Holding the whole desktop's pointer for a surface (an open menu), so that
// a click elsewhere, outside the program too, reaches it: through the X11
// desktop's own hold where there is one (see NativeDesktop.h), else
// through SDL's capture. Keeps, as well, SDL's own count of its buttons,
// since a release the held pointer took must still reach SDL. On the
// display's thread.
#ifndef _PELKO_SDL_POINTER_HOLD_H
#define _PELKO_SDL_POINTER_HOLD_H

#include <SupportDefs.h>

#include "NativeDesktop.h"

struct SDL_Window;

namespace BPrivate {

class SdlPointerHold {
public:
	// native is null off X11.
	explicit				SdlPointerHold(NativeDesktop* native);

	// Holds the pointer for the program of window.
			void			Hold(SDL_Window* window);
			void			Release();
	// Whether the hold waits for another client (SDL itself, for the
	// press in progress) to let the pointer go.
			bool			Pending() const { return fPending; }
	// Asks again; true once the pointer is held.
			bool			Retry(SDL_Window* window);

	// SDL reported a press (its button number) on the window of that id.
			void			SdlPressed(int32 sdlButton, uint32 windowID);
	// SDL reported a release: false when the held pointer passed it on
	// already, so that it must not go out twice.
			bool			SdlReleased(int32 sdlButton);
	// The window SDL last saw pressed.
			uint32			PressWindow() const { return fSdlPressWindow; }
	// Whether SDL must still read this release the held pointer took, of
	// a press SDL reported; HandBack then hands it to SDL through window.
			bool			NeedsHandBack(
								const NativeDesktop::PointerEvent& release)
								const;
			void			HandBack(
								const NativeDesktop::PointerEvent& release,
								SDL_Window* window);

private:
			NativeDesktop*	fNative;
			bool			fPending = false;
	// In SDL's own bits.
			uint32			fSdlButtons = 0;
			uint32			fSdlPressWindow = 0;
			uint32			fOwedReleases = 0;
};

}	// namespace BPrivate

#endif	// _PELKO_SDL_POINTER_HOLD_H
