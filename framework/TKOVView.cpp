#include "framework/TKOVView.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>


// How often a held press looks at the pointer again.
static const bigtime_t kPollInterval = 20000;


TKOVView::TKOVView(BRect frame, const char* name, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags)
{
}


TKOVView::TKOVView(BMessage* archive)
	:
	BView(archive)
{
}


TKOVView::~TKOVView()
{
}


void
TKOVView::MouseDown(BPoint where)
{
	BWindow* window = Window();
	BMessage* press = window != NULL ? window->CurrentMessage() : NULL;
	// Without the press being dispatched there is nothing to classify.
	if (press == NULL)
		return;

	const int32 buttons = press->FindInt32("buttons");
	const int32 clicks = press->FindInt32("clicks");
	_PressStarted(where, buttons, clicks);

	BPoint pressedAt = where;
	press->FindPoint("where", &pressedAt);
	if (_TrackUntilMoveOrRelease(pressedAt, buttons))
		_Dragged(pressedAt, buttons, clicks);
	else
		_Clicked(pressedAt, buttons, clicks);
}


void
TKOVView::_PressStarted(BPoint where, int32 buttons, int32 clicks)
{
	// The first press of a click, and the third, fifth...: a second press
	// completes a double click instead.
	if (clicks % 2 != 1)
		return;
	if (buttons == B_PRIMARY_MOUSE_BUTTON)
		MouseDownLeft(where);
	else if (buttons == B_SECONDARY_MOUSE_BUTTON)
		MouseDownRight(where);
}


bool
TKOVView::_TrackUntilMoveOrRelease(BPoint where, int32 buttons)
{
	for (;;) {
		BPoint location;
		uint32 nowButtons = 0;
		GetMouse(&location, &nowButtons, true);
		// Any movement at all, however small, makes the press a drag.
		if (location.x != where.x || location.y != where.y)
			return true;
		snooze(kPollInterval);
		if (nowButtons != uint32(buttons))
			return false;
	}
}


void
TKOVView::_Dragged(BPoint where, int32 buttons, int32 clicks)
{
	// A drag that begins on the second press of a double click is nobody's.
	if (clicks > 1)
		return;
	if (buttons == B_PRIMARY_MOUSE_BUTTON)
		MouseDragLeft(where);
	else if (buttons == B_SECONDARY_MOUSE_BUTTON)
		MouseDragRight(where);
}


void
TKOVView::_Clicked(BPoint where, int32 buttons, int32 clicks)
{
	if (clicks == 1) {
		if (buttons == B_PRIMARY_MOUSE_BUTTON)
			MouseClickLeftSingle(where);
		else if (buttons == B_SECONDARY_MOUSE_BUTTON)
			MouseClickRightSingle(where);
	} else if (clicks == 2) {
		if (buttons == B_PRIMARY_MOUSE_BUTTON)
			MouseClickLeftDouble(where);
		else if (buttons == B_SECONDARY_MOUSE_BUTTON)
			MouseClickRightDouble(where);
	}
}


void
TKOVView::MouseClickLeftDouble(BPoint)
{
}


void
TKOVView::MouseClickLeftSingle(BPoint)
{
}


void
TKOVView::MouseClickRightDouble(BPoint)
{
}


void
TKOVView::MouseClickRightSingle(BPoint)
{
}


void
TKOVView::MouseDownLeft(BPoint)
{
}


void
TKOVView::MouseDownRight(BPoint)
{
}


void
TKOVView::MouseDragLeft(BPoint)
{
}


void
TKOVView::MouseDragRight(BPoint)
{
}
