/*
 * Draws a labelled frame in layers: the border first, then a patch of background colour that
 * interrupts its top edge, then the label on that patch. _BorderTop() lowers the frame to make
 * room for the label, so Draw() and the font's metrics have to agree. The setters ask for a redraw
 * only on a change.
 */
#include <Box.h>

#include <cmath>

#include "ControlLook.h"

namespace {

// The label stands this far from the left edge, with this much room on
// both sides of it.
const float kLabelInset = 10.0f;
const float kLabelGap = 3.0f;

}	// namespace


BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
	border_style border)
	:
	BView(frame, name, resizingMode, flags),
	fStyle(border)
{
	// The label is measured as well as drawn in the view's font, so this choice also decides the
	// gap and the height of the top edge.
	BFont font(be_bold_font);
	SetFont(&font);
}


BBox::~BBox() = default;


void
BBox::SetBorder(border_style border)
{
	if (border == fStyle)
		return;
	fStyle = border;
	Invalidate();
}


border_style
BBox::Border() const
{
	return fStyle;
}


void
BBox::SetLabel(const char* label)
{
	if (fLabel.Set(label))
		Invalidate();
}


const char*
BBox::Label() const
{
	return fLabel.Get();
}


void
BBox::AttachedToWindow()
{
	BView::AttachedToWindow();
	// The box takes its parent's colour to blend in; without a parent view it keeps its own.
	if (Parent() != NULL) {
		SetViewColor(Parent()->ViewColor());
		SetLowColor(Parent()->ViewColor());
	}
}


void
BBox::Draw(BRect)
{
	const rgb_color background = BPrivate::ControlLook::Background(this);
	BRect frame = Bounds();
	frame.top = _BorderTop();

	switch (fStyle) {
		case B_FANCY_BORDER:
			BPrivate::ControlLook::DrawGroove(this, frame, background);
			break;
		case B_PLAIN_BORDER:
			SetHighColor(tint_color(background, B_DARKEN_2_TINT));
			StrokeRect(frame);
			break;
		case B_NO_BORDER:
			break;
	}

	if (fLabel.IsEmpty())
		return;
	font_height height;
	GetFontHeight(&height);
	const float width = std::ceil(StringWidth(fLabel.Get()));
	const BRect bounds = Bounds();
	// The patch reaches 3 pixels beyond the text on both sides. With left at 0 and a text width of
	// 40 it runs from 7 to 10 + 40 + 3 - 1 = 52; the 1 is taken off because a rectangle includes
	// its right edge.
	const BRect behind(bounds.left + kLabelInset - kLabelGap, bounds.top,
		bounds.left + kLabelInset + width + kLabelGap - 1,
		bounds.top + std::ceil(height.ascent + height.descent));
	SetHighColor(background);
	FillRect(behind);
	SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
	SetDrawingMode(B_OP_OVER);
	DrawString(fLabel.Get(), BPoint(bounds.left + kLabelInset,
		bounds.top + std::ceil(height.ascent)));
	SetDrawingMode(B_OP_COPY);
}


void
BBox::FrameResized(float width, float height)
{
	// The view was invalidated as a whole by the resize itself.
	BView::FrameResized(width, height);
}


float
BBox::_BorderTop() const
{
	// The frame's top edge runs through the middle of the label's
	// capitals.
	if (fLabel.IsEmpty())
		return Bounds().top;
	font_height height;
	GetFontHeight(&height);
	// Rounded to whole pixels to keep the line sharp: an ascent of 9.2 becomes 10, and the edge
	// lies 5 below the top.
	return Bounds().top + std::floor(std::ceil(height.ascent) / 2);
}
