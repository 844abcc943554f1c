// How a value of each type the message's typed accessors take is stored as
// one item: its type code, whether the items of its field all have one
// size, and its bytes in (Encode) and out (Decode). The accessors are
// written once over these; a type is added here and nowhere else.
//
// Encode hands the item's bytes to store, a callable taking
// (const void* data, size_t size) and answering a status, and answers
// what store answered. Decode checks the bytes and fills the place only
// when they hold a valid value.
#ifndef _ITEM_CODEC_H
#define _ITEM_CODEC_H

#include <Entry.h>
#include <Message.h>
#include <Point.h>
#include <Rect.h>
#include <String.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

#include <climits>
#include <cstring>
#include <vector>

#include "MessageFormat.h"

namespace BPrivate {

// Read from outside, a string item need not end in the NUL a C string
// needs.
inline bool
is_c_string(const void* data, size_t size)
{
	return size > 0 && static_cast<const char*>(data)[size - 1] == '\0';
}


template<typename Value>
struct ItemCodec;


// Values stored as their own bytes.
template<typename Value, type_code kType>
struct PlainItemCodec {
	static constexpr type_code kTypeCode = kType;
	static constexpr bool kFixedSize = true;

	template<typename Store>
	static status_t Encode(const Value& value, Store&& store)
	{
		return store(&value, sizeof(value));
	}

	static status_t Decode(const void* data, size_t size, Value* value)
	{
		if (size != sizeof(Value))
			return B_BAD_DATA;
		memcpy(value, data, sizeof(Value));
		return B_OK;
	}
};


template<> struct ItemCodec<BRect> : PlainItemCodec<BRect, B_RECT_TYPE> {};
template<> struct ItemCodec<BPoint> : PlainItemCodec<BPoint, B_POINT_TYPE> {};
template<> struct ItemCodec<int8> : PlainItemCodec<int8, B_INT8_TYPE> {};
template<> struct ItemCodec<int16> : PlainItemCodec<int16, B_INT16_TYPE> {};
template<> struct ItemCodec<int32> : PlainItemCodec<int32, B_INT32_TYPE> {};
template<> struct ItemCodec<int64> : PlainItemCodec<int64, B_INT64_TYPE> {};
template<> struct ItemCodec<float> : PlainItemCodec<float, B_FLOAT_TYPE> {};
template<> struct ItemCodec<double>
	: PlainItemCodec<double, B_DOUBLE_TYPE> {};


// Pointers go in as const and come out as they were found.
template<>
struct ItemCodec<void*> {
	static constexpr type_code kTypeCode = B_POINTER_TYPE;
	static constexpr bool kFixedSize = true;

	template<typename Store>
	static status_t Encode(const void* pointer, Store&& store)
	{
		return store(&pointer, sizeof(pointer));
	}

	static status_t Decode(const void* data, size_t size, void** pointer)
	{
		return PlainItemCodec<void*, kTypeCode>::Decode(data, size, pointer);
	}
};


// One byte, 1 or 0; read back, any byte but 0 is true, since input from
// outside may hold any value there.
template<>
struct ItemCodec<bool> {
	static constexpr type_code kTypeCode = B_BOOL_TYPE;
	static constexpr bool kFixedSize = true;

	template<typename Store>
	static status_t Encode(bool value, Store&& store)
	{
		const uint8 byte = value ? 1 : 0;
		return store(&byte, sizeof(byte));
	}

	static status_t Decode(const void* data, size_t size, bool* value)
	{
		uint8 byte;
		status_t status = PlainItemCodec<uint8, kTypeCode>::Decode(data, size,
			&byte);
		if (status == B_OK)
			*value = byte != 0;
		return status;
	}
};


// A string with its NUL; found, a pointer into the message.
template<>
struct ItemCodec<const char*> {
	static constexpr type_code kTypeCode = B_STRING_TYPE;
	static constexpr bool kFixedSize = false;

	template<typename Store>
	static status_t Encode(const char* string, Store&& store)
	{
		if (string == nullptr)
			return B_BAD_VALUE;
		return store(string, strlen(string) + 1);
	}

	static status_t Decode(const void* data, size_t size,
		const char** string)
	{
		if (!is_c_string(data, size))
			return B_BAD_DATA;
		*string = static_cast<const char*>(data);
		return B_OK;
	}
};


// The same item, found as a copy.
template<>
struct ItemCodec<BString> {
	static constexpr type_code kTypeCode = B_STRING_TYPE;
	static constexpr bool kFixedSize = false;

	template<typename Store>
	static status_t Encode(const BString& string, Store&& store)
	{
		return store(string.String(), size_t(string.Length()) + 1);
	}

	static status_t Decode(const void* data, size_t size, BString* string)
	{
		const char* text;
		status_t status = ItemCodec<const char*>::Decode(data, size, &text);
		if (status == B_OK)
			string->SetTo(text);
		return status;
	}
};


// int32 device, int64 folder, the leaf name with its NUL. A Linux device
// number always fits in the format's 32 bits; an unset reference's
// dev_t(-1) is stored as all ones.
template<>
struct ItemCodec<entry_ref> {
	static constexpr type_code kTypeCode = B_REF_TYPE;
	static constexpr bool kFixedSize = false;
	static constexpr size_t kDeviceSize = 4;
	static constexpr size_t kHeaderSize = kDeviceSize + 8;
	static constexpr uint32 kNoDevice = UINT32_MAX;

	template<typename Store>
	static status_t Encode(const entry_ref* ref, Store&& store)
	{
		if (ref == nullptr)
			return B_BAD_VALUE;
		uint32 device = kNoDevice;
		if (ref->device != dev_t(-1)) {
			if (uint64(ref->device) >= kNoDevice)
				return B_BAD_VALUE;
			device = uint32(ref->device);
		}
		const uint64 directory = uint64(ref->directory);
		const char* name = ref->name != nullptr ? ref->name : "";
		const size_t nameSize = strlen(name) + 1;

		std::vector<uint8> bytes(kHeaderSize + nameSize);
		message_format::write_uint32(bytes.data(), device);
		memcpy(bytes.data() + kDeviceSize, &directory, sizeof(directory));
		memcpy(bytes.data() + kHeaderSize, name, nameSize);
		return store(bytes.data(), bytes.size());
	}

	static status_t Decode(const void* data, size_t size, entry_ref* ref)
	{
		const uint8* bytes = static_cast<const uint8*>(data);
		if (size <= kHeaderSize || !is_c_string(bytes, size))
			return B_BAD_DATA;

		uint64 directory;
		memcpy(&directory, bytes + kDeviceSize, sizeof(directory));
		const char* leaf
			= reinterpret_cast<const char*>(bytes + kHeaderSize);
		status_t status = ref->set_name(leaf[0] != '\0' ? leaf : nullptr);
		if (status != B_OK)
			return status;
		const uint32 device = message_format::read_uint32(bytes);
		ref->device = device == kNoDevice ? dev_t(-1) : dev_t(device);
		ref->directory = ino_t(directory);
		return B_OK;
	}
};


// The message's flattened form; found, unflattened into the place.
template<>
struct ItemCodec<BMessage> {
	static constexpr type_code kTypeCode = B_MESSAGE_TYPE;
	static constexpr bool kFixedSize = false;

	template<typename Store>
	static status_t Encode(const BMessage* message, Store&& store)
	{
		if (message == nullptr)
			return B_BAD_VALUE;
		ssize_t size = message->FlattenedSize();
		if (size < 0)
			return status_t(size);
		std::vector<uint8> bytes(static_cast<size_t>(size));
		status_t status = message->Flatten(
			reinterpret_cast<char*>(bytes.data()), size);
		if (status != B_OK)
			return status;
		return store(bytes.data(), bytes.size());
	}

	// Bounded by the item: its bytes were checked when they got in, but a
	// bound costs nothing.
	static status_t Decode(const void* data, size_t size, BMessage* message)
	{
		return message->Unflatten(static_cast<const char*>(data),
			ssize_t(size));
	}
};

}	// namespace BPrivate

#endif	// _ITEM_CODEC_H
