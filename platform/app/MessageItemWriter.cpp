#include <MessageItemWriter.h>

#include <Message.h>
#include <TypeConstants.h>

#include "MessageField.h"
#include "MessageFormat.h"

#include <cstring>
#include <new>

namespace BPrivate {

using namespace message_format;

namespace {

// A one-item field as MessageField::Flatten writes it: the sizes take one
// byte each when the item's flattened data fits in one.
bool
uses_mini_form(size_t dataSize)
{
	return dataSize <= kMiniLimit;
}


size_t
write_field_head(uint8* out, std::string_view name, type_code type,
	bool fixedSize, size_t dataSize)
{
	const bool mini = uses_mini_form(dataSize);
	uint8* start = out;
	*out++ = kFieldValid | (mini ? kFieldMiniSizes : 0)
		| (fixedSize ? kFieldFixedSize : 0) | kFieldSingleItem;
	out = write_uint32(out, type);
	if (mini)
		*out++ = uint8(dataSize);
	else
		out = write_uint32(out, uint32(dataSize));
	*out++ = uint8(name.size());
	memcpy(out, name.data(), name.size());
	return size_t(out - start) + name.size();
}


size_t
field_head_size(std::string_view name, size_t dataSize)
{
	return 1 + 4 + (uses_mini_form(dataSize) ? 1 : 4) + 1 + name.size();
}

}	// namespace


MessageItemWriter::MessageItemWriter(uint32 what)
{
	Reset(what);
}


void
MessageItemWriter::Reset(uint32 what)
{
	fWhat = what;
	// The header is written once the size is known.
	fBytes.assign(kHeaderSize, 0);
	fNames.clear();
}


status_t
MessageItemWriter::AddInt32(const char* name, int32 value)
{
	uint8 bytes[4];
	write_uint32(bytes, uint32(value));
	return _AddField(name, B_INT32_TYPE, true, bytes, sizeof(bytes), false);
}


status_t
MessageItemWriter::AddString(const char* name, const char* string)
{
	if (string == nullptr)
		return B_BAD_VALUE;
	return _AddField(name, B_STRING_TYPE, false, string, strlen(string),
		true);
}


status_t
MessageItemWriter::AddString(const char* name, std::string_view string)
{
	return _AddField(name, B_STRING_TYPE, false, string.data(),
		string.size(), true);
}


status_t
MessageItemWriter::AddTo(BMessage* message, const char* name)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	try {
		// The end mark, there only while the item is added.
		fBytes.push_back(0);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	uint8* header = fBytes.data();
	write_uint32(header, kMagic);
	write_uint32(header + 8, uint32(fBytes.size()));
	write_uint32(header + 12, fWhat);
	header[16] = kHeaderValid;
	write_uint32(header + 4, format_checksum(header + kChecksumStart,
		kHeaderSize - kChecksumStart));
	// Its fields hold no messages: it nests one deep.
	const status_t status = message->_AddFlatItem(name, fBytes.data(),
		fBytes.size(), 1);
	fBytes.pop_back();
	return status;
}


// #pragma mark - private


status_t
MessageItemWriter::_AddField(const char* name, type_code type,
	bool fixedSize, const void* data, size_t size, bool terminate)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	const std::string_view fieldName(name);
	const size_t itemSize = size + (terminate ? 1 : 0);
	if (fieldName.size() > kMaxNameLength || _Holds(fieldName)
		|| itemSize > MessageField::kMaxBytes) {
		return B_BAD_VALUE;
	}
	const size_t dataSize = fixedSize ? itemSize : padded_item_size(itemSize);
	const size_t headSize = field_head_size(fieldName, dataSize);
	// The whole message's size is an int32, with its end mark.
	if (headSize + dataSize + 1 > size_t(INT32_MAX) - fBytes.size())
		return B_BAD_VALUE;
	const size_t start = fBytes.size();
	try {
		fBytes.resize(start + headSize + dataSize);
		fNames.emplace_back(uint32(start + headSize - fieldName.size()),
			uint8(fieldName.size()));
	} catch (const std::bad_alloc&) {
		fBytes.resize(start);
		return B_NO_MEMORY;
	}
	uint8* out = fBytes.data() + start;
	out += write_field_head(out, fieldName, type, fixedSize, dataSize);
	if (!fixedSize)
		out = write_uint32(out, uint32(itemSize));
	if (size > 0)
		memcpy(out, data, size);
	// The NUL of a string and the padding are zeros already.
	return B_OK;
}


bool
MessageItemWriter::_Holds(std::string_view name) const
{
	for (const auto& [offset, length] : fNames) {
		if (std::string_view(reinterpret_cast<const char*>(fBytes.data())
				+ offset, length) == name) {
			return true;
		}
	}
	return false;
}

}	// namespace BPrivate
