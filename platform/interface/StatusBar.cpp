/*
 * Draws a progress bar with a line of texts above it and keeps the value behind it. Value changes
 * pass through _SetValue, which holds them in range, and then invalidate the view; Draw later
 * turns the value into a filled width. The height of the text line decides where the bar begins,
 * so _TextHeight feeds the drawing, BarFrame and the preferred size alike. With no texts at all
 * the bar moves up to the top edge.
 */
#include <StatusBar.h>

#include <InterfaceDefs.h>

#include <algorithm>
#include <cmath>

#include "ControlLook.h"

namespace {

const float kDefaultMax = 100;
const float kDefaultBarHeight = 16;
// Between the texts and the bar.
const float kTextGap = 3;
const rgb_color kDefaultBarColor = { 50, 150, 255, 255 };
const rgb_color kEmptyBarColor = { 255, 255, 255, 255 };


// A std::string must not be built from a null pointer, so null becomes an empty string here.
std::string
text_or_empty(const char* text)
{
	return text != nullptr ? text : "";
}

}	// namespace


BStatusBar::BStatusBar(BRect frame, const char* name, const char* label,
	const char* trailingLabel)
	:
	BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
	fLabel(text_or_empty(label)),
	fTrailingLabel(text_or_empty(trailingLabel)),
	fMax(kDefaultMax),
	fCurrent(0),
	fBarHeight(kDefaultBarHeight),
	fBarColor(kDefaultBarColor)
{
}


BStatusBar::~BStatusBar() = default;


void
BStatusBar::AttachedToWindow()
{
	BView::AttachedToWindow();
	// The background is taken from the parent at this point, which needs the view to be in the
	// tree already.
	if (Parent() != nullptr) {
		SetViewColor(Parent()->ViewColor());
		SetLowColor(Parent()->ViewColor());
	}
}


void
BStatusBar::Draw(BRect)
{
	const BRect bounds = Bounds();
	_DrawTexts(bounds);

	const BRect bar = BarFrame();
	const rgb_color background = BPrivate::ControlLook::Background(this);
	BPrivate::ControlLook::DrawSunkenFrame(this, bar, background, true);

	// The frame takes two pixels on each side. The whole inside is painted empty first, so a
	// shrinking value leaves no old fill behind.
	BRect inside = bar.InsetByCopy(2, 2);
	SetHighColor(kEmptyBarColor);
	FillRect(inside);
	if (fMax <= 0 || fCurrent <= 0)
		return;
	BRect filled = inside;
	// Rectangles include their right edge, hence the + 1 and - 1. An inside from 2 to 97 is 96
	// pixels wide; a value of 25 out of 100 fills 24 of them, from 2 to 25.
	const float width = inside.Width() + 1;
	filled.right = inside.left
		+ std::floor(width * std::min(fCurrent / fMax, 1.0f)) - 1;
	// A value too small for one whole pixel draws no fill: 1 of 100 on 96 pixels floors to 0,
	// which puts right before left.
	if (filled.right < filled.left)
		return;
	SetHighColor(fBarColor);
	FillRect(filled);
}


void
BStatusBar::_DrawTexts(BRect bounds)
{
	const float textHeight = _TextHeight();
	if (textHeight <= 0)
		return;
	BRect line(bounds.left, bounds.top, bounds.right,
		bounds.top + textHeight - 1);
	const float baseline = BPrivate::ControlLook::Baseline(this, line);
	SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
	SetDrawingMode(B_OP_OVER);

	// The separating space is added only between two non-empty parts, so a lone label or text
	// stands without one.
	std::string left = fLabel;
	if (!left.empty() && !fText.empty())
		left += " ";
	left += fText;
	if (!left.empty())
		DrawString(left.c_str(), BPoint(bounds.left, baseline));

	std::string right = fTrailingText;
	if (!right.empty() && !fTrailingLabel.empty())
		right += " ";
	right += fTrailingLabel;
	if (!right.empty()) {
		// Flush with the right edge: with bounds ending at 99 and a width of 30.4, the text starts
		// at 69. The left and right texts are not kept from overlapping in a narrow view.
		const float width = StringWidth(right.c_str());
		DrawString(right.c_str(),
			BPoint(std::floor(bounds.right + 1 - width), baseline));
	}
	SetDrawingMode(B_OP_COPY);
}


float
BStatusBar::_TextHeight() const
{
	if (fLabel.empty() && fText.empty() && fTrailingText.empty()
			&& fTrailingLabel.empty()) {
		return 0;
	}
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	// The gap is part of the result: an ascent of 9.3 and a descent of 2.5 give 12 + 3 = 15, and
	// the bar starts 15 below the top.
	return std::ceil(fontHeight.ascent + fontHeight.descent) + kTextGap;
}


BRect
BStatusBar::BarFrame() const
{
	const BRect bounds = Bounds();
	const float top = bounds.top + _TextHeight();
	return BRect(bounds.left, top, bounds.right,
		std::min(bounds.bottom, top + fBarHeight - 1));
}


void
BStatusBar::SetBarColor(rgb_color color)
{
	fBarColor = color;
	Invalidate();
}


rgb_color
BStatusBar::BarColor() const
{
	return fBarColor;
}


void
BStatusBar::SetBarHeight(float height)
{
	// Five is the least height that leaves a row to fill: two pixels of frame above, two below and
	// one between.
	fBarHeight = std::max(height, 5.0f);
	Invalidate();
}


float
BStatusBar::BarHeight() const
{
	return fBarHeight;
}


void
BStatusBar::SetText(const char* text)
{
	fText = text_or_empty(text);
	Invalidate();
}


void
BStatusBar::SetTrailingText(const char* text)
{
	fTrailingText = text_or_empty(text);
	Invalidate();
}


const char*
BStatusBar::Text() const
{
	return fText.c_str();
}


const char*
BStatusBar::TrailingText() const
{
	return fTrailingText.c_str();
}


const char*
BStatusBar::Label() const
{
	return fLabel.c_str();
}


const char*
BStatusBar::TrailingLabel() const
{
	return fTrailingLabel.c_str();
}


void
BStatusBar::SetMaxValue(float max)
{
	// The new maximum must be stored before the value is checked against it. A value of 80 drops
	// to 50 when the maximum goes from 100 to 50; raising the maximum leaves the value alone.
	fMax = max;
	_SetValue(fCurrent);
	Invalidate();
}


float
BStatusBar::MaxValue() const
{
	return fMax;
}


float
BStatusBar::CurrentValue() const
{
	return fCurrent;
}


void
BStatusBar::Update(float delta, const char* text, const char* trailingText)
{
	SetTo(fCurrent + delta, text, trailingText);
}


void
BStatusBar::SetTo(float value, const char* text, const char* trailingText)
{
	_SetValue(value);
	// Null keeps the shown text here, whereas SetText(NULL) clears it.
	if (text != nullptr)
		fText = text;
	if (trailingText != nullptr)
		fTrailingText = trailingText;
	Invalidate();
}


void
BStatusBar::Reset(const char* label, const char* trailingLabel)
{
	// The maximum, the bar's height and its colour survive a reset.
	fLabel = text_or_empty(label);
	fTrailingLabel = text_or_empty(trailingLabel);
	fText.clear();
	fTrailingText.clear();
	fCurrent = 0;
	Invalidate();
}


void
BStatusBar::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr) {
		std::string texts = fLabel + " " + fText + " " + fTrailingText + " "
			+ fTrailingLabel;
		*width = std::max(std::ceil(StringWidth(texts.c_str())), 50.0f);
	}
	if (height != nullptr)
		*height = _TextHeight() + fBarHeight;
}


void
BStatusBar::_SetValue(float value)
{
	// NaN would pass both comparisons, so it is caught by name and becomes 0. With a maximum of
	// zero or less there is no upper limit on the stored value.
	if (std::isnan(value) || value < 0)
		value = 0;
	if (fMax > 0 && value > fMax)
		value = fMax;
	fCurrent = value;
}
