/*
 * Shows a vertical stack of rows, keeps their selection and turns mouse and key input into
 * selection changes and messages. Rows live in fItems, with a set for quick membership tests and a
 * parallel array of top positions that is filled on demand up to fTopsValid; code that reorders or
 * resizes rows must lower that mark before positions are read. Selection lives in the items' own
 * flags, and the Select and Deselect methods end in _SelectionDone, which calls the hook and sends
 * the selection message. The list owns its items until RemoveItem hands one back.
 */
#include <ListView.h>

#include <algorithm>
#include <cmath>

#include <List.h>
#include <Message.h>
#include <OS.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Window.h>

namespace {

// Reads the modifiers and click count from the message the window is handling. Without a window, a
// message or the field, the presets of no modifiers and one click stand.
void
current_input(const BView* view, uint32* modifiers, int32* clicks)
{
	*modifiers = 0;
	*clicks = 1;
	BWindow* window = view->Window();
	BMessage* message = window != NULL ? window->CurrentMessage() : NULL;
	if (message == NULL)
		return;
	int32 value = 0;
	if (message->FindInt32("modifiers", &value) == B_OK)
		*modifiers = uint32(value);
	if (message->FindInt32("clicks", &value) == B_OK)
		*clicks = value;
}

}	// namespace


BListView::BListView(BRect frame, const char* name, list_view_type type,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	BInvoker(),
	fTopsValid(0),
	fSelectMessage(NULL),
	fListType(type),
	fAnchor(-1),
	fLastKeyed(-1),
	fWidestItem(0),
	fWidestDirty(false),
	fScrollView(NULL),
	fTrackingDrag(false)
{
	SetViewColor(ui_color(B_LIST_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_LIST_BACKGROUND_COLOR));
}


BListView::~BListView()
{
	for (BListItem* item : fItems)
		delete item;
	delete fSelectMessage;
}


// #pragma mark - adding and removing


bool
BListView::AddItem(BListItem* item)
{
	return AddItem(item, CountItems());
}


bool
BListView::AddItem(BListItem* item, int32 atIndex)
{
	if (item == NULL)
		return false;
	return _InsertItems(std::vector<BListItem*>{ item }, atIndex);
}


bool
BListView::AddList(BList* newItems)
{
	return AddList(newItems, CountItems());
}


// The pointers are gathered first, so a NULL entry rejects the batch before the list changes. The
// BList itself stays the caller's.
bool
BListView::AddList(BList* newItems, int32 atIndex)
{
	if (newItems == NULL)
		return false;
	std::vector<BListItem*> items;
	items.reserve(size_t(newItems->CountItems()));
	for (int32 i = 0; i < newItems->CountItems(); i++) {
		BListItem* item = static_cast<BListItem*>(newItems->ItemAt(i));
		if (item == NULL)
			return false;
		items.push_back(item);
	}
	return _InsertItems(items, atIndex);
}


bool
BListView::RemoveItem(BListItem* item)
{
	const int32 index = IndexOf(item);
	return index >= 0 && RemoveItem(index) != NULL;
}


BListItem*
BListView::RemoveItem(int32 index)
{
	if (index < 0 || index >= CountItems())
		return NULL;
	BListItem* item = fItems[size_t(index)];
	// Must run before the erase: the row's old top is still at hand and is where the redraw
	// starts.
	_InvalidateFrom(index);
	fItems.erase(fItems.begin() + index);
	fTops.erase(fTops.begin() + index);
	fTopsValid = std::min(fTopsValid, index);
	_Forget(item);
	// The anchor follows its row: with the anchor at 5, removing row 2 moves it to 4, and removing
	// row 5 itself clears it.
	if (fAnchor > index)
		fAnchor--;
	else if (fAnchor == index)
		fAnchor = -1;
	if (fLastKeyed >= CountItems())
		fLastKeyed = -1;
	_FixupScrollBars();
	return item;
}


bool
BListView::RemoveItems(int32 index, int32 count)
{
	if (index < 0 || count < 0 || index + count > CountItems())
		return false;
	// Each removal moves the following rows up by one, so the same index is removed count times.
	for (int32 i = 0; i < count; i++)
		delete RemoveItem(index);
	return true;
}


bool
BListView::ReplaceItem(int32 index, BListItem* item)
{
	// An item already in the list is refused here, because AddItem would reject it after the old
	// row had been deleted.
	if (index < 0 || index >= CountItems() || item == NULL
		|| fMembers.count(item) != 0) {
		return false;
	}
	delete RemoveItem(index);
	return AddItem(item, index);
}


bool
BListView::SwapItems(int32 a, int32 b)
{
	if (a < 0 || b < 0 || a >= CountItems() || b >= CountItems())
		return false;
	if (a == b)
		return true;
	std::swap(fItems[size_t(a)], fItems[size_t(b)]);
	fTopsValid = std::min(fTopsValid, std::min(a, b));
	_InvalidateFrom(std::min(a, b));
	return true;
}


bool
BListView::MoveItem(int32 from, int32 to)
{
	if (from < 0 || to < 0 || from >= CountItems() || to >= CountItems())
		return false;
	if (from == to)
		return true;
	// The target index counts after the removal: moving 0 to 2 in A B C D gives B C A D.
	BListItem* item = fItems[size_t(from)];
	fItems.erase(fItems.begin() + from);
	fItems.insert(fItems.begin() + to, item);
	fTopsValid = std::min(fTopsValid, std::min(from, to));
	_InvalidateFrom(std::min(from, to));
	return true;
}


void
BListView::MakeEmpty()
{
	if (fItems.empty())
		return;
	for (BListItem* item : fItems)
		delete item;
	fItems.clear();
	fMembers.clear();
	fTops.clear();
	fTopsValid = 0;
	fAnchor = fLastKeyed = -1;
	fWidestItem = 0;
	fWidestDirty = false;
	Invalidate();
	_FixupScrollBars();
}


// #pragma mark - messages


void
BListView::SetSelectionMessage(BMessage* message)
{
	if (message == fSelectMessage)
		return;
	delete fSelectMessage;
	fSelectMessage = message;
}


void
BListView::SetInvocationMessage(BMessage* message)
{
	SetMessage(message);
}


BMessage*
BListView::SelectionMessage() const
{
	return fSelectMessage;
}


uint32
BListView::SelectionCommand() const
{
	return fSelectMessage != NULL ? fSelectMessage->what : 0;
}


BMessage*
BListView::InvocationMessage() const
{
	return Message();
}


uint32
BListView::InvocationCommand() const
{
	return Command();
}


void
BListView::SetListType(list_view_type type)
{
	if (type == fListType)
		return;
	fListType = type;
	// A single selection list keeps the first selected row only.
	if (type == B_SINGLE_SELECTION_LIST && CurrentSelection(1) >= 0) {
		const int32 first = _FirstSelected();
		DeselectExcept(first, first);
	}
}


list_view_type
BListView::ListType() const
{
	return fListType;
}


// #pragma mark - access


BListItem*
BListView::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return NULL;
	return fItems[size_t(index)];
}


// Finds a row by binary search over the tops, after bringing them up to date. Three rows 15 high
// have tops 0, 15 and 30: y 29 gives row 1, while y 45 lies past the last row and gives -1.
int32
BListView::IndexOf(BPoint point) const
{
	if (fItems.empty() || point.y < 0)
		return -1;
	_LayoutFrom(CountItems() - 1);
	// The last row that starts at or above the point.
	auto after = std::upper_bound(fTops.begin(), fTops.end(), point.y);
	if (after == fTops.begin())
		return -1;
	const int32 index = int32(after - fTops.begin()) - 1;
	const BListItem* item = fItems[size_t(index)];
	if (point.y >= fTops[size_t(index)] + item->Height())
		return -1;
	return index;
}


int32
BListView::IndexOf(BListItem* item) const
{
	if (item == NULL || fMembers.count(item) == 0)
		return -1;
	auto found = std::find(fItems.begin(), fItems.end(), item);
	return found != fItems.end() ? int32(found - fItems.begin()) : -1;
}


BListItem*
BListView::FirstItem() const
{
	return fItems.empty() ? NULL : fItems.front();
}


BListItem*
BListView::LastItem() const
{
	return fItems.empty() ? NULL : fItems.back();
}


bool
BListView::HasItem(BListItem* item) const
{
	return item != NULL && fMembers.count(item) != 0;
}


int32
BListView::CountItems() const
{
	return int32(fItems.size());
}


bool
BListView::IsEmpty() const
{
	return fItems.empty();
}


void
BListView::DoForEach(bool (*func)(BListItem* item))
{
	if (func == NULL)
		return;
	for (size_t i = 0; i < fItems.size(); i++) {
		if (func(fItems[i]))
			break;
	}
}


void
BListView::DoForEach(bool (*func)(BListItem* item, void* data), void* data)
{
	if (func == NULL)
		return;
	for (size_t i = 0; i < fItems.size(); i++) {
		if (func(fItems[i], data))
			break;
	}
}


const BListItem**
BListView::Items() const
{
	return const_cast<const BListItem**>(fItems.data());
}


void
BListView::SortItems(int (*compare)(const void* a, const void* b))
{
	if (compare == NULL || fItems.size() < 2)
		return;
	// compare receives pointers to the item pointers, as with qsort on an array of pointers. Rows
	// that compare equal keep their order.
	std::stable_sort(fItems.begin(), fItems.end(),
		[compare](BListItem* a, BListItem* b) {
			return compare(&a, &b) < 0;
		});
	fTopsValid = 0;
	fAnchor = fLastKeyed = -1;
	Invalidate();
}


// #pragma mark - geometry


void
BListView::InvalidateItem(int32 index)
{
	if (index < 0 || index >= CountItems())
		return;
	Invalidate(ItemFrame(index));
}


BRect
BListView::ItemFrame(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return BRect();
	const BRect bounds = Bounds();
	const float top = _ItemTop(index);
	// Rectangles include their last coordinate, hence the - 1: a row at 30 of height 15 spans 30
	// to 44.
	return BRect(bounds.left, top, bounds.right,
		top + fItems[size_t(index)]->Height() - 1);
}


void
BListView::ScrollToSelection()
{
	const int32 first = _FirstSelected();
	if (first >= 0)
		_ScrollToItem(first);
}


// #pragma mark - selection


void
BListView::Select(int32 index, bool extend)
{
	if (index < 0 || index >= CountItems())
		return;
	// The |= below calls _SetSelected for the remaining rows even after one has changed; a
	// short-circuiting || would skip them.
	bool changed = false;
	if (!extend || fListType == B_SINGLE_SELECTION_LIST) {
		for (int32 i = 0; i < CountItems(); i++) {
			if (i != index)
				changed |= _SetSelected(i, false);
		}
	}
	changed |= _SetSelected(index, true);
	fAnchor = index;
	fLastKeyed = index;
	_SelectionDone(changed);
}


// Takes the ends in either order and includes both. Without extend, rows outside the range are
// deselected.
void
BListView::Select(int32 from, int32 to, bool extend)
{
	if (from < 0 || to < 0 || from >= CountItems() || to >= CountItems())
		return;
	if (from > to)
		std::swap(from, to);
	if (fListType == B_SINGLE_SELECTION_LIST) {
		Select(to, false);
		return;
	}
	bool changed = false;
	if (!extend) {
		for (int32 i = 0; i < CountItems(); i++) {
			if (i < from || i > to)
				changed |= _SetSelected(i, false);
		}
	}
	for (int32 i = from; i <= to; i++)
		changed |= _SetSelected(i, true);
	// The ends are in ascending order by now, so a caller whose range grows upwards must restore
	// its own anchor afterwards.
	fAnchor = from;
	fLastKeyed = to;
	_SelectionDone(changed);
}


bool
BListView::IsItemSelected(int32 index) const
{
	const BListItem* item = ItemAt(index);
	return item != NULL && item->IsSelected();
}


int32
BListView::CurrentSelection(int32 n) const
{
	// The items' own flags are the selection: an item may have been
	// selected before it came to the list.
	if (n < 0)
		return -1;
	for (int32 i = 0; i < CountItems(); i++) {
		// n falls only at selected rows: with rows 2 and 5 selected and n 1, row 2 lowers n to 0
		// and row 5 is returned.
		if (fItems[size_t(i)]->IsSelected() && n-- == 0)
			return i;
	}
	return -1;
}


void
BListView::Deselect(int32 index)
{
	_SelectionDone(_SetSelected(index, false));
}


void
BListView::DeselectAll()
{
	bool changed = false;
	for (int32 i = 0; i < CountItems(); i++)
		changed |= _SetSelected(i, false);
	_SelectionDone(changed);
}


void
BListView::DeselectExcept(int32 exceptFrom, int32 exceptTo)
{
	if (exceptFrom > exceptTo)
		std::swap(exceptFrom, exceptTo);
	bool changed = false;
	for (int32 i = 0; i < CountItems(); i++) {
		if (i < exceptFrom || i > exceptTo)
			changed |= _SetSelected(i, false);
	}
	_SelectionDone(changed);
}


status_t
BListView::Invoke(BMessage* message)
{
	if (message == NULL)
		message = Message();
	if (message == NULL)
		return B_BAD_VALUE;
	// The fields go into a copy; added to the kept message they would pile up with every
	// invocation. There is one index entry per selected row, in ascending order, and none without
	// a selection.
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[size_t(i)]->IsSelected())
			copy.AddInt32("index", i);
	}
	return BInvoker::Invoke(&copy);
}


void
BListView::SelectionChanged()
{
}


bool
BListView::InitiateDrag(BPoint, int32, bool)
{
	return false;
}


// #pragma mark - hooks


void
BListView::AttachedToWindow()
{
	BView::AttachedToWindow();
	if (!Messenger().IsValid())
		SetTarget(Window());
	_FixupScrollBars();
}


void
BListView::DetachedFromWindow()
{
	BView::DetachedFromWindow();
}


void
BListView::Draw(BRect updateRect)
{
	if (fItems.empty())
		return;
	// Rows are found by their tops; only the rows in the update are
	// drawn, however long the list.
	const int32 first = std::max<int32>(0, IndexOf(BPoint(0,
		std::max(0.0f, updateRect.top))));
	int32 index = first;
	if (IndexOf(BPoint(0, updateRect.top)) < 0) {
		// The update starts between rows or below them.
		_LayoutFrom(CountItems() - 1);
		// Take the last row starting at or above the update's top, or row 0 when there is none. It
		// may not reach into the update; the Intersects test below skips it then.
		auto after = std::upper_bound(fTops.begin(), fTops.end(),
			updateRect.top);
		index = std::max<int32>(0, int32(after - fTops.begin()) - 1);
	}
	const BRect bounds = Bounds();
	bool widened = false;
	for (; index < CountItems(); index++) {
		const float top = _ItemTop(index);
		if (top > updateRect.bottom)
			break;
		BListItem* item = fItems[size_t(index)];
		const BRect frame(bounds.left, top, bounds.right,
			top + item->Height() - 1);
		if (!frame.Intersects(updateRect))
			continue;
		// Saving the state keeps colours or fonts set by one row from leaking into the next.
		PushState();
		item->DrawItem(this, frame, true);
		PopState();
		// Rows may learn their width only as they are drawn.
		if (item->Width() > fWidestItem) {
			fWidestItem = item->Width();
			widened = true;
		}
	}
	if (widened)
		_FixupScrollBars();
}


void
BListView::MouseDown(BPoint where)
{
	if (!IsFocus())
		MakeFocus(true);
	uint32 modifiers = 0;
	int32 clicks = 1;
	current_input(this, &modifiers, &clicks);
	const int32 index = IndexOf(where);
	if (index < 0)
		return;

	// The first click of a double click has selected the row, so the second finds it selected and
	// invokes instead of selecting again.
	if (clicks >= 2 && IsItemSelected(index) && modifiers == 0) {
		Invoke();
		return;
	}
	const bool multiple = fListType == B_MULTIPLE_SELECTION_LIST;
	const bool toggle = (modifiers & (B_CONTROL_KEY | B_COMMAND_KEY)) != 0;
	const bool range = (modifiers & B_SHIFT_KEY) != 0;
	if (multiple && range && fAnchor >= 0) {
		// Select puts the anchor at the lower index, so it is restored: with the anchor at 5, a
		// shift click on 2 selects 2 to 5, and one on 8 then selects 5 to 8.
		const int32 anchor = fAnchor;
		Select(anchor, index, toggle);
		fAnchor = anchor;
		fLastKeyed = index;
	} else if (multiple && toggle) {
		if (IsItemSelected(index))
			Deselect(index);
		else
			Select(index, true);
		fAnchor = index;
		fLastKeyed = index;
	} else
		Select(index);
}


void
BListView::MouseUp(BPoint)
{
	fTrackingDrag = false;
}


void
BListView::MouseMoved(BPoint, uint32, const BMessage*)
{
}


void
BListView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1 || fItems.empty()) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	uint32 modifiers = 0;
	int32 clicks = 0;
	current_input(this, &modifiers, &clicks);
	const bool extend = (modifiers & B_SHIFT_KEY) != 0
		&& fListType == B_MULTIPLE_SELECTION_LIST;
	const int32 current = fLastKeyed >= 0 && fLastKeyed < CountItems()
		? fLastKeyed : _FirstSelected();
	const int32 last = CountItems() - 1;
	const float page = std::max(1.0f, Bounds().Height());
	switch (bytes[0]) {
		case B_UP_ARROW:
			_KeyMove(current < 0 ? last : std::max(0, current - 1), extend);
			break;
		case B_DOWN_ARROW:
			_KeyMove(current < 0 ? 0 : std::min(last, current + 1), extend);
			break;
		case B_HOME:
			_KeyMove(0, extend);
			break;
		case B_END:
			_KeyMove(last, extend);
			break;
		case B_PAGE_UP:
		{
			// With rows 15 high and a page of 59, row 10 starts at 150: page up looks at 91 and
			// lands on row 6, page down looks at 209 and lands on row 13.
			const BRect frame = ItemFrame(std::max(current, 0));
			const int32 to = IndexOf(BPoint(0, std::max(0.0f,
				frame.top - page)));
			_KeyMove(to < 0 ? 0 : to, extend);
			break;
		}
		case B_PAGE_DOWN:
		{
			const BRect frame = ItemFrame(std::max(current, 0));
			const int32 to = IndexOf(BPoint(0, frame.top + page));
			_KeyMove(to < 0 ? last : to, extend);
			break;
		}
		case B_ENTER:
		case B_SPACE:
			if (CurrentSelection() >= 0)
				Invoke();
			break;
		default:
			BView::KeyDown(bytes, numBytes);
			break;
	}
}


void
BListView::MakeFocus(bool focusState)
{
	if (focusState == IsFocus())
		return;
	BView::MakeFocus(focusState);
	if (fScrollView != NULL)
		fScrollView->SetBorderHighlighted(focusState);
}


void
BListView::WindowActivated(bool state)
{
	BView::WindowActivated(state);
}


void
BListView::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
	_FixupScrollBars();
}


void
BListView::TargetedByScrollView(BScrollView* scrollView)
{
	fScrollView = scrollView;
	BView::TargetedByScrollView(scrollView);
}


void
BListView::SetFont(const BFont* font, uint32 mask)
{
	BView::SetFont(font, mask);
	BFont own;
	GetFont(&own);
	for (BListItem* item : fItems)
		item->Update(this, &own);
	fTopsValid = 0;
	// The widest row may have become narrower, which a running maximum cannot show, so the widths
	// have to be read again.
	fWidestDirty = true;
	Invalidate();
	_FixupScrollBars();
}


void
BListView::GetPreferredSize(float* width, float* height)
{
	BView::GetPreferredSize(width, height);
}


void
BListView::ResizeToPreferred()
{
	BView::ResizeToPreferred();
}


// #pragma mark - private


bool
BListView::_InsertItems(const std::vector<BListItem*>& items, int32 index)
{
	if (index < 0 || index > CountItems())
		return false;
	// Everything is checked before anything changes: a NULL, an item already present or one listed
	// twice refuses the whole batch, and the caller keeps the items.
	for (size_t i = 0; i < items.size(); i++) {
		if (items[i] == NULL || fMembers.count(items[i]) != 0
			|| std::find(items.begin(), items.begin() + i, items[i])
				!= items.begin() + i) {
			return false;
		}
	}
	if (items.empty())
		return true;

	BFont font;
	GetFont(&font);
	for (BListItem* item : items) {
		item->Update(this, &font);
		fMembers.insert(item);
		fWidestItem = std::max(fWidestItem, item->Width());
	}
	fItems.insert(fItems.begin() + index, items.begin(), items.end());
	// The zeros are placeholders that keep fTops as long as fItems; lowering fTopsValid has them
	// computed before use.
	fTops.insert(fTops.begin() + index, items.size(), 0.0f);
	fTopsValid = std::min(fTopsValid, index);
	const int32 count = int32(items.size());
	// Marks at or after the insertion point move with their rows: with 2 rows inserted at 3, an
	// anchor at 4 becomes 6. An unset mark of -1 is below any valid index and stays.
	if (fAnchor >= index)
		fAnchor += count;
	if (fLastKeyed >= index)
		fLastKeyed += count;

	// A single selection list keeps one row selected: the new rows give
	// way.
	bool selectedArrived = false;
	for (BListItem* item : items)
		selectedArrived |= item->IsSelected();
	if (fListType == B_SINGLE_SELECTION_LIST && selectedArrived) {
		// A new row is cleared while at least two rows are selected. With an earlier selection the
		// new rows all lose theirs; if three selected rows enter a list without a selection, the
		// first two are cleared and the last stays.
		for (int32 i = index; i < index + count; i++) {
			if (CurrentSelection(1) >= 0)
				fItems[size_t(i)]->Deselect();
		}
	}
	_InvalidateFrom(index);
	_FixupScrollBars();
	return true;
}


void
BListView::_Forget(BListItem* item)
{
	fMembers.erase(item);
	// An item that leaves the list takes no selection with it.
	item->Deselect();
	// The next widest row is not searched for now; the flag leaves that to _FixupScrollBars, when
	// a horizontal bar needs it.
	if (item->Width() >= fWidestItem)
		fWidestDirty = true;
}


float
BListView::_ItemTop(int32 index) const
{
	_LayoutFrom(index);
	return fTops[size_t(index)];
}


// Extends the computed tops through index, adding the previous height to the previous top: heights
// 15, 20, 15 give 0, 15, 35. index must name an existing row. Tops before fTopsValid are taken as
// right, so repeated lookups do not walk the rows again.
void
BListView::_LayoutFrom(int32 index) const
{
	if (index < fTopsValid)
		return;
	for (int32 i = fTopsValid; i <= index; i++) {
		fTops[size_t(i)] = i == 0 ? 0.0f
			: fTops[size_t(i - 1)] + fItems[size_t(i - 1)]->Height();
	}
	fTopsValid = index + 1;
}


float
BListView::_TotalHeight() const
{
	if (fItems.empty())
		return 0;
	const int32 last = CountItems() - 1;
	return _ItemTop(last) + fItems[size_t(last)]->Height();
}


// Redraws from the row's top to the view's bottom, since a change at index shifts the rows below
// it. index may equal the count, which starts the redraw under the last row.
void
BListView::_InvalidateFrom(int32 index)
{
	if (Window() == NULL)
		return;
	const BRect bounds = Bounds();
	const float top = index < CountItems() ? _ItemTop(index)
		: _TotalHeight();
	if (top > bounds.bottom)
		return;
	Invalidate(BRect(bounds.left, std::max(top, bounds.top), bounds.right,
		bounds.bottom));
}


void
BListView::_FixupScrollBars()
{
	const BRect bounds = Bounds();
	const float total = _TotalHeight();
	if (BScrollBar* vertical = ScrollBar(B_VERTICAL)) {
		// Bounds include their last pixel, hence the + 1. Ten rows of 15 in a view showing 60 give
		// a range of 0 to 90, a proportion of 0.4 and steps of 15 and 45.
		const float visible = bounds.Height() + 1;
		vertical->SetRange(0, std::max(0.0f, total - visible));
		vertical->SetProportion(total > 0 ? std::min(1.0f, visible / total)
			: 1.0f);
		const float step = fItems.empty() ? 16.0f
			: std::max(1.0f, fItems.front()->Height());
		vertical->SetSteps(step, std::max(step, visible - step));
	} else if (bounds.top > 0 && bounds.top > std::max(0.0f,
			total - bounds.Height() - 1)) {
		// Without a vertical bar the view scrolls itself back when a shorter list leaves it past
		// the end.
		ScrollTo(bounds.left, std::max(0.0f, total - bounds.Height() - 1));
	}
	if (BScrollBar* horizontal = ScrollBar(B_HORIZONTAL)) {
		if (fWidestDirty) {
			fWidestItem = 0;
			for (const BListItem* item : fItems)
				fWidestItem = std::max(fWidestItem, item->Width());
			fWidestDirty = false;
		}
		const float visible = bounds.Width() + 1;
		horizontal->SetRange(0, std::max(0.0f, fWidestItem - visible));
		horizontal->SetProportion(fWidestItem > 0
			? std::min(1.0f, visible / fWidestItem) : 1.0f);
		horizontal->SetSteps(10, std::max(10.0f, visible - 10));
	}
}


// Returns whether the flag changed, so callers can combine the results and notify once; an index
// without a row counts as no change.
bool
BListView::_SetSelected(int32 index, bool selected)
{
	BListItem* item = ItemAt(index);
	if (item == NULL || item->IsSelected() == selected)
		return false;
	if (selected)
		item->Select();
	else
		item->Deselect();
	InvalidateItem(index);
	return true;
}


void
BListView::_SelectionDone(bool changed)
{
	if (!changed)
		return;
	// The hook runs before the message is sent. The NULL test matters: Invoke(NULL) would send the
	// invocation message in place of the missing selection message.
	SelectionChanged();
	if (fSelectMessage != NULL)
		Invoke(fSelectMessage);
}


void
BListView::_KeyMove(int32 to, bool extend)
{
	if (to < 0 || to >= CountItems())
		return;
	if (extend) {
		// Without an anchor the range starts at the target row itself. The anchor is put back
		// afterwards for the same reason as in MouseDown.
		const int32 anchor = fAnchor >= 0 ? fAnchor : to;
		Select(anchor, to, false);
		fAnchor = anchor;
	} else
		Select(to);
	fLastKeyed = to;
	_ScrollToItem(to);
}


void
BListView::_ScrollToItem(int32 index)
{
	const BRect frame = ItemFrame(index);
	if (!frame.IsValid())
		return;
	// Scrolls by the least needed to show the row. In a view showing 0 to 59, a row from 75 to 89
	// scrolls it to 30, which puts the row at the lower edge.
	const BRect bounds = Bounds();
	if (frame.top < bounds.top)
		ScrollTo(bounds.left, frame.top);
	else if (frame.bottom > bounds.bottom)
		ScrollTo(bounds.left, frame.bottom - bounds.Height());
}


int32
BListView::_FirstSelected() const
{
	return CurrentSelection(0);
}


