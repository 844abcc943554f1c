#include "ResourceLocator.h"

#include "ElfLocator.h"
#include "ResourceIO.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace BPrivate {

using namespace resource_format;

namespace {

// A standalone PowerPC file: the magic and 32 header bytes nobody reads.
const uint8 kPowerPcMagic[8] = { 'J', 'o', 'y', '!', 'r', 'e', 's', 'f' };
const uint64 kPowerPcStart = 40;

// A PEF container: the magic, the architecture, five words, the section
// count, then the section headers.
const uint8 kPefMagic[8] = { 'J', 'o', 'y', '!', 'p', 'e', 'f', 'f' };
const uint8 kPefPowerPc[4] = { 'p', 'w', 'p', 'c' };
const uint64 kPefArchitecture = 8;
const uint64 kPefSectionCount = 32;
const uint64 kPefHeaderSize = 40;
const uint64 kPefSectionHeaderSize = 28;
const uint64 kPefPackedSize = 16;
const uint64 kPefContainerOffset = 20;

// Enough of the start of a file to tell every kind apart.
const uint64 kMagicSize = 8;


bool
starts_with(const uint8* bytes, uint64 size, const uint8* magic,
	uint64 magicSize)
{
	return size >= magicSize && memcmp(bytes, magic, magicSize) == 0;
}

}	// namespace


status_t
ResourceLocator::Locate(BPositionIO& io, uint64 fileSize, Location* location)
{
	*location = Location();
	if (fileSize == 0)
		return B_OK;

	uint8 magic[kMagicSize] = {};
	const uint64 magicSize = std::min(fileSize, kMagicSize);
	status_t status = resource_io::read_exactly(io, 0, magic, magicSize);
	if (status != B_OK)
		return status;

	// Readers of the original platform look at the first two bytes only.
	if (magicSize >= sizeof(kStandaloneMagic) && magic[0] == kStandaloneMagic[0]
		&& magic[1] == kStandaloneMagic[1]) {
		location->host = kStandalone;
		return B_OK;
	}

	if (ElfLocator::IsElf(magic, size_t(magicSize))) {
		ElfLocator::Extent extent;
		status = ElfLocator::Locate(io, fileSize, &extent);
		if (status != B_OK)
			return status;
		location->host = kElf;
		location->start = extent.resourcesStart;
		location->hostEnd = extent.dataEnd;
		return B_OK;
	}

	if (starts_with(magic, magicSize, kPowerPcMagic, sizeof(kPowerPcMagic))) {
		if (fileSize < kPowerPcStart)
			return B_BAD_DATA;
		location->host = kPowerPcStandalone;
		location->order = byte_order::big;
		location->start = kPowerPcStart;
		return B_OK;
	}

	if (starts_with(magic, magicSize, kPefMagic, sizeof(kPefMagic)))
		return _LocatePef(io, fileSize, location);

	location->host = kOtherFile;
	return B_OK;
}


// The resources follow the container's contents: after the section table
// and after the last byte any section occupies.
status_t
ResourceLocator::_LocatePef(BPositionIO& io, uint64 fileSize,
	Location* location)
{
	if (fileSize < kPefHeaderSize)
		return B_BAD_DATA;
	uint8 header[kPefHeaderSize];
	status_t status = resource_io::read_exactly(io, 0, header,
		sizeof(header));
	if (status != B_OK)
		return status;
	if (memcmp(header + kPefArchitecture, kPefPowerPc,
			sizeof(kPefPowerPc)) != 0) {
		return B_BAD_DATA;
	}

	const uint64 count = read_be16(header + kPefSectionCount);
	std::vector<uint8> table;
	uint64 end = 0;
	status = resource_io::read_table(io, fileSize, kPefHeaderSize, count,
		kPefSectionHeaderSize, &table, &end);
	if (status != B_OK)
		return status;
	end = std::max(end, kPefHeaderSize);
	for (uint64 i = 0; i < count; i++) {
		const uint8* section = table.data() + i * kPefSectionHeaderSize;
		uint64 sectionEnd;
		if (!resource_io::checked_end(read_be32(section + kPefContainerOffset),
				read_be32(section + kPefPackedSize), fileSize, &sectionEnd)) {
			return B_BAD_DATA;
		}
		end = std::max(end, sectionEnd);
	}

	location->host = kPef;
	location->order = byte_order::big;
	location->start = end;
	location->hostEnd = end;
	return B_OK;
}

}	// namespace BPrivate
