// An independent reader of resource files that accepts nothing but the
// exact layout: the pattern in every unused word, the smallest index
// section, the data contiguous in index order, an info for every entry, a
// correct checksum and nothing after the table. The writer's output must
// pass it; the reference files of the original platform pass it too.
#ifndef PELKO_TEST_STRICT_RESOURCE_READER_H
#define PELKO_TEST_STRICT_RESOURCE_READER_H

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace pelko_test {

struct StrictResource {
	uint32_t	type = 0;
	int32_t		id = 0;
	std::string	name;
	std::string	data;

	bool operator==(const StrictResource&) const = default;
};


// Failures show what a resource is, not all of its bytes.
void PrintTo(const StrictResource& resource, std::ostream* out);

struct StrictResources {
	// Index order.
	std::vector<StrictResource> resources;
	// The types of the info table's blocks, in table order.
	std::vector<uint32_t> blockTypes;
};

namespace strict_detail {

// The words of the pattern in every unused place, by word offset modulo 3.
inline const uint32_t kPattern[3] = { 0xffffffff, 0x3e9, 0 };

}	// namespace strict_detail

// Little-endian words at a byte offset.
uint32_t Word(const std::string& bytes, size_t offset);
void SetWord(std::string& bytes, size_t offset, uint32_t value);

// The info table's checksum, for tests that damage a table on purpose.
uint32_t ResourceChecksum(const std::string& bytes, size_t from, size_t to);

// Reads the resources that start at offset start of file (4 for a
// standalone file) and end with it.
::testing::AssertionResult StrictRead(const std::string& file, size_t start,
	StrictResources* out);

}	// namespace pelko_test

#endif	// PELKO_TEST_STRICT_RESOURCE_READER_H
