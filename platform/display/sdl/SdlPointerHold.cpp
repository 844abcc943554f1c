#include "SdlPointerHold.h"

#include <SDL.h>

namespace BPrivate {

namespace {

// SDL's bit of one of its buttons; 0 past the bits.
uint32
sdl_bit(int32 sdlButton)
{
	return sdlButton >= 1 && sdlButton <= 32 ? SDL_BUTTON(sdlButton) : 0;
}


// SDL's bit of a button in the server's numbering, as SDL numbers them
// (the extra buttons after the wheel's); 0 for the wheel.
uint32
sdl_bit_of_x(int32 button)
{
	if (button >= 1 && button <= 3)
		return sdl_bit(button);
	if (button >= 8)
		return sdl_bit(button - 8 + SDL_BUTTON_X1);
	return 0;
}

}	// namespace


SdlPointerHold::SdlPointerHold(NativeDesktop* native)
	:
	fNative(native)
{
}


void
SdlPointerHold::Hold(SDL_Window* window)
{
	fPending = false;
	if (fNative == nullptr) {
		SDL_CaptureMouse(SDL_TRUE);
		return;
	}
	Retry(window);
}


void
SdlPointerHold::Release()
{
	fPending = false;
	if (fNative != nullptr)
		fNative->UngrabPointer();
	else
		SDL_CaptureMouse(SDL_FALSE);
}


bool
SdlPointerHold::Retry(SDL_Window* window)
{
	if (fNative == nullptr || window == nullptr) {
		fPending = false;
		return false;
	}
	// Should the server refuse, the surface still gets every move over
	// the program's own windows: nothing more to do. While another
	// client holds the pointer, it is asked for again after the next
	// events.
	fPending = fNative->GrabPointer(window) == B_BUSY;
	return !fPending;
}


void
SdlPointerHold::SdlPressed(int32 sdlButton, uint32 windowID)
{
	fSdlButtons |= sdl_bit(sdlButton);
	fSdlPressWindow = windowID;
}


bool
SdlPointerHold::SdlReleased(int32 sdlButton)
{
	const uint32 bit = sdl_bit(sdlButton);
	fSdlButtons &= ~bit;
	if ((fOwedReleases & bit) == 0)
		return true;
	// One the held pointer had and passed on already.
	fOwedReleases &= ~bit;
	return false;
}


bool
SdlPointerHold::NeedsHandBack(const NativeDesktop::PointerEvent& release)
	const
{
	const uint32 bit = sdl_bit_of_x(release.button);
	return bit != 0 && (fSdlButtons & bit) != 0 && (fOwedReleases & bit) == 0;
}


void
SdlPointerHold::HandBack(const NativeDesktop::PointerEvent& release,
	SDL_Window* window)
{
	// SDL must read the release too, or it ignores that button's next
	// press. Its report of it is not passed on; the held pointer's is,
	// where the pointer really was.
	if (window != nullptr && NativeDesktop::SendRelease(window, release))
		fOwedReleases |= sdl_bit_of_x(release.button);
}

}	// namespace BPrivate
