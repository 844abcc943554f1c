// Where a window goes when the place it was given (one saved at the last
// quit, say) is not wholly on any of the present screens: a monitor was
// removed, the screen is smaller now. It moves, as little as it takes, so
// that the whole window lies on the screen it shares most with (the main
// screen when it shares none); one larger than the screen keeps its
// left-top corner on it. The one rule for every window and both displays.
#ifndef _PELKO_SCREEN_PLACEMENT_H
#define _PELKO_SCREEN_PLACEMENT_H

#include <vector>

#include <Rect.h>

namespace BPrivate {

class ScreenPlacement {
public:
	// frame as it is when it lies wholly on one of screens (the main
	// one first), else moved as above. Inclusive frames, like BRect's.
	static	BRect			Visible(BRect frame,
								const std::vector<BRect>& screens);
};

}	// namespace BPrivate

#endif	// _PELKO_SCREEN_PLACEMENT_H
