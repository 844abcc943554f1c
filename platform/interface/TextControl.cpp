/*
 * Combines a label drawn by the control with a child text field that does the editing. The divider
 * splits the width, and _LayoutField places the field whenever the divider or the size changes.
 * The field reports edits and focus changes back through _FieldChanged and _FieldFocusChanged,
 * which send the modification message or invoke the control. fSettingText marks changes made by
 * the program, and fEditedSinceInvoke remembers a user's change that has not been answered yet.
 */
#include <TextControl.h>

#include <algorithm>
#include <cmath>

#include <Message.h>
#include <Window.h>

#include "ControlLook.h"
#include "TextControlField.h"

namespace {

// The field's sunken frame is this wide on every side of its text view;
// the text has this margin inside the view.
const float kFrameSize = 2.0f;
const float kTextMargin = 2.0f;
// The label's default column: its width and this much room.
const float kLabelGap = 6.0f;


// Centres one line in the field, in the field's own coordinates. A field 20 pixels high with a
// line of 15 gets top 2 and bottom 16; in a field lower than the line the top stays 0.
BRect
field_text_rect(BRect fieldBounds, float lineHeight)
{
	const float top = std::max(0.0f,
		std::floor((fieldBounds.Height() + 1 - lineHeight) / 2));
	return BRect(kTextMargin, top, fieldBounds.right - kTextMargin,
		top + lineHeight - 1);
}

}	// namespace


// The navigable flag is withheld from the base class and given to the field, so the two are not
// both stops for Tab.
BTextControl::BTextControl(BRect frame, const char* name, const char* label,
	const char* initialText, BMessage* message, uint32 resizingMode,
	uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode,
		flags & ~B_NAVIGABLE),
	fField(NULL),
	fModificationMessage(NULL),
	fDivider(0),
	fLabelAlign(B_ALIGN_LEFT),
	fEditedSinceInvoke(false),
	fSettingText(false),
	fNavigable((flags & B_NAVIGABLE) != 0)
{
	if (label != NULL && label[0] != '\0')
		fDivider = std::ceil(StringWidth(label)) + kLabelGap;

	const BRect bounds = Bounds();
	BRect fieldFrame(fDivider + kFrameSize, kFrameSize,
		bounds.right - kFrameSize, bounds.bottom - kFrameSize);
	// This text rectangle is a placeholder; _LayoutField sets the real one once the field is a
	// child.
	fField = new BPrivate::TextControlField(fieldFrame, "_input_",
		BRect(0, 0, 1, 1), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM,
		B_WILL_DRAW | (flags & B_NAVIGABLE));
	AddChild(fField);
	_LayoutField();
	// The field already has its parent here and would report the initial text as a user's edit.
	fSettingText = true;
	fField->SetText(initialText);
	fSettingText = false;
}


BTextControl::~BTextControl()
{
	delete fModificationMessage;
}


void
BTextControl::SetText(const char* text)
{
	// Replacing the text reaches _FieldChanged through the field's delete and insert steps; the
	// flag makes it ignore them, so no modification message goes out.
	fSettingText = true;
	fField->SetText(text);
	fSettingText = false;
	// A pending user edit is dropped with the text it belonged to, so losing the focus afterwards
	// does not invoke.
	fEditedSinceInvoke = false;
}


const char*
BTextControl::Text() const
{
	return fField->Text();
}


void
BTextControl::SetModificationMessage(BMessage* message)
{
	// Setting the same message again must not delete the one that is about to be kept.
	if (message == fModificationMessage)
		return;
	delete fModificationMessage;
	fModificationMessage = message;
}


BMessage*
BTextControl::ModificationMessage() const
{
	return fModificationMessage;
}


void
BTextControl::SetDivider(float position)
{
	// Whole pixels, not below 0: 80.4 becomes 80. The right limit is applied by _LayoutField, so
	// Divider() can answer a place beyond the control's edge.
	position = std::max(0.0f, std::round(position));
	if (position == fDivider)
		return;
	fDivider = position;
	_LayoutField();
	Invalidate();
}


float
BTextControl::Divider() const
{
	return fDivider;
}


void
BTextControl::SetAlignment(alignment label, alignment text)
{
	fLabelAlign = label;
	fField->SetAlignment(text);
	Invalidate();
}


void
BTextControl::GetAlignment(alignment* label, alignment* text) const
{
	if (label != NULL)
		*label = fLabelAlign;
	if (text != NULL)
		*text = fField->Alignment();
}


BTextView*
BTextControl::TextView() const
{
	return fField;
}


void
BTextControl::SetLabel(const char* label)
{
	BControl::SetLabel(label);
}


void
BTextControl::SetEnabled(bool enabled)
{
	if (enabled == IsEnabled())
		return;
	// This comes before the focus is dropped below: _FieldFocusChanged then finds the control
	// disabled and does not invoke it for an unfinished edit.
	BControl::SetEnabled(enabled);
	fField->MakeEditable(enabled);
	fField->MakeSelectable(enabled);
	// A disabled field is no stop for Tab.
	uint32 fieldFlags = fField->Flags();
	if (enabled && fNavigable)
		fieldFlags |= B_NAVIGABLE;
	else
		fieldFlags &= ~B_NAVIGABLE;
	fField->SetFlags(fieldFlags);
	if (!enabled && fField->IsFocus())
		fField->MakeFocus(false);
	const rgb_color background = BPrivate::ControlLook::Background(this);
	const rgb_color face = enabled ? ui_color(B_DOCUMENT_BACKGROUND_COLOR)
		: tint_color(background, B_LIGHTEN_1_TINT);
	const rgb_color text = enabled ? ui_color(B_DOCUMENT_TEXT_COLOR)
		: tint_color(background, B_DISABLED_LABEL_TINT);
	fField->SetViewColor(face);
	fField->SetLowColor(face);
	// With a null font only the colour changes.
	fField->SetFontAndColor(NULL, 0, &text);
	fField->Invalidate();
}


void
BTextControl::MakeFocus(bool focusState)
{
	fField->MakeFocus(focusState);
}


void
BTextControl::SetFlags(uint32 flags)
{
	// The wish is remembered even while the control is disabled; SetEnabled gives the flag back to
	// the field later.
	fNavigable = (flags & B_NAVIGABLE) != 0;
	BControl::SetFlags(flags & ~B_NAVIGABLE);
	if (fField == NULL)
		return;
	uint32 fieldFlags = fField->Flags() & ~B_NAVIGABLE;
	if (fNavigable && IsEnabled())
		fieldFlags |= B_NAVIGABLE;
	fField->SetFlags(fieldFlags);
}


void
BTextControl::AttachedToWindow()
{
	BControl::AttachedToWindow();
	_LayoutField();
}


void
BTextControl::Draw(BRect)
{
	const rgb_color background = BPrivate::ControlLook::Background(this);
	const BRect bounds = Bounds();
	const bool enabled = IsEnabled();

	const char* label = Label();
	if (label != NULL && label[0] != '\0') {
		float x = bounds.left;
		const float width = StringWidth(label);
		// The label's column ends half the gap before the divider. A label 60 wide has its default
		// divider at 66 and a column of 63, so it starts at 3 when right-aligned, at 1 when
		// centred and at 0 otherwise. One wider than the column starts at 0.
		const float column = std::max(0.0f, fDivider - kLabelGap / 2);
		if (fLabelAlign == B_ALIGN_RIGHT)
			x = std::floor(column - width);
		else if (fLabelAlign == B_ALIGN_CENTER)
			x = std::floor((column - width) / 2);
		BPrivate::ControlLook::DrawLabel(this, label, std::max(0.0f, x),
			BPrivate::ControlLook::Baseline(this, bounds), enabled, false);
	}

	// The frame lies outside the field's own view, so the control draws it and must itself be
	// redrawn when the field's focus changes.
	const BRect field = fField->Frame().InsetByCopy(-kFrameSize, -kFrameSize);
	if (BPrivate::ControlLook::ShowsFocus(fField)) {
		// The keyboard focus: the field's frame in the navigation colour.
		SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
		StrokeRect(field);
		StrokeRect(field.InsetByCopy(1, 1));
	} else
		BPrivate::ControlLook::DrawSunkenFrame(this, field, background,
			enabled);
}


void
BTextControl::MouseDown(BPoint where)
{
	// A click on the label goes to the field, as a click in it would.
	if (IsEnabled() && !fField->IsFocus())
		fField->MakeFocus(true);
	BControl::MouseDown(where);
}


void
BTextControl::FrameResized(float width, float height)
{
	BControl::FrameResized(width, height);
	_LayoutField();
}


void
BTextControl::MessageReceived(BMessage* message)
{
	BControl::MessageReceived(message);
}


void
BTextControl::GetPreferredSize(float* width, float* height)
{
	if (width != NULL)
		*width = Bounds().Width();
	// A line of 15 asks for 23: the frame and one more pixel above and below, and two to spare.
	if (height != NULL)
		*height = fField->LineHeight() + 2 * (kFrameSize + 1) + 2;
}


void
BTextControl::ResizeToPreferred()
{
	BControl::ResizeToPreferred();
}


status_t
BTextControl::Invoke(BMessage* message)
{
	// Cleared even when there is no message to send, so that leaving the field after Enter does
	// not invoke a second time.
	fEditedSinceInvoke = false;
	if (message == NULL && Message() == NULL)
		return B_BAD_VALUE;
	return BControl::Invoke(message);
}


void
BTextControl::_LayoutField()
{
	const BRect bounds = Bounds();
	// The left edge is held near the right bound and the sizes at 0 or more. In bounds from 0 to
	// 199, a divider of 66 gives a field from 68 to 197; a divider of 250 gives left and right
	// both 201, a width of 0.
	const float left = std::min(fDivider, bounds.right) + kFrameSize;
	const BRect frame(left, bounds.top + kFrameSize,
		std::max(left, bounds.right - kFrameSize),
		std::max(bounds.top + kFrameSize, bounds.bottom - kFrameSize));
	fField->MoveTo(frame.LeftTop());
	fField->ResizeTo(frame.Width(), frame.Height());
	// Must follow the resize, since the text rectangle is worked out from the field's new bounds.
	fField->SetTextRect(field_text_rect(fField->Bounds()
		.OffsetToCopy(B_ORIGIN), fField->LineHeight()));
	Invalidate();
}


void
BTextControl::_FieldChanged()
{
	if (fSettingText)
		return;
	fEditedSinceInvoke = true;
	if (fModificationMessage != NULL)
		BControl::Invoke(fModificationMessage);
}


void
BTextControl::_FieldFocusChanged(bool focused)
{
	Invalidate();
	// Leaving the field after changing it counts as an answer, as Enter.
	if (!focused && fEditedSinceInvoke && IsEnabled())
		Invoke();
}
