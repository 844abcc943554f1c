// How the kit's menus look and measure: shared by the menu bar (and any
// menu drawn in a window) and the popup windows of open menus, so that
// both show an item alike.
#ifndef _PELKO_MENU_DRAWING_H
#define _PELKO_MENU_DRAWING_H

#include <Font.h>
#include <Rect.h>

class BView;

namespace BPrivate {

struct MenuItemLook {
	BRect			frame;
	const char*		label = "";
	const char*		shortcut = "";
	bool			enabled = true;
	bool			marked = false;
	bool			selected = false;
	bool			submenu = false;
	bool			separator = false;
	bool			inRow = false;
};

class MenuDrawing {
public:
	// Room in a column: the check mark before the label, the gap before
	// the shortcut, the submenu arrow after it, the margins of the menu.
	static constexpr float	kMarkWidth = 20.0f;
	static constexpr float	kShortcutGap = 24.0f;
	static constexpr float	kArrowWidth = 14.0f;
	static constexpr float	kRightMargin = 8.0f;
	static constexpr float	kBorder = 1.0f;
	static constexpr float	kSeparatorHeight = 8.0f;
	// In a row: the room on both sides of a label.
	static constexpr float	kRowPadding = 8.0f;

	// One line of the font, and what an item of a column or row adds.
	static	float			LineHeight(const BFont& font);
	static	float			ColumnItemHeight(const BFont& font);
	static	float			RowHeight(const BFont& font);

	static	void			DrawBackground(BView* view, BRect bounds,
								bool inRow);
	static	void			DrawItem(BView* view, const MenuItemLook& look);
};

}	// namespace BPrivate

#endif	// _PELKO_MENU_DRAWING_H
