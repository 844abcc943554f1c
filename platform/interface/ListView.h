// A list of rows (BListItem) the user selects from. In a
// B_SINGLE_SELECTION_LIST one row is selected at a time; in a
// B_MULTIPLE_SELECTION_LIST, Shift+click selects the range from the last
// clicked row and Control+click (or Command+click) adds or removes one
// row. The arrow keys move the selection (Shift extends it in a multiple
// list), Home and End go to the first and the last row, Enter and a double
// click invoke the list.
//
// The list owns the items it holds; RemoveItem hands an item back to the
// caller, who then owns it, and MakeEmpty deletes them all.
//
// Every change of the selection, by the user or by Select and Deselect,
// calls SelectionChanged() and sends the selection message (when set)
// with "when", "source" and an int32 "index" for each selected row;
// removing rows does not. The invocation message carries the same fields.
//
// Adding rows is cheap: each AddItem lays out only the new row, and the
// list is redrawn once, after the current message.
#ifndef _LIST_VIEW_H
#define _LIST_VIEW_H

#include <unordered_set>
#include <vector>

#include <Invoker.h>
#include <ListItem.h>
#include <View.h>

class BList;

enum list_view_type {
	B_SINGLE_SELECTION_LIST,
	B_MULTIPLE_SELECTION_LIST,
};

class BListView : public BView, public BInvoker {
public:
							BListView(BRect frame, const char* name,
								list_view_type type = B_SINGLE_SELECTION_LIST,
								uint32 resizingMode
									= B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS
									| B_NAVIGABLE);
	// Deletes the items.
	virtual					~BListView();

	// False (and nothing taken) for NULL, an item already in a list or an
	// index out of 0..CountItems().
	virtual	bool			AddItem(BListItem* item);
	virtual	bool			AddItem(BListItem* item, int32 atIndex);
	// Adds the BListItem pointers of list, in order; the list itself stays
	// the caller's.
	virtual	bool			AddList(BList* newItems);
	virtual	bool			AddList(BList* newItems, int32 atIndex);
	virtual	bool			RemoveItem(BListItem* item);
	virtual	BListItem*		RemoveItem(int32 index);
	// The removed items are deleted.
	virtual	bool			RemoveItems(int32 index, int32 count);
	// Puts item at index in place of the row there, which is deleted.
	virtual	bool			ReplaceItem(int32 index, BListItem* item);
			bool			SwapItems(int32 a, int32 b);
			bool			MoveItem(int32 from, int32 to);

	virtual	void			SetSelectionMessage(BMessage* message);
	virtual	void			SetInvocationMessage(BMessage* message);
			BMessage*		SelectionMessage() const;
			uint32			SelectionCommand() const;
			BMessage*		InvocationMessage() const;
			uint32			InvocationCommand() const;

	virtual	void			SetListType(list_view_type type);
			list_view_type	ListType() const;

			BListItem*		ItemAt(int32 index) const;
			int32			IndexOf(BPoint point) const;
			int32			IndexOf(BListItem* item) const;
			BListItem*		FirstItem() const;
			BListItem*		LastItem() const;
			bool			HasItem(BListItem* item) const;
			int32			CountItems() const;
	virtual	void			MakeEmpty();
			bool			IsEmpty() const;
			void			DoForEach(bool (*func)(BListItem* item));
			void			DoForEach(bool (*func)(BListItem* item,
								void* data), void* data);
	// The rows, CountItems() of them; valid until the list changes.
			const BListItem** Items() const;
			void			SortItems(int (*compare)(const void* a,
								const void* b));

			void			InvalidateItem(int32 index);
	// The row's rectangle in the list's coordinates.
			BRect			ItemFrame(int32 index) const;
			void			ScrollToSelection();

			void			Select(int32 index, bool extend = false);
			void			Select(int32 from, int32 to,
								bool extend = false);
			bool			IsItemSelected(int32 index) const;
	// The index of the n-th selected row (from 0), or -1.
			int32			CurrentSelection(int32 n = 0) const;
			void			Deselect(int32 index);
			void			DeselectAll();
			void			DeselectExcept(int32 exceptFrom,
								int32 exceptTo);

	virtual	status_t		Invoke(BMessage* message = NULL);

	// Hooks.
	virtual	void			SelectionChanged();
	virtual	bool			InitiateDrag(BPoint point, int32 itemIndex,
								bool wasSelected);

	virtual	void			AttachedToWindow();
	virtual	void			DetachedFromWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit,
								const BMessage* dragMessage);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			MakeFocus(bool focusState = true);
	virtual	void			WindowActivated(bool state);
	virtual	void			FrameResized(float newWidth, float newHeight);
	virtual	void			TargetedByScrollView(BScrollView* scrollView);
	virtual	void			SetFont(const BFont* font,
								uint32 mask = B_FONT_ALL);
	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();

private:
			bool			_InsertItems(const std::vector<BListItem*>& items,
								int32 index);
			void			_Forget(BListItem* item);
			void			_UpdateItem(BListItem* item);
			void			_LayoutFrom(int32 index) const;
			float			_ItemTop(int32 index) const;
			float			_TotalHeight() const;
			void			_InvalidateFrom(int32 index);
			void			_FixupScrollBars();
			bool			_SetSelected(int32 index, bool selected);
			void			_SelectionDone(bool changed);
			void			_KeyMove(int32 to, bool extend);
			void			_ScrollToItem(int32 index);
			int32			_FirstSelected() const;

			std::vector<BListItem*> fItems;
			std::unordered_set<BListItem*> fMembers;
	// Top of each row, valid for the first fTopsValid rows; rows below
	// are laid out again when asked for.
	mutable	std::vector<float> fTops;
	mutable	int32			fTopsValid;
			BMessage*		fSelectMessage;
			list_view_type	fListType;
			int32			fAnchor;		// where Shift ranges start
			int32			fLastKeyed;		// the moving end of a range
			float			fWidestItem;
			bool			fWidestDirty;
			BScrollView*	fScrollView;
			bool			fTrackingDrag;
};

#endif	// _LIST_VIEW_H
