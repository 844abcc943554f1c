// The platform's system colour map: the 256 colours that an 8-bit
// colour-mapped (B_CMAP8) pixel indexes. Kept as plain data, free of every
// other header, so that the bitmaps, the screen, the desktop display's
// window icon and the build's icon compiler all share this one
// definition. It lives with the displays, below the interface kit.
#ifndef _SYSTEM_COLOR_MAP_H
#define _SYSTEM_COLOR_MAP_H

#include <SupportDefs.h>

namespace BPrivate {

// Our own layout (see SystemColorMap.cpp):
//   0 ... 215   a 6 x 6 x 6 colour cube, index 36 * r + 6 * g + b, each
//               component one of 0, 51, 102, 153, 204, 255
//   216 ... 254 39 greys from dark to light, between the cube's greys
//   255         transparent (B_TRANSPARENT_MAGIC_CMAP8)
// Each entry is { red, green, blue }.
extern const uint8 kSystemColorMap[256][3];

// A pixel of this index shows what lies below it. Its entry in the map is
// only a placeholder (magenta, which the cube also holds at 185), so a
// search for the index of a colour must skip it.
const uint8 kTransparentIndex = 255;

// The cube's component steps, for code that computes cube indices.
const uint8 kColorCubeLevels = 6;
const uint8 kColorCubeStep = 51;
const uint8 kFirstGreyIndex = 216;

}	// namespace BPrivate

#endif	// _SYSTEM_COLOR_MAP_H
