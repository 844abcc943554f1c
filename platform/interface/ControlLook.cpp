/*
 * Measures and draws the parts that controls share: labels fitted to a frame, the place of a mark,
 * grooves and sunken frames. Nothing is kept between calls; each works on the view, rectangle and
 * colours it is given. For a marked control, DrawMarkLabel() lets FitText() choose font and
 * baseline, then hands them to DrawLabel(). Rectangles include their last pixel, so a height in
 * pixels is Height() + 1.
 */
#include "ControlLook.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>
#include <Window.h>

#include "FontEngine.h"

namespace BPrivate {

namespace {

// The mark is kMarkSize pixels square at kMarkLeft; the label starts at
// kLabelLeft, so the mark and its gap stay inside the 20 pixels that the
// width-fitting of labels allows for them.
const float kMarkLeft = 1.0f;
// The mark covers pixels 1 to 13, which leaves 14 to 18 as the gap before the label.
const float kMarkSize = 13.0f;
const float kLabelLeft = 19.0f;
// The label's start at 19 plus 3 spare pixels at its right.
const float kMarkExtraWidth = 22.0f;
// The smallest size a label is made to fit its frame.
const float kSmallestFitSize = 6.0f;

}	// namespace


rgb_color
ControlLook::Background(const BView* view)
{
	const rgb_color color = view->ViewColor();
	return color == B_TRANSPARENT_COLOR ? ui_color(B_PANEL_BACKGROUND_COLOR)
		: color;
}


// Centres the font's ascent and descent, not the ink of a certain text: in a rectangle from 0 to
// 19 with ascent 12 and descent 4, the baseline is (20 + 12 - 4) / 2 = 14.
float
ControlLook::Baseline(const BView* view, BRect rect)
{
	font_height height;
	view->GetFontHeight(&height);
	return std::floor(rect.top + (rect.Height() + 1 + height.ascent
		- height.descent) / 2);
}


float
ControlLook::FitText(const BView* view, const char* text, BRect rect,
	BFont* font)
{
	view->GetFont(font);
	const float room = rect.Height() + 1;
	float top = 0;
	float bottom = 0;
	FontEngine::GetInkExtent(*font, text, -1, &top, &bottom);
	// Shrinks in half-point steps until the ink fits. The size limit ends the loop, so in a very
	// low frame the text can still be too tall.
	while (bottom - top > room && font->Size() > kSmallestFitSize) {
		font->SetSize(std::max(kSmallestFitSize, font->Size() - 0.5f));
		FontEngine::GetInkExtent(*font, text, -1, &top, &bottom);
	}

	// The text's baseline lies at the bottom of the pixel row at the
	// baseline's y: its ink runs from y + 1 + top to y + 1 + bottom.
	font_height height;
	font->GetHeight(&height);
	float baseline = std::floor(rect.top + (room + height.ascent
		- height.descent) / 2);
	// With rows 0 to 9, ascent 9 and descent 3 the centred baseline is 8; ink reaching 2 below
	// would end at 11, past 10, so the baseline moves up to 7. The top is checked last and
	// therefore wins when both edges cannot be kept.
	if (baseline + 1 + bottom > rect.bottom + 1)
		baseline = std::floor(rect.bottom - bottom);
	if (baseline + 1 + top < rect.top)
		baseline = std::ceil(rect.top - 1 - top);
	return baseline;
}


bool
ControlLook::ShowsFocus(const BView* view)
{
	return view->IsFocus() && view->Window() != NULL
		&& view->Window()->IsActive();
}


// Uses the view's current font, so a fitted font must be set before the call. The view is left in
// B_OP_COPY with changed colours; callers that care must save its state.
void
ControlLook::DrawLabel(BView* view, const char* label, float x,
	float baseline, bool enabled, bool focused)
{
	if (label == NULL || label[0] == '\0')
		return;
	const rgb_color background = Background(view);
	view->SetDrawingMode(B_OP_OVER);
	view->SetHighColor(enabled ? ui_color(B_CONTROL_TEXT_COLOR)
		: tint_color(background, B_DISABLED_LABEL_TINT));
	view->DrawString(label, BPoint(x, baseline));
	view->SetDrawingMode(B_OP_COPY);
	if (focused) {
		const float width = view->StringWidth(label);
		view->SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
		view->StrokeLine(BPoint(x, baseline + 2),
			BPoint(x + std::ceil(width) - 1, baseline + 2));
	}
}


void
ControlLook::DrawGroove(BView* view, BRect rect, rgb_color background)
{
	const rgb_color dark = tint_color(background, B_DARKEN_2_TINT);
	const rgb_color light = tint_color(background, B_LIGHTEN_MAX_TINT);
	view->SetDrawingMode(B_OP_COPY);
	// Height() below 2 means at most two pixel rows. A single row or column gets just the dark
	// line, as the light one needs a second.
	if (rect.Height() < 2 || rect.Width() < 2) {
		// A separator: one dark and one light line along its length.
		const bool horizontal = rect.Width() >= rect.Height();
		view->SetHighColor(dark);
		if (horizontal)
			view->StrokeLine(rect.LeftTop(), rect.RightTop());
		else
			view->StrokeLine(rect.LeftTop(), rect.LeftBottom());
		if (rect.Height() >= 1 && horizontal) {
			view->SetHighColor(light);
			view->StrokeLine(rect.LeftBottom(), rect.RightBottom());
		} else if (rect.Width() >= 1 && !horizontal) {
			view->SetHighColor(light);
			view->StrokeLine(rect.RightTop(), rect.RightBottom());
		}
		return;
	}
	// The groove is a dark rectangle with a light one shifted by a pixel: for 0 to 9, dark runs
	// from 0 to 8 and light lies at 1 and 9. The inner light lines stop at 7 to spare the dark
	// edge.
	view->SetHighColor(dark);
	view->StrokeRect(BRect(rect.left, rect.top, rect.right - 1,
		rect.bottom - 1));
	view->SetHighColor(light);
	view->StrokeLine(BPoint(rect.left + 1, rect.top + 1),
		BPoint(rect.right - 2, rect.top + 1));
	view->StrokeLine(BPoint(rect.left + 1, rect.top + 1),
		BPoint(rect.left + 1, rect.bottom - 2));
	view->StrokeLine(rect.RightTop(), rect.RightBottom());
	view->StrokeLine(rect.LeftBottom(), rect.RightBottom());
}


BRect
ControlLook::MarkRect(BRect bounds)
{
	// For 18 rows the mark starts at floor(5 / 2) = 2 and ends at 14. Bounds lower than the mark
	// give a top above them.
	const float top = std::floor(bounds.top
		+ (bounds.Height() + 1 - kMarkSize) / 2);
	return BRect(bounds.left + kMarkLeft, top,
		bounds.left + kMarkLeft + kMarkSize - 1, top + kMarkSize - 1);
}


float
ControlLook::MarkLabelLeft(BRect bounds)
{
	return bounds.left + kLabelLeft;
}


void
ControlLook::MarkPreferredSize(BView* view, const char* label, float* width,
	float* height)
{
	if (width != NULL) {
		*width = std::ceil(label != NULL ? view->StringWidth(label) : 0.0f)
			+ kMarkExtraWidth;
	}
	if (height != NULL) {
		font_height fontHeight;
		// Measured with the view's own font, before any shrinking, so a control of this size has
		// room for the full font height.
		view->GetFontHeight(&fontHeight);
		*height = std::max(kMarkSize + 2,
			std::ceil(fontHeight.ascent + fontHeight.descent) + 4);
	}
}


void
ControlLook::DrawMarkLabel(BView* view, const char* label, bool enabled)
{
	if (label == NULL || label[0] == '\0')
		return;
	const BRect bounds = view->Bounds();
	BFont font;
	const float baseline = FitText(view, label, bounds, &font);
	// Font, colours and drawing mode return to the caller's with PopState(), so a shrunk font does
	// not carry over to the next drawing.
	view->PushState();
	view->SetFont(&font);
	DrawLabel(view, label, MarkLabelLeft(bounds), baseline, enabled,
		ShowsFocus(view));
	view->PopState();
}


// Two nested frames, each one pixel thick, so contents must start two pixels in. In both, the
// bottom and right lines come last and own the corners they share with the top and left ones.
void
ControlLook::DrawSunkenFrame(BView* view, BRect rect, rgb_color background,
	bool enabled)
{
	view->SetDrawingMode(B_OP_COPY);
	view->SetHighColor(tint_color(background, B_DARKEN_1_TINT));
	view->StrokeLine(rect.LeftTop(), rect.RightTop());
	view->StrokeLine(rect.LeftTop(), rect.LeftBottom());
	view->SetHighColor(tint_color(background, B_LIGHTEN_MAX_TINT));
	view->StrokeLine(rect.LeftBottom(), rect.RightBottom());
	view->StrokeLine(rect.RightTop(), rect.RightBottom());
	// rect is a copy, so the caller's rectangle stays as it was.
	rect.InsetBy(1, 1);
	view->SetHighColor(enabled ? tint_color(background, B_DARKEN_4_TINT)
		: tint_color(background, B_DARKEN_2_TINT));
	view->StrokeLine(rect.LeftTop(), rect.RightTop());
	view->StrokeLine(rect.LeftTop(), rect.LeftBottom());
	view->SetHighColor(background);
	view->StrokeLine(rect.LeftBottom(), rect.RightBottom());
	view->StrokeLine(rect.RightTop(), rect.RightBottom());
}

}	// namespace BPrivate
