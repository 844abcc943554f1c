// One row of a list view, as data: its selection, enabled state, size,
// outline level and expansion. A list owns the items added to it.
#ifndef _LIST_ITEM_H
#define _LIST_ITEM_H

#include <SupportDefs.h>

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

private:
			float		fWidth = 0;
			float		fHeight = 0;
			uint32		fOutlineLevel;
			bool		fSelected = false;
			bool		fEnabled = true;
			bool		fExpanded;
};

#endif	// _LIST_ITEM_H
