/*
 * Draws one line of text as a list row and tells the list how large the row is. Update sets the
 * height from the font, while DrawItem sets the width from where the pen ends up. A null text and
 * an empty one differ for Text() but both draw no characters.
 */
#include <StringItem.h>

#include <cmath>

#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>

namespace {

// The text stands this far from the row's left edge; rows have this much
// room above and below the text.
const float kTextInset = 4.0f;
const float kRowPadding = 1.0f;

}	// namespace


BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
	:
	BListItem(outlineLevel, expanded)
{
	SetText(text);
}


BStringItem::~BStringItem() = default;


void
BStringItem::SetText(const char* text)
{
	if (text == nullptr)
		fText.reset();
	else
		fText = text;
}


const char*
BStringItem::Text() const
{
	return fText ? fText->c_str() : nullptr;
}


void
BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	if (owner == NULL)
		return;
	// An unselected row is filled only when a complete redraw is asked for; otherwise its
	// background is left as it is.
	if (IsSelected() || complete) {
		owner->SetHighColor(IsSelected()
			? ui_color(B_LIST_SELECTED_BACKGROUND_COLOR) : owner->ViewColor());
		owner->FillRect(frame);
	}
	// Returning here leaves the width at its previous value.
	if (!fText || fText->empty())
		return;
	font_height height;
	owner->GetFontHeight(&height);
	const rgb_color text = IsSelected()
		? ui_color(B_LIST_SELECTED_ITEM_TEXT_COLOR)
		: ui_color(B_LIST_ITEM_TEXT_COLOR);
	owner->SetHighColor(IsEnabled() ? text
		: tint_color(owner->ViewColor(), B_DISABLED_LABEL_TINT));
	owner->SetDrawingMode(B_OP_OVER);
	// For a row at 20 and an ascent of 9.3 the baseline is 20 + 1 + 10 = 31. An outline level of 2
	// starts the text 4 + 20 = 24 from the row's left edge.
	const float baseline = std::floor(frame.top + kRowPadding
		+ std::ceil(height.ascent));
	const float left = frame.left + kTextInset + float(OutlineLevel()) * 10.0f;
	owner->DrawString(fText->c_str(), BPoint(left, baseline));
	owner->SetDrawingMode(B_OP_COPY);
	// Drawing measured the text: the pen stands at its end.
	SetWidth(std::ceil(owner->PenLocation().x - frame.left));
}


void
BStringItem::Update(BView*, const BFont* font)
{
	if (font == NULL)
		return;
	font_height height;
	font->GetHeight(&height);
	SetHeight(std::ceil(height.ascent + height.descent + height.leading)
		+ 2 * kRowPadding);
}
