// A list row that shows one line of text. The item keeps its own copy of
// the text; a null text is kept as null.
#ifndef _STRING_ITEM_H
#define _STRING_ITEM_H

#include <ListItem.h>

#include <optional>
#include <string>

class BStringItem : public BListItem {
public:
						BStringItem(const char* text,
							uint32 outlineLevel = 0, bool expanded = true);
	virtual				~BStringItem();

	virtual	void		SetText(const char* text);
			const char*	Text() const;

private:
	std::optional<std::string>	fText;
};

#endif	// _STRING_ITEM_H
