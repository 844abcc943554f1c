// The constants and byte helpers of the flattened message form (the one
// the original platform wrote on x86): shared by the writer in
// MessageField/BMessage and the reader in MessageReader.
#ifndef _MESSAGE_FORMAT_H
#define _MESSAGE_FORMAT_H

#include <SupportDefs.h>
#include <FormatChecksum.h>
#include <TypeConstants.h>

namespace BPrivate {
namespace message_format {

// 'FOB1' stored little-endian: the bytes "1BOF".
constexpr uint32 kMagic = 'FOB1';

// magic, checksum, flattened size, what, flags.
constexpr size_t kHeaderSize = 17;
// The checksum covers the header from the flattened size on.
constexpr size_t kChecksumStart = 8;
// How much a stream reader takes before it knows the whole size.
constexpr size_t kSizePrefix = 12;
constexpr size_t kTargetSize = 4;
// reply port, reply token, reply team, then four one-byte flags.
constexpr size_t kReplyInfoSize = 3 * 4 + 4;

enum : uint8 {
	kHeaderValid = 0x01,
	kHeaderHasTarget = 0x02,
	kHeaderHasReplyInfo = 0x04,
	kHeaderHasSpecifiers = 0x08,
};

enum : uint8 {
	kFieldValid = 0x01,
	kFieldMiniSizes = 0x02,
	kFieldFixedSize = 0x04,
	kFieldSingleItem = 0x08,
};

// Names are stored with a one-byte length.
constexpr size_t kMaxNameLength = 255;
// The one-byte sizes of the mini form.
constexpr size_t kMiniLimit = 255;

// How deep messages may nest inside each other's fields. Deeper input is
// refused instead of being followed until the stack runs out.
constexpr int kMaxNestingDepth = 64;

// A variable-size item: an int32 size, the bytes, zeros up to a multiple
// of 8.
constexpr size_t kItemSizeWord = 4;
constexpr size_t kItemAlignment = 8;

inline size_t
padded_item_size(size_t size)
{
	return (kItemSizeWord + size + kItemAlignment - 1)
		& ~(kItemAlignment - 1);
}


inline uint32
read_uint32(const uint8* bytes)
{
	return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16
		| uint32(bytes[3]) << 24;
}


inline uint8*
write_uint32(uint8* out, uint32 value)
{
	out[0] = uint8(value);
	out[1] = uint8(value >> 8);
	out[2] = uint8(value >> 16);
	out[3] = uint8(value >> 24);
	return out + 4;
}




// The item size the type demands, or 0 when the type allows any size.
inline size_t
required_item_size(type_code type)
{
	switch (type) {
		case B_BOOL_TYPE:
		case B_INT8_TYPE:
			return 1;
		case B_INT16_TYPE:
			return 2;
		case B_INT32_TYPE:
		case B_FLOAT_TYPE:
			return 4;
		case B_INT64_TYPE:
		case B_DOUBLE_TYPE:
		case B_POINT_TYPE:
			return 8;
		case B_RECT_TYPE:
			return 16;
		case B_POINTER_TYPE:
			return sizeof(void*);
		default:
			return 0;
	}
}

}	// namespace message_format
}	// namespace BPrivate

#endif	// _MESSAGE_FORMAT_H
