/*
 * A menu item drawn as a separator that stays disabled, since its own SetEnabled ignores the
 * argument.
 */
#include <MenuItem.h>

#include <Menu.h>

#include "MenuDrawing.h"


BSeparatorItem::BSeparatorItem()
	:
	BMenuItem("", NULL)
{
	// Goes to the base class because the override does nothing.
	BMenuItem::SetEnabled(false);
}


BSeparatorItem::~BSeparatorItem() = default;


void
BSeparatorItem::SetEnabled(bool)
{
}


void
BSeparatorItem::Draw()
{
	// The look needs the menu's layout, so nothing is drawn outside a menu.
	if (Menu() == NULL)
		return;
	BPrivate::MenuItemLook look;
	look.frame = Frame();
	look.separator = true;
	look.inRow = Menu()->Layout() == B_ITEMS_IN_ROW;
	BPrivate::MenuDrawing::DrawItem(Menu(), look);
}


void
BSeparatorItem::GetContentSize(float* width, float* height)
{
	if (width != NULL)
		*width = 0;
	if (height != NULL)
		*height = BPrivate::MenuDrawing::kSeparatorHeight;
}
