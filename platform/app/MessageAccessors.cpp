// The message's typed accessors: for every type, adding, finding (by
// status and by value), replacing and asking for an item, each one line
// over a template of its kind and the type's ItemCodec.
#include <Message.h>

#include <new>

#include "ItemCodec.h"

using namespace BPrivate;

namespace {

// Value picks the codec, while Arg is deduced from the argument, so the two may differ: AddRef
// uses the entry_ref codec with a const entry_ref* argument. Nothing is checked here; a null
// pointer or an odd name goes on as it came. The codec supplies the bytes and AddData applies the
// field rules, such as the type match with items already there.
template<typename Value, typename Arg>
status_t
add_item(BMessage& message, const char* name, const Arg& value)
{
	using Codec = ItemCodec<Value>;
	// The lambda runs inside Encode, so this one try block covers both building the bytes and
	// storing them.
	try {
		// The codec hands its bytes to the lambda instead of returning a buffer, so nothing here
		// has to own or free them. AddData's status goes back to the codec through the lambda, and
		// what Encode returns is the result of the whole call.
		return Codec::Encode(value, [&](const void* data, size_t size) {
			// Each call appends one item: two AddInt32 calls with the same name give items 0 and
			// 1, and the first is not overwritten. The fixed-size flag counts when this item
			// creates the field; later items are held to what the first one set.
			return message.AddData(name, Codec::kTypeCode, data,
				ssize_t(size), Codec::kFixedSize);
		});
	} catch (const std::bad_alloc&) {
		// Running out of memory becomes a status, as callers of this API check return values. Any
		// other exception passes through.
		return B_NO_MEMORY;
	}
}


// Looks up the raw item with FindData, which checks name, type and index, then lets the codec turn
// the bytes into the caller's type. Place is deduced apart from Value, so a codec may write to a
// type other than its own.
template<typename Value, typename Place>
status_t
find_item(const BMessage& message, const char* name, int32 index,
	Place* place)
{
	using Codec = ItemCodec<Value>;
	// Tested before the lookup, so a null destination gives B_BAD_VALUE even when the field does
	// not exist either.
	if (place == nullptr)
		return B_BAD_VALUE;
	// Left uninitialized on purpose of the flow below: both are read only after FindData has
	// reported B_OK.
	const void* data;
	ssize_t size;
	status_t status = message.FindData(name, Codec::kTypeCode, index, &data,
		&size);
	// Returning here keeps the reason for the failure (missing field, other type, index out of
	// range) and leaves *place untouched.
	if (status != B_OK)
		return status;
	// A matching type code does not prove that the bytes are well formed, so the codec gets the
	// size as well and has the last word on the status.
	return Codec::Decode(data, size_t(size), place);
}


// The original's value-returning finders: the zero value of the type when
// there is no such item.
template<typename Value>
Value
find_value(const BMessage& message, const char* name, int32 index)
{
	// The braces matter: they make numbers 0, bool false and pointers null, where a plain
	// declaration would leave them indeterminate. BRect and BPoint get what their default
	// constructors set.
	Value value{};
	// The status is dropped, so a caller cannot tell a missing item from a stored zero. For a
	// field of two items, index 2 fails with B_BAD_INDEX inside and comes out as the zero value.
	find_item<Value>(message, name, index, &value);
	return value;
}


// The counterpart of add_item for an item that exists already: a missing field or index is an
// error and nothing is created. No fixed-size flag is passed, since the field has had that
// property from its first item.
template<typename Value, typename Arg>
status_t
replace_item(BMessage& message, const char* name, int32 index,
	const Arg& value)
{
	using Codec = ItemCodec<Value>;
	try {
		return Codec::Encode(value, [&](const void* data, size_t size) {
			return message.ReplaceData(name, Codec::kTypeCode, index, data,
				ssize_t(size));
		});
	} catch (const std::bad_alloc&) {
		// Covers the codec and ReplaceData alike, because the lambda runs within Encode.
		return B_NO_MEMORY;
	}
}


// Asks for type and index without decoding the item, so true does not promise that the matching
// Find call succeeds: a string item without its NUL is present here, yet FindString gives
// B_BAD_DATA.
template<typename Value>
bool
has_item(const BMessage& message, const char* name, int32 index)
{
	return message.HasData(name, ItemCodec<Value>::kTypeCode, index);
}

}	// namespace


// #pragma mark - adding

status_t
BMessage::AddRect(const char* name, BRect rect)
{
	return add_item<BRect>(*this, name, rect);
}

status_t
BMessage::AddPoint(const char* name, BPoint point)
{
	return add_item<BPoint>(*this, name, point);
}

status_t
BMessage::AddString(const char* name, const char* string)
{
	return add_item<const char*>(*this, name, string);
}

status_t
BMessage::AddString(const char* name, const BString& string)
{
	return add_item<BString>(*this, name, string);
}

status_t
BMessage::AddInt8(const char* name, int8 value)
{
	return add_item<int8>(*this, name, value);
}

status_t
BMessage::AddInt16(const char* name, int16 value)
{
	return add_item<int16>(*this, name, value);
}

status_t
BMessage::AddInt32(const char* name, int32 value)
{
	return add_item<int32>(*this, name, value);
}

status_t
BMessage::AddInt64(const char* name, int64 value)
{
	return add_item<int64>(*this, name, value);
}

status_t
BMessage::AddBool(const char* name, bool value)
{
	return add_item<bool>(*this, name, value);
}

status_t
BMessage::AddFloat(const char* name, float value)
{
	return add_item<float>(*this, name, value);
}

status_t
BMessage::AddDouble(const char* name, double value)
{
	return add_item<double>(*this, name, value);
}

// Value is void* although the argument is a const void*, so adding, finding and replacing all go
// through the same codec.
status_t
BMessage::AddPointer(const char* name, const void* pointer)
{
	return add_item<void*>(*this, name, pointer);
}

status_t
BMessage::AddRef(const char* name, const entry_ref* ref)
{
	return add_item<entry_ref>(*this, name, ref);
}


// #pragma mark - finding

status_t
BMessage::FindRect(const char* name, BRect* rect) const
{
	return find_item<BRect>(*this, name, 0, rect);
}

status_t
BMessage::FindRect(const char* name, int32 index, BRect* rect) const
{
	return find_item<BRect>(*this, name, index, rect);
}

status_t
BMessage::FindPoint(const char* name, BPoint* point) const
{
	return find_item<BPoint>(*this, name, 0, point);
}

status_t
BMessage::FindPoint(const char* name, int32 index, BPoint* point) const
{
	return find_item<BPoint>(*this, name, index, point);
}

// The caller gets a pointer into the message rather than a string of its own, so it must not free
// it, nor use it after changing the field.
status_t
BMessage::FindString(const char* name, const char** string) const
{
	return find_item<const char*>(*this, name, 0, string);
}

status_t
BMessage::FindString(const char* name, int32 index, const char** string) const
{
	return find_item<const char*>(*this, name, index, string);
}

// The type of the destination pointer selects this overload, and with it the BString codec instead
// of the one for const char*.
status_t
BMessage::FindString(const char* name, BString* string) const
{
	return find_item<BString>(*this, name, 0, string);
}

status_t
BMessage::FindString(const char* name, int32 index, BString* string) const
{
	return find_item<BString>(*this, name, index, string);
}

status_t
BMessage::FindInt8(const char* name, int8* value) const
{
	return find_item<int8>(*this, name, 0, value);
}

status_t
BMessage::FindInt8(const char* name, int32 index, int8* value) const
{
	return find_item<int8>(*this, name, index, value);
}

status_t
BMessage::FindInt16(const char* name, int16* value) const
{
	return find_item<int16>(*this, name, 0, value);
}

status_t
BMessage::FindInt16(const char* name, int32 index, int16* value) const
{
	return find_item<int16>(*this, name, index, value);
}

status_t
BMessage::FindInt32(const char* name, int32* value) const
{
	return find_item<int32>(*this, name, 0, value);
}

status_t
BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
	return find_item<int32>(*this, name, index, value);
}

// There is no conversion between number types: a field added with AddInt32 gives B_BAD_TYPE here,
// even though its value would fit.
status_t
BMessage::FindInt64(const char* name, int64* value) const
{
	return find_item<int64>(*this, name, 0, value);
}

status_t
BMessage::FindInt64(const char* name, int32 index, int64* value) const
{
	return find_item<int64>(*this, name, index, value);
}

status_t
BMessage::FindBool(const char* name, bool* value) const
{
	return find_item<bool>(*this, name, 0, value);
}

status_t
BMessage::FindBool(const char* name, int32 index, bool* value) const
{
	return find_item<bool>(*this, name, index, value);
}

status_t
BMessage::FindFloat(const char* name, float* value) const
{
	return find_item<float>(*this, name, 0, value);
}

status_t
BMessage::FindFloat(const char* name, int32 index, float* value) const
{
	return find_item<float>(*this, name, index, value);
}

status_t
BMessage::FindDouble(const char* name, double* value) const
{
	return find_item<double>(*this, name, 0, value);
}

status_t
BMessage::FindDouble(const char* name, int32 index, double* value) const
{
	return find_item<double>(*this, name, index, value);
}

status_t
BMessage::FindPointer(const char* name, void** pointer) const
{
	return find_item<void*>(*this, name, 0, pointer);
}

status_t
BMessage::FindPointer(const char* name, int32 index, void** pointer) const
{
	return find_item<void*>(*this, name, index, pointer);
}

status_t
BMessage::FindRef(const char* name, entry_ref* ref) const
{
	return find_item<entry_ref>(*this, name, 0, ref);
}

status_t
BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
	return find_item<entry_ref>(*this, name, index, ref);
}

status_t
BMessage::FindMessage(const char* name, BMessage* message) const
{
	return FindMessage(name, 0, message);
}

status_t
BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = FindData(name, B_MESSAGE_TYPE, index, &data, &size);
	if (status != B_OK)
		return status;
	return _UnflattenItem(data, size_t(size), message);
}

BRect
BMessage::FindRect(const char* name, int32 index) const
{
	return find_value<BRect>(*this, name, index);
}

BPoint
BMessage::FindPoint(const char* name, int32 index) const
{
	return find_value<BPoint>(*this, name, index);
}

// NULL stands for every kind of failure, so test the result before using it as a C string.
const char*
BMessage::FindString(const char* name, int32 index) const
{
	return find_value<const char*>(*this, name, index);
}

int8
BMessage::FindInt8(const char* name, int32 index) const
{
	return find_value<int8>(*this, name, index);
}

int16
BMessage::FindInt16(const char* name, int32 index) const
{
	return find_value<int16>(*this, name, index);
}

int32
BMessage::FindInt32(const char* name, int32 index) const
{
	return find_value<int32>(*this, name, index);
}

int64
BMessage::FindInt64(const char* name, int32 index) const
{
	return find_value<int64>(*this, name, index);
}

// False means either a stored false or no usable item; where that matters, use HasBool or the form
// that returns a status.
bool
BMessage::FindBool(const char* name, int32 index) const
{
	return find_value<bool>(*this, name, index);
}

float
BMessage::FindFloat(const char* name, int32 index) const
{
	return find_value<float>(*this, name, index);
}

double
BMessage::FindDouble(const char* name, int32 index) const
{
	return find_value<double>(*this, name, index);
}

// #pragma mark - replacing

status_t
BMessage::ReplaceRect(const char* name, BRect rect)
{
	return replace_item<BRect>(*this, name, 0, rect);
}

status_t
BMessage::ReplaceRect(const char* name, int32 index, BRect rect)
{
	return replace_item<BRect>(*this, name, index, rect);
}

status_t
BMessage::ReplacePoint(const char* name, BPoint point)
{
	return replace_item<BPoint>(*this, name, 0, point);
}

status_t
BMessage::ReplacePoint(const char* name, int32 index, BPoint point)
{
	return replace_item<BPoint>(*this, name, index, point);
}

status_t
BMessage::ReplaceString(const char* name, const char* string)
{
	return replace_item<const char*>(*this, name, 0, string);
}

status_t
BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
	return replace_item<const char*>(*this, name, index, string);
}

status_t
BMessage::ReplaceString(const char* name, const BString& string)
{
	return replace_item<BString>(*this, name, 0, string);
}

status_t
BMessage::ReplaceString(const char* name, int32 index, const BString& string)
{
	return replace_item<BString>(*this, name, index, string);
}

status_t
BMessage::ReplaceInt8(const char* name, int8 value)
{
	return replace_item<int8>(*this, name, 0, value);
}

status_t
BMessage::ReplaceInt8(const char* name, int32 index, int8 value)
{
	return replace_item<int8>(*this, name, index, value);
}

status_t
BMessage::ReplaceInt16(const char* name, int16 value)
{
	return replace_item<int16>(*this, name, 0, value);
}

status_t
BMessage::ReplaceInt16(const char* name, int32 index, int16 value)
{
	return replace_item<int16>(*this, name, index, value);
}

// The number of arguments decides the meaning: ReplaceInt32("n", 3) sets item 0 to 3, while
// ReplaceInt32("n", 3, 7) sets item 3 to 7.
status_t
BMessage::ReplaceInt32(const char* name, int32 value)
{
	return replace_item<int32>(*this, name, 0, value);
}

status_t
BMessage::ReplaceInt32(const char* name, int32 index, int32 value)
{
	return replace_item<int32>(*this, name, index, value);
}

status_t
BMessage::ReplaceInt64(const char* name, int64 value)
{
	return replace_item<int64>(*this, name, 0, value);
}

status_t
BMessage::ReplaceInt64(const char* name, int32 index, int64 value)
{
	return replace_item<int64>(*this, name, index, value);
}

status_t
BMessage::ReplaceBool(const char* name, bool value)
{
	return replace_item<bool>(*this, name, 0, value);
}

status_t
BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
	return replace_item<bool>(*this, name, index, value);
}

status_t
BMessage::ReplaceFloat(const char* name, float value)
{
	return replace_item<float>(*this, name, 0, value);
}

status_t
BMessage::ReplaceFloat(const char* name, int32 index, float value)
{
	return replace_item<float>(*this, name, index, value);
}

status_t
BMessage::ReplaceDouble(const char* name, double value)
{
	return replace_item<double>(*this, name, 0, value);
}

status_t
BMessage::ReplaceDouble(const char* name, int32 index, double value)
{
	return replace_item<double>(*this, name, index, value);
}

status_t
BMessage::ReplacePointer(const char* name, const void* pointer)
{
	return replace_item<void*>(*this, name, 0, pointer);
}

status_t
BMessage::ReplacePointer(const char* name, int32 index, const void* pointer)
{
	return replace_item<void*>(*this, name, index, pointer);
}

status_t
BMessage::ReplaceRef(const char* name, const entry_ref* ref)
{
	return replace_item<entry_ref>(*this, name, 0, ref);
}

status_t
BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref)
{
	return replace_item<entry_ref>(*this, name, index, ref);
}

// Works on item 0 and needs it to exist; use AddMessage for the first one.
status_t
BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
	return replace_item<BMessage>(*this, name, 0, message);
}

status_t
BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
	return replace_item<BMessage>(*this, name, index, message);
}

// #pragma mark - presence

bool
BMessage::HasRect(const char* name, int32 index) const
{
	return has_item<BRect>(*this, name, index);
}

bool
BMessage::HasPoint(const char* name, int32 index) const
{
	return has_item<BPoint>(*this, name, index);
}

// Asks with the type code of the const char* codec, so it answers for items added as BString as
// long as both codecs share that code.
bool
BMessage::HasString(const char* name, int32 index) const
{
	return has_item<const char*>(*this, name, index);
}

bool
BMessage::HasInt8(const char* name, int32 index) const
{
	return has_item<int8>(*this, name, index);
}

bool
BMessage::HasInt16(const char* name, int32 index) const
{
	return has_item<int16>(*this, name, index);
}

bool
BMessage::HasInt32(const char* name, int32 index) const
{
	return has_item<int32>(*this, name, index);
}

bool
BMessage::HasInt64(const char* name, int32 index) const
{
	return has_item<int64>(*this, name, index);
}

// Tells whether the item is there, not what it holds: a stored false gives true.
bool
BMessage::HasBool(const char* name, int32 index) const
{
	return has_item<bool>(*this, name, index);
}

bool
BMessage::HasFloat(const char* name, int32 index) const
{
	return has_item<float>(*this, name, index);
}

bool
BMessage::HasDouble(const char* name, int32 index) const
{
	return has_item<double>(*this, name, index);
}

bool
BMessage::HasPointer(const char* name, int32 index) const
{
	return has_item<void*>(*this, name, index);
}

bool
BMessage::HasRef(const char* name, int32 index) const
{
	return has_item<entry_ref>(*this, name, index);
}

// Does not unflatten the nested message, which makes it much less work than FindMessage, but
// FindMessage can still fail afterwards.
bool
BMessage::HasMessage(const char* name, int32 index) const
{
	return has_item<BMessage>(*this, name, index);
}
