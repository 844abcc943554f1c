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
	fType(type),
	fFixedSize(fixedSize),
	fItemSize(fixedSize ? itemSize : 0)
{
	if (!fFixedSize)
		fOffsets.push_back(0);
}


const uint8*
MessageField::ItemAt(int32 index, size_t* size) const
{
	if (fFixedSize) {
		*size = fItemSize;
		return fData.data() + size_t(index) * fItemSize;
	}
	*size = fOffsets[index + 1] - fOffsets[index];
	return fData.data() + fOffsets[index];
}


void
MessageField::Reserve(int32 count, size_t bytes)
{
	fData.reserve(fData.size() + bytes);
	if (!fFixedSize)
		fOffsets.reserve(fOffsets.size() + count);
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
	const uint8* bytes = static_cast<const uint8*>(data);
	if (_Holds(data)) {
		// An item of this very field (a caller adding back what it found):
		// growing the buffer would free it while it is being copied.
		std::vector<uint8> copy(bytes, bytes + size);
		AddItem(copy.data(), copy.size());
		return;
	}
	fData.insert(fData.end(), bytes, bytes + size);
	if (!fFixedSize) {
		fOffsets.push_back(fData.size());
		fPaddedSize += padded_item_size(size);
	}
	fCount++;
}


void
MessageField::ReplaceItem(int32 index, const void* data, size_t size)
{
	const uint8* bytes = static_cast<const uint8*>(data);
	if (fFixedSize) {
		// memmove: the bytes may be this very item.
		if (size > 0)
			memmove(fData.data() + size_t(index) * fItemSize, bytes, size);
		return;
	}

	size_t start = fOffsets[index];
	size_t oldSize = fOffsets[index + 1] - start;
	// The new bytes may live inside this very field (a caller passing back
	// what FindData gave it): copy them before the buffer moves.
	std::vector<uint8> copy(bytes, bytes + size);
	fData.erase(fData.begin() + start, fData.begin() + start + oldSize);
	fData.insert(fData.begin() + start, copy.begin(), copy.end());
	for (size_t i = index + 1; i < fOffsets.size(); i++)
		fOffsets[i] = fOffsets[i] - oldSize + size;
	fPaddedSize = fPaddedSize - padded_item_size(oldSize)
		+ padded_item_size(size);
}


void
MessageField::RemoveItem(int32 index)
{
	if (fFixedSize) {
		auto start = fData.begin() + size_t(index) * fItemSize;
		fData.erase(start, start + fItemSize);
		fCount--;
		return;
	}

	size_t start = fOffsets[index];
	size_t oldSize = fOffsets[index + 1] - start;
	fData.erase(fData.begin() + start, fData.begin() + start + oldSize);
	fOffsets.erase(fOffsets.begin() + index + 1);
	for (size_t i = index + 1; i < fOffsets.size(); i++)
		fOffsets[i] -= oldSize;
	fPaddedSize -= padded_item_size(oldSize);
	fCount--;
}


size_t
MessageField::FlattenedDataSize() const
{
	return fFixedSize ? fData.size() : fPaddedSize;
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
		| (fFixedSize ? kFieldFixedSize : 0) | (single ? kFieldSingleItem : 0);
	out = write_uint32(out, fType);
	if (!single)
		out = write_size(out, size_t(fCount), mini);
	out = write_size(out, FlattenedDataSize(), mini);
	*out++ = uint8(fName.size());
	memcpy(out, fName.data(), fName.size());
	out += fName.size();

	if (fFixedSize) {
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
