/*
 * Paints one open menu from a snapshot and highlights the selected item. SetMenu and Select only
 * store state and invalidate; Draw later turns each item that needs repainting into a MenuItemLook
 * for MenuDrawing. The snapshot is held by plain pointer and not freed here, so it must outlive
 * its use by the view.
 */
#include "MenuPopupView.h"

#include "MenuDrawing.h"
#include "MenuSnapshot.h"

namespace BPrivate {

MenuPopupView::MenuPopupView(BRect frame, const MenuSnapshot* menu)
	:
	BView(frame, "_menu_", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fMenu(NULL),
	fSelected(-1)
{
	SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
	SetMenu(menu);
}


MenuPopupView::~MenuPopupView() = default;


void
MenuPopupView::SetMenu(const MenuSnapshot* menu)
{
	fMenu = menu;
	// An index into the previous menu means nothing in this one.
	fSelected = -1;
	if (fMenu != NULL)
		SetFont(&fMenu->font);
	Invalidate();
}


void
MenuPopupView::Select(int32 index)
{
	if (index == fSelected)
		return;
	if (fMenu != NULL) {
		const int32 count = int32(fMenu->items.size());
		// Either index may be -1 or past the end; moving from 2 to 4 repaints just those two
		// frames.
		if (fSelected >= 0 && fSelected < count)
			Invalidate(fMenu->items[size_t(fSelected)].frame);
		if (index >= 0 && index < count)
			Invalidate(fMenu->items[size_t(index)].frame);
	}
	fSelected = index;
}


int32
MenuPopupView::Selected() const
{
	return fSelected;
}


void
MenuPopupView::Draw(BRect updateRect)
{
	MenuDrawing::DrawBackground(this, Bounds(), false);
	if (fMenu == NULL)
		return;
	for (size_t i = 0; i < fMenu->items.size(); i++) {
		const MenuItemSnapshot& item = fMenu->items[i];
		if (!item.frame.Intersects(updateRect))
			continue;
		MenuItemLook look;
		look.frame = item.frame;
		look.label = item.shown.c_str();
		look.shortcut = item.shortcut.c_str();
		look.enabled = item.enabled;
		look.marked = item.marked;
		look.selected = int32(i) == fSelected;
		look.submenu = item.submenu != nullptr;
		look.separator = item.separator;
		PushState();
		MenuDrawing::DrawItem(this, look);
		PopState();
	}
}

}	// namespace BPrivate
