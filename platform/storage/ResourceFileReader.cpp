#include "ResourceFileReader.h"

#include "ElfLocator.h"
#include "ResourceFormat.h"
#include "ResourceIO.h"

#include <cstring>

namespace BPrivate {

using namespace resource_format;
using resource_io::read_exactly;

namespace {

const uint64 kEntriesStart = kHeaderSize + kIndexHeaderSize;

// An index slot before its info has been read: where the data lies,
// relative to the start of the resources.
struct Slot {
	uint64	offset;
	uint64	size;
	bool	inRange;
	bool	taken;
};


bool
is_pattern_entry(const uint8* entry, uint64 offset)
{
	for (uint64 word = 0; word < 3; word++) {
		if (read_le32(entry + 4 * word) != pattern_word_at(offset + 4 * word))
			return false;
	}
	return true;
}

}	// namespace


ResourceFileReader::ResourceFileReader()
	:
	fHost(kEmptyFile),
	fFileSize(0),
	fStart(kStandaloneStart),
	fHostEnd(0),
	fHasBlock(false)
{
}


status_t
ResourceFileReader::Read(BPositionIO& io)
{
	fEntries.clear();
	fHasBlock = false;
	fHostEnd = 0;
	status_t status = resource_io::stream_size(io, &fFileSize);
	if (status != B_OK)
		return status;

	if (fFileSize == 0) {
		fHost = kEmptyFile;
		fStart = kStandaloneStart;
		return B_OK;
	}

	uint8 magic[4];
	if (fFileSize < sizeof(magic))
		return B_BAD_DATA;
	status = read_exactly(io, 0, magic, sizeof(magic));
	if (status != B_OK)
		return status;

	if (magic[0] == kStandaloneMagic[0] && magic[1] == kStandaloneMagic[1]) {
		fHost = kStandalone;
		fStart = kStandaloneStart;
		return _ReadBlock(io);
	}

	if (ElfLocator::IsElf(magic, sizeof(magic))) {
		ElfLocator::Extent extent;
		status = ElfLocator::Locate(io, fFileSize, &extent);
		if (status != B_OK)
			return status;
		fHost = kElf;
		fStart = extent.resourcesStart;
		fHostEnd = extent.dataEnd;
		// Only the padding up to the aligned end, or nothing at all:
		// an executable without resources.
		if (fFileSize <= fStart)
			return B_OK;
		return _ReadBlock(io);
	}

	return B_BAD_DATA;
}


status_t
ResourceFileReader::_ReadBlock(BPositionIO& io)
{
	const uint64 blockSize = fFileSize - fStart;
	if (blockSize < kEntriesStart)
		return B_BAD_DATA;

	uint8 headers[kEntriesStart];
	status_t status = read_exactly(io, fStart, headers, sizeof(headers));
	if (status != B_OK)
		return status;
	if (read_le32(headers) != kResourcesMagic)
		return B_BAD_DATA;

	const uint8* indexHeader = headers + kHeaderSize;
	uint64 infoOffset = read_le32(indexHeader + 4 * kIndexWordInfoOffset);
	uint64 infoSize = read_le32(indexHeader + 4 * kIndexWordInfoSize);

	std::vector<ResourceEntry> slots;
	status = _ReadIndex(io, blockSize, &slots);
	if (status != B_OK)
		return status;

	std::vector<bool> named;
	status = _ReadInfoTable(io, blockSize, infoOffset, infoSize, &slots,
		&named);
	if (status != B_OK)
		return status;

	// Entries that no info names are not resources.
	for (size_t i = 0; i < slots.size(); i++) {
		if (named[i])
			fEntries.push_back(std::move(slots[i]));
	}
	fHasBlock = true;
	return B_OK;
}


// Reads the index entries. The count in the header is not trusted: the
// entries run until the fill pattern shows or the index section ends.
status_t
ResourceFileReader::_ReadIndex(BPositionIO& io, uint64 blockSize,
	std::vector<ResourceEntry>* slots)
{
	uint8 indexHeader[kIndexHeaderSize];
	status_t status = read_exactly(io, fStart + kHeaderSize, indexHeader,
		sizeof(indexHeader));
	if (status != B_OK)
		return status;

	uint64 indexSize = read_le32(indexHeader + 4 * kIndexWordSize);
	uint64 unknownOffset = read_le32(indexHeader
		+ 4 * kIndexWordUnknownOffset);
	if (indexSize < kIndexHeaderSize || indexSize > blockSize - kHeaderSize)
		return B_BAD_DATA;
	uint64 limit = kHeaderSize + indexSize;
	if (unknownOffset >= kEntriesStart && unknownOffset < limit)
		limit = unknownOffset;

	std::vector<uint8> entries(size_t(limit - kEntriesStart));
	status = read_exactly(io, fStart + kEntriesStart, entries.data(),
		entries.size());
	if (status != B_OK)
		return status;

	for (uint64 at = 0; at + kIndexEntrySize <= entries.size();
			at += kIndexEntrySize) {
		const uint8* entry = entries.data() + at;
		if (is_pattern_entry(entry, kEntriesStart + at))
			break;
		ResourceEntry slot;
		slot.offset = read_le32(entry);
		slot.size = read_le32(entry + 4);
		slots->push_back(slot);
	}
	return B_OK;
}


// Reads the info table and gives each index slot it names its type, ID and
// name. Infos for slots that do not exist or were named before are
// ignored; a slot whose data lies outside the file makes the file damaged.
status_t
ResourceFileReader::_ReadInfoTable(BPositionIO& io, uint64 blockSize,
	uint64 infoOffset, uint64 infoSize, std::vector<ResourceEntry>* slots,
	std::vector<bool>* named)
{
	named->assign(slots->size(), false);
	if (infoOffset > blockSize || infoSize > blockSize - infoOffset)
		return B_BAD_DATA;

	std::vector<uint8> table(static_cast<size_t>(infoSize));
	status_t status = read_exactly(io, fStart + infoOffset, table.data(),
		table.size());
	if (status != B_OK)
		return status;

	const uint8* bytes = table.data();
	const uint64 size = table.size();
	uint64 at = 0;
	while (at < size) {
		// After a block: the checksum and its terminator, or another block.
		// A right checksum ends the table wherever the stated size ends.
		uint64 remaining = size - at;
		if (at > 0 && remaining >= 4
			&& read_le32(bytes + at) == format_checksum(bytes, at)
			&& (remaining < 8 || read_le32(bytes + at + 4) == 0)) {
			break;
		}
		if (remaining >= 8 && read_le32(bytes + at) == kInfoSeparator
			&& read_le32(bytes + at + 4) == kInfoSeparator) {
			// A separator without a block: the table of a file without
			// resources.
			at += 8;
			continue;
		}
		if (remaining < 4 + 8) {
			// Too short for a block: a checksum that does not match, or
			// a torn table.
			return B_BAD_DATA;
		}

		type_code type = read_le32(bytes + at);
		at += 4;
		while (true) {
			if (size - at < 8)
				return B_BAD_DATA;
			uint32 id = read_le32(bytes + at);
			uint32 index = read_le32(bytes + at + 4);
			at += 8;
			if (id == kInfoSeparator && index == kInfoSeparator)
				break;
			if (size - at < 2)
				return B_BAD_DATA;
			uint64 nameSize = read_le16(bytes + at);
			at += 2;
			if (size - at < nameSize)
				return B_BAD_DATA;
			const char* name = reinterpret_cast<const char*>(bytes + at);
			at += nameSize;

			if (index < 1 || index > slots->size() || (*named)[index - 1])
				continue;
			ResourceEntry& slot = (*slots)[index - 1];
			if (slot.offset > blockSize || slot.size > blockSize - slot.offset)
				return B_BAD_DATA;
			slot.type = type;
			slot.id = int32(id);
			slot.name.assign(name, strnlen(name, nameSize));
			slot.offset += fStart;
			(*named)[index - 1] = true;
		}
	}
	return B_OK;
}

}	// namespace BPrivate
