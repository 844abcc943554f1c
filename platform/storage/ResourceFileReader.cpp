#include "ResourceFileReader.h"

#include "ResourceFormat.h"
#include "ResourceIO.h"
#include "ResourceLocator.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace BPrivate {

using namespace resource_format;
using resource_io::read_exactly;

namespace {

const uint64 kEntriesStart = kHeaderSize + kIndexHeaderSize;

// The index is read in pieces of this many entries.
const uint64 kIndexChunkEntries = 4096;


// The checksum of a growing prefix of the info table. The table is walked
// once and the checksum asked for at every block: summing from the start
// each time would make a table of empty blocks cost its size squared.
class PrefixChecksum {
public:
	explicit PrefixChecksum(const uint8* bytes)
		:
		fBytes(bytes)
	{
	}

	// The checksum of the first size bytes; size never shrinks.
	uint32 Of(uint64 size)
	{
		for (; fSummed + 4 <= size; fSummed += 4)
			fSum += read_be32(fBytes + fSummed);
		return fSum + format_checksum(fBytes + fSummed, size - fSummed);
	}

private:
	const uint8*	fBytes;
	uint64			fSummed = 0;
	uint32			fSum = 0;
};


bool
is_pattern_entry(const uint8* entry, uint64 offset, byte_order order)
{
	for (uint64 word = 0; word < 3; word++) {
		if (read32(entry + 4 * word, order)
				!= pattern_word_at(offset + 4 * word)) {
			return false;
		}
	}
	return true;
}

}	// namespace


ResourceFileReader::ResourceFileReader()
	:
	fHost(kEmptyFile),
	fOrder(byte_order::little),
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
	status_t status = resource_io::stream_size(io, &fFileSize);
	if (status != B_OK)
		return status;

	ResourceLocator::Location location;
	status = ResourceLocator::Locate(io, fFileSize, &location);
	if (status != B_OK)
		return status;
	fHost = location.host;
	fOrder = location.order;
	fStart = location.start;
	fHostEnd = location.hostEnd;

	switch (fHost) {
		case kEmptyFile:
			return B_OK;
		case kOtherFile:
			return B_BAD_DATA;
		case kElf:
		case kPef:
			// Nothing appended, or for an ELF file only the padding up to
			// the aligned end: an executable without resources.
			if (fFileSize <= fStart)
				return B_OK;
			return _ReadBlock(io);
		default:
			return _ReadBlock(io);
	}
}


uint32
ResourceFileReader::_Word(const uint8* bytes) const
{
	return read32(bytes, fOrder);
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
	if (_Word(headers) != kResourcesMagic)
		return B_BAD_DATA;

	const uint8* indexHeader = headers + kHeaderSize;
	uint64 infoOffset = _Word(indexHeader + 4 * kIndexWordInfoOffset);
	uint64 infoSize = _Word(indexHeader + 4 * kIndexWordInfoSize);

	std::vector<IndexSlot> slots;
	status = _ReadIndex(io, blockSize, indexHeader, &slots);
	if (status != B_OK)
		return status;

	status = _ReadInfoTable(io, blockSize, infoOffset, infoSize, slots);
	if (status != B_OK)
		return status;
	fHasBlock = true;
	return B_OK;
}


// Reads the index entries. The count in the header is not trusted: the
// entries run until the fill pattern shows or the index section ends.
status_t
ResourceFileReader::_ReadIndex(BPositionIO& io, uint64 blockSize,
	const uint8* indexHeader, std::vector<IndexSlot>* slots)
{
	uint64 indexSize = _Word(indexHeader + 4 * kIndexWordSize);
	uint64 unknownOffset = _Word(indexHeader
		+ 4 * kIndexWordUnknownOffset);
	if (indexSize < kIndexHeaderSize || indexSize > blockSize - kHeaderSize)
		return B_BAD_DATA;
	uint64 limit = kHeaderSize + indexSize;
	if (unknownOffset >= kEntriesStart && unknownOffset < limit)
		limit = unknownOffset;

	const uint64 count = (limit - kEntriesStart) / kIndexEntrySize;
	// Bounded by the file: the index section lies inside it.
	slots->reserve(size_t(count));
	std::vector<uint8> chunk;
	for (uint64 first = 0; first < count; first += kIndexChunkEntries) {
		const uint64 entries = std::min(count - first, kIndexChunkEntries);
		const uint64 start = kEntriesStart + first * kIndexEntrySize;
		chunk.resize(size_t(entries * kIndexEntrySize));
		status_t status = read_exactly(io, fStart + start, chunk.data(),
			chunk.size());
		if (status != B_OK)
			return status;
		for (uint64 i = 0; i < entries; i++) {
			const uint8* entry = chunk.data() + i * kIndexEntrySize;
			if (is_pattern_entry(entry, start + i * kIndexEntrySize,
					fOrder))
				return B_OK;
			slots->push_back({ _Word(entry), _Word(entry + 4) });
		}
	}
	return B_OK;
}


// Reads the info table and makes an entry of each index slot it names.
// Infos for slots that do not exist or were named before are ignored; a
// slot whose data lies outside the file makes the file damaged.
status_t
ResourceFileReader::_ReadInfoTable(BPositionIO& io, uint64 blockSize,
	uint64 infoOffset, uint64 infoSize, const std::vector<IndexSlot>& slots)
{
	if (infoOffset > blockSize || infoSize > blockSize - infoOffset)
		return B_BAD_DATA;

	std::vector<uint8> table(static_cast<size_t>(infoSize));
	status_t status = read_exactly(io, fStart + infoOffset, table.data(),
		table.size());
	if (status != B_OK)
		return status;

	std::vector<bool> named(slots.size(), false);
	// The entries in the order of the infos, with their slot.
	std::vector<std::pair<uint32, ResourceEntry>> found;

	const uint8* bytes = table.data();
	const uint64 size = table.size();
	PrefixChecksum checksum(bytes);
	uint64 at = 0;
	while (at < size) {
		// After a block: the checksum and its terminator, or another block.
		// A right checksum ends the table wherever the stated size ends.
		// The sum is the same in files of either byte order; only the
		// word that holds it follows the file's order.
		uint64 remaining = size - at;
		if (at > 0 && remaining >= 4
			&& _Word(bytes + at) == checksum.Of(at)
			&& (remaining < 8 || _Word(bytes + at + 4) == 0)) {
			break;
		}
		if (remaining >= 8 && _Word(bytes + at) == kInfoSeparator
			&& _Word(bytes + at + 4) == kInfoSeparator) {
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

		type_code type = _Word(bytes + at);
		at += 4;
		while (true) {
			if (size - at < 8)
				return B_BAD_DATA;
			uint32 id = _Word(bytes + at);
			uint32 index = _Word(bytes + at + 4);
			at += 8;
			if (id == kInfoSeparator && index == kInfoSeparator)
				break;
			if (size - at < 2)
				return B_BAD_DATA;
			uint64 nameSize = read16(bytes + at, fOrder);
			at += 2;
			if (size - at < nameSize)
				return B_BAD_DATA;
			const char* name = reinterpret_cast<const char*>(bytes + at);
			at += nameSize;

			if (index < 1 || index > slots.size() || named[index - 1])
				continue;
			const IndexSlot& slot = slots[index - 1];
			if (slot.offset > blockSize || slot.size > blockSize - slot.offset)
				return B_BAD_DATA;
			ResourceEntry entry;
			entry.type = type;
			entry.id = int32(id);
			entry.name.assign(name, strnlen(name, nameSize));
			entry.offset = fStart + slot.offset;
			entry.size = slot.size;
			found.emplace_back(index, std::move(entry));
			named[index - 1] = true;
		}
	}

	// Entries that no info names are not resources; the rest keep the
	// order of the index.
	std::sort(found.begin(), found.end(),
		[](const auto& a, const auto& b) { return a.first < b.first; });
	fEntries.reserve(found.size());
	for (auto& [index, entry] : found)
		fEntries.push_back(std::move(entry));
	return B_OK;
}

}	// namespace BPrivate
