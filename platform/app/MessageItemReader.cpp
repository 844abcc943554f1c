/*
 * Looks up single values by name in a flattened message. The constructor checks the header once
 * and keeps the outcome, which each later find returns if it was a failure. Both finders go
 * through _FindFirst, which walks the fields from the start with a fresh reader, so finds may come
 * in any order and share no position. The item's bytes must outlive the reader and the strings it
 * gave out.
 */
#include <MessageItemReader.h>

#include <TypeConstants.h>

#include "MessageReader.h"

#include <cstring>
#include <string_view>

namespace BPrivate {

using namespace message_format;


MessageItemReader::MessageItemReader(const void* item, size_t size)
	:
	fItem(static_cast<const uint8*>(item)),
	fSize(size)
{
	if (fItem == nullptr) {
		fStatus = B_BAD_VALUE;
		return;
	}
	MessageReader reader(fItem, fSize, 1, true);
	fStatus = reader.ReadHeader();
	if (fStatus == B_OK)
		fWhat = reader.What();
}


status_t
MessageItemReader::FindInt32(const char* name, int32* value) const
{
	if (value == nullptr)
		return B_BAD_VALUE;
	const uint8* data;
	size_t size;
	const status_t status = _FindFirst(name, B_INT32_TYPE, &data, &size);
	if (status != B_OK)
		return status;
	*value = int32(read_uint32(data));
	return B_OK;
}


status_t
MessageItemReader::FindString(const char* name, const char** string) const
{
	if (string == nullptr)
		return B_BAD_VALUE;
	const uint8* data;
	size_t size;
	const status_t status = _FindFirst(name, B_STRING_TYPE, &data, &size);
	if (status != B_OK)
		return status;
	// The stored size counts the NUL: "ab" has size 3 and its NUL at data[2]. Testing for 0 first
	// keeps size - 1 from wrapping.
	if (size == 0 || data[size - 1] != '\0')
		return B_BAD_DATA;
	*string = reinterpret_cast<const char*>(data);
	return B_OK;
}


// A message keeps no field without items, nor two of one name.
status_t
MessageItemReader::_FindFirst(const char* name, type_code type,
	const uint8** data, size_t* size) const
{
	if (name == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	const std::string_view wanted(name);
	MessageReader reader(fItem, fSize, 1, true);
	status_t status = reader.ReadHeader();
	for (;;) {
		FlatField field;
		bool done = false;
		// A header failure skips this call and leaves through the check below.
		if (status == B_OK)
			status = reader.NextField(&field, &done);
		if (status != B_OK)
			return status;
		if (done)
			return B_NAME_NOT_FOUND;
		if (field.name != wanted || field.count == 0)
			continue;
		if (field.type != type)
			return B_BAD_TYPE;
		if ((status = reader.CheckLayout(field)) != B_OK)
			return status;
		// Three int32 items fill 12 bytes, so the first takes 12 / 3 = 4.
		if (field.fixedSize) {
			*data = field.data;
			*size = field.size / size_t(field.count);
		} else {
			// The layout is checked: the first size word is there.
			*data = field.data + kItemSizeWord;
			*size = read_uint32(field.data);
		}
		return B_OK;
	}
}

}	// namespace BPrivate
