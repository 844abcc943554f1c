#include "MessageField.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "MessageFormat.h"

using namespace BPrivate::message_format;

namespace BPrivate {

MessageField::MessageField(std::string_view name, type_code type,
	bool fixedSize, size_t itemSize, size_t capacity)
	:
	fItemSize(fixedSize ? uint32(itemSize) : 0),
	fType(type)
{
	_TakeStore(name, capacity);
}


MessageField::MessageField(std::string_view name, type_code type,
	bool fixedSize, size_t itemSize, char* store, size_t bytes)
	:
	fStore(store),
	fCapacity(uint32(bytes)),
	fItemSize(fixedSize ? uint32(itemSize) : 0),
	fType(type),
	fNameLength(uint8(name.size()))
{
	memcpy(fStore, name.data(), name.size());
	fStore[name.size()] = '\0';
}


MessageField::MessageField(const MessageField& other)
	:
	fTable(other.fTable ? std::make_unique<ItemTable>(*other.fTable)
		: nullptr),
	fItemSize(other.fItemSize),
	fType(other.fType),
	fCount(other.fCount)
{
	_TakeStore(other.Name(), other.fSize);
	if (other.fSize > 0)
		memcpy(_Data(), other._Data(), other.fSize);
	fSize = other.fSize;
}


MessageField::MessageField(MessageField&& other) noexcept
	:
	fStore(other.fStore),
	fTable(std::move(other.fTable)),
	fSize(other.fSize),
	fCapacity(other.fCapacity),
	fItemSize(other.fItemSize),
	fType(other.fType),
	fCount(other.fCount),
	fNameLength(other.fNameLength),
	fOwnsStore(other.fOwnsStore)
{
	other.fStore = nullptr;
	other.fOwnsStore = false;
}


MessageField::~MessageField()
{
	_ReleaseStore();
}


// What moving constructs, in place of what was here.
MessageField&
MessageField::operator=(MessageField&& other) noexcept
{
	if (this != &other) {
		this->~MessageField();
		new(this) MessageField(std::move(other));
	}
	return *this;
}


void
MessageField::_ReleaseStore()
{
	if (fOwnsStore)
		delete[] fStore;
	fStore = nullptr;
	fOwnsStore = false;
}


// A store of the field's own for the name and capacity bytes of items;
// the items there are copied over by the caller.
void
MessageField::_TakeStore(std::string_view name, size_t capacity)
{
	char* store = new char[StoreSize(name.size(), capacity)];
	memcpy(store, name.data(), name.size());
	store[name.size()] = '\0';
	if (fStore != nullptr && fSize > 0) {
		memcpy(store + name.size() + 1, fStore + fNameLength + 1, fSize);
	}
	_ReleaseStore();
	fStore = store;
	fOwnsStore = true;
	fNameLength = uint8(name.size());
	fCapacity = uint32(capacity);
}


void
MessageField::_Grow(size_t bytes)
{
	if (bytes <= fCapacity && fOwnsStore)
		return;
	// Doubling, so that a field of many items is copied a few times only;
	// never past what a field may hold.
	size_t capacity = std::max<size_t>(bytes, fOwnsStore
		? std::min<size_t>(size_t(fCapacity) * 2, kMaxBytes) : bytes);
	_TakeStore(Name(), capacity);
}


void
MessageField::SetName(std::string_view name)
{
	_TakeStore(name, fSize);
}


uint8*
MessageField::_Data() const
{
	return reinterpret_cast<uint8*>(fStore + fNameLength + 1);
}


size_t
MessageField::_ItemStart(int32 index) const
{
	if (IsFixedSize())
		return size_t(index) * fItemSize;
	return index == 0 ? 0 : fTable->starts[index - 1];
}


size_t
MessageField::_ItemEnd(int32 index) const
{
	if (IsFixedSize())
		return size_t(index + 1) * fItemSize;
	return index + 1 < fCount ? fTable->starts[index] : fSize;
}


// Made when a variable-size field gets its second item.
MessageField::ItemTable&
MessageField::_Table()
{
	if (!fTable) {
		fTable = std::make_unique<ItemTable>();
		fTable->paddedSize = fCount == 1 ? padded_item_size(fSize) : 0;
	}
	return *fTable;
}


const uint8*
MessageField::ItemAt(int32 index, size_t* size) const
{
	size_t start = _ItemStart(index);
	*size = _ItemEnd(index) - start;
	return _Data() + start;
}


void
MessageField::Reserve(int32 count, size_t bytes)
{
	if (fSize + bytes > fCapacity)
		_TakeStore(Name(), fSize + bytes);
	if (!IsFixedSize() && fCount + count > 1)
		_Table().starts.reserve(size_t(fCount + count - 1));
}


bool
MessageField::_Holds(const void* data) const
{
	std::less_equal<const void*> lessEqual;
	std::less<const void*> less;
	return fSize > 0 && lessEqual(_Data(), data)
		&& less(data, _Data() + fSize);
}


void
MessageField::AddItem(const void* data, size_t size)
{
	const char* bytes = static_cast<const char*>(data);
	if (_Holds(data)) {
		// An item of this very field (a caller adding back what it found):
		// growing the store would free it while it is being copied.
		std::vector<char> copy(bytes, bytes + size);
		AddItem(copy.data(), copy.size());
		return;
	}
	uint8* place = AddItem(size);
	if (size > 0)
		memcpy(place, bytes, size);
}


uint8*
MessageField::AddItem(size_t size)
{
	if (fSize + size > fCapacity)
		_Grow(fSize + size);
	if (!IsFixedSize() && (fCount > 0 || fTable)) {
		ItemTable& table = _Table();
		if (fCount > 0)
			table.starts.push_back(fSize);
		table.paddedSize += padded_item_size(size);
	}
	uint8* place = _Data() + fSize;
	fSize += uint32(size);
	fCount++;
	return place;
}


void
MessageField::ReplaceItem(int32 index, const void* data, size_t size)
{
	const char* bytes = static_cast<const char*>(data);
	if (IsFixedSize()) {
		// memmove: the bytes may be this very item.
		if (size > 0)
			memmove(_Data() + _ItemStart(index), bytes, size);
		return;
	}

	size_t start = _ItemStart(index);
	size_t oldSize = _ItemEnd(index) - start;
	// The new bytes may live inside this very field (a caller passing back
	// what FindData gave it): copy them before the store moves.
	std::vector<char> copy(bytes, bytes + size);
	const size_t newTotal = fSize - oldSize + size;
	if (newTotal > fCapacity)
		_Grow(newTotal);
	uint8* items = _Data();
	memmove(items + start + size, items + start + oldSize,
		fSize - start - oldSize);
	if (size > 0)
		memcpy(items + start, copy.data(), size);
	fSize = uint32(newTotal);
	if (fTable) {
		for (size_t i = size_t(index); i < fTable->starts.size(); i++)
			fTable->starts[i] = uint32(fTable->starts[i] - oldSize + size);
		fTable->paddedSize = fTable->paddedSize - padded_item_size(oldSize)
			+ padded_item_size(size);
	}
}


void
MessageField::RemoveItem(int32 index)
{
	size_t start = _ItemStart(index);
	size_t oldSize = _ItemEnd(index) - start;
	uint8* items = _Data();
	memmove(items + start, items + start + oldSize, fSize - start - oldSize);
	fSize -= uint32(oldSize);
	if (!IsFixedSize() && fTable) {
		std::vector<uint32>& starts = fTable->starts;
		// Item i + 1 starts at starts[i]: removing item index drops the
		// start of index (or of the one after, for the first).
		starts.erase(starts.begin() + (index == 0 ? 0 : index - 1));
		for (size_t i = index == 0 ? 0 : size_t(index - 1); i < starts.size();
				i++) {
			starts[i] -= uint32(oldSize);
		}
		fTable->paddedSize -= padded_item_size(oldSize);
	}
	fCount--;
}


size_t
MessageField::FlattenedDataSize() const
{
	if (IsFixedSize())
		return fSize;
	if (fTable)
		return fTable->paddedSize;
	return fCount == 1 ? padded_item_size(fSize) : 0;
}


bool
MessageField::_UsesMiniForm() const
{
	// The original wrote one-byte sizes whenever both numbers fit.
	return FlattenedDataSize() <= kMiniLimit && size_t(fCount) <= kMiniLimit;
}


size_t
MessageField::FlattenedSize() const
{
	size_t wordSize = _UsesMiniForm() ? 1 : 4;
	size_t countSize = fCount == 1 ? 0 : wordSize;
	return 1 + 4 + countSize + wordSize + 1 + fNameLength
		+ FlattenedDataSize();
}


static uint8*
write_size(uint8* out, size_t value, bool mini)
{
	if (mini) {
		*out = uint8(value);
		return out + 1;
	}
	return write_uint32(out, uint32(value));
}


uint8*
MessageField::Flatten(uint8* out) const
{
	bool mini = _UsesMiniForm();
	bool single = fCount == 1;
	*out++ = kFieldValid | (mini ? kFieldMiniSizes : 0)
		| (IsFixedSize() ? kFieldFixedSize : 0)
		| (single ? kFieldSingleItem : 0);
	out = write_uint32(out, fType);
	if (!single)
		out = write_size(out, size_t(fCount), mini);
	out = write_size(out, FlattenedDataSize(), mini);
	*out++ = fNameLength;
	memcpy(out, fStore, fNameLength);
	out += fNameLength;

	if (IsFixedSize()) {
		if (fSize > 0)
			memcpy(out, _Data(), fSize);
		return out + fSize;
	}

	for (int32 i = 0; i < fCount; i++) {
		size_t size;
		const uint8* item = ItemAt(i, &size);
		size_t padded = padded_item_size(size);
		write_uint32(out, uint32(size));
		if (size > 0)
			memcpy(out + kItemSizeWord, item, size);
		// The original left stray bytes here; zeros make the output
		// depend on the message alone.
		memset(out + kItemSizeWord + size, 0, padded - kItemSizeWord - size);
		out += padded;
	}
	return out;
}

}	// namespace BPrivate
