/*
 * Draws a box with a cross for a nonzero value and toggles that value on a completed click. The
 * press itself is followed by fPress, which the three mouse methods feed and which also supplies
 * the face colour for Draw(). The placing of the mark and the label is left to ControlLook, for
 * drawing and for the preferred size alike.
 */
#include <CheckBox.h>

#include <cmath>

#include <Window.h>

#include "ControlLook.h"
#include "MarkPress.h"

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label,
	BMessage* message, uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fPress(std::make_unique<BPrivate::MarkPress>())
{
}


// Defined here because the header only declares MarkPress, and deleting fPress needs the complete
// type.
BCheckBox::~BCheckBox() = default;


void
BCheckBox::Draw(BRect)
{
	const rgb_color background = BPrivate::ControlLook::Background(this);
	const bool enabled = IsEnabled();
	const BRect bounds = Bounds();
	const BRect box = BPrivate::ControlLook::MarkRect(bounds);

	BPrivate::ControlLook::DrawSunkenFrame(this, box, background, enabled);
	const BRect inside = box.InsetByCopy(2, 2);
	const rgb_color face = fPress->FaceColor(background, enabled);
	SetHighColor(face);
	// Filling the inside first wipes an earlier cross, so a cleared box needs no further drawing.
	FillRect(inside);

	if (Value() != B_CONTROL_OFF) {
		// A cross of two pixels' width, as the original drew it.
		SetHighColor(BPrivate::MarkPress::MarkColor(background, enabled));
		const BRect mark = inside.InsetByCopy(1, 1);
		// The first pass draws the two diagonals from corner to corner. The second shifts them by
		// one pixel to either side, which thickens the strokes without leaving the mark's
		// rectangle.
		for (float shift = 0; shift <= 1; shift++) {
			StrokeLine(BPoint(mark.left + shift, mark.top),
				BPoint(mark.right, mark.bottom - shift));
			StrokeLine(BPoint(mark.left, mark.top + shift),
				BPoint(mark.right - shift, mark.bottom));
			StrokeLine(BPoint(mark.left + shift, mark.bottom),
				BPoint(mark.right, mark.top + shift));
			StrokeLine(BPoint(mark.left, mark.bottom - shift),
				BPoint(mark.right - shift, mark.top));
		}
	}

	BPrivate::ControlLook::DrawMarkLabel(this, Label(), enabled);
}


void
BCheckBox::AttachedToWindow()
{
	BControl::AttachedToWindow();
}


void
BCheckBox::MouseDown(BPoint)
{
	fPress->Down(this);
}


void
BCheckBox::MouseUp(BPoint where)
{
	// Unless Up() accepts the release, neither the value nor the target hears of it.
	if (!fPress->Up(this, where))
		return;
	// The value changes before Invoke(), so whoever handles the message reads the new state.
	SetValue(Value() != B_CONTROL_OFF ? B_CONTROL_OFF : B_CONTROL_ON);
	Invoke();
}


void
BCheckBox::MouseMoved(BPoint where, uint32, const BMessage*)
{
	fPress->Moved(this, where);
}


void
BCheckBox::SetValue(int32 value)
{
	// Other nonzero values are stored as B_CONTROL_ON, so 5 becomes on and Value() gives one of
	// two states.
	BControl::SetValue(value != B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
}


void
BCheckBox::GetPreferredSize(float* width, float* height)
{
	BPrivate::ControlLook::MarkPreferredSize(this, Label(), width, height);
}


void
BCheckBox::ResizeToPreferred()
{
	BControl::ResizeToPreferred();
}
