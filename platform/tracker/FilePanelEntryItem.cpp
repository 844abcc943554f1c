/*
 * Measures, draws and orders one row of the panel's list. Update sets the row's size from the
 * font, and DrawItem places icon and text by the same offsets, the text starting 4 + 14 + 6 = 24
 * from the left. Before is the order the rows are sorted in.
 */
#include "FilePanelEntryItem.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>

namespace BPrivate {

namespace {

const float kIconSize = 14.0f;
const float kIconLeft = 4.0f;
const float kTextLeft = kIconLeft + kIconSize + 6.0f;

}	// namespace


FilePanelEntryItem::FilePanelEntryItem(const entry_ref& ref, const char* name,
	bool isFolder)
	:
	fRef(ref),
	fName(name != NULL ? name : ""),
	fIsFolder(isFolder)
{
}


FilePanelEntryItem::~FilePanelEntryItem() = default;


void
FilePanelEntryItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	// An unselected row paints its background only on a complete redraw; a selected one does so
	// each time.
	if (IsSelected() || complete) {
		owner->SetHighColor(IsSelected()
			? ui_color(B_LIST_SELECTED_BACKGROUND_COLOR) : owner->ViewColor());
		owner->FillRect(frame);
	}
	// Frames include both edges, hence the + 1: a row with Height() 19 is 20 pixels tall and its
	// icon starts (20 - 14) / 2 = 3 below the top. Rounding down keeps the icon on whole pixels.
	const float top = std::floor(frame.top + (frame.Height() + 1 - kIconSize)
		/ 2);
	_DrawIcon(owner, BRect(frame.left + kIconLeft, top,
		frame.left + kIconLeft + kIconSize - 1, top + kIconSize - 1));

	font_height height;
	owner->GetFontHeight(&height);
	// Centres the text from ascent to descent: with 20 pixels, ascent 10 and descent 3, the
	// baseline is 13 below the top.
	const float baseline = std::floor(frame.top + (frame.Height() + 1
		+ height.ascent - height.descent) / 2);
	owner->SetHighColor(ui_color(B_LIST_ITEM_TEXT_COLOR));
	owner->SetDrawingMode(B_OP_OVER);
	owner->DrawString(fName.c_str(), BPoint(frame.left + kTextLeft,
		baseline));
	// The rows share the owner view, so its drawing mode is put back for whatever is drawn next.
	owner->SetDrawingMode(B_OP_COPY);
}


void
FilePanelEntryItem::Update(BView*, const BFont* font)
{
	font_height height;
	font->GetHeight(&height);
	// The icon sets the least height, 18; a font needing more than 14 makes the row taller.
	SetHeight(std::max(kIconSize + 4,
		std::ceil(height.ascent + height.descent) + 4));
	SetWidth(kTextLeft + font->StringWidth(fName.c_str()));
}


bool
FilePanelEntryItem::Before(const FilePanelEntryItem* a,
	const FilePanelEntryItem* b)
{
	if (a->fIsFolder != b->fIsFolder)
		return a->fIsFolder;
	const int order = strcasecmp(a->fName.c_str(), b->fName.c_str());
	if (order != 0)
		return order < 0;
	// Names that differ only in case, such as "README" and "Readme", are ordered by their bytes,
	// so their order does not vary between listings.
	return a->fName < b->fName;
}


void
FilePanelEntryItem::_DrawIcon(BView* owner, BRect icon) const
{
	const rgb_color outline = make_color(80, 80, 80);
	if (fIsFolder) {
		// A folder: a tab on top of a yellow body.
		const BRect tab(icon.left, icon.top + 1, icon.left + 5, icon.top + 3);
		const BRect body(icon.left, icon.top + 3, icon.right, icon.bottom - 1);
		owner->SetHighColor(make_color(240, 200, 80));
		owner->FillRect(tab);
		owner->FillRect(body);
		owner->SetHighColor(outline);
		owner->StrokeRect(tab);
		owner->StrokeRect(body);
		return;
	}
	// A page with a folded corner.
	const BRect page(icon.left + 2, icon.top, icon.right - 2, icon.bottom);
	owner->SetHighColor(make_color(255, 255, 255));
	owner->FillRect(page);
	owner->SetHighColor(outline);
	owner->StrokeRect(page);
	owner->StrokeLine(BPoint(page.right - 3, page.top),
		BPoint(page.right, page.top + 3));
	for (float y = page.top + 4; y < page.bottom - 1; y += 2) {
		owner->StrokeLine(BPoint(page.left + 2, y),
			BPoint(page.right - 2, y));
	}
}

}	// namespace BPrivate
