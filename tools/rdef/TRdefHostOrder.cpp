/*
 * Converts big-endian resource data to host order by reversing each number where it lies in a copy
 * of the data. FromBigEndian picks the layout: a built-in record goes field by field through
 * turn_record, strings pass unchanged, a lone number is reversed whole, and what is left must
 * parse as a flattened message. MessageTurner walks such a message from header to fields to items,
 * and runs again on each nested message in a variable-size field. A false result can leave the
 * output partly turned, so it is usable only after true.
 */
#include "TRdefHostOrder.h"

#include "TRdefBuiltinTypes.h"
#include "TRdefValueWriter.h"

#include <FormatChecksum.h>
#include <TypeConstants.h>

#include "MessageFormat.h"

#include <algorithm>
#include <cstring>

namespace format = BPrivate::message_format;

namespace {

// 'FOB1' stored big-endian.
const char kBigEndianMagic[4] = { 'F', 'O', 'B', '1' };


// Built from shifts, so the result does not depend on the host's order: 00 00 01 02 gives 258.
uint32
big_endian_word(const uint8* bytes)
{
	return uint32(bytes[0]) << 24 | uint32(bytes[1]) << 16
		| uint32(bytes[2]) << 8 | uint32(bytes[3]);
}


// Reversing a single byte changes nothing, so callers may pass a width of 1 for data without an
// order.
void
turn(uint8* bytes, size_t size)
{
	std::reverse(bytes, bytes + size);
}


// The width of the numbers a value of type is made of, 1 where there is
// nothing to turn, 0 where its layout is not known.
size_t
number_width(type_code type)
{
	if (type == B_BOOL_TYPE)
		return 1;
	// Points and rectangles are floats back to back.
	if (type == B_POINT_TYPE || type == B_RECT_TYPE)
		return sizeof(float);
	// Raw casts are passed over, so such a type ends at 0 like one that is not listed.
	for (const rdef_cast_type& cast : TRdefBuiltinTypes::Casts()) {
		if (cast.code == type && cast.kind != RDEF_RAW_VALUE)
			return cast.size;
	}
	return 0;
}


// Walks a big-endian message in place, turning what it walks; every step
// is checked against the end the header states.
class MessageTurner {
public:
	MessageTurner(uint8* bytes, size_t size, int depth)
		: fBytes(bytes), fSize(size), fDepth(depth) {}

	// The fields can only be walked after _Header has set fEnd and fPosition.
	bool Turn()
	{
		return _Header() && _Fields();
	}

private:
	bool _Header()
	{
		// The outermost message has depth 0 and each nested one adds 1, which bounds the
		// recursion. The size test comes first because the flags and size below are read at fixed
		// offsets.
		if (fDepth > format::kMaxNestingDepth || fSize < format::kHeaderSize
			|| memcmp(fBytes, kBigEndianMagic, 4) != 0) {
			return false;
		}
		fEnd = big_endian_word(fBytes + 8);
		const uint8 flags = fBytes[16];
		const size_t headerSize = format::kHeaderSize
			+ ((flags & format::kHeaderHasTarget) != 0
				? format::kTargetSize : 0)
			+ ((flags & format::kHeaderHasReplyInfo) != 0
				? format::kReplyInfoSize : 0);
		// The order of the tests matters: headerSize is known to lie within the data before the
		// checksum reads that far. The stored checksum covers the big-endian bytes, so it is
		// compared before anything is turned.
		if ((flags & format::kHeaderValid) == 0 || fEnd < headerSize
			|| fEnd > fSize
			|| BPrivate::format_checksum(fBytes + format::kChecksumStart,
				headerSize - format::kChecksumStart)
				!= big_endian_word(fBytes + 4)) {
			return false;
		}
		// magic, checksum, size and what, then the target token and the
		// reply's three words; the reply's one-byte flags stay.
		for (size_t word = 0; word < 4; word++)
			turn(fBytes + 4 * word, 4);
		// Rounds down, which is what leaves the single flags byte out of the loop.
		const size_t words = (headerSize - format::kHeaderSize) / 4;
		for (size_t word = 0; word < words; word++)
			turn(fBytes + format::kHeaderSize + 4 * word, 4);
		// Turning changed the bytes the checksum covers, so it is computed anew, after the last
		// header word is turned.
		format::write_uint32(fBytes + 4, BPrivate::format_checksum(
			fBytes + format::kChecksumStart,
			headerSize - format::kChecksumStart));
		fPosition = headerSize;
		return true;
	}

	bool _Fields()
	{
		// The walk ends at fEnd or at the first byte without the valid bit. fPosition never passes
		// fEnd, so the unsigned subtractions below cannot wrap.
		while (fPosition < fEnd && (fBytes[fPosition] & format::kFieldValid)
				!= 0) {
			const uint8 flags = fBytes[fPosition++];
			const bool mini = (flags & format::kFieldMiniSizes) != 0;
			uint32 type;
			uint32 count = 1;
			uint32 size;
			const uint8* nameLength;
			// Reads in stored order: type, count unless the field has a single item, data size,
			// name length, name. The name is only stepped over.
			if (!_Word(&type)
				|| ((flags & format::kFieldSingleItem) == 0
					&& !_Size(mini, &count))
				|| !_Size(mini, &size) || !_Take(1, &nameLength)
				|| !_Take(*nameLength, nullptr)
				|| fEnd - fPosition < size) {
				return false;
			}
			uint8* data = fBytes + fPosition;
			fPosition += size;
			if (!((flags & format::kFieldFixedSize) != 0
					? _FixedItems(type, count, data, size)
					: _VariableItems(type, count, data, size))) {
				return false;
			}
		}
		return true;
	}

	bool _FixedItems(type_code type, uint32 count, uint8* data, size_t size)
	{
		// Also keeps the division below from dividing by zero.
		if (count == 0)
			return size == 0;
		if (size % count != 0)
			return false;
		const size_t itemSize = size / count;
		const size_t required = format::required_item_size(type);
		if (required != 0 && required != itemSize)
			return false;
		// An unknown type gets width 1 and keeps its bytes. Three rectangles are 48 bytes: items
		// of 16, width 4, so twelve floats are turned.
		const size_t width = std::max<size_t>(number_width(type), 1);
		if (itemSize % width != 0)
			return false;
		for (size_t offset = 0; offset < size; offset += width)
			turn(data + offset, width);
		return true;
	}

	bool _VariableItems(type_code type, uint32 count, uint8* data,
		size_t size)
	{
		size_t position = 0;
		for (uint32 i = 0; i < count; i++) {
			if (size - position < format::kItemSizeWord)
				return false;
			// The size word is turned first, because read_uint32 then takes it in the host's
			// order.
			turn(data + position, format::kItemSizeWord);
			const size_t itemSize = format::read_uint32(data + position);
			if (itemSize > size - position - format::kItemSizeWord)
				return false;
			uint8* item = data + position + format::kItemSizeWord;
			// The padded size counts from the size word, not from the item, hence the comparison
			// with size - position and the fill's end below.
			const size_t padded = format::padded_item_size(itemSize);
			if (padded > size - position
				|| (type == B_MESSAGE_TYPE
					&& !MessageTurner(item, itemSize, fDepth + 1).Turn())) {
				return false;
			}
			// The original platform left stray bytes in the padding.
			std::fill(item + itemSize, data + position + padded, 0);
			position += padded;
		}
		// Bytes left over after the last item mean that the count and the size disagree.
		return position == size;
	}

	bool _Take(size_t size, const uint8** bytes)
	{
		if (fEnd - fPosition < size)
			return false;
		if (bytes != nullptr)
			*bytes = fBytes + fPosition;
		fPosition += size;
		return true;
	}

	bool _Word(uint32* value)
	{
		if (fEnd - fPosition < 4)
			return false;
		*value = big_endian_word(fBytes + fPosition);
		// The value was taken before this, while the bytes were still big-endian.
		turn(fBytes + fPosition, 4);
		fPosition += 4;
		return true;
	}

	// A mini size is one byte, up to 255, and has nothing to turn; a full one is a word, refused
	// above INT32_MAX.
	bool _Size(bool mini, uint32* value)
	{
		if (mini) {
			const uint8* byte;
			if (!_Take(1, &byte))
				return false;
			*value = *byte;
			return true;
		}
		return _Word(value) && *value <= uint32(INT32_MAX);
	}

	uint8*	fBytes;
	size_t	fSize;
	int		fDepth;
	size_t	fEnd = 0;
	size_t	fPosition = 0;
};


// Each number field on its own; strings and raw bytes have no order, and
// a message field is one whole message.
bool
turn_record(const rdef_builtin_type& type, uint8* data, size_t size)
{
	// A field of size 0 takes all the bytes that remain. The fields must use up the data exactly,
	// or the record is refused.
	size_t offset = 0;
	for (const rdef_builtin_field& field : type.fields) {
		const size_t fieldSize = field.size != 0 ? field.size : size - offset;
		if (fieldSize > size - offset)
			return false;
		uint8* bytes = data + offset;
		if (field.kind == RDEF_INTEGER_VALUE || field.kind == RDEF_FLOAT_VALUE)
			turn(bytes, fieldSize);
		else if (field.kind == RDEF_MESSAGE_VALUE
			&& !MessageTurner(bytes, fieldSize, 0).Turn()) {
			return false;
		}
		offset += fieldSize;
	}
	return offset == size;
}

}	// namespace


bool
TRdefHostOrder::FromBigEndian(type_code type, int32 id, const char* name,
	const std::vector<uint8>& data, std::vector<uint8>* hostOrder)
{
	*hostOrder = data;
	uint8* bytes = hostOrder->data();
	const size_t size = hostOrder->size();
	const rdef_builtin_type* builtIn = TRdefValueWriter::BuiltInFor(type, id,
		name, size);
	if (builtIn != nullptr)
		return turn_record(*builtIn, bytes, size);
	if (type == B_STRING_TYPE || type == B_MIME_STRING_TYPE)
		return true;
	const size_t width = number_width(type);
	// Only a lone number of exactly its type's size is reversed whole. Reversing a point that way
	// would swap its two floats as well.
	if (width != 0 && width == size && type != B_POINT_TYPE
		&& type != B_RECT_TYPE) {
		turn(bytes, size);
		return true;
	}
	// Starts again from the untouched input. The type is not asked, so a message stored under any
	// other type code is found too.
	return Message(data.data(), size, hostOrder);
}


bool
TRdefHostOrder::Message(const uint8* data, size_t size,
	std::vector<uint8>* hostOrder)
{
	hostOrder->assign(data, data + size);
	return MessageTurner(hostOrder->data(), size, 0).Turn();
}
