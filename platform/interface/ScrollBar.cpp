/*
 * Turns clicks, drags and calls into one clamped value and scrolls a target view to it. Changes
 * from the bar go through SetValue to _SetValue and then ValueChanged, which scrolls the target; a
 * scroll of the target comes back through the link to _TargetScrolled, which updates the value
 * without scrolling again. fSettingFromTarget stops the two paths from feeding each other. Drawing
 * and hit testing share the geometry of _ArrowLength and _ThumbRect, so a change there affects
 * both.
 */
#include <ScrollBar.h>

#include <algorithm>
#include <cmath>

#include <Window.h>

namespace {

// The thumb never gets shorter than this, so that it can be grabbed.
const float kMinThumbLength = 12.0f;

}	// namespace


namespace BPrivate {

// What the target view tells its bar when it scrolls by itself.
class ScrollBarTargetLink : public ScrollBarLink {
public:
	// The bar owns the link and hands it to the target in SetTarget, so that the target can report
	// scrolls to a private method.
	explicit ScrollBarTargetLink(BScrollBar* bar) : fBar(bar) {}

	void TargetScrolled(float value) override
	{
		fBar->_TargetScrolled(value);
	}

private:
	BScrollBar*	fBar;
};

}	// namespace BPrivate


BScrollBar::BScrollBar(BRect frame, const char* name, BView* target,
	float min, float max, orientation direction)
	:
	BView(frame, name, direction == B_VERTICAL
		? B_FOLLOW_TOP_BOTTOM | B_FOLLOW_RIGHT
		: B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW
		| B_FRAME_EVENTS),
	fTarget(NULL),
	fLink(new BPrivate::ScrollBarTargetLink(this)),
	fOrientation(direction),
	fMin(min),
	fMax(std::max(min, max)),
	fValue(min),
	fProportion(0),
	fSmallStep(1),
	fLargeStep(10),
	fPressed(kNothing),
	fGrabOffset(0),
	fSettingFromTarget(false)
{
	// Draw covers the whole bounds itself, so erasing the background first would only add flicker.
	SetViewColor(B_TRANSPARENT_COLOR);
	SetTarget(target);
}


BScrollBar::~BScrollBar()
{
	// Unhooks the target before the link it was given is deleted. The cast picks the BView
	// overload, since NULL would also fit the one taking a name.
	SetTarget((BView*)NULL);
	delete fLink;
}


void
BScrollBar::AttachedToWindow()
{
	BView::AttachedToWindow();
}


void
BScrollBar::DetachedFromWindow()
{
	BView::DetachedFromWindow();
}


// #pragma mark - drawing


void
BScrollBar::Draw(BRect)
{
	const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	const bool enabled = fMax > fMin;
	const BRect bounds = Bounds();

	SetDrawingMode(B_OP_COPY);
	SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
	StrokeRect(bounds);

	const BRect track = _TrackRect();
	SetHighColor(tint_color(panel, enabled ? B_DARKEN_1_TINT : 1.05f));
	FillRect(track);

	const float arrow = _ArrowLength();
	BRect decrement = bounds.InsetByCopy(1, 1);
	BRect increment = decrement;
	if (fOrientation == B_VERTICAL) {
		// The button ends right before the track: with an arrow length of 14 it covers 1 to 14,
		// and the track starts at 15.
		decrement.bottom = decrement.top + arrow - 1;
		increment.top = increment.bottom - arrow + 1;
	} else {
		decrement.right = decrement.left + arrow - 1;
		increment.left = increment.right - arrow + 1;
	}
	_DrawArrow(decrement, true, fPressed == kDecrement, enabled);
	_DrawArrow(increment, false, fPressed == kIncrement, enabled);

	if (!enabled)
		return;
	const BRect thumb = _ThumbRect();
	const rgb_color face = ui_color(B_SCROLL_BAR_THUMB_COLOR);
	SetHighColor(face);
	FillRect(thumb);
	SetHighColor(tint_color(face, B_LIGHTEN_MAX_TINT));
	StrokeLine(thumb.LeftTop(), thumb.RightTop());
	StrokeLine(thumb.LeftTop(), thumb.LeftBottom());
	SetHighColor(tint_color(face, B_DARKEN_3_TINT));
	StrokeLine(thumb.LeftBottom(), thumb.RightBottom());
	StrokeLine(thumb.RightTop(), thumb.RightBottom());
}


void
BScrollBar::_DrawArrow(BRect rect, bool decrement, bool pressed,
	bool enabled)
{
	const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	SetHighColor(pressed ? tint_color(panel, B_DARKEN_2_TINT) : panel);
	FillRect(rect);
	SetHighColor(tint_color(panel, pressed ? B_DARKEN_3_TINT
		: B_LIGHTEN_MAX_TINT));
	StrokeLine(rect.LeftTop(), rect.RightTop());
	StrokeLine(rect.LeftTop(), rect.LeftBottom());
	SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
	StrokeLine(rect.LeftBottom(), rect.RightBottom());
	StrokeLine(rect.RightTop(), rect.RightBottom());

	const float cx = std::floor((rect.left + rect.right) / 2);
	const float cy = std::floor((rect.top + rect.bottom) / 2);
	// A vertical bar 15 pixels across gives a rect width of 12 and a size of 3, so the triangle
	// spans 6 across and 3 along the bar.
	const float size = std::max(2.0f, std::floor(rect.Width() / 4));
	BPoint a, b, c;
	if (fOrientation == B_VERTICAL) {
		const float tip = decrement ? cy - size / 2 : cy + size / 2;
		const float base = decrement ? cy + size / 2 : cy - size / 2;
		a = BPoint(cx, tip);
		b = BPoint(cx - size, base);
		c = BPoint(cx + size, base);
	} else {
		const float tip = decrement ? cx - size / 2 : cx + size / 2;
		const float base = decrement ? cx + size / 2 : cx - size / 2;
		a = BPoint(tip, cy);
		b = BPoint(base, cy - size);
		c = BPoint(base, cy + size);
	}
	SetHighColor(enabled ? tint_color(panel, B_DARKEN_MAX_TINT)
		: tint_color(panel, B_DARKEN_2_TINT));
	FillTriangle(a, b, c);
}


// #pragma mark - the mouse


void
BScrollBar::MouseDown(BPoint where)
{
	if (fMax <= fMin)
		return;
	fPressed = _PartAt(where);
	switch (fPressed) {
		case kDecrement:
			SetValue(fValue - fSmallStep);
			break;
		case kIncrement:
			SetValue(fValue + fSmallStep);
			break;
		case kTrackBefore:
			SetValue(fValue - fLargeStep);
			break;
		case kTrackAfter:
			SetValue(fValue + fLargeStep);
			break;
		case kThumb:
		{
			const BRect thumb = _ThumbRect();
			// Remembers where the thumb was grabbed, so that it does not jump under the pointer: a
			// press at 46 on a thumb starting at 40 stores 6.
			fGrabOffset = _Along(where) - (fOrientation == B_VERTICAL
				? thumb.top : thumb.left);
			break;
		}
		case kNothing:
			return;
	}
	// Keeps pointer events coming after the pointer leaves the bar, so a drag goes on and the
	// release still clears fPressed.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
	Invalidate();
}


void
BScrollBar::MouseUp(BPoint)
{
	if (fPressed == kNothing)
		return;
	fPressed = kNothing;
	Invalidate();
}


void
BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (fPressed != kThumb)
		return;
	const BRect track = _TrackRect();
	const BRect thumb = _ThumbRect();
	const float trackStart = fOrientation == B_VERTICAL ? track.top
		: track.left;
	const float trackLength = fOrientation == B_VERTICAL
		? track.Height() + 1 : track.Width() + 1;
	const float thumbLength = fOrientation == B_VERTICAL
		? thumb.Height() + 1 : thumb.Width() + 1;
	// The inverse of the placement in _ThumbRect: room is how far the thumb can travel. A 200
	// pixel track and a 20 pixel thumb leave 180, so a start of 90 sets the middle of the range. A
	// thumb that fills the track leaves no room, and the return below avoids dividing by zero.
	const float room = trackLength - thumbLength;
	if (room <= 0)
		return;
	const float start = _Along(where) - fGrabOffset - trackStart;
	SetValue(fMin + std::clamp(start / room, 0.0f, 1.0f) * (fMax - fMin));
}


void
BScrollBar::FrameResized(float width, float height)
{
	BView::FrameResized(width, height);
	Invalidate();
}


// #pragma mark - value and range


void
BScrollBar::SetValue(float value)
{
	_SetValue(value, true);
}


float
BScrollBar::Value() const
{
	return fValue;
}


void
BScrollBar::SetProportion(float proportion)
{
	// Zero means that no proportion is known: _ThumbRect then estimates the length from the large
	// step.
	proportion = std::clamp(proportion, 0.0f, 1.0f);
	if (proportion == fProportion)
		return;
	fProportion = proportion;
	Invalidate();
}


float
BScrollBar::Proportion() const
{
	return fProportion;
}


void
BScrollBar::SetRange(float min, float max)
{
	max = std::max(min, max);
	if (min == fMin && max == fMax)
		return;
	fMin = min;
	fMax = max;
	Invalidate();
	// The value stays inside the new range, and the target with it.
	_SetValue(fValue, true);
}


void
BScrollBar::GetRange(float* min, float* max) const
{
	if (min != NULL)
		*min = fMin;
	if (max != NULL)
		*max = fMax;
}


void
BScrollBar::SetSteps(float smallStep, float largeStep)
{
	fSmallStep = std::max(0.0f, smallStep);
	fLargeStep = std::max(0.0f, largeStep);
}


void
BScrollBar::GetSteps(float* smallStep, float* largeStep) const
{
	if (smallStep != NULL)
		*smallStep = fSmallStep;
	if (largeStep != NULL)
		*largeStep = fLargeStep;
}


void
BScrollBar::SetTarget(BView* target)
{
	if (target == fTarget)
		return;
	// The old target is unhooked only if it still points to this bar; another bar may have taken
	// its place since.
	if (fTarget != NULL && fTarget->ScrollBar(fOrientation) == this)
		fTarget->_SetScrollBar(fOrientation, NULL, NULL);
	fTarget = target;
	if (fTarget != NULL)
		fTarget->_SetScrollBar(fOrientation, this, fLink);
}


void
BScrollBar::SetTarget(const char* targetName)
{
	BView* target = NULL;
	if (targetName != NULL && Window() != NULL)
		target = Window()->FindView(targetName);
	SetTarget(target);
}


BView*
BScrollBar::Target() const
{
	return fTarget;
}


orientation
BScrollBar::Orientation() const
{
	return fOrientation;
}


void
BScrollBar::ValueChanged(float newValue)
{
	if (fTarget == NULL)
		return;
	// Keeps the target's position on the other axis, which this bar does not control.
	const BRect bounds = fTarget->Bounds();
	if (fOrientation == B_VERTICAL)
		fTarget->ScrollTo(BPoint(bounds.left, newValue));
	else
		fTarget->ScrollTo(BPoint(newValue, bounds.top));
}


// #pragma mark - private


void
BScrollBar::_TargetScrolled(float value)
{
	// A scroll reported back while ValueChanged is running is dropped here, as fValue already
	// holds the new value.
	if (fSettingFromTarget)
		return;
	fSettingFromTarget = true;
	_SetValue(value, false);
	fSettingFromTarget = false;
}


void
BScrollBar::_SetValue(float value, bool scrollTarget)
{
	value = std::clamp(value, fMin, fMax);
	if (value == fValue)
		return;
	// Stored before ValueChanged runs, so a hook that reads Value() gets the new one. A value that
	// clamps to the current one has already returned, without a redraw or a hook call.
	fValue = value;
	Invalidate();
	if (scrollTarget && !fSettingFromTarget) {
		fSettingFromTarget = true;
		ValueChanged(value);
		fSettingFromTarget = false;
	}
}


float
BScrollBar::_ArrowLength() const
{
	const BRect bounds = Bounds();
	// BRect widths are one less than the pixel count, so a bar 15 pixels across has arrows 14
	// long.
	return fOrientation == B_VERTICAL ? bounds.Width() : bounds.Height();
}


BRect
BScrollBar::_TrackRect() const
{
	BRect track = Bounds().InsetByCopy(1, 1);
	const float arrow = _ArrowLength();
	if (fOrientation == B_VERTICAL) {
		track.top += arrow;
		track.bottom -= arrow;
	} else {
		track.left += arrow;
		track.right -= arrow;
	}
	return track;
}


BRect
BScrollBar::_ThumbRect() const
{
	const BRect track = _TrackRect();
	const float length = fOrientation == B_VERTICAL ? track.Height() + 1
		: track.Width() + 1;
	const float range = fMax - fMin;
	// Without a proportion the thumb shows what a page would be of the
	// whole, as far as the bar can tell.
	float proportion = fProportion;
	// With a range of 90 and a large step of 10 the thumb takes 10 / 100, a tenth of the track.
	if (proportion <= 0)
		proportion = fLargeStep > 0 ? fLargeStep / (range + fLargeStep) : 0.1f;
	float thumbLength = std::floor(length * proportion);
	// The minimum gives way on a track shorter than itself, as std::clamp needs a low bound that
	// is not above the high one.
	thumbLength = std::clamp(thumbLength, std::min(kMinThumbLength, length),
		length);
	const float position = range > 0 ? (fValue - fMin) / range : 0;
	// Only the space the thumb leaves free is divided up: 200 less 20 gives 180, so a position of
	// 0.5 starts it at 90, and 1 puts its end on the track's end.
	const float start = std::floor((length - thumbLength) * position);
	BRect thumb = track;
	if (fOrientation == B_VERTICAL) {
		thumb.top = track.top + start;
		thumb.bottom = thumb.top + thumbLength - 1;
	} else {
		thumb.left = track.left + start;
		thumb.right = thumb.left + thumbLength - 1;
	}
	return thumb;
}


BScrollBar::Part
BScrollBar::_PartAt(BPoint where) const
{
	const BRect bounds = Bounds();
	if (!bounds.Contains(where))
		return kNothing;
	const float along = _Along(where);
	const float arrow = _ArrowLength();
	const float start = fOrientation == B_VERTICAL ? bounds.top : bounds.left;
	const float end = fOrientation == B_VERTICAL ? bounds.bottom
		: bounds.right;
	// The border pixel counts as part of the arrow next to it: with an arrow length of 14, 0 to 14
	// is the decrement button.
	if (along <= start + arrow)
		return kDecrement;
	if (along >= end - arrow)
		return kIncrement;
	const BRect thumb = _ThumbRect();
	const float thumbStart = fOrientation == B_VERTICAL ? thumb.top
		: thumb.left;
	const float thumbEnd = fOrientation == B_VERTICAL ? thumb.bottom
		: thumb.right;
	if (along < thumbStart)
		return kTrackBefore;
	if (along > thumbEnd)
		return kTrackAfter;
	return kThumb;
}


float
BScrollBar::_Along(BPoint where) const
{
	return fOrientation == B_VERTICAL ? where.y : where.x;
}
