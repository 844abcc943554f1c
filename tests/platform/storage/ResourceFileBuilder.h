// Builds resource files from a table of resources, in either byte order:
// x86 files, and the files of the PowerPC version of the platform that the
// program reads but never writes (a standalone file and a PEF executable).
// Made from the layout the format describes, not with the program's own
// writer, so that the reader is tested against files it did not make.
#ifndef PELKO_TEST_RESOURCE_FILE_BUILDER_H
#define PELKO_TEST_RESOURCE_FILE_BUILDER_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/storage/StrictResourceReader.h"

namespace pelko_test {

enum class ByteOrder { little, big };

// A number of the file's structure, in its byte order.
inline std::string
EncodeWord(uint32_t value, ByteOrder order, size_t size = 4)
{
	std::string bytes(size, '\0');
	for (size_t i = 0; i < size; i++) {
		size_t shift = 8 * (order == ByteOrder::big ? size - 1 - i : i);
		bytes[i] = char(value >> shift);
	}
	return bytes;
}


// The resources block (what follows the file's own header) holding the
// resources of the table in their order, laid out as the original
// platform's tools laid them out: header, index section and unknown section
// with the fill pattern, the data back to back, then the info table with a
// block per type (in the order of the types' first appearance), its
// checksum and the terminating zero.
inline std::string
BuildResourceBlock(const std::vector<StrictResource>& table, ByteOrder order)
{
	const uint32_t count = uint32_t(table.size());
	const uint32_t indexSize = (132 + 12 * count + 0x5ff) / 0x600 * 0x600;
	const uint32_t adminSize = 0x44 + indexSize;
	const uint32_t dataStart = adminSize + 0x168;

	// Every word of the admin and unknown sections, then the fields.
	std::vector<uint32_t> words(dataStart / 4);
	for (size_t i = 0; i < words.size(); i++)
		words[i] = strict_detail::kPattern[i % 3];
	std::fill(words.begin(), words.begin() + 0x44 / 4, 0);
	words[0] = 0x444f1000;
	words[1] = count;
	words[2] = 0x44;
	words[3] = adminSize;
	const size_t index = 0x44 / 4;
	words[index + 0] = 0x44;
	words[index + 1] = indexSize;
	words[index + 3] = adminSize;
	words[index + 4] = 0x168;

	std::string data;
	for (size_t i = 0; i < table.size(); i++) {
		const size_t entry = (0x44 + 132) / 4 + 3 * i;
		words[entry] = dataStart + uint32_t(data.size());
		words[entry + 1] = uint32_t(table[i].data.size());
		words[entry + 2] = 0;
		data += table[i].data;
	}

	std::vector<uint32_t> types;
	for (const StrictResource& resource : table) {
		if (std::find(types.begin(), types.end(), resource.type)
				== types.end()) {
			types.push_back(resource.type);
		}
	}
	std::string info;
	for (uint32_t type : types) {
		info += EncodeWord(type, order);
		for (size_t i = 0; i < table.size(); i++) {
			const StrictResource& resource = table[i];
			if (resource.type != type)
				continue;
			info += EncodeWord(uint32_t(resource.id), order);
			info += EncodeWord(uint32_t(i + 1), order);
			const size_t nameSize = resource.name.empty() ? 0
				: resource.name.size() + 1;
			info += EncodeWord(uint32_t(nameSize), order, 2);
			if (nameSize > 0)
				info += resource.name + '\0';
		}
		info += EncodeWord(0xffffffff, order) + EncodeWord(0xffffffff, order);
	}
	if (types.empty())
		info += EncodeWord(0xffffffff, order) + EncodeWord(0xffffffff, order);
	info += EncodeWord(ResourceChecksum(info, 0, info.size()), order);
	info += EncodeWord(0, order);

	words[index + 30] = dataStart + uint32_t(data.size());
	words[index + 31] = uint32_t(info.size());
	std::string block;
	for (uint32_t word : words)
		block += EncodeWord(word, order);
	return block + data + info;
}


inline std::string
X86ResourceFile(const std::string& block)
{
	return std::string("RS\0\0", 4) + block;
}


// "Joy!resf" and 32 header bytes the readers ignore.
inline std::string
PowerPcResourceFile(const std::string& block)
{
	return "Joy!resf" + std::string(32, '\x5a') + block;
}


// Where a section of a PEF container lies.
struct PefSection {
	uint32_t	offset;
	uint32_t	packedSize;
};


// A PEF container: the 40-byte header with the architecture, one 28-byte
// header per section, the sections' contents, then whatever follows (the
// resources). Each section is filled with its own byte up to its end; the
// file is as long as the largest end, and tail follows it.
inline std::string
PefContainer(const std::string& architecture,
	const std::vector<PefSection>& sections, const std::string& tail)
{
	const ByteOrder big = ByteOrder::big;
	std::string file = "Joy!peff" + architecture;
	for (uint32_t version : { 1, 0x12345678, 0, 0, 0 })
		file += EncodeWord(version, big);
	file += EncodeWord(uint32_t(sections.size()), big, 2);
	file += EncodeWord(uint32_t(sections.size()), big, 2);
	file += EncodeWord(0, big);
	for (const PefSection& section : sections) {
		file += EncodeWord(0xffffffff, big);		// no name
		file += EncodeWord(0, big);				// default address
		file += EncodeWord(section.packedSize, big);	// total size
		file += EncodeWord(section.packedSize, big);	// unpacked size
		file += EncodeWord(section.packedSize, big);
		file += EncodeWord(section.offset, big);
		file += std::string("\x00\x00\x04\x00", 4);	// kind, sharing, alignment
	}
	char fill = 'a';
	for (const PefSection& section : sections) {
		const size_t end = size_t(section.offset) + section.packedSize;
		if (file.size() < end)
			file.resize(end, '\0');
		std::fill(file.begin() + section.offset, file.begin() + end, fill++);
	}
	return file + tail;
}


// The sections of the executables the tests make: code, then data, listed
// the other way round, and an empty one at the start; the resources follow
// the data at 0x1d4.
inline const std::vector<PefSection>&
PefSections()
{
	static const std::vector<PefSection> sections = {
		{ 0x164, 0x70 }, { 0x7c, 0xe8 }, { 0, 0 } };
	return sections;
}


// The file formats a resource file can come in, and turning an x86
// standalone file that the strict reader accepts into one of them with the
// same resources (an x86 file stays as it is).
struct ResourceFileFormat {
	const char*	name;
	ByteOrder	order;
	// Where the resources start.
	size_t		start;
	std::string	(*wrap)(const std::string& block);
};


inline std::string
PefWithResources(const std::string& block)
{
	return PefContainer("pwpc", PefSections(), block);
}


inline const ResourceFileFormat kX86File = { "x86", ByteOrder::little, 4,
	X86ResourceFile };
inline const ResourceFileFormat kPowerPcFile = { "PowerPC", ByteOrder::big,
	40, PowerPcResourceFile };
inline const ResourceFileFormat kPefFile = { "PEF", ByteOrder::big, 0x1d4,
	PefWithResources };


inline std::string
InFormat(const ResourceFileFormat& format, const std::string& x86File)
{
	if (format.wrap == X86ResourceFile)
		return x86File;
	StrictResources strict;
	EXPECT_TRUE(StrictRead(x86File, 4, &strict));
	return format.wrap(BuildResourceBlock(strict.resources, format.order));
}


// gtest names the cases after the format.
inline void
PrintTo(const ResourceFileFormat& format, std::ostream* out)
{
	*out << format.name;
}

}	// namespace pelko_test

#endif	// PELKO_TEST_RESOURCE_FILE_BUILDER_H
