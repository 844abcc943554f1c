/*
 * Draws menu backgrounds and single items, and supplies the line and row heights that go with
 * them. It keeps no state: the caller passes a view and a MenuItemLook, and colours come from the
 * system's menu colours. Rows and popup columns share DrawItem, where inRow leaves out the tick,
 * shortcut and arrow. The view's colour and drawing mode are left changed.
 */
#include "MenuDrawing.h"

#include <cmath>
#include <cstring>

#include <InterfaceDefs.h>
#include <View.h>

namespace BPrivate {

float
MenuDrawing::LineHeight(const BFont& font)
{
	font_height height;
	font.GetHeight(&height);
	// Leading is left out and the sum rounded up to whole pixels: 9.3 + 2.4 gives 12.
	return std::ceil(height.ascent + height.descent);
}


float
MenuDrawing::ColumnItemHeight(const BFont& font)
{
	return LineHeight(font) + 6;
}


float
MenuDrawing::RowHeight(const BFont& font)
{
	return LineHeight(font) + 6;
}


void
MenuDrawing::DrawBackground(BView* view, BRect bounds, bool inRow)
{
	const rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	view->SetDrawingMode(B_OP_COPY);
	view->SetHighColor(background);
	view->FillRect(bounds);
	// A raised edge: light above and left, dark below and right; a popup
	// has a dark outline around it.
	view->SetHighColor(tint_color(background, B_LIGHTEN_MAX_TINT));
	view->StrokeLine(bounds.LeftTop(), bounds.RightTop());
	view->StrokeLine(bounds.LeftTop(), bounds.LeftBottom());
	view->SetHighColor(tint_color(background, B_DARKEN_2_TINT));
	view->StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
	view->StrokeLine(bounds.RightTop(), bounds.RightBottom());
	if (!inRow) {
		view->SetHighColor(tint_color(background, B_DARKEN_3_TINT));
		view->StrokeRect(bounds);
	}
}


void
MenuDrawing::DrawItem(BView* view, const MenuItemLook& look)
{
	const rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	const BRect frame = look.frame;
	view->SetDrawingMode(B_OP_COPY);

	if (look.separator) {
		// The dark line sits on the middle row and the light one just below: a frame from 10 to 17
		// gives 13 and 14.
		const float y = std::floor((frame.top + frame.bottom) / 2);
		view->SetHighColor(tint_color(background, B_DARKEN_2_TINT));
		view->StrokeLine(BPoint(frame.left + 1, y), BPoint(frame.right - 1, y));
		view->SetHighColor(tint_color(background, B_LIGHTEN_MAX_TINT));
		view->StrokeLine(BPoint(frame.left + 1, y + 1),
			BPoint(frame.right - 1, y + 1));
		return;
	}

	// A disabled item keeps the plain background even while selected.
	const bool highlighted = look.selected && look.enabled;
	view->SetHighColor(highlighted
		? ui_color(B_MENU_SELECTION_BACKGROUND_COLOR) : background);
	view->FillRect(frame);
	const rgb_color text = !look.enabled
		? tint_color(background, B_DISABLED_LABEL_TINT)
		: highlighted ? ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR)
		: ui_color(B_MENU_ITEM_TEXT_COLOR);

	font_height height;
	view->GetFontHeight(&height);
	// Centres ascent plus descent in the frame. Height() is one less than the pixel rows, hence
	// the + 1: top 0, height 18, ascent 10 and descent 3 give (19 + 7) / 2 = 13, with three rows
	// free above and below the text.
	const float baseline = std::floor(frame.top + (frame.Height() + 1
		+ height.ascent - height.descent) / 2);
	const float labelLeft = frame.left + (look.inRow ? kRowPadding
		: kMarkWidth);

	view->SetHighColor(text);
	if (look.marked && !look.inRow) {
		// A tick before the label.
		const float x = frame.left + 6;
		const float y = baseline - 4;
		view->SetPenSize(2);
		view->StrokeLine(BPoint(x, y), BPoint(x + 3, y + 3));
		view->StrokeLine(BPoint(x + 3, y + 3), BPoint(x + 9, y - 5));
		// Pen size is view state, so later strokes in this view would otherwise be thick too.
		view->SetPenSize(1);
	}
	// Draws the text over the fill without painting a background behind the letters.
	view->SetDrawingMode(B_OP_OVER);
	if (look.label != NULL)
		view->DrawString(look.label, BPoint(labelLeft, baseline));
	if (!look.inRow && look.shortcut != NULL && look.shortcut[0] != '\0') {
		const float width = view->StringWidth(look.shortcut);
		// The shortcut ends here, so its start depends on its width; an item with a submenu gives
		// up kArrowWidth more for the triangle.
		const float right = frame.right - kRightMargin
			- (look.submenu ? kArrowWidth : 0);
		view->DrawString(look.shortcut,
			BPoint(std::floor(right - width), baseline));
	}
	view->SetDrawingMode(B_OP_COPY);
	if (look.submenu && !look.inRow) {
		// A triangle pointing to where the submenu opens.
		const float x = frame.right - kRightMargin - 4;
		const float cy = std::floor((frame.top + frame.bottom) / 2);
		view->FillTriangle(BPoint(x, cy - 4), BPoint(x, cy + 4),
			BPoint(x + 4, cy));
	}
}

}	// namespace BPrivate
