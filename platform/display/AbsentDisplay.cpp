/*
 * Refuses or ignores each request without keeping any state. Since CreateSurface never yields a
 * surface, the calls that take an id have nothing to act on and do nothing.
 */
#include "AbsentDisplay.h"

#include <Errors.h>

namespace BPrivate {

surface_id
AbsentDisplay::CreateSurface(const SurfaceOptions&)
{
	// The status doubles as the id: it is negative, and real ids are above 0.
	return B_NO_INIT;
}


void
AbsentDisplay::DestroySurface(surface_id)
{
}


void
AbsentDisplay::SetVisible(surface_id, bool)
{
}


void
AbsentDisplay::SetFrame(surface_id, BRect)
{
}


void
AbsentDisplay::SetTitle(surface_id, const char*)
{
}


void
AbsentDisplay::Activate(surface_id)
{
}


void
AbsentDisplay::Present(surface_id, const FrameImage&, BRect)
{
}


void
AbsentDisplay::SetPointerCapture(surface_id)
{
}


BRect
AbsentDisplay::ScreenFrame()
{
	return BRect();
}


uint32
AbsentDisplay::Modifiers()
{
	return 0;
}


void
AbsentDisplay::GetPointer(BPoint* where, uint32* buttons)
{
	// Either pointer may be null; a given one is always written.
	if (where != nullptr)
		*where = BPoint();
	if (buttons != nullptr)
		*buttons = 0;
}


status_t
AbsentDisplay::SetClipboard(const BMessage&)
{
	return B_NO_INIT;
}


status_t
AbsentDisplay::GetClipboard(BMessage*)
{
	return B_NO_INIT;
}

}	// namespace BPrivate
