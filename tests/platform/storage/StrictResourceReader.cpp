/*
 * Parses a resource file from its raw bytes, without BResources, so that a writer's mistakes
 * cannot be hidden by a matching reader. StrictRead walks the layout once from front to back:
 * header, index section, data, info table. Each part must begin exactly where the one before it
 * ended, and the first deviation ends the walk with a message that gives its offset. Sizes and
 * data come from the index, types, IDs and names from the info table, so a resource is complete
 * only after both. After a failure the output may be partly filled.
 */
#include "platform/storage/StrictResourceReader.h"

#include <set>

namespace pelko_test {

// Failures show what a resource is, not all of its bytes.
void
PrintTo(const StrictResource& resource, std::ostream* out)
{
	*out << "{ type 0x" << std::hex << resource.type << std::dec << ", id "
		<< resource.id << ", name \"" << resource.name << "\", "
		<< resource.data.size() << " bytes }";
}

namespace {

using strict_detail::kPattern;

const size_t kIndexStart = 0x44;
// The index section has a header of 132 bytes, 33 words, before its entries of 12 bytes each.
const size_t kEntriesStart = 0x44 + 132;


::testing::AssertionResult
fail_at(size_t offset, const std::string& what)
{
	return ::testing::AssertionFailure() << what << " (at resource offset 0x"
		<< std::hex << offset << ")";
}

}	// namespace


// Little-endian words at a byte offset.
uint32_t
Word(const std::string& bytes, size_t offset)
{
	// Unsigned, so that bytes from 0x80 up are not sign-extended into the higher ones. Nothing
	// checks the range: offset + 4 must lie within bytes.
	const unsigned char* b
		= reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
	return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16
		| uint32_t(b[3]) << 24;
}


void
SetWord(std::string& bytes, size_t offset, uint32_t value)
{
	for (int i = 0; i < 4; i++)
		bytes[offset + i] = char(value >> (8 * i));
}


// The info table's checksum, for tests that damage a table on purpose.
uint32_t
ResourceChecksum(const std::string& bytes, size_t from, size_t to)
{
	// Adds up big-endian words modulo 2^32, though the values themselves are stored little-endian.
	// One to three bytes left over form a smaller number: 01 02 adds 0x0102.
	uint32_t sum = 0;
	size_t i = from;
	for (; i + 4 <= to; i += 4) {
		sum += uint32_t(uint8_t(bytes[i])) << 24
			| uint32_t(uint8_t(bytes[i + 1])) << 16
			| uint32_t(uint8_t(bytes[i + 2])) << 8 | uint8_t(bytes[i + 3]);
	}
	uint32_t tail = 0;
	for (; i < to; i++)
		tail = tail << 8 | uint8_t(bytes[i]);
	return sum + tail;
}


// Reads the resources that start at offset start of file (4 for a
// standalone file) and end with it.
::testing::AssertionResult
StrictRead(const std::string& file, size_t start, StrictResources* out)
{
	// The length is given because the magic contains zeros, at which a plain C string would end.
	if (start == 4 && file.compare(0, 4, std::string("RS\0\0", 4)) != 0)
		return ::testing::AssertionFailure() << "no RS magic";
	if (file.size() < start + kEntriesStart)
		return ::testing::AssertionFailure() << "too short";
	// From here on offsets count from the start of the resources, not of the file.
	const std::string r = file.substr(start);
	auto word = [&](size_t offset) { return Word(r, offset); };
	auto pattern = [](size_t offset) { return kPattern[(offset / 4) % 3]; };

	if (word(0) != 0x444f1000)
		return fail_at(0, "bad magic");
	const size_t count = word(4);
	// Rounded up to whole blocks of 0x600 bytes: 117 entries give 132 + 1404 = 1536, exactly one
	// block, and 118 need two.
	const size_t indexSize = (132 + 12 * count + 0x5ff) / 0x600 * 0x600;
	const size_t admin = kIndexStart + indexSize;
	if (word(8) != kIndexStart || word(12) != admin)
		return fail_at(8, "bad index offset or admin size");
	for (size_t at = 16; at < kIndexStart; at += 4) {
		if (word(at) != 0)
			return fail_at(at, "header padding not zero");
	}
	if (r.size() < admin + 0x168)
		return ::testing::AssertionFailure() << "admin section cut";

	// The index section header: values where the format names them, the
	// pattern everywhere else.
	for (size_t w = 0; w < 33; w++) {
		size_t at = kIndexStart + 4 * w;
		uint32_t expected = pattern(at);
		switch (w) {
			case 0: expected = kIndexStart; break;
			case 1: expected = uint32_t(indexSize); break;
			case 3: expected = uint32_t(admin); break;
			case 4: expected = 0x168; break;
			// Offset and size of the info table; they can be checked only once the end of the data
			// is known.
			case 30: case 31: continue;
		}
		if (word(at) != expected)
			return fail_at(at, "index header word " + std::to_string(w));
	}
	const size_t infoOffset = word(kIndexStart + 120);
	const size_t infoSize = word(kIndexStart + 124);

	// The size check above has bounded count, as the index section with all its entries fits into
	// the file.
	out->resources.assign(count, StrictResource());
	size_t dataAt = admin + 0x168;
	for (size_t i = 0; i < count; i++) {
		size_t at = kEntriesStart + 12 * i;
		size_t size = word(at + 4);
		// Data lies in index order without gaps, so an empty resource has the same offset as the
		// next one.
		if (word(at) != dataAt || word(at + 8) != 0)
			return fail_at(at, "entry " + std::to_string(i) + " misplaced");
		if (dataAt + size > r.size())
			return fail_at(at, "entry data outside the file");
		out->resources[i].data = r.substr(dataAt, size);
		dataAt += size;
	}
	// Covers the unused entries of the last block and the 0x168 bytes after the index section.
	for (size_t at = kEntriesStart + 12 * count; at < admin + 0x168; at += 4) {
		if (word(at) != pattern(at))
			return fail_at(at, "pattern missing");
	}
	// Also makes the table end with the file, so the checks with has() below keep reads inside r.
	if (infoOffset != dataAt || infoOffset + infoSize != r.size())
		return fail_at(kIndexStart + 120, "info table misplaced");

	// The info table: blocks of one type each, every entry named once.
	std::set<size_t> named;
	std::set<uint32_t> types;
	out->blockTypes.clear();
	size_t at = infoOffset;
	const size_t tableEnd = infoOffset + infoSize;
	// The subtraction cannot wrap, since at advances only over bytes already checked.
	auto has = [&](size_t bytes) { return tableEnd - at >= bytes; };
	// Without resources there is no type word, only the separator; with checksum and terminator
	// the table has 16 bytes.
	if (count == 0) {
		if (!has(8) || word(at) != 0xffffffff || word(at + 4) != 0xffffffff)
			return fail_at(at, "empty table without separator");
		at += 8;
	}
	while (named.size() < count) {
		if (!has(4))
			return fail_at(at, "table cut");
		uint32_t type = word(at);
		at += 4;
		if (!types.insert(type).second)
			return fail_at(at, "type block repeated");
		out->blockTypes.push_back(type);
		while (true) {
			if (!has(8))
				return fail_at(at, "table cut");
			uint32_t id = word(at);
			uint32_t index = word(at + 4);
			at += 8;
			// Both words must be all ones: an ID of -1 alone is a valid resource.
			if (id == 0xffffffff && index == 0xffffffff)
				break;
			if (!has(2))
				return fail_at(at, "table cut");
			// The size includes the terminating zero: "abc" has 4, no name has 0. A size of 1 is
			// refused, so an empty name has just one form.
			size_t nameSize = uint8_t(r[at]) | uint8_t(r[at + 1]) << 8;
			at += 2;
			if (!has(nameSize) || (nameSize > 0 && r[at + nameSize - 1] != 0)
				|| (nameSize > 0 && r.find('\0', at) != at + nameSize - 1)
				|| nameSize == 1) {
				return fail_at(at, "bad name");
			}
			// Indices count from 1. As repeats are refused, count names mean that every entry has
			// been named.
			if (index < 1 || index > count || !named.insert(index).second)
				return fail_at(at, "bad or repeated index");
			StrictResource& resource = out->resources[index - 1];
			resource.type = type;
			resource.id = int32_t(id);
			resource.name = nameSize > 0 ? r.substr(at, nameSize - 1) : "";
			at += nameSize;
		}
	}
	if (!has(8) || tableEnd - at != 8)
		return fail_at(at, "table does not end with checksum and terminator");
	// The sum runs from the first type word through the last separator, up to the checksum itself.
	if (word(at) != ResourceChecksum(r, infoOffset, at))
		return fail_at(at, "wrong checksum");
	if (word(at + 4) != 0)
		return fail_at(at + 4, "terminator not zero");
	return ::testing::AssertionSuccess();
}

}	// namespace pelko_test
