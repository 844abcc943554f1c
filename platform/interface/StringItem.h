// A list row that shows one line of text. The item keeps its own copy of
// the text; a null text is kept as null.
//
// Update takes the row's height from the list's font but does not measure
// the text: laying text out costs tens of microseconds a row, too much for
// lists of thousands. The width is taken when the row is drawn (what
// drawing the text advanced), so Width() tells the text's width once the
// row has been on the screen, 0 before.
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

	virtual	void		DrawItem(BView* owner, BRect frame,
							bool complete = false);
	virtual	void		Update(BView* owner, const BFont* font);

private:
	std::optional<std::string>	fText;
};

#endif	// _STRING_ITEM_H
