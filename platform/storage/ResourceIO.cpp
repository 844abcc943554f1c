#include "ResourceIO.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace BPrivate {
namespace resource_io {

namespace {

// Large enough that a copy runs at the speed of the disk, small enough to
// keep memory flat whatever the size of the resources.
const uint64 kCopyChunk = 1024 * 1024;

// The largest single transfer handed to the stream; keeps every count
// representable as ssize_t.
const uint64 kMaxTransfer = 64 * 1024 * 1024;


bool
position_fits(uint64 position, uint64 size)
{
	const uint64 limit = uint64(std::numeric_limits<off_t>::max());
	return position <= limit && size <= limit - position;
}

}	// namespace


status_t
read_exactly(BPositionIO& io, uint64 position, void* buffer, uint64 size)
{
	if (!position_fits(position, size))
		return B_BAD_VALUE;
	uint8* bytes = static_cast<uint8*>(buffer);
	while (size > 0) {
		size_t chunk = size_t(std::min(size, kMaxTransfer));
		ssize_t done = io.ReadAt(off_t(position), bytes, chunk);
		if (done < 0)
			return status_t(done);
		if (done == 0)
			return B_IO_ERROR;
		bytes += done;
		position += uint64(done);
		size -= uint64(done);
	}
	return B_OK;
}


status_t
write_exactly(BPositionIO& io, uint64 position, const void* buffer,
	uint64 size)
{
	if (!position_fits(position, size))
		return B_FILE_TOO_LARGE;
	const uint8* bytes = static_cast<const uint8*>(buffer);
	while (size > 0) {
		size_t chunk = size_t(std::min(size, kMaxTransfer));
		ssize_t done = io.WriteAt(off_t(position), bytes, chunk);
		if (done < 0)
			return status_t(done);
		if (done == 0)
			return B_IO_ERROR;
		bytes += done;
		position += uint64(done);
		size -= uint64(done);
	}
	return B_OK;
}


status_t
write_zeros(BPositionIO& io, uint64 position, uint64 size)
{
	if (!position_fits(position, size))
		return B_FILE_TOO_LARGE;
	uint64 end = 0;
	status_t status = stream_size(io, &end);
	if (status != B_OK)
		return status;

	// Past the end the file grows by a hole: no zeros are written there.
	const uint64 inside = position < end ? std::min(size, end - position) : 0;
	if (position + size > end) {
		status = io.SetSize(off_t(position + size));
		if (status != B_OK)
			return status;
	}

	// Inside, only what is not zero already: a hole stays a hole.
	std::vector<uint8> buffer(size_t(std::min(inside, kCopyChunk)));
	for (uint64 done = 0; done < inside;) {
		uint64 chunk = std::min(inside - done, kCopyChunk);
		status = read_exactly(io, position + done, buffer.data(), chunk);
		if (status != B_OK)
			return status;
		const bool zero = std::all_of(buffer.begin(), buffer.begin()
			+ ptrdiff_t(chunk), [](uint8 byte) { return byte == 0; });
		if (!zero) {
			std::fill(buffer.begin(), buffer.end(), uint8(0));
			status = write_exactly(io, position + done, buffer.data(), chunk);
			if (status != B_OK)
				return status;
		}
		done += chunk;
	}
	return B_OK;
}


status_t
copy_range(BPositionIO& from, uint64 fromPosition, BPositionIO& to,
	uint64 toPosition, uint64 size)
{
	if (size == 0 || (&from == &to && fromPosition == toPosition))
		return B_OK;
	if (!position_fits(fromPosition, size) || !position_fits(toPosition, size))
		return B_FILE_TOO_LARGE;

	std::vector<uint8> buffer(size_t(std::min(size, kCopyChunk)));
	// Moving towards the end of one stream: copy from the back, so that no
	// chunk lands on bytes not yet read.
	const bool backwards = &from == &to && toPosition > fromPosition;
	uint64 done = 0;
	while (done < size) {
		uint64 chunk = std::min(size - done, kCopyChunk);
		uint64 offset = backwards ? size - done - chunk : done;
		status_t status = read_exactly(from, fromPosition + offset,
			buffer.data(), chunk);
		if (status == B_OK) {
			status = write_exactly(to, toPosition + offset, buffer.data(),
				chunk);
		}
		if (status != B_OK)
			return status;
		done += chunk;
	}
	return B_OK;
}


bool
checked_end(uint64 offset, uint64 size, uint64 fileSize, uint64* end)
{
	if (offset > fileSize || size > fileSize - offset)
		return false;
	*end = offset + size;
	return true;
}


status_t
read_table(BPositionIO& io, uint64 fileSize, uint64 offset, uint64 count,
	uint64 entrySize, std::vector<uint8>* table, uint64* end)
{
	if (count == 0) {
		*end = 0;
		return B_OK;
	}
	if (entrySize == 0 || count > fileSize / entrySize
		|| !checked_end(offset, count * entrySize, fileSize, end)) {
		return B_BAD_DATA;
	}
	table->resize(size_t(count * entrySize));
	return read_exactly(io, offset, table->data(), table->size());
}


status_t
stream_size(BPositionIO& io, uint64* size)
{
	off_t end = 0;
	status_t status = io.GetSize(&end);
	if (status != B_OK)
		return status;
	if (end < 0)
		return B_ERROR;
	*size = uint64(end);
	return B_OK;
}

}	// namespace resource_io
}	// namespace BPrivate
