#include "ElfLocator.h"

#include "ResourceFormat.h"
#include "ResourceIO.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace BPrivate {

using namespace resource_format;
using resource_io::checked_end;
using resource_io::read_table;

namespace {

const uint8 kElfMagic[4] = { 0x7f, 'E', 'L', 'F' };
const uint8 kClass32 = 1;
const uint8 kClass64 = 2;
const uint8 kLittleEndian = 1;
const uint32 kSectionNoBits = 8;
const uint64 kMinimumAlignment = 32;
// Linkers align segments to pages, 2 MiB at the most; anything beyond a
// few MiB is a damaged or hostile header.
const uint64 kMaximumAlignment = 4 * 1024 * 1024;

// Offsets of the fields we need, which differ between the two classes.
struct ElfShape {
	uint64	headerSize;
	uint64	phoff, shoff, phentsize, phnum, shentsize, shnum;
	uint64	wordSize;
	// program header: p_offset, p_filesz, p_align; minimum entry size
	uint64	pOffset, pFileSize, pAlign, pEntrySize;
	// section header: sh_type, sh_offset, sh_size; minimum entry size
	uint64	shType, shOffset, shSize, shEntrySize;
};

const ElfShape kElf32 = { 52, 28, 32, 42, 44, 46, 48, 4,
	4, 16, 28, 32, 4, 16, 20, 40 };
const ElfShape kElf64 = { 64, 32, 40, 54, 56, 58, 60, 8,
	8, 32, 48, 56, 4, 24, 32, 64 };


uint64
read_word(const ElfShape& shape, const uint8* bytes)
{
	return shape.wordSize == 8 ? read_le64(bytes) : read_le32(bytes);
}


}	// namespace


bool
ElfLocator::IsElf(const uint8* bytes, size_t size)
{
	return size >= sizeof(kElfMagic)
		&& memcmp(bytes, kElfMagic, sizeof(kElfMagic)) == 0;
}


status_t
ElfLocator::Locate(BPositionIO& io, uint64 fileSize, Extent* extent)
{
	uint8 header[64] = {};
	if (fileSize < 52)
		return B_BAD_DATA;
	status_t status = resource_io::read_exactly(io, 0, header,
		std::min<uint64>(fileSize, sizeof(header)));
	if (status != B_OK)
		return status;
	if (!IsElf(header, sizeof(header)) || header[5] != kLittleEndian)
		return B_BAD_DATA;

	const ElfShape* shapePointer = nullptr;
	if (header[4] == kClass32)
		shapePointer = &kElf32;
	else if (header[4] == kClass64 && fileSize >= 64)
		shapePointer = &kElf64;
	else
		return B_BAD_DATA;
	const ElfShape& shape = *shapePointer;

	uint64 end = shape.headerSize;
	uint64 alignment = kMinimumAlignment;

	// The program headers: their table and every segment's file image.
	std::vector<uint8> table;
	uint64 tableEnd = 0;
	uint64 phentsize = read_le16(header + shape.phentsize);
	uint64 phnum = read_le16(header + shape.phnum);
	if (phnum > 0 && phentsize < shape.pEntrySize)
		return B_BAD_DATA;
	status = read_table(io, fileSize, read_word(shape, header + shape.phoff),
		phnum, phentsize, &table, &tableEnd);
	if (status != B_OK)
		return status;
	end = std::max(end, tableEnd);
	for (uint64 i = 0; i < phnum; i++) {
		const uint8* entry = table.data() + i * phentsize;
		uint64 segmentEnd;
		if (!checked_end(read_word(shape, entry + shape.pOffset),
				read_word(shape, entry + shape.pFileSize), fileSize,
				&segmentEnd)) {
			return B_BAD_DATA;
		}
		end = std::max(end, segmentEnd);
		// 0 and 1 both mean "no alignment".
		uint64 segmentAlignment = read_word(shape, entry + shape.pAlign);
		if ((segmentAlignment & (segmentAlignment - 1)) != 0
			|| segmentAlignment > kMaximumAlignment) {
			return B_BAD_DATA;
		}
		alignment = std::max(alignment, segmentAlignment);
	}

	// The section headers: their table and every section with contents.
	uint64 shentsize = read_le16(header + shape.shentsize);
	uint64 shnum = read_le16(header + shape.shnum);
	if (shnum > 0 && shentsize < shape.shEntrySize)
		return B_BAD_DATA;
	status = read_table(io, fileSize, read_word(shape, header + shape.shoff),
		shnum, shentsize, &table, &tableEnd);
	if (status != B_OK)
		return status;
	end = std::max(end, tableEnd);
	for (uint64 i = 0; i < shnum; i++) {
		const uint8* entry = table.data() + i * shentsize;
		if (read_le32(entry + shape.shType) == kSectionNoBits)
			continue;
		uint64 sectionEnd;
		if (!checked_end(read_word(shape, entry + shape.shOffset),
				read_word(shape, entry + shape.shSize), fileSize,
				&sectionEnd)) {
			return B_BAD_DATA;
		}
		end = std::max(end, sectionEnd);
	}

	extent->dataEnd = end;
	extent->alignment = alignment;
	extent->resourcesStart = (end + alignment - 1) / alignment * alignment;
	return B_OK;
}

}	// namespace BPrivate
