// The numbers of the resource-file layout, shared by the reader and the
// writer so that both agree on every offset. All offsets here are relative
// to the start of the resources, not of the file. The layout is the same in
// the files of the PowerPC version of the platform, only with every number
// big-endian; this program reads those and writes x86 files only.
#ifndef _RESOURCE_FORMAT_H
#define _RESOURCE_FORMAT_H

#include <SupportDefs.h>
#include <FormatChecksum.h>

#include <cstring>

namespace BPrivate {
namespace resource_format {

// A standalone file starts with "RS" and two bytes nobody reads; its
// resources follow.
const uint64 kStandaloneStart = 4;
const uint8 kStandaloneMagic[4] = { 'R', 'S', 0, 0 };

const uint32 kResourcesMagic = 0x444f1000;
const uint64 kHeaderSize = 0x44;
const uint64 kHeaderWords = kHeaderSize / 4;
const uint64 kIndexHeaderSize = 132;
const uint64 kIndexEntrySize = 12;
const uint64 kIndexBlockSize = 0x600;
const uint64 kUnknownSectionSize = 0x168;

// Words of the index section header that carry values; all others hold
// the fill pattern.
const uint64 kIndexWordOffset = 0;
const uint64 kIndexWordSize = 1;
const uint64 kIndexWordUnknownOffset = 3;
const uint64 kIndexWordUnknownSize = 4;
const uint64 kIndexWordInfoOffset = 30;
const uint64 kIndexWordInfoSize = 31;

// Closes every block of the info table.
const uint32 kInfoSeparator = 0xffffffff;
// Names are stored with a 16-bit size that counts the NUL.
const uint64 kMaxNameSize = 0xffff;

// Everything must be addressable by the format's 32-bit offsets.
const uint64 kMaxResourcesSize = uint64(1) << 32;

const uint32 kPattern[3] = { 0xffffffff, 0x000003e9, 0x00000000 };


// The pattern word that belongs at a word-aligned offset.
inline uint32
pattern_word_at(uint64 offset)
{
	return kPattern[(offset / 4) % 3];
}


// The smallest multiple of the block size that holds the index header and
// one entry per resource.
inline uint64
index_section_size(uint64 count)
{
	uint64 needed = kIndexHeaderSize + kIndexEntrySize * count;
	return (needed + kIndexBlockSize - 1) / kIndexBlockSize * kIndexBlockSize;
}


inline uint64
admin_section_size(uint64 count)
{
	return kHeaderSize + index_section_size(count);
}


// Where the data of the first resource goes.
inline uint64
data_section_offset(uint64 count)
{
	return admin_section_size(count) + kUnknownSectionSize;
}


inline uint32
read_le32(const uint8* bytes)
{
	return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16
		| uint32(bytes[3]) << 24;
}


inline uint16
read_le16(const uint8* bytes)
{
	return uint16(bytes[0] | bytes[1] << 8);
}


inline uint64
read_le64(const uint8* bytes)
{
	return uint64(read_le32(bytes)) | uint64(read_le32(bytes + 4)) << 32;
}


inline uint32
read_be32(const uint8* bytes)
{
	return uint32(bytes[0]) << 24 | uint32(bytes[1]) << 16
		| uint32(bytes[2]) << 8 | uint32(bytes[3]);
}


inline uint16
read_be16(const uint8* bytes)
{
	return uint16(bytes[0] << 8 | bytes[1]);
}


// The order of the bytes of every number of a file's own structure (not of
// the resources' data, which is handed out as it is stored).
enum class byte_order {
	little,		// x86
	big			// the PowerPC version of the platform
};


// What holds a file's resources.
enum host_kind {
	// An empty file: no resources yet, standalone x86 when written.
	kEmptyFile,
	kStandalone,
	kElf,
	kPowerPcStandalone,
	// A PowerPC executable or library.
	kPef,
	// None of the above: no resources to read; a writer may replace it by
	// a standalone file.
	kOtherFile
};


// Only x86 files are written.
inline bool
is_writable_host(host_kind host)
{
	return host != kPowerPcStandalone && host != kPef;
}


inline uint32
read32(const uint8* bytes, byte_order order)
{
	return order == byte_order::big ? read_be32(bytes) : read_le32(bytes);
}


inline uint16
read16(const uint8* bytes, byte_order order)
{
	return order == byte_order::big ? read_be16(bytes) : read_le16(bytes);
}


inline void
write_le32(uint8* bytes, uint32 value)
{
	bytes[0] = uint8(value);
	bytes[1] = uint8(value >> 8);
	bytes[2] = uint8(value >> 16);
	bytes[3] = uint8(value >> 24);
}


inline void
write_le16(uint8* bytes, uint16 value)
{
	bytes[0] = uint8(value);
	bytes[1] = uint8(value >> 8);
}



}	// namespace resource_format
}	// namespace BPrivate

#endif	// _RESOURCE_FORMAT_H
