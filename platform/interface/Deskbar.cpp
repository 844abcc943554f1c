/*
 * Answers queries with constants and refuses changes with B_UNSUPPORTED whatever the arguments, so
 * a BDeskbar keeps no state and its answers do not differ between objects.
 */
#include <Deskbar.h>


BDeskbar::BDeskbar() = default;


BDeskbar::~BDeskbar() = default;


bool
BDeskbar::IsRunning() const
{
	return false;
}


deskbar_location
BDeskbar::Location(bool* isExpanded) const
{
	if (isExpanded != NULL)
		*isExpanded = false;
	return B_DESKBAR_TOP;
}


status_t
BDeskbar::SetLocation(deskbar_location, bool)
{
	return B_UNSUPPORTED;
}


bool
BDeskbar::IsExpanded() const
{
	return false;
}


status_t
BDeskbar::Expand(bool)
{
	return B_UNSUPPORTED;
}


BRect
BDeskbar::Frame() const
{
	return BRect();
}
