#include "FieldIndex.h"

#include "MessageField.h"

#include <cstring>
#include <random>

namespace BPrivate {

namespace {

const size_t kFirstSize = 16;


uint64
rotate_left(uint64 value, int bits)
{
	return (value << bits) | (value >> (64 - bits));
}


// A keyed hash (SipHash-1-3): names come from files anyone may have
// written, and with a fixed hash a file of names made to fall into one
// run of slots turns every insertion into a walk over all the others.
// With a key of the process's own nobody outside can choose such names.
class NameHash {
public:
	NameHash()
	{
		std::random_device source;
		fKey[0] = (uint64(source()) << 32) | source();
		fKey[1] = (uint64(source()) << 32) | source();
	}

	uint64 operator()(std::string_view name) const
	{
		uint64 v0 = fKey[0] ^ 0x736f6d6570736575ULL;
		uint64 v1 = fKey[1] ^ 0x646f72616e646f6dULL;
		uint64 v2 = fKey[0] ^ 0x6c7967656e657261ULL;
		uint64 v3 = fKey[1] ^ 0x7465646279746573ULL;
		auto round = [&]() {
			v0 += v1; v1 = rotate_left(v1, 13); v1 ^= v0;
			v0 = rotate_left(v0, 32);
			v2 += v3; v3 = rotate_left(v3, 16); v3 ^= v2;
			v0 += v3; v3 = rotate_left(v3, 21); v3 ^= v0;
			v2 += v1; v1 = rotate_left(v1, 17); v1 ^= v2;
			v2 = rotate_left(v2, 32);
		};
		const char* bytes = name.data();
		const size_t length = name.size();
		size_t at = 0;
		for (; at + 8 <= length; at += 8) {
			uint64 word;
			memcpy(&word, bytes + at, 8);
			v3 ^= word;
			round();
			v0 ^= word;
		}
		uint64 last = uint64(length) << 56;
		for (size_t i = 0; at + i < length; i++)
			last |= uint64(uint8(bytes[at + i])) << (8 * i);
		v3 ^= last;
		round();
		v0 ^= last;
		v2 ^= 0xff;
		round();
		round();
		round();
		return v0 ^ v1 ^ v2 ^ v3;
	}

private:
	uint64	fKey[2];
};


size_t
hash_of(std::string_view name)
{
	static const NameHash sHash;
	return size_t(sHash(name));
}

}	// namespace


// The slot that holds name, or the empty one where it would go. The table
// is never full, so the walk ends. Only the changes count their probes: a
// lookup may run on several threads at once, and walks as far as an
// insertion of the same name would.
size_t
FieldIndex::_SlotOf(std::string_view name, size_t* probes) const
{
	const size_t mask = fSlots.size() - 1;
	size_t slot = hash_of(name) & mask;
	size_t looked = 1;
	while (fSlots[slot] != nullptr && fSlots[slot]->Name() != name) {
		slot = (slot + 1) & mask;
		looked++;
	}
	if (probes != nullptr)
		*probes += looked;
	return slot;
}


MessageField*
FieldIndex::Find(std::string_view name) const
{
	if (fCount == 0)
		return nullptr;
	return fSlots[_SlotOf(name, nullptr)];
}


void
FieldIndex::Add(MessageField* field)
{
	// At most three quarters full: short walks, little room unused.
	if ((fCount + 1) * 4 > fSlots.size() * 3)
		_Grow();
	fSlots[_SlotOf(field->Name(), &fProbes)] = field;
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
			fSlots[_SlotOf(field->Name(), &fProbes)] = field;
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
	size_t hole = _SlotOf(name, &fProbes);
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
	std::swap(fProbes, other.fProbes);
}

}	// namespace BPrivate
