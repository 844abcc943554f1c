/*
 * Implements a byte stream in memory that grows on demand. fData is the storage, enlarged in whole
 * blocks, while fLength says how many of its bytes are content. ReadAt and WriteAt work at the
 * position they are given and leave fPosition alone; Seek is what moves it. WriteAt and SetSize
 * get room from _Reserve before they change fLength, so a failed allocation leaves the content as
 * it was.
 */
#include <DataIO.h>

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

// The position a seek asks for, or -1 when it is out of range.
off_t
seek_target(off_t position, uint32 seekMode, off_t current, off_t end)
{
	off_t base;
	switch (seekMode) {
		case SEEK_SET:	base = 0; break;
		case SEEK_CUR:	base = current; break;
		case SEEK_END:	base = end; break;
		default:		return -1;
	}
	// The first test keeps the addition in the second from overflowing. From an end of 10, -4
	// gives 6 and -11 is refused.
	if ((position > 0 && base > std::numeric_limits<off_t>::max() - position)
		|| base + position < 0) {
		return -1;
	}
	return base + position;
}

}	// namespace


BMallocIO::BMallocIO() = default;


BMallocIO::~BMallocIO() = default;


status_t
BMallocIO::_Reserve(size_t size)
{
	if (size <= fData.size())
		return B_OK;
	// Rounds up without adding to size, which could overflow: with blocks of 256, 300 bytes need 2
	// blocks.
	size_t blocks = size / fBlockSize + (size % fBlockSize != 0 ? 1 : 0);
	if (blocks > std::numeric_limits<size_t>::max() / fBlockSize)
		return B_NO_MEMORY;
	try {
		// resize() grows the vector's capacity geometrically, so many
		// small writes do not copy the buffer each time.
		fData.resize(blocks * fBlockSize);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	} catch (const std::length_error&) {
		return B_NO_MEMORY;
	}
	return B_OK;
}


ssize_t
BMallocIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (position < 0 || (buffer == nullptr && size > 0))
		return B_BAD_VALUE;
	// Reading at or past the end gives 0, not an error, and the subtraction below cannot wrap.
	if (static_cast<uint64>(position) >= fLength)
		return 0;
	size_t available = fLength - static_cast<size_t>(position);
	size_t count = size < available ? size : available;
	memcpy(buffer, fData.data() + position, count);
	return static_cast<ssize_t>(count);
}


ssize_t
BMallocIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	// The last test guarantees that position + size fits in size_t; the one before it, that the
	// result fits in ssize_t.
	if (position < 0 || (buffer == nullptr && size > 0)
		|| size > static_cast<size_t>(std::numeric_limits<ssize_t>::max())
		|| static_cast<uint64>(position)
			> std::numeric_limits<size_t>::max() - size) {
		return B_BAD_VALUE;
	}
	// An empty write does not extend the stream, even at a position past the end.
	if (size == 0)
		return 0;
	size_t start = static_cast<size_t>(position);
	size_t end = start + size;
	// Growing may move the buffer; a source inside it is copied first.
	std::vector<char> ownBytes;
	const char* source = static_cast<const char*>(buffer);
	if (!fData.empty() && source >= fData.data()
		&& source < fData.data() + fData.size()) {
		ownBytes.assign(source, source + size);
		source = ownBytes.data();
	}
	status_t status = _Reserve(end);
	if (status != B_OK)
		return status;
	// The buffer may hold old bytes past the end after a shrink.
	if (start > fLength)
		memset(fData.data() + fLength, 0, start - fLength);
	// Any gap is zero by now: writing at 8 into a stream of 5 bytes clears bytes 5 to 7.
	memcpy(fData.data() + start, source, size);
	if (end > fLength)
		fLength = end;
	return static_cast<ssize_t>(size);
}


off_t
BMallocIO::Seek(off_t position, uint32 seekMode)
{
	off_t target = seek_target(position, seekMode, fPosition,
		static_cast<off_t>(fLength));
	if (target < 0)
		return B_BAD_VALUE;
	// The target may lie past the end; a refused seek keeps the old position.
	fPosition = target;
	return fPosition;
}


off_t
BMallocIO::Position() const
{
	return fPosition;
}


status_t
BMallocIO::SetSize(off_t size)
{
	if (size < 0 || static_cast<uint64>(size)
			> std::numeric_limits<size_t>::max()) {
		return B_BAD_VALUE;
	}
	size_t newLength = static_cast<size_t>(size);
	if (newLength == 0) {
		// Swapping with an empty vector releases the memory, which clear() would not do. Buffer()
		// gives null afterwards.
		std::vector<char>().swap(fData);
		fLength = 0;
		return B_OK;
	}
	status_t status = _Reserve(newLength);
	if (status != B_OK)
		return status;
	if (newLength > fLength)
		memset(fData.data() + fLength, 0, newLength - fLength);
	fLength = newLength;
	return B_OK;
}


status_t
BMallocIO::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	*size = static_cast<off_t>(fLength);
	return B_OK;
}


void
BMallocIO::SetBlockSize(size_t blockSize)
{
	// Never zero, because _Reserve divides by it. Existing storage stays as it is until the next
	// growth.
	fBlockSize = blockSize > 0 ? blockSize : 1;
}


const void*
BMallocIO::Buffer() const
{
	// The pointer is good only until the storage grows or is released.
	return fData.empty() ? nullptr : fData.data();
}
