#include "FieldIndex.h"

#include "MessageField.h"

#include <functional>

namespace BPrivate {

namespace {

const size_t kFirstSize = 16;


size_t
hash_of(std::string_view name)
{
	return std::hash<std::string_view>()(name);
}

}	// namespace


// The slot that holds name, or the empty one where it would go. The table
// is never full, so the walk ends.
size_t
FieldIndex::_SlotOf(std::string_view name) const
{
	const size_t mask = fSlots.size() - 1;
	size_t slot = hash_of(name) & mask;
	while (fSlots[slot] != nullptr && fSlots[slot]->Name() != name)
		slot = (slot + 1) & mask;
	return slot;
}


MessageField*
FieldIndex::Find(std::string_view name) const
{
	if (fCount == 0)
		return nullptr;
	return fSlots[_SlotOf(name)];
}


void
FieldIndex::Add(MessageField* field)
{
	// At most three quarters full: short walks, little room unused.
	if ((fCount + 1) * 4 > fSlots.size() * 3)
		_Grow();
	fSlots[_SlotOf(field->Name())] = field;
	fCount++;
}


void
FieldIndex::_Grow()
{
	_Rehash(fSlots.empty() ? kFirstSize : fSlots.size() * 2);
}


void
FieldIndex::Reserve(size_t count)
{
	size_t size = fSlots.empty() ? kFirstSize : fSlots.size();
	while (count * 4 > size * 3)
		size *= 2;
	if (size > fSlots.size())
		_Rehash(size);
}


void
FieldIndex::_Rehash(size_t size)
{
	std::vector<MessageField*> old;
	old.swap(fSlots);
	fSlots.assign(size, nullptr);
	for (MessageField* field : old) {
		if (field != nullptr)
			fSlots[_SlotOf(field->Name())] = field;
	}
}


// Linear probing without tombstones: the fields after the hole that would
// no longer be found move back into it.
void
FieldIndex::Remove(std::string_view name)
{
	if (fCount == 0)
		return;
	const size_t mask = fSlots.size() - 1;
	size_t hole = _SlotOf(name);
	if (fSlots[hole] == nullptr)
		return;
	fSlots[hole] = nullptr;
	fCount--;
	for (size_t slot = (hole + 1) & mask; fSlots[slot] != nullptr;
			slot = (slot + 1) & mask) {
		size_t home = hash_of(fSlots[slot]->Name()) & mask;
		// Whether home lies cyclically in (hole, slot]: then the field is
		// still found where it is.
		bool reachable = hole <= slot
			? (home > hole && home <= slot)
			: (home > hole || home <= slot);
		if (reachable)
			continue;
		fSlots[hole] = fSlots[slot];
		fSlots[slot] = nullptr;
		hole = slot;
	}
}


void
FieldIndex::MakeEmpty()
{
	fSlots.clear();
	fSlots.shrink_to_fit();
	fCount = 0;
}


void
FieldIndex::Swap(FieldIndex& other)
{
	fSlots.swap(other.fSlots);
	std::swap(fCount, other.fCount);
}

}	// namespace BPrivate
