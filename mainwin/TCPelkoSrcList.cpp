#include "mainwin/TCPelkoSrcList.h"

#include "lib/KOVPathUtils.h"
#include "project/TCPelkoSItem.h"

#include <List.h>
#include <ListView.h>

namespace {

// The k-th ID from start, in 32-bit arithmetic: after the largest ID
// comes the smallest, so that the IDs given out stay distinct.
int32
id_after(int32 start, int32 k)
{
	return (int32)((uint32)start + (uint32)k);
}

}	// namespace


TCPelkoSrcList::TCPelkoSrcList(BListView* list)
	:
	fList(list),
	fIndex(list)
{
}


int32
TCPelkoSrcList::CountItems() const
{
	return fList->CountItems();
}


TCPelkoSItem*
TCPelkoSrcList::ItemAt(int32 index) const
{
	return static_cast<TCPelkoSItem*>(fList->ItemAt(index));
}


int32
TCPelkoSrcList::Find(const entry_ref& ref)
{
	return fIndex.Find(ref);
}


int32
TCPelkoSrcList::ProposedRsrcID(int32 listed) const
{
	if (const TCPelkoSItem* item = ItemAt(listed))
		return item->fRsrcID;
	const TCPelkoSItem* last = ItemAt(CountItems() - 1);
	if (last == NULL)
		return 0;
	return id_after(last->fRsrcID, 1);
}


BString
TCPelkoSrcList::ProposedRsrcName(int32 listed, const char* path) const
{
	if (const TCPelkoSItem* item = ItemAt(listed))
		return item->fRsrcName;
	return BString(extract_file_body(path).c_str());
}


void
TCPelkoSrcList::Add(const entry_ref& ref, int32 id, const char* name)
{
	fList->AddItem(new TCPelkoSItem(ref, id, name));
	fIndex.Appended(ref);
}


void
TCPelkoSrcList::Replace(int32 index, int32 id, const char* name)
{
	TCPelkoSItem* item = ItemAt(index);
	if (item == NULL)
		return;
	item->fRsrcID = id;
	item->fRsrcName = name;
	item->UpdateText();
	fList->InvalidateItem(index);
}


void
TCPelkoSrcList::Slot(int32 listed, const entry_ref& ref, int32 id,
	const char* name)
{
	if (listed >= 0)
		Replace(listed, id, name);
	else
		Add(ref, id, name);
}


void
TCPelkoSrcList::Move(int32 from, int32 to)
{
	BListItem* item = fList->RemoveItem(from);
	if (item == NULL)
		return;
	fList->AddItem(item, to);
	// The rows between from and to have new places.
	fIndex.Invalidate();
	fList->Select(to, true);
}


void
TCPelkoSrcList::MoveSelectedUp()
{
	const int32 count = CountItems();
	if (count < 2 || fList->IsItemSelected(0))
		return;
	for (int32 i = 1; i < count; i++) {
		if (fList->IsItemSelected(i))
			Move(i, i - 1);
	}
}


void
TCPelkoSrcList::MoveSelectedDown()
{
	const int32 count = CountItems();
	if (count < 2 || fList->IsItemSelected(count - 1))
		return;
	for (int32 i = count - 2; i >= 0; i--) {
		if (fList->IsItemSelected(i))
			Move(i, i + 1);
	}
}


void
TCPelkoSrcList::RemoveSelected()
{
	for (int32 i = CountItems() - 1; i >= 0; i--) {
		if (fList->IsItemSelected(i)) {
			delete fList->RemoveItem(i);
			fIndex.Invalidate();
		}
	}
}


void
TCPelkoSrcList::Renumber(int32 start)
{
	const bool all = FirstSelected() < 0;
	int32 k = 0;
	for (int32 i = 0; i < CountItems(); i++) {
		if (!all && !fList->IsItemSelected(i))
			continue;
		TCPelkoSItem* item = ItemAt(i);
		item->fRsrcID = id_after(start, k);
		item->UpdateText();
		k++;
	}
	fList->Invalidate();
}


int32
TCPelkoSrcList::FirstSelected() const
{
	return fList->CurrentSelection(0);
}


void
TCPelkoSrcList::SetItems(const BList& items)
{
	// The list deletes its rows as it lets them go.
	fList->MakeEmpty();
	fIndex.Invalidate();
	for (int32 i = 0; i < items.CountItems(); i++) {
		const TCPelkoSItem* item
			= static_cast<const TCPelkoSItem*>(items.ItemAt(i));
		Add(item->fRef, item->fRsrcID, item->fRsrcName.String());
	}
}


void
TCPelkoSrcList::CopyItemsTo(BList* items) const
{
	for (int32 i = 0; i < CountItems(); i++)
		items->AddItem(new TCPelkoSItem(*ItemAt(i)));
}
