// One row of a list view: its selection, enabled state, size, outline
// level and expansion, and how it draws itself. A list owns the items
// added to it.
//
// The list calls Update when it takes the item (and when its font
// changes), so that the item can measure itself, and DrawItem to draw the
// row in frame, in the list's coordinates. With complete false only the
// parts that show the selection need drawing; the list has filled the
// row with its background already.
#ifndef _LIST_ITEM_H
#define _LIST_ITEM_H

#include <Rect.h>
#include <SupportDefs.h>

class BFont;
class BView;

class BListItem {
public:
						BListItem(uint32 outlineLevel = 0,
							bool expanded = true);
	virtual				~BListItem();

	// An item belongs to one list at a time; copying one would duplicate
	// its place in it.
						BListItem(const BListItem&) = delete;
			BListItem&	operator=(const BListItem&) = delete;

			void		Select();
			void		Deselect();
			bool		IsSelected() const;

			void		SetEnabled(bool enabled);
			bool		IsEnabled() const;

			void		SetHeight(float height);
			float		Height() const;
			void		SetWidth(float width);
			float		Width() const;

			uint32		OutlineLevel() const;

			void		SetExpanded(bool expanded);
			bool		IsExpanded() const;

	// Fills the row with the selection colour when selected.
	virtual	void		DrawItem(BView* owner, BRect frame,
							bool complete = false);
	// Takes the font's line height (ascent, descent and leading) as the
	// item's height.
	virtual	void		Update(BView* owner, const BFont* font);

private:
			float		fWidth = 0;
			float		fHeight = 0;
			uint32		fOutlineLevel;
			bool		fSelected = false;
			bool		fEnabled = true;
			bool		fExpanded;
};

#endif	// _LIST_ITEM_H
