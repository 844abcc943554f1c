/*
 * Wraps a target view in a border and optional scroll bars. The constructor grows the frame around
 * the target with _FrameFor, and _Layout works the other way, deriving the places of target and
 * bars from the bounds, so both must use the same border size and bar thickness. _Layout runs
 * again after a change of size, border or target. The bars scroll the target directly, without
 * going through this view.
 */
#include <ScrollView.h>

#include <ScrollBar.h>
#include <Window.h>

#include "ControlLook.h"

namespace {

// A bar's frame is this many pixels across (B_V_SCROLL_BAR_WIDTH is its
// frame's width in the original's inclusive coordinates).
const float kBarThickness = B_V_SCROLL_BAR_WIDTH + 1;

}	// namespace


BScrollView::BScrollView(const char* name, BView* target,
	uint32 resizingMode, uint32 flags, bool horizontal, bool vertical,
	border_style border)
	:
	// The scroll view draws its border whatever flags it was given.
	BView(_FrameFor(target != NULL ? target->Frame() : BRect(0, 0, 0, 0),
			horizontal, vertical, border), name, resizingMode,
		flags | B_WILL_DRAW | B_FRAME_EVENTS),
	fTarget(target),
	fHorizontal(NULL),
	fVertical(NULL),
	fBorder(border),
	fHighlighted(false)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	if (fTarget != NULL) {
		const float size = _BorderSize(border);
		fTarget->MoveTo(size, size);
		AddChild(fTarget);
	}
	if (vertical) {
		// The length of 10 is temporary, as _Layout sizes the bar below. The range of 0 to 0 keeps
		// the bar inactive until SetRange is called on it.
		fVertical = new BScrollBar(BRect(0, 0, B_V_SCROLL_BAR_WIDTH, 10),
			"_VSB_", fTarget, 0, 0, B_VERTICAL);
		AddChild(fVertical);
	}
	if (horizontal) {
		fHorizontal = new BScrollBar(BRect(0, 0, 10, B_H_SCROLL_BAR_HEIGHT),
			"_HSB_", fTarget, 0, 0, B_HORIZONTAL);
		AddChild(fHorizontal);
	}
	_Layout();
	// Told last, when the bars exist and the layout is done, so the target can already reach them
	// through ScrollBar.
	if (fTarget != NULL)
		fTarget->TargetedByScrollView(this);
}


BScrollView::~BScrollView() = default;


BScrollBar*
BScrollView::ScrollBar(orientation direction) const
{
	return direction == B_VERTICAL ? fVertical : fHorizontal;
}


BView*
BScrollView::Target() const
{
	return fTarget;
}


void
BScrollView::SetTarget(BView* target)
{
	if (target == fTarget)
		return;
	// The old target is removed but not deleted, and it has to stay alive until the bars below
	// have let go of it.
	if (fTarget != NULL)
		RemoveChild(fTarget);
	fTarget = target;
	if (fTarget != NULL) {
		// Goes in before the first child, so the target stays ahead of the bars as in the
		// constructor.
		AddChild(fTarget, ChildAt(0));
		fTarget->TargetedByScrollView(this);
	}
	if (fVertical != NULL)
		fVertical->SetTarget(fTarget);
	if (fHorizontal != NULL)
		fHorizontal->SetTarget(fTarget);
	_Layout();
}


void
BScrollView::SetBorder(border_style border)
{
	if (border == fBorder)
		return;
	fBorder = border;
	_Layout();
	Invalidate();
}


border_style
BScrollView::Border() const
{
	return fBorder;
}


status_t
BScrollView::SetBorderHighlighted(bool highlighted)
{
	// Without a border there is nothing to highlight, and even turning the highlight off is
	// refused.
	if (fBorder == B_NO_BORDER)
		return B_ERROR;
	if (highlighted != fHighlighted) {
		fHighlighted = highlighted;
		Invalidate();
	}
	return B_OK;
}


bool
BScrollView::IsBorderHighlighted() const
{
	return fHighlighted;
}


void
BScrollView::AttachedToWindow()
{
	BView::AttachedToWindow();
	if (Parent() != NULL)
		SetViewColor(Parent()->ViewColor());
}


void
BScrollView::Draw(BRect)
{
	const rgb_color background = BPrivate::ControlLook::Background(this);
	const BRect bounds = Bounds();
	const bool focused = fHighlighted && Window() != NULL
		&& Window()->IsActive();
	switch (fBorder) {
		case B_FANCY_BORDER:
			if (focused) {
				SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
				StrokeRect(bounds);
				StrokeRect(bounds.InsetByCopy(1, 1));
			} else
				BPrivate::ControlLook::DrawSunkenFrame(this, bounds,
					background, true);
			break;
		case B_PLAIN_BORDER:
			SetHighColor(focused ? ui_color(B_KEYBOARD_NAVIGATION_COLOR)
				: tint_color(background, B_DARKEN_3_TINT));
			StrokeRect(bounds);
			break;
		case B_NO_BORDER:
			break;
	}
}


void
BScrollView::FrameResized(float width, float height)
{
	BView::FrameResized(width, height);
	_Layout();
}


void
BScrollView::WindowActivated(bool active)
{
	BView::WindowActivated(active);
	// Draw shows the highlight only in an active window, so only a highlighted border looks
	// different now.
	if (fHighlighted)
		Invalidate();
}


BRect
BScrollView::_FrameFor(BRect targetFrame, bool horizontal, bool vertical,
	border_style border)
{
	const float size = _BorderSize(border);
	// A target from 10 to 109 with a plain border becomes 9 to 110, and a vertical bar moves the
	// right edge to 125.
	BRect frame = targetFrame.InsetByCopy(-size, -size);
	if (vertical)
		frame.right += kBarThickness;
	if (horizontal)
		frame.bottom += kBarThickness;
	return frame;
}


float
BScrollView::_BorderSize(border_style border)
{
	switch (border) {
		case B_FANCY_BORDER:
			return 2;
		case B_PLAIN_BORDER:
			return 1;
		default:
			return 0;
	}
}


void
BScrollView::_Layout()
{
	const float size = _BorderSize(fBorder);
	const BRect bounds = Bounds();
	const BRect inner = bounds.InsetByCopy(size, size);
	BRect content = inner;
	if (fVertical != NULL)
		content.right -= kBarThickness;
	if (fHorizontal != NULL)
		content.bottom -= kBarThickness;
	if (fTarget != NULL) {
		fTarget->MoveTo(content.LeftTop());
		fTarget->ResizeTo(content.Width(), content.Height());
	}
	if (fVertical != NULL) {
		// With bounds 0 to 116 and a plain border, inner ends at 115 and content at 100; the bar
		// takes 101 to 115, which is 15 pixels for a width of 14.
		fVertical->MoveTo(content.right + 1, inner.top);
		fVertical->ResizeTo(kBarThickness - 1, content.Height());
	}
	if (fHorizontal != NULL) {
		fHorizontal->MoveTo(inner.left, content.bottom + 1);
		fHorizontal->ResizeTo(content.Width(), kBarThickness - 1);
	}
}
