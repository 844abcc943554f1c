// The main view's sources: the rows of its list, one TCPelkoSItem each, and
// the index that finds a source by its reference. Every change to the rows
// goes through here, so that the index follows each one: a lookup never
// answers the place a source had before a move.
#ifndef TCPELKO_SRC_LIST_H
#define TCPELKO_SRC_LIST_H

#include "mainwin/TCPelkoSrcIndex.h"

#include <Entry.h>
#include <String.h>
#include <SupportDefs.h>

class BList;
class BListView;
class TCPelkoSItem;

class TCPelkoSrcList {
public:
	// list shows the rows and owns them, as every list view does; it is
	// not owned here.
	explicit				TCPelkoSrcList(BListView* list);

			int32			CountItems() const;
			TCPelkoSItem*	ItemAt(int32 index) const;

	// The index of the first row whose reference equals ref, or -1.
			int32			Find(const entry_ref& ref);
	// The ID proposed for a source: a listed one keeps its own (pass the
	// index Find answered); a new one gets the last row's plus one, in
	// 32-bit arithmetic, or 0 in an empty list.
			int32			ProposedRsrcID(int32 listed) const;
	// The name proposed likewise: the listed row's, or the file body of
	// path.
			BString			ProposedRsrcName(int32 listed, const char* path)
								const;

	// Appends a row; it is not selected.
			void			Add(const entry_ref& ref, int32 id,
								const char* name);
	// A new ID and name for the row at index; its reference stays.
			void			Replace(int32 index, int32 id, const char* name);
	// The row at listed (from Find) takes the ID and name, or, with -1, a
	// new row is added.
			void			Slot(int32 listed, const entry_ref& ref, int32 id,
								const char* name);

	// Takes the row out at from and puts it in at to, selected there
	// beside the rest of the selection.
			void			Move(int32 from, int32 to);
	// Every selected row one place up (down); nothing moves when the
	// first (last) row is selected or there are fewer than two rows.
			void			MoveSelectedUp();
			void			MoveSelectedDown();
			void			RemoveSelected();
	// The selected rows, or all when none is, get start, start + 1, ...
	// in list order, in 32-bit arithmetic.
			void			Renumber(int32 start);
	// The first selected row's index, or -1.
			int32			FirstSelected() const;

	// The rows become copies of items (TCPelkoSItem pointers), in order.
			void			SetItems(const BList& items);
	// Appends a copy of every row to items.
			void			CopyItemsTo(BList* items) const;

private:
			BListView*		fList;
			TCPelkoSrcIndex	fIndex;
};

#endif	// TCPELKO_SRC_LIST_H
