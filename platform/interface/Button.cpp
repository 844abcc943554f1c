/*
 * Draws a push button and turns a mouse or key press into a call of Invoke(). The control's value
 * doubles as the pressed state: the input handlers set it, and SetValue() brings the new look to
 * the screen. A mouse press runs from MouseDown() through MouseMoved() to MouseUp(), joined by the
 * tracking flag, while a key press goes through _Click(). fDrawAsDefault is the button's own
 * record of its default role, which MakeDefault() and AttachedToWindow() pass on to the window.
 */
#include <Button.h>

#include <cmath>

#include <Window.h>

#include "ControlLook.h"

namespace {

// The default button's ring lies this far inside its frame.
const float kDefaultRing = 3.0f;
const float kCornerRadius = 3.0f;

}	// namespace


BButton::BButton(BRect frame, const char* name, const char* label,
	BMessage* message, uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fDrawAsDefault(false)
{
}


BButton::~BButton() = default;


void
BButton::Draw(BRect)
{
	const rgb_color background = ViewColor() == B_TRANSPARENT_COLOR
		? ui_color(B_PANEL_BACKGROUND_COLOR) : ViewColor();
	const bool enabled = IsEnabled();
	const bool pressed = Value() != B_CONTROL_OFF;
	BRect frame = Bounds();

	SetDrawingMode(B_OP_COPY);
	if (fDrawAsDefault) {
		SetHighColor(tint_color(background, enabled
			? B_DARKEN_4_TINT : B_DARKEN_2_TINT));
		FillRoundRect(frame, kCornerRadius + 1, kCornerRadius + 1);
		// The rest is laid out in this smaller frame, so the ring takes its room from the face and
		// the label, not from outside the button.
		frame.InsetBy(kDefaultRing, kDefaultRing);
	}

	// Face, bevel and outline.
	const rgb_color face = pressed ? tint_color(background, B_DARKEN_2_TINT)
		: tint_color(background, enabled ? B_LIGHTEN_1_TINT : 0.8f);
	SetHighColor(face);
	FillRoundRect(frame, kCornerRadius, kCornerRadius);
	const BRect inner = frame.InsetByCopy(1, 1);
	// Pressing turns the bevel round: the top and left edges become darker than the face and the
	// bottom and right edges lighter, so the face looks sunk.
	const rgb_color shine = pressed ? tint_color(background, B_DARKEN_3_TINT)
		: make_color(255, 255, 255);
	const rgb_color shade = pressed ? tint_color(background, B_DARKEN_1_TINT)
		: tint_color(background, B_DARKEN_2_TINT);
	if (enabled) {
		SetHighColor(shine);
		StrokeLine(BPoint(inner.left + 1, inner.top),
			BPoint(inner.right - 1, inner.top));
		StrokeLine(BPoint(inner.left, inner.top + 1),
			BPoint(inner.left, inner.bottom - 1));
		SetHighColor(shade);
		StrokeLine(BPoint(inner.left + 1, inner.bottom),
			BPoint(inner.right - 1, inner.bottom));
		StrokeLine(BPoint(inner.right, inner.top + 1),
			BPoint(inner.right, inner.bottom - 1));
	}
	SetHighColor(tint_color(background, enabled
		? B_DARKEN_MAX_TINT * 0.85f : B_DARKEN_2_TINT));
	StrokeRoundRect(frame, kCornerRadius, kCornerRadius);

	// The label, centred.
	const char* label = Label();
	if (label == NULL || label[0] == '\0')
		return;
	BFont font;
	const float baseline = BPrivate::ControlLook::FitText(this, label, frame,
		&font);
	// The fitted font must not outlive this drawing: left on the view, it would be the size the
	// next FitText() starts from and would change GetPreferredSize().
	PushState();
	SetFont(&font);
	const float width = StringWidth(label);
	// The + 1 turns the frame's width into a pixel count: in a frame from 0 to 79, a label 41 wide
	// starts at floor(39 / 2) = 19.
	const float x = std::floor(frame.left + (frame.Width() + 1 - width) / 2);
	SetLowColor(face);
	SetHighColor(enabled ? ui_color(B_CONTROL_TEXT_COLOR)
		: tint_color(background, B_DISABLED_LABEL_TINT));
	DrawString(label, BPoint(x + (pressed ? 1 : 0), baseline));

	// The keyboard focus: a line under the label.
	if (IsFocus() && Window() != NULL && Window()->IsActive()) {
		SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
		StrokeLine(BPoint(x, baseline + 2), BPoint(x + width - 1,
			baseline + 2));
	}
	PopState();
}


void
BButton::MouseDown(BPoint)
{
	if (!IsEnabled())
		return;
	SetValue(B_CONTROL_ON);
	SetTracking(true);
	// Pointer events are wanted from outside the frame too, so that a release there still reaches
	// MouseUp() and ends the tracking.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}


void
BButton::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	SetTracking(false);
	const bool inside = Bounds().Contains(where);
	// The button is released before it invokes, so it already looks raised when the message goes
	// out.
	SetValue(B_CONTROL_OFF);
	if (inside)
		Invoke();
}


void
BButton::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (IsTracking())
		SetValue(Bounds().Contains(where) ? B_CONTROL_ON : B_CONTROL_OFF);
}


void
BButton::KeyDown(const char* bytes, int32 numBytes)
{
	// A disabled button still swallows these keys. Others go straight to BView, past BControl's
	// own key handling, which would toggle the value.
	if (numBytes == 1 && (bytes[0] == B_ENTER || bytes[0] == B_SPACE)) {
		if (IsEnabled())
			_Click();
		return;
	}
	BView::KeyDown(bytes, numBytes);
}


void
BButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	if (fDrawAsDefault)
		Window()->SetDefaultButton(this);
}


void
BButton::DetachedFromWindow()
{
	BControl::DetachedFromWindow();
}


void
BButton::MakeFocus(bool focused)
{
	BControl::MakeFocus(focused);
}


void
BButton::WindowActivated(bool active)
{
	BControl::WindowActivated(active);
}


void
BButton::MakeDefault(bool flag)
{
	BWindow* window = Window();
	if (flag != fDrawAsDefault) {
		fDrawAsDefault = flag;
		Invalidate();
	}
	if (window == NULL)
		return;
	// The window is told only when its record differs, and clearing the flag leaves another
	// button's default role alone.
	if (flag && window->DefaultButton() != this)
		window->SetDefaultButton(this);
	else if (!flag && window->DefaultButton() == this)
		window->SetDefaultButton(NULL);
}


bool
BButton::IsDefault() const
{
	return fDrawAsDefault;
}


void
BButton::SetLabel(const char* label)
{
	BControl::SetLabel(label);
}


void
BButton::SetValue(int32 value)
{
	// Pointer moves that stay on one side of the frame's edge end here, without a redraw.
	if (value == Value())
		return;
	BControl::SetValue(value);
	if (Window() != NULL && Window()->IsLocked())
		Window()->UpdateIfNeeded();
}


void
BButton::GetPreferredSize(float* width, float* height)
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	// A label 40.3 wide asks for 41 + 20 = 61 pixels, or 67 with the ring's 3 on both sides.
	const float ring = fDrawAsDefault ? 2 * kDefaultRing : 0.0f;
	const char* label = Label();
	if (width != NULL) {
		*width = std::ceil(label != NULL ? StringWidth(label) : 0.0f) + 20
			+ ring;
	}
	if (height != NULL)
		*height = std::ceil(fontHeight.ascent + fontHeight.descent) + 10 + ring;
}


void
BButton::ResizeToPreferred()
{
	BControl::ResizeToPreferred();
}


status_t
BButton::Invoke(BMessage* message)
{
	return BControl::Invoke(message);
}


void
BButton::_Click()
{
	// Both looks get drawn because SetValue() updates a locked window at once; otherwise the two
	// changes would merge into one redraw.
	SetValue(B_CONTROL_ON);
	SetValue(B_CONTROL_OFF);
	Invoke();
}
