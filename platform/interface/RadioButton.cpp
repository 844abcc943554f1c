/*
 * Draws a round mark with a label and clears the rest of the group when a button is turned on.
 * Mouse events go through the press state in fPress, and an accepted click or an Enter or Space
 * key leads to SetValue and then Invoke. SetValue clears the siblings before it turns this button
 * on, and AttachedToWindow does the same clearing for a button that arrives already on.
 */
#include <RadioButton.h>

#include <cmath>

#include <Window.h>

#include "ControlLook.h"
#include "MarkPress.h"

BRadioButton::BRadioButton(BRect frame, const char* name, const char* label,
	BMessage* message, uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fPress(std::make_unique<BPrivate::MarkPress>())
{
}


// Defined here because the header only forward-declares MarkPress, and unique_ptr needs the
// complete type to delete it.
BRadioButton::~BRadioButton() = default;


void
BRadioButton::Draw(BRect)
{
	const rgb_color background = BPrivate::ControlLook::Background(this);
	const bool enabled = IsEnabled();
	const BRect bounds = Bounds();
	const BRect circle = BPrivate::ControlLook::MarkRect(bounds);

	// A sunken ring: dark above and left, light below and right.
	SetHighColor(tint_color(background, B_LIGHTEN_MAX_TINT));
	FillEllipse(circle);
	SetHighColor(tint_color(background, B_DARKEN_1_TINT));
	FillArc(circle, 45, 180);
	const rgb_color face = fPress->FaceColor(background, enabled);
	SetHighColor(enabled ? tint_color(background, B_DARKEN_4_TINT)
		: tint_color(background, B_DARKEN_2_TINT));
	// Each inset ellipse leaves a one-pixel ring of the layer below: first the light and dark rim,
	// then the dark edge around the face.
	FillEllipse(circle.InsetByCopy(1, 1));
	SetHighColor(face);
	FillEllipse(circle.InsetByCopy(2, 2));

	if (Value() != B_CONTROL_OFF) {
		SetHighColor(BPrivate::MarkPress::MarkColor(background, enabled));
		FillEllipse(circle.InsetByCopy(4, 4));
	}

	BPrivate::ControlLook::DrawMarkLabel(this, Label(), enabled);
}


void
BRadioButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	// A group keeps one selection even when it was set before the
	// buttons came together.
	if (Value() != B_CONTROL_OFF)
		_TurnSiblingsOff();
}


void
BRadioButton::MouseDown(BPoint)
{
	fPress->Down(this);
}


void
BRadioButton::MouseUp(BPoint where)
{
	// A click always leaves the button on.
	if (!fPress->Up(this, where))
		return;
	// The value is set before the message goes out, so a receiver that reads Value() finds the
	// button on.
	SetValue(B_CONTROL_ON);
	Invoke();
}


void
BRadioButton::MouseMoved(BPoint where, uint32, const BMessage*)
{
	fPress->Moved(this, where);
}


void
BRadioButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && (bytes[0] == B_ENTER || bytes[0] == B_SPACE)) {
		// When either test fails the key is still consumed, not passed on to BControl.
		if (IsEnabled() && !IsFocusChanging()) {
			SetValue(B_CONTROL_ON);
			Invoke();
		}
		return;
	}
	BControl::KeyDown(bytes, numBytes);
}


void
BRadioButton::SetValue(int32 value)
{
	// Any nonzero value counts as on, so 5 is stored as B_CONTROL_ON.
	value = value != B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF;
	if (value == B_CONTROL_ON)
		_TurnSiblingsOff();
	BControl::SetValue(value);
}


void
BRadioButton::GetPreferredSize(float* width, float* height)
{
	BPrivate::ControlLook::MarkPreferredSize(this, Label(), width, height);
}


void
BRadioButton::ResizeToPreferred()
{
	BControl::ResizeToPreferred();
}


status_t
BRadioButton::Invoke(BMessage* message)
{
	return BControl::Invoke(message);
}


void
BRadioButton::_TurnSiblingsOff()
{
	// The group is the parent's radio buttons; buttons directly in a
	// window have the window's top view as their common parent.
	BView* parent = Parent();
	if (parent == NULL && Window() != NULL) {
		for (int32 i = 0; i < Window()->CountChildren(); i++) {
			BRadioButton* sibling
				= dynamic_cast<BRadioButton*>(Window()->ChildAt(i));
			if (sibling != NULL && sibling != this
				&& sibling->Value() != B_CONTROL_OFF) {
				// The qualified call bypasses the virtual SetValue, so a subclass override does
				// not run for a sibling being turned off.
				sibling->BControl::SetValue(B_CONTROL_OFF);
			}
		}
		return;
	}
	if (parent == NULL)
		return;
	for (int32 i = 0; i < parent->CountChildren(); i++) {
		BRadioButton* sibling
			= dynamic_cast<BRadioButton*>(parent->ChildAt(i));
		if (sibling != NULL && sibling != this
			&& sibling->Value() != B_CONTROL_OFF) {
			sibling->BControl::SetValue(B_CONTROL_OFF);
		}
	}
}
