#include <StringItem.h>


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
