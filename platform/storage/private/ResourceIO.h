// Whole reads, whole writes and range copies on a BPositionIO: the reader
// and the writer never accept a short transfer as success.
#ifndef _RESOURCE_IO_H
#define _RESOURCE_IO_H

#include <DataIO.h>
#include <SupportDefs.h>

#include <vector>

namespace BPrivate {
namespace resource_io {

// Reads exactly size bytes at position; B_IO_ERROR when the file ends
// first, the stream's error when it fails.
status_t read_exactly(BPositionIO& io, uint64 position, void* buffer,
	uint64 size);

// Writes exactly size bytes at position.
status_t write_exactly(BPositionIO& io, uint64 position, const void* buffer,
	uint64 size);

// Makes size bytes at position zero. Past the end the stream grows (a
// file by a hole, nothing written); inside it only bytes that are not zero
// already are written.
status_t write_zeros(BPositionIO& io, uint64 position, uint64 size);

// Copies size bytes from one position to another, through a buffer of
// bounded size. Within one stream the ranges may overlap: the copy runs in
// the direction that never overwrites bytes it has still to read.
status_t copy_range(BPositionIO& from, uint64 fromPosition, BPositionIO& to,
	uint64 toPosition, uint64 size);

// end = offset + size; false when that overflows or passes fileSize.
bool checked_end(uint64 offset, uint64 size, uint64 fileSize, uint64* end);

// Reads a table of count entries of entrySize bytes at offset, a header
// table of an executable: B_BAD_DATA unless it lies inside a file of
// fileSize bytes. end is where the table ends (0 for an empty one).
status_t read_table(BPositionIO& io, uint64 fileSize, uint64 offset,
	uint64 count, uint64 entrySize, std::vector<uint8>* table, uint64* end);

// The size of the stream (its end position).
status_t stream_size(BPositionIO& io, uint64* size);

}	// namespace resource_io
}	// namespace BPrivate

#endif	// _RESOURCE_IO_H
