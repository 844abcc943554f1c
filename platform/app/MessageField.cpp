#include "MessageField.h"

#include <cstring>
#include <functional>

#include "MessageFormat.h"

using namespace BPrivate::message_format;

namespace BPrivate {

MessageField::MessageField(std::string name, type_code type, bool fixedSize,
	size_t itemSize)
	:
	fName(std::move(name)),
	fItemSize(fixedSize ? itemSize : 0),
	fType(type)
{
}


MessageField::MessageField(const MessageField& other)
	:
	fName(other.fName),
	fData(other.fData),
	fTable(other.fTable ? std::make_unique<ItemTable>(*other.fTable)
		: nullptr),
	fItemSize(other.fItemSize),
	fType(other.fType),
	fCount(other.fCount)
{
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
	return index + 1 < fCount ? fTable->starts[index] : fData.size();
}


// Made when a variable-size field gets its second item.
MessageField::ItemTable&
MessageField::_Table()
{
	if (!fTable) {
		fTable = std::make_unique<ItemTable>();
		fTable->paddedSize = fCount == 1 ? padded_item_size(fData.size()) : 0;
	}
	return *fTable;
}


const uint8*
MessageField::ItemAt(int32 index, size_t* size) const
{
	size_t start = _ItemStart(index);
	*size = _ItemEnd(index) - start;
	return reinterpret_cast<const uint8*>(fData.data()) + start;
}


void
MessageField::Reserve(int32 count, size_t bytes)
{
	fData.reserve(fData.size() + bytes);
	if (!IsFixedSize() && fCount + count > 1)
		_Table().starts.reserve(size_t(fCount + count - 1));
}


bool
MessageField::_Holds(const void* data) const
{
	std::less_equal<const void*> lessEqual;
	std::less<const void*> less;
	return !fData.empty() && lessEqual(fData.data(), data)
		&& less(data, fData.data() + fData.size());
}


void
MessageField::AddItem(const void* data, size_t size)
{
	const char* bytes = static_cast<const char*>(data);
	if (_Holds(data)) {
		// An item of this very field (a caller adding back what it found):
		// growing the buffer would free it while it is being copied.
		std::string copy(bytes, size);
		AddItem(copy.data(), copy.size());
		return;
	}
	if (size > 0)
		memcpy(AddItem(size), bytes, size);
	else
		AddItem(size);
}


uint8*
MessageField::AddItem(size_t size)
{
	if (!IsFixedSize() && (fCount > 0 || fTable)) {
		ItemTable& table = _Table();
		if (fCount > 0)
			table.starts.push_back(fData.size());
		table.paddedSize += padded_item_size(size);
	}
	const size_t start = fData.size();
	fData.resize(start + size);
	fCount++;
	return reinterpret_cast<uint8*>(fData.data()) + start;
}


void
MessageField::ReplaceItem(int32 index, const void* data, size_t size)
{
	const char* bytes = static_cast<const char*>(data);
	if (IsFixedSize()) {
		// memmove: the bytes may be this very item.
		if (size > 0)
			memmove(fData.data() + _ItemStart(index), bytes, size);
		return;
	}

	size_t start = _ItemStart(index);
	size_t oldSize = _ItemEnd(index) - start;
	// The new bytes may live inside this very field (a caller passing back
	// what FindData gave it): copy them before the buffer moves.
	std::string copy(bytes, size);
	fData.replace(start, oldSize, copy);
	if (fTable) {
		for (size_t i = size_t(index); i < fTable->starts.size(); i++)
			fTable->starts[i] = fTable->starts[i] - oldSize + size;
		fTable->paddedSize = fTable->paddedSize - padded_item_size(oldSize)
			+ padded_item_size(size);
	}
}


void
MessageField::RemoveItem(int32 index)
{
	size_t start = _ItemStart(index);
	size_t oldSize = _ItemEnd(index) - start;
	fData.erase(start, oldSize);
	if (!IsFixedSize() && fTable) {
		std::vector<size_t>& starts = fTable->starts;
		// Item i + 1 starts at starts[i]: removing item index drops the
		// start of index (or of the one after, for the first).
		starts.erase(starts.begin() + (index == 0 ? 0 : index - 1));
		for (size_t i = index == 0 ? 0 : size_t(index - 1); i < starts.size();
				i++) {
			starts[i] -= oldSize;
		}
		fTable->paddedSize -= padded_item_size(oldSize);
	}
	fCount--;
}


size_t
MessageField::FlattenedDataSize() const
{
	if (IsFixedSize())
		return fData.size();
	if (fTable)
		return fTable->paddedSize;
	return fCount == 1 ? padded_item_size(fData.size()) : 0;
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
	return 1 + 4 + countSize + wordSize + 1 + fName.size()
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
	*out++ = uint8(fName.size());
	memcpy(out, fName.data(), fName.size());
	out += fName.size();

	if (IsFixedSize()) {
		if (!fData.empty())
			memcpy(out, fData.data(), fData.size());
		return out + fData.size();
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
