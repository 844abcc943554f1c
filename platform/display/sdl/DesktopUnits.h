// Between the desktop's coordinates (SDL's and the X server's: pixels on
// X11) and the units the windows lay themselves out in. On a screen of
// two pixels a unit a window of 100 units is 200 pixels wide, and the
// pointer at pixel 201 is at unit 100. Where the desktop itself counts in
// units (Wayland, once SDL draws at the output's scale) it is one to one.
#ifndef _PELKO_DESKTOP_UNITS_H
#define _PELKO_DESKTOP_UNITS_H

#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

namespace BPrivate {

class DesktopUnits {
public:
	// Desktop coordinates a unit, each way (at least 1).
	explicit				DesktopUnits(int32 perUnit = 1);

			int32			PerUnit() const { return fPerUnit; }

	// The unit a desktop coordinate lies in (rounded down, also left of
	// or above the screen's origin).
			int32			ToUnit(int32 desktop) const;
			BPoint			ToWholeUnits(int32 x, int32 y) const;
	// A desktop point in units with their fractions, so that the
	// difference of two points (a point in a window less the window's
	// origin) still rounds down to the right unit.
			BPoint			ToUnits(int32 x, int32 y) const;
	// Rounded down to its unit.
	static	BPoint			Whole(BPoint units);
	// The desktop coordinate where a unit begins.
			int32			ToDesktop(float unit) const;
	// A frame's size on the desktop: its whole units, at least one each
	// way.
			int32			DesktopWidth(BRect frame) const;
			int32			DesktopHeight(BRect frame) const;
	// The frame (inclusive) of whole units that a desktop area of that
	// size holds, at least one unit each way.
			BRect			ToFrame(int32 left, int32 top, int32 width,
								int32 height) const;

private:
			int32			fPerUnit;
};

}	// namespace BPrivate

#endif	// _PELKO_DESKTOP_UNITS_H
