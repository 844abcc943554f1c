/*
 * Keeps a frame unchanged when some valid screen holds all of it. Otherwise it picks the valid
 * screen with the largest shared area and shifts each axis separately, without changing the
 * frame's size.
 */
#include "ScreenPlacement.h"

#include <algorithm>
#include <iterator>

namespace BPrivate {

namespace {

bool
holds(BRect screen, BRect frame)
{
	return frame.left >= screen.left && frame.top >= screen.top
		&& frame.right <= screen.right && frame.bottom <= screen.bottom;
}


float
shared_area(BRect screen, BRect frame)
{
	const float width = std::min(screen.right, frame.right)
		- std::max(screen.left, frame.left);
	const float height = std::min(screen.bottom, frame.bottom)
		- std::max(screen.top, frame.top);
	// Both extents are tested because a frame diagonal to the screen makes both negative, and
	// their product would pass for an area.
	return width > 0 && height > 0 ? width * height : 0;
}


BRect
best_screen(BRect frame, const std::vector<BRect>& screens)
{
	BRect best = screens.front();
	float bestArea = shared_area(best, frame);
	for (const BRect& screen : screens) {
		const float area = shared_area(screen, frame);
		// Strictly greater, so a tie, or no overlap at all, keeps the earlier screen.
		if (area > bestArea) {
			best = screen;
			bestArea = area;
		}
	}
	return best;
}


// The place along one axis: as far in as it takes, never past the
// screen's start.
float
moved_into(float start, float length, float screenStart, float screenEnd)
{
	// On a screen from 0 to 799, a start of 700 with length 299 becomes 500; length 900 gives
	// -101, which the outer max lifts to 0.
	return std::max(screenStart, std::min(start, screenEnd - length));
}

}	// namespace


BRect
ScreenPlacement::Visible(BRect frame, const std::vector<BRect>& screens)
{
	std::vector<BRect> valid;
	std::copy_if(screens.begin(), screens.end(), std::back_inserter(valid),
		[](const BRect& screen) { return screen.IsValid(); });
	if (valid.empty() || !frame.IsValid())
		return frame;
	for (const BRect& screen : valid) {
		if (holds(screen, frame))
			return frame;
	}
	const BRect screen = best_screen(frame, valid);
	frame.OffsetTo(
		moved_into(frame.left, frame.Width(), screen.left, screen.right),
		moved_into(frame.top, frame.Height(), screen.top, screen.bottom));
	return frame;
}

}	// namespace BPrivate
