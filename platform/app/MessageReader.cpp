#include "MessageReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

using namespace BPrivate::message_format;

namespace BPrivate {

MessageReader::MessageReader(const uint8* buffer, size_t available, int depth,
	bool nestedChecked)
	:
	fBuffer(buffer),
	fAvailable(available),
	fDepth(depth),
	fNestedChecked(nestedChecked)
{
}


status_t
MessageReader::ReadHeader()
{
	if (fDepth > kMaxNestingDepth)
		return B_BAD_DATA;
	if (fAvailable < kHeaderSize || read_uint32(fBuffer) != kMagic)
		return B_BAD_DATA;

	uint32 stated = read_uint32(fBuffer + 8);
	if (stated > uint32(INT32_MAX) || stated > fAvailable)
		return B_BAD_DATA;

	uint8 flags = fBuffer[16];
	if ((flags & kHeaderValid) == 0)
		return B_BAD_DATA;
	// The sender's target and reply road mean nothing outside its own
	// process; they are skipped, but the checksum covers them.
	size_t headerSize = kHeaderSize
		+ ((flags & kHeaderHasTarget) != 0 ? kTargetSize : 0)
		+ ((flags & kHeaderHasReplyInfo) != 0 ? kReplyInfoSize : 0);
	if (stated < headerSize)
		return B_BAD_DATA;
	if (format_checksum(fBuffer + kChecksumStart, headerSize - kChecksumStart)
			!= read_uint32(fBuffer + 4)) {
		return B_BAD_DATA;
	}

	fWhat = read_uint32(fBuffer + 12);
	fHasSpecifiers = (flags & kHeaderHasSpecifiers) != 0;
	fPosition = headerSize;
	fEnd = stated;
	return B_OK;
}


bool
MessageReader::_Take(size_t size, const uint8** bytes)
{
	if (fEnd - fPosition < size)
		return false;
	*bytes = fBuffer + fPosition;
	fPosition += size;
	return true;
}


bool
MessageReader::_TakeSize(bool mini, int32* value)
{
	const uint8* bytes;
	if (!_Take(mini ? 1 : 4, &bytes))
		return false;
	uint32 raw = mini ? bytes[0] : read_uint32(bytes);
	if (raw > uint32(INT32_MAX))
		return false;
	*value = int32(raw);
	return true;
}


status_t
MessageReader::NextField(FlatField* field, bool* done)
{
	*done = false;
	// The end byte 0, any byte without the valid bit, or the stated end.
	if (fPosition >= fEnd || (fBuffer[fPosition] & kFieldValid) == 0) {
		*done = true;
		return B_OK;
	}

	uint8 flags = fBuffer[fPosition++];
	bool mini = (flags & kFieldMiniSizes) != 0;
	const uint8* type;
	int32 count = 1;
	int32 size;
	const uint8* nameLength;
	const uint8* name;
	const uint8* data;
	if (!_Take(4, &type)
		|| ((flags & kFieldSingleItem) == 0 && !_TakeSize(mini, &count))
		|| !_TakeSize(mini, &size)
		|| !_Take(1, &nameLength)
		|| !_Take(*nameLength, &name)
		|| !_Take(size_t(size), &data)) {
		return B_BAD_DATA;
	}
	// Names are C strings for every caller; one with a NUL inside could
	// never be found again.
	if (memchr(name, 0, *nameLength) != nullptr)
		return B_BAD_DATA;

	field->name = std::string_view(reinterpret_cast<const char*>(name),
		*nameLength);
	field->type = read_uint32(type);
	field->fixedSize = (flags & kFieldFixedSize) != 0;
	field->count = count;
	field->data = data;
	field->size = size_t(size);
	return B_OK;
}


status_t
MessageReader::CheckLayout(const FlatField& field) const
{
	if (field.count == 0)
		return field.size == 0 ? B_OK : B_BAD_DATA;

	if (field.fixedSize) {
		// Items of no size would let a tiny input claim any count.
		if (field.size == 0 || field.size % size_t(field.count) != 0)
			return B_BAD_DATA;
		return B_OK;
	}

	// Each item takes at least its size word and padding: this bounds the
	// count by the input before anyone reserves room for it.
	if (size_t(field.count) > field.size / kItemAlignment)
		return B_BAD_DATA;
	size_t position = 0;
	for (int32 i = 0; i < field.count; i++) {
		if (field.size - position < kItemSizeWord)
			return B_BAD_DATA;
		size_t padded = padded_item_size(read_uint32(field.data + position));
		if (padded > field.size - position)
			return B_BAD_DATA;
		position += padded;
	}
	return position == field.size ? B_OK : B_BAD_DATA;
}


status_t
MessageReader::_CheckItem(type_code type, const uint8* item, size_t size) const
{
	size_t required = required_item_size(type);
	if (required != 0 && size != required)
		return B_BAD_DATA;
	if (type == B_MESSAGE_TYPE && !fNestedChecked)
		return Validate(item, size, fDepth + 1);
	return B_OK;
}


status_t
MessageReader::Validate(const uint8* buffer, size_t available, int depth)
{
	MessageReader reader(buffer, available, depth);
	status_t status = reader.ReadHeader();
	if (status != B_OK)
		return status;

	std::vector<std::string_view> names;
	while (true) {
		FlatField field;
		bool done;
		if ((status = reader.NextField(&field, &done)) != B_OK)
			return status;
		if (done)
			break;
		status = reader.ForEachItem(field, [](const uint8*, size_t) {});
		if (status != B_OK)
			return status;
		// A field without items is dropped on reading, so its name does
		// not count.
		if (field.count > 0)
			names.push_back(field.name);
	}

	std::sort(names.begin(), names.end());
	if (std::adjacent_find(names.begin(), names.end()) != names.end())
		return B_BAD_DATA;
	return B_OK;
}

}	// namespace BPrivate
