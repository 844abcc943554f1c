/*
 * Tracks one mouse press on a control and picks its colors. Down starts the press, Moved follows
 * the pointer in and out, and Up ends it and returns true when the release lies inside.
 */
#include "MarkPress.h"

#include <Control.h>
#include <InterfaceDefs.h>
#include <View.h>

namespace BPrivate {

void
MarkPress::Down(BControl* control)
{
	if (!control->IsEnabled())
		return;
	fHeld = true;
	fPressedInside = true;
	// Pointer events keep coming outside the view, so Moved sees the exit and Up the release.
	control->SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
	control->Invalidate();
}


void
MarkPress::Moved(BControl* control, BPoint where)
{
	if (!fHeld)
		return;
	const bool inside = control->Bounds().Contains(where);
	// Redraws only when the pointer crosses the edge.
	if (inside != fPressedInside) {
		fPressedInside = inside;
		control->Invalidate();
	}
}


bool
MarkPress::Up(BControl* control, BPoint where)
{
	if (!fHeld)
		return false;
	fHeld = false;
	fPressedInside = false;
	control->Invalidate();
	return control->Bounds().Contains(where);
}


rgb_color
MarkPress::FaceColor(rgb_color background, bool enabled) const
{
	if (fPressedInside)
		return tint_color(background, B_DARKEN_1_TINT);
	return enabled ? ui_color(B_CONTROL_BACKGROUND_COLOR)
		: tint_color(background, B_LIGHTEN_1_TINT);
}


rgb_color
MarkPress::MarkColor(rgb_color background, bool enabled)
{
	return enabled ? ui_color(B_CONTROL_TEXT_COLOR)
		: tint_color(background, B_DISABLED_LABEL_TINT);
}

}	// namespace BPrivate
