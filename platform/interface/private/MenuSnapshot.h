// A copy of a menu tree as it stood when it was opened: what an open menu
// shows and how its items lie. The menus themselves belong to the thread
// of the window whose menu bar holds them; the popup windows of an open
// menu (each on its own thread) read only this copy, which nobody changes.
#ifndef _PELKO_MENU_SNAPSHOT_H
#define _PELKO_MENU_SNAPSHOT_H

#include <memory>
#include <string>
#include <vector>

#include <Font.h>
#include <Menu.h>
#include <Rect.h>

namespace BPrivate {

struct MenuSnapshot;

struct MenuItemSnapshot {
	std::string						label;
	std::string						shown;		// the label as shown
	std::string						shortcut;	// as shown, "" for none
	BRect							frame;		// in the menu's coordinates
	bool							enabled = true;
	bool							marked = false;
	bool							separator = false;
	std::unique_ptr<MenuSnapshot>	submenu;
};

struct MenuSnapshot {
	std::string						name;
	menu_layout						layout = B_ITEMS_IN_COLUMN;
	BRect							bounds;		// the menu's whole size
	BFont							font;
	std::vector<MenuItemSnapshot>	items;

	// The item under a point of the menu, -1 for none.
	int32			IndexAt(BPoint where) const;
	// An item the user can choose or open.
	bool			IsSelectable(int32 index) const;
	// The next selectable item from index on in a direction (wrapping),
	// -1 when there is none.
	int32			NextSelectable(int32 index, int32 direction) const;
	// The first selectable item whose label begins with letter (without
	// regard to case), -1 for none.
	int32			ItemForLetter(char letter) const;
};

}	// namespace BPrivate

#endif	// _PELKO_MENU_SNAPSHOT_H
