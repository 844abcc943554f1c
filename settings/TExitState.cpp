#include "settings/TExitState.h"

#include <cmath>

namespace {

// The first start's frame; its size is the window's whatever the file says.
const BRect kFirstFrame(5, 25, 100, 100);
// No screen reaches this far: a few times the widest coordinate a window
// system takes (32767). A place beyond it is no place a window was ever at.
const float kFarthestPlace = 4 * 32767.0f;


bool
is_showable_place(float coordinate)
{
	return std::isfinite(coordinate) && std::fabs(coordinate) <= kFarthestPlace;
}


// Only the saved left and top are taken: a size from the file could ask
// for a window no memory holds. A place that cannot be a window's gives
// the first start's.
BRect
frame_at(const BRect& saved)
{
	BRect frame = kFirstFrame;
	// Whole units, as a window stands on the screen: far out, a fraction
	// would not let the size stay the window's own in float arithmetic.
	if (is_showable_place(saved.left) && is_showable_place(saved.top))
		frame.OffsetTo(std::round(saved.left), std::round(saved.top));
	return frame;
}

}	// namespace


TExitState::TExitState()
	:
	fFrame(kFirstFrame)
{
}


TExitState::~TExitState()
{
}


bool
TExitState::Archive(BMessage* msg)
{
	TArchivable::Archive(msg);
	bool added = msg->AddMessage("exPP", &fProjMsg) == B_OK;
	// A frame that could not come back as a place is not written either.
	BRect frame = fFrame;
	if (!is_showable_place(frame.left) || !is_showable_place(frame.top)
		|| !std::isfinite(frame.right) || !std::isfinite(frame.bottom))
		frame = kFirstFrame;
	added = msg->AddRect("exFr", frame) == B_OK && added;
	return added;
}


bool
TExitState::Unarchive(const BMessage& msg)
{
	TArchivable::Unarchive(msg);
	bool found = FindMessage(msg, "exPP", &fProjMsg) == B_OK;
	BRect saved;
	const bool frameFound = FindRect(msg, "exFr", &saved) == B_OK;
	if (frameFound)
		fFrame = frame_at(saved);
	return found && frameFound;
}
