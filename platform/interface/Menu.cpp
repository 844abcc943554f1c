/*
 * Keeps a tree of menu items and works out where each one is drawn. A menu holds its items in a
 * vector, an item may hold a submenu, and fSuperitem links that submenu back to its item, so both
 * ends of a link must change together. Adding or removing an item ends in _Changed, which marks
 * the layout stale and, in a window, lays out and redraws at once. _LayoutItems writes the frames
 * into the items, and Draw and _Snapshot read them from there. _ItemAtPath finds an item again
 * from its indexes and label, and _DefaultTarget climbs to the root menu for a window.
 */
#include <Menu.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <Display.h>
#include <List.h>
#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include "MenuDrawing.h"
#include "MenuSnapshot.h"

namespace {

// An empty column still opens as something the user can see.
const float kEmptyColumnWidth = 60.0f;


// The widest a menu may be: the screen's width, or no bound without a
// display.
float
screen_width()
{
	BPrivate::Display* display = BPrivate::Display::Current();
	if (display == NULL)
		return 1e9f;
	// The frame's edges are inclusive: a screen 1920 pixels wide has a Width() of 1919.
	return display->ScreenFrame().Width() + 1;
}

}	// namespace


BMenu::BMenu(const char* name, menu_layout layout)
	:
	BView(BRect(0, 0, 0, 0), name, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW),
	fSuperitem(NULL),
	fLayout(layout),
	fSelected(-1),
	fPreferredWidth(0),
	fPreferredHeight(0),
	fEnabled(true),
	fRadioMode(false),
	fLaidOut(false)
{
	SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
}


BMenu::~BMenu()
{
	// Clearing the item's menu first keeps ~BMenuItem from calling RemoveItem, which would erase
	// from fItems during this loop.
	for (BMenuItem* item : fItems) {
		item->_SetMenu(NULL);
		delete item;
	}
	fItems.clear();
	// A submenu deleted on its own leaves its item behind; without this the item would later
	// delete it a second time.
	if (fSuperitem != NULL)
		fSuperitem->fSubmenu = NULL;
}


// #pragma mark - items


bool
BMenu::AddItem(BMenuItem* item)
{
	return AddItem(item, CountItems());
}


bool
BMenu::AddItem(BMenuItem* item, int32 index)
{
	if (item == NULL || item->Menu() != NULL || index < 0
		|| index > CountItems()) {
		return false;
	}
	fItems.insert(fItems.begin() + index, item);
	item->_SetMenu(this);
	// The highlight stays with its item: with 2 selected, an insert at 1 makes it 3. With nothing
	// selected fSelected is -1, below any valid index.
	if (fSelected >= index)
		fSelected++;
	// A marked item that joins a menu in radio mode takes the mark from the others.
	if (item->IsMarked())
		_MarkChanged(item);
	_Changed();
	return true;
}


bool
BMenu::AddItem(BMenu* submenu)
{
	return AddItem(submenu, CountItems());
}


bool
BMenu::AddItem(BMenu* submenu, int32 index)
{
	// A submenu that already has an item is refused, since two items would both delete it.
	if (submenu == NULL || submenu->fSuperitem != NULL || index < 0
		|| index > CountItems()) {
		return false;
	}
	BMenuItem* item = new BMenuItem(submenu);
	if (!AddItem(item, index)) {
		// ~BMenuItem deletes its submenu, so the link is cut on both sides first and the refused
		// submenu stays the caller's.
		item->fSubmenu = NULL;
		submenu->fSuperitem = NULL;
		delete item;
		return false;
	}
	return true;
}


bool
BMenu::AddList(BList* list, int32 index)
{
	if (list == NULL || index < 0 || index > CountItems())
		return false;
	// Element i goes in at index + i, which keeps the list's order. The loop stops at the first
	// element AddItem refuses; those before it stay in the menu.
	for (int32 i = 0; i < list->CountItems(); i++) {
		if (!AddItem(static_cast<BMenuItem*>(list->ItemAt(i)), index + i))
			return false;
	}
	return true;
}


bool
BMenu::AddSeparatorItem()
{
	return AddItem(new BSeparatorItem());
}


bool
BMenu::RemoveItem(BMenuItem* item)
{
	const int32 index = IndexOf(item);
	return index >= 0 && RemoveItem(index) != NULL;
}


BMenuItem*
BMenu::RemoveItem(int32 index)
{
	if (index < 0 || index >= CountItems())
		return NULL;
	BMenuItem* item = fItems[size_t(index)];
	fItems.erase(fItems.begin() + index);
	// With its menu cleared, the item can be deleted by the caller without coming back here; this
	// also drops its highlight.
	item->_SetMenu(NULL);
	if (fSelected == index)
		fSelected = -1;
	else if (fSelected > index)
		fSelected--;
	_Changed();
	return item;
}


bool
BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
	if (index < 0 || count < 0 || index + count > CountItems())
		return false;
	// Each removal moves the later items down, so the same index serves every time: index 1 and
	// count 2 take the items that were at 1 and 2.
	for (int32 i = 0; i < count; i++) {
		BMenuItem* item = RemoveItem(index);
		if (deleteItems)
			delete item;
	}
	return true;
}


bool
BMenu::RemoveItem(BMenu* submenu)
{
	const int32 index = IndexOf(submenu);
	if (index < 0)
		return false;
	BMenuItem* item = RemoveItem(index);
	// Without this the delete below would take the submenu along.
	item->fSubmenu = NULL;
	submenu->fSuperitem = NULL;
	delete item;
	return true;
}


BMenuItem*
BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return NULL;
	return fItems[size_t(index)];
}


BMenu*
BMenu::SubmenuAt(int32 index) const
{
	BMenuItem* item = ItemAt(index);
	return item != NULL ? item->Submenu() : NULL;
}


int32
BMenu::CountItems() const
{
	return int32(fItems.size());
}


int32
BMenu::IndexOf(BMenuItem* item) const
{
	auto found = std::find(fItems.begin(), fItems.end(), item);
	return found != fItems.end() ? int32(found - fItems.begin()) : -1;
}


int32
BMenu::IndexOf(BMenu* submenu) const
{
	if (submenu == NULL)
		return -1;
	for (size_t i = 0; i < fItems.size(); i++) {
		if (fItems[i]->Submenu() == submenu)
			return int32(i);
	}
	return -1;
}


BMenuItem*
BMenu::FindItem(uint32 command) const
{
	// Goes depth first: an item, then its whole submenu, then the next item. The test for a
	// message matters because Command() is 0 without one and would match a search for 0.
	for (BMenuItem* item : fItems) {
		if (item->Message() != NULL && item->Command() == command)
			return item;
		if (item->Submenu() != NULL) {
			if (BMenuItem* found = item->Submenu()->FindItem(command))
				return found;
		}
	}
	return NULL;
}


BMenuItem*
BMenu::FindItem(const char* label) const
{
	if (label == NULL)
		return NULL;
	for (BMenuItem* item : fItems) {
		if (std::strcmp(item->Label(), label) == 0)
			return item;
		if (item->Submenu() != NULL) {
			if (BMenuItem* found = item->Submenu()->FindItem(label))
				return found;
		}
	}
	return NULL;
}


status_t
BMenu::SetTargetForItems(BHandler* target)
{
	// A failure does not end the loop, so the remaining items still get the target; the first
	// error is the one returned.
	status_t status = B_OK;
	for (BMenuItem* item : fItems) {
		const status_t result = item->SetTarget(target);
		if (result != B_OK && status == B_OK)
			status = result;
	}
	return status;
}


status_t
BMenu::SetTargetForItems(BMessenger messenger)
{
	status_t status = B_OK;
	for (BMenuItem* item : fItems) {
		const status_t result = item->SetTarget(messenger);
		if (result != B_OK && status == B_OK)
			status = result;
	}
	return status;
}


void
BMenu::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	_Changed();
	// The item that opens this menu counts as disabled with it, so the menu above has to redraw
	// too.
	if (BMenu* super = Supermenu())
		super->_Changed();
}


bool
BMenu::IsEnabled() const
{
	return fEnabled;
}


void
BMenu::SetRadioMode(bool flag)
{
	// Set before the loop, because _MarkChanged does nothing outside radio mode.
	fRadioMode = flag;
	if (flag) {
		// The first marked item keeps its mark; _MarkChanged clears the rest, so one call is
		// enough.
		for (BMenuItem* item : fItems) {
			if (item->IsMarked()) {
				_MarkChanged(item);
				break;
			}
		}
	}
}


bool
BMenu::IsRadioMode() const
{
	return fRadioMode;
}


BMenuItem*
BMenu::FindMarked()
{
	for (BMenuItem* item : fItems) {
		if (item->IsMarked())
			return item;
	}
	return NULL;
}


BMenu*
BMenu::Supermenu() const
{
	return fSuperitem != NULL ? fSuperitem->Menu() : NULL;
}


BMenuItem*
BMenu::Superitem() const
{
	return fSuperitem;
}


menu_layout
BMenu::Layout() const
{
	return fLayout;
}


// #pragma mark - view


void
BMenu::AttachedToWindow()
{
	BView::AttachedToWindow();
	_LayoutItems();
}


void
BMenu::DetachedFromWindow()
{
	BView::DetachedFromWindow();
}


void
BMenu::Draw(BRect updateRect)
{
	if (!fLaidOut)
		_LayoutItems();
	BPrivate::MenuDrawing::DrawBackground(this, Bounds(),
		fLayout == B_ITEMS_IN_ROW);
	for (BMenuItem* item : fItems) {
		if (item->Frame().Intersects(updateRect)) {
			PushState();
			item->Draw();
			PopState();
		}
	}
}


void
BMenu::FrameResized(float width, float height)
{
	BView::FrameResized(width, height);
	// In a window a row's items take their height from the bounds, so a new size needs new frames.
	_LayoutItems();
	Invalidate();
}


void
BMenu::GetPreferredSize(float* width, float* height)
{
	// Done even when fLaidOut is set, so that a font changed since the last layout counts.
	_LayoutItems();
	if (width != NULL)
		*width = fPreferredWidth;
	if (height != NULL)
		*height = fPreferredHeight;
}


void
BMenu::ResizeToPreferred()
{
	BView::ResizeToPreferred();
}


// #pragma mark - for the kit


void
BMenu::_LayoutItems()
{
	BFont font;
	GetFont(&font);
	// Any layout other than B_ITEMS_IN_ROW, B_ITEMS_IN_MATRIX included, goes on to the column
	// below.
	if (fLayout == B_ITEMS_IN_ROW) {
		const float rowHeight = BPrivate::MenuDrawing::RowHeight(font);
		const float height = Window() != NULL
			? std::max(Bounds().Height(), rowHeight - 1) : rowHeight - 1;
		const float room = screen_width() - 2 * (BPrivate::MenuDrawing::kBorder
			+ BPrivate::MenuDrawing::kRowPadding);
		float x = BPrivate::MenuDrawing::kBorder;
		for (BMenuItem* item : fItems) {
			// Must come before GetContentSize, which measures the label as shortened here.
			item->_FitLabel(font, room);
			float width = 0;
			item->GetContentSize(&width, NULL);
			width = std::ceil(width) + 2 * BPrivate::MenuDrawing::kRowPadding;
			// Inside the bar's raised edge.
			item->fFrame = BRect(x, BPrivate::MenuDrawing::kBorder,
				x + width - 1, height - BPrivate::MenuDrawing::kBorder);
			// Frames have inclusive right edges: an item 50 wide at x 10 covers 10 to 59, and the
			// next starts at 60.
			x += width;
		}
		fPreferredWidth = x + BPrivate::MenuDrawing::kBorder - 1;
		fPreferredHeight = rowHeight - 1;
		fLaidOut = true;
		return;
	}

	// A column: the widest label, the widest shortcut, room for arrows;
	// no wider than the screen, the labels giving way.
	float shortcuts = 0;
	bool submenus = false;
	for (BMenuItem* item : fItems) {
		const std::string shortcut = item->_ShortcutText();
		if (!shortcut.empty())
			shortcuts = std::max(shortcuts, std::ceil(font.StringWidth(
				shortcut.c_str())));
		submenus |= item->Submenu() != NULL;
	}
	using BPrivate::MenuDrawing;
	// What the column needs besides its labels. One item with a shortcut or a submenu is enough to
	// widen it for all.
	const float around = MenuDrawing::kBorder + MenuDrawing::kMarkWidth
		+ (shortcuts > 0 ? MenuDrawing::kShortcutGap + shortcuts : 0)
		+ (submenus ? MenuDrawing::kArrowWidth : 0)
		+ MenuDrawing::kRightMargin + MenuDrawing::kBorder;
	const float room = std::max(kEmptyColumnWidth, screen_width() - around);
	float labels = 0;
	for (BMenuItem* item : fItems) {
		item->_FitLabel(font, room);
		float width = 0;
		item->GetContentSize(&width, NULL);
		labels = std::max(labels, std::ceil(width));
	}
	float width = around + labels;
	width = std::max(width, kEmptyColumnWidth);
	const float itemHeight = MenuDrawing::ColumnItemHeight(font);
	float y = MenuDrawing::kBorder;
	for (BMenuItem* item : fItems) {
		const bool separator = dynamic_cast<BSeparatorItem*>(item) != NULL;
		const float height = separator ? MenuDrawing::kSeparatorHeight
			: itemHeight;
		item->fFrame = BRect(MenuDrawing::kBorder, y,
			width - MenuDrawing::kBorder - 1, y + height - 1);
		y += height;
	}
	if (fItems.empty())
		y += itemHeight;
	fPreferredWidth = width - 1;
	fPreferredHeight = y + MenuDrawing::kBorder - 1;
	fLaidOut = true;
}


std::unique_ptr<BPrivate::MenuSnapshot>
BMenu::_Snapshot()
{
	// The frames and shortened labels copied below come from this layout, so it has to run first.
	_LayoutItems();
	auto snapshot = std::make_unique<BPrivate::MenuSnapshot>();
	snapshot->name = Name() != NULL ? Name() : "";
	snapshot->layout = fLayout;
	snapshot->bounds = BRect(0, 0, fPreferredWidth, fPreferredHeight);
	GetFont(&snapshot->font);
	snapshot->items.reserve(fItems.size());
	for (BMenuItem* item : fItems) {
		BPrivate::MenuItemSnapshot copy;
		copy.label = item->Label();
		copy.shown = item->_ShownLabel();
		copy.shortcut = item->_ShortcutText();
		copy.frame = item->Frame();
		copy.enabled = item->IsEnabled();
		copy.marked = item->IsMarked();
		copy.separator = dynamic_cast<BSeparatorItem*>(item) != NULL;
		// Recurses, so the snapshot holds copies down to the deepest submenu and needs no live
		// item.
		if (item->Submenu() != NULL)
			copy.submenu = item->Submenu()->_Snapshot();
		snapshot->items.push_back(std::move(copy));
	}
	return snapshot;
}


BMenuItem*
BMenu::_ItemAtPath(const std::vector<int32>& path,
	const std::string& label) const
{
	// For the path {2, 0}, item 2 is looked up here and then item 0 in its submenu. An empty path
	// yields NULL.
	const BMenu* menu = this;
	BMenuItem* item = NULL;
	for (size_t i = 0; i < path.size(); i++) {
		if (menu == NULL)
			return NULL;
		item = menu->ItemAt(path[i]);
		if (item == NULL)
			return NULL;
		if (i + 1 < path.size())
			menu = item->Submenu();
	}
	// The tree may have changed while the menu was open.
	if (item == NULL || label != item->Label())
		return NULL;
	return item;
}


BMessenger
BMenu::_DefaultTarget() const
{
	// Without a window at the root the messenger returned is invalid, which the caller has to
	// check.
	const BMenu* root = this;
	while (root->Supermenu() != NULL)
		root = root->Supermenu();
	if (root->Window() == NULL)
		return BMessenger();
	return BMessenger(root->Window());
}


// Runs at the end of each _Changed, also without a window, when the frames are only marked stale.
void
BMenu::_ItemsChanged()
{
}


void
BMenu::_SetSelectedIndex(int32 index)
{
	if (index == fSelected)
		return;
	// ItemAt returns NULL for -1, so selecting -1 only clears the old highlight.
	if (BMenuItem* old = ItemAt(fSelected))
		old->Highlight(false);
	fSelected = index;
	if (BMenuItem* item = ItemAt(fSelected))
		item->Highlight(true);
}


int32
BMenu::_SelectedIndex() const
{
	return fSelected;
}


// #pragma mark - private


void
BMenu::_ItemChanged(BMenuItem*)
{
	_Changed();
}


void
BMenu::_MarkChanged(BMenuItem* item)
{
	// Unmarking an item ends here, so a menu in radio mode may be left with no mark at all.
	if (!fRadioMode || item == NULL || !item->IsMarked())
		return;
	for (BMenuItem* other : fItems) {
		if (other != item && other->fMarked) {
			// Written directly, since SetMarked would run a full _Changed for each item.
			other->fMarked = false;
			if (Window() != NULL)
				Invalidate(other->Frame());
		}
	}
}


void
BMenu::_Changed()
{
	fLaidOut = false;
	// Without a window the frames wait for a later call of _LayoutItems.
	if (Window() != NULL) {
		_LayoutItems();
		Invalidate();
	}
	_ItemsChanged();
}
