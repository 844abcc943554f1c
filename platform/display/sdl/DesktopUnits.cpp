/*
 * Scales between desktop coordinates and units by one ratio, which the constructor raises to at
 * least 1 so that no division here meets a zero.
 */
#include "DesktopUnits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BPrivate {

DesktopUnits::DesktopUnits(int32 perUnit)
	:
	fPerUnit(std::max<int32>(1, perUnit))
{
}


int32
DesktopUnits::ToUnit(int32 desktop) const
{
	// Rounded down, not towards zero: pixel -1 is in unit -1.
	const int32 unit = desktop / fPerUnit;
	// Division truncates towards zero, so a negative remainder means the quotient is one too high:
	// at 2 per unit, -3 gives -1 and becomes -2.
	return desktop % fPerUnit < 0 ? unit - 1 : unit;
}


BPoint
DesktopUnits::ToWholeUnits(int32 x, int32 y) const
{
	return BPoint(ToUnit(x), ToUnit(y));
}


BPoint
DesktopUnits::ToUnits(int32 x, int32 y) const
{
	return BPoint(float(double(x) / fPerUnit), float(double(y) / fPerUnit));
}


BPoint
DesktopUnits::Whole(BPoint units)
{
	return BPoint(std::floor(units.x), std::floor(units.y));
}


int32
DesktopUnits::ToDesktop(float unit) const
{
	// Clamped: the desktop's coordinates are plain ints.
	const double desktop = std::floor(double(unit)) * fPerUnit;
	// Limited while still a double, since casting an out-of-range value to int32 is undefined.
	return int32(std::clamp<double>(desktop,
		std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}


int32
DesktopUnits::DesktopWidth(BRect frame) const
{
	// Edges are inclusive: 0 to 99 is 100 units.
	return std::max<int32>(1, frame.IntegerWidth() + 1) * fPerUnit;
}


int32
DesktopUnits::DesktopHeight(BRect frame) const
{
	return std::max<int32>(1, frame.IntegerHeight() + 1) * fPerUnit;
}


BRect
DesktopUnits::ToFrame(int32 left, int32 top, int32 width, int32 height) const
{
	const BPoint leftTop = ToWholeUnits(left, top);
	// A partial unit is dropped: 201 at 2 per unit gives 100 columns.
	const int32 columns = std::max<int32>(1, width / fPerUnit);
	const int32 rows = std::max<int32>(1, height / fPerUnit);
	return BRect(leftTop.x, leftTop.y, leftTop.x + columns - 1,
		leftTop.y + rows - 1);
}

}	// namespace BPrivate
