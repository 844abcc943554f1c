/*
 * Answers at which row a reference first stands, using a hash map filled from the list. Find
 * rebuilds the map when it is marked stale or covers another number of items than the list holds;
 * Appended extends it by one row. Moving or replacing rows keeps the count the same, so Invalidate
 * must follow such changes.
 */
#include "mainwin/TCPelkoSrcIndex.h"

#include "project/TCPelkoSItem.h"

#include <ListView.h>

#include <functional>
#include <string_view>


TCPelkoSrcIndex::TCPelkoSrcIndex(const BListView* list)
	:
	fList(list),
	fCovered(0),
	fStale(true)
{
}


void
TCPelkoSrcIndex::Appended(const entry_ref& ref)
{
	// An append to a list the index did not cover is caught by the next
	// lookup, which rebuilds.
	if (fStale || fCovered != fList->CountItems() - 1)
		return;
	// An existing key is left alone, so a reference added at rows 2 and 5 still answers 2.
	fFirstIndex.emplace(ref, fCovered);
	fCovered++;
}


void
TCPelkoSrcIndex::Invalidate()
{
	fStale = true;
}


int32
TCPelkoSrcIndex::Find(const entry_ref& ref)
{
	if (!_IsCurrent())
		_Rebuild();
	auto found = fFirstIndex.find(ref);
	return found != fFirstIndex.end() ? found->second : -1;
}


size_t
TCPelkoSrcIndex::RefHash::operator()(const entry_ref& ref) const
{
	size_t hash = std::hash<dev_t>()(ref.device);
	hash = hash * 31 + std::hash<ino_t>()(ref.directory);
	if (ref.name != NULL)
		hash = hash * 31 + std::hash<std::string_view>()(ref.name);
	return hash;
}


bool
TCPelkoSrcIndex::_IsCurrent() const
{
	return !fStale && fCovered == fList->CountItems();
}


void
TCPelkoSrcIndex::_Rebuild()
{
	fFirstIndex.clear();
	fCovered = fList->CountItems();
	fFirstIndex.reserve(fCovered);
	for (int32 i = 0; i < fCovered; i++) {
		const TCPelkoSItem* item
			= static_cast<const TCPelkoSItem*>(fList->ItemAt(i));
		fFirstIndex.emplace(item->fRef, i);
	}
	fStale = false;
}
