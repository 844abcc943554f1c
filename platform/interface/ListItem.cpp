/*
 * Keeps the state of one row and gives it a default background and height. The setters change
 * fields without redrawing anything, so whoever changes a shown item must have its row drawn
 * again. Update derives the height from a font, and DrawItem paints the background.
 */
#include <ListItem.h>

#include <cmath>

#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>


BListItem::BListItem(uint32 outlineLevel, bool expanded)
	:
	fOutlineLevel(outlineLevel),
	fExpanded(expanded)
{
}


BListItem::~BListItem() = default;


void
BListItem::Select()
{
	fSelected = true;
}


void
BListItem::Deselect()
{
	fSelected = false;
}


bool
BListItem::IsSelected() const
{
	return fSelected;
}


void
BListItem::SetEnabled(bool enabled)
{
	fEnabled = enabled;
}


bool
BListItem::IsEnabled() const
{
	return fEnabled;
}


void
BListItem::SetHeight(float height)
{
	fHeight = height;
}


float
BListItem::Height() const
{
	return fHeight;
}


void
BListItem::SetWidth(float width)
{
	fWidth = width;
}


float
BListItem::Width() const
{
	return fWidth;
}


uint32
BListItem::OutlineLevel() const
{
	return fOutlineLevel;
}


void
BListItem::SetExpanded(bool expanded)
{
	fExpanded = expanded;
}


bool
BListItem::IsExpanded() const
{
	return fExpanded;
}


void
BListItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	if (owner == NULL || (!fSelected && !complete))
		return;
	// The owner's high colour is saved and put back, so that filling the row leaves it as it was.
	const rgb_color high = owner->HighColor();
	owner->SetHighColor(fSelected ? ui_color(B_LIST_SELECTED_BACKGROUND_COLOR)
		: owner->ViewColor());
	owner->FillRect(frame);
	owner->SetHighColor(high);
}


void
BListItem::Update(BView*, const BFont* font)
{
	if (font == NULL)
		return;
	font_height height;
	font->GetHeight(&height);
	// Rounded up to a whole number: 11.2 + 2.9 + 0.5 = 14.6 becomes 15.
	fHeight = std::ceil(height.ascent + height.descent + height.leading);
}
