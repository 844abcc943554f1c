#include <ListItem.h>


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
