// Fuzz target for the resource-file reader: any bytes, read as a file
// through an in-memory stream, must give resources or an error, never a
// crash or a read outside the input; every resource found must load.

#include <DataIO.h>

#include "ResourceFileReader.h"
#include "ResourceIO.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMemoryIO input(data, size);
	BPrivate::ResourceFileReader reader;
	if (reader.Read(input) != B_OK)
		return 0;

	std::vector<uint8> buffer;
	for (const BPrivate::ResourceEntry& entry : reader.Entries()) {
		// The reader has checked every entry against the input's size.
		if (entry.offset > size || entry.size > size - entry.offset)
			__builtin_trap();
		buffer.resize(entry.size);
		if (BPrivate::resource_io::read_exactly(input, entry.offset,
				buffer.data(), entry.size) != B_OK) {
			__builtin_trap();
		}
	}
	return 0;
}
