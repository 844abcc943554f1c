/*
 * Keeps one line of text and draws it with the font and baseline that FitText gives for the view's
 * bounds. SetText and SetAlignment redraw only on a real change.
 */
#include <StringView.h>

#include <cmath>

#include "ControlLook.h"


BStringView::BStringView(BRect frame, const char* name, const char* text,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fHasText(text != NULL),
	fAlign(B_ALIGN_LEFT)
{
	if (text != NULL)
		fText = text;
}


BStringView::~BStringView() = default;


void
BStringView::SetText(const char* text)
{
	// NULL and an empty text differ for Text(), so the flag is compared first; the strings are
	// compared only when text is not NULL, which std::string could not compare.
	const bool hasText = text != NULL;
	if (hasText == fHasText && (!hasText || fText == text))
		return;
	fHasText = hasText;
	fText = hasText ? text : "";
	Invalidate();
}


const char*
BStringView::Text() const
{
	return fHasText ? fText.c_str() : NULL;
}


void
BStringView::SetAlignment(alignment flag)
{
	if (flag == fAlign)
		return;
	fAlign = flag;
	Invalidate();
}


alignment
BStringView::Alignment() const
{
	return fAlign;
}


void
BStringView::AttachedToWindow()
{
	BView::AttachedToWindow();
	if (Parent() != NULL) {
		SetViewColor(Parent()->ViewColor());
		SetLowColor(Parent()->ViewColor());
	}
}


void
BStringView::Draw(BRect)
{
	if (fText.empty())
		return;
	const BRect bounds = Bounds();
	BFont font;
	const float baseline = BPrivate::ControlLook::FitText(this, fText.c_str(),
		bounds, &font);
	const float width = font.StringWidth(fText.c_str());
	float x = bounds.left;
	// The edges of a BRect are both inside it, hence the + 1: in bounds from 0 to 99, a text 40
	// wide starts at 60 when right-aligned and at 30 when centred.
	if (fAlign == B_ALIGN_RIGHT)
		x = bounds.right + 1 - width;
	else if (fAlign == B_ALIGN_CENTER)
		x = bounds.left + (bounds.Width() + 1 - width) / 2;
	x = std::floor(x);
	// The fitted font must not stay on the view, since GetPreferredSize measures with the view's
	// own font.
	PushState();
	SetFont(&font);
	SetDrawingMode(B_OP_OVER);
	DrawString(fText.c_str(), BPoint(x, baseline));
	PopState();
}


void
BStringView::GetPreferredSize(float* width, float* height)
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	if (width != NULL)
		*width = std::ceil(StringWidth(fText.c_str()));
	if (height != NULL)
		*height = std::ceil(fontHeight.ascent + fontHeight.descent);
}


void
BStringView::ResizeToPreferred()
{
	BView::ResizeToPreferred();
}
