/*
 * Presents a block of memory supplied by the caller as a stream that cannot outgrow it.
 * fBufferSize is the fixed capacity and fLength the end of the content; they start equal, and
 * WriteAt and SetSize move fLength within the capacity. Nothing is allocated or freed here, so the
 * block must outlive the object.
 */
#include <DataIO.h>

#include <cstring>
#include <limits>


// A null block counts as length 0 whatever length is passed, so reads and writes find nothing to
// work on.
BMemoryIO::BMemoryIO(void* data, size_t length)
	:
	fBuffer(static_cast<char*>(data)),
	fLength(data != nullptr ? length : 0),
	fBufferSize(fLength),
	fReadOnly(false)
{
}


BMemoryIO::BMemoryIO(const void* data, size_t length)
	:
	// Never written through: every writing member checks fReadOnly.
	fBuffer(static_cast<char*>(const_cast<void*>(data))),
	fLength(data != nullptr ? length : 0),
	fBufferSize(fLength),
	fReadOnly(true)
{
}


BMemoryIO::~BMemoryIO() = default;


ssize_t
BMemoryIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (position < 0 || (buffer == nullptr && size > 0))
		return B_BAD_VALUE;
	if (static_cast<uint64>(position) >= fLength)
		return 0;
	size_t available = fLength - static_cast<size_t>(position);
	size_t count = size < available ? size : available;
	memcpy(buffer, fBuffer + position, count);
	return static_cast<ssize_t>(count);
}


ssize_t
BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (position < 0 || (buffer == nullptr && size > 0))
		return B_BAD_VALUE;
	// A full block is not an error: the write reports 0 bytes.
	if (static_cast<uint64>(position) >= fBufferSize)
		return 0;
	size_t start = static_cast<size_t>(position);
	size_t room = fBufferSize - start;
	// Writes are cut short at the capacity: with 10 bytes, writing 5 at position 8 stores 2 and
	// returns 2.
	size_t count = size < room ? size : room;
	if (start > fLength)
		memset(fBuffer + fLength, 0, start - fLength);
	memcpy(fBuffer + start, buffer, count);
	if (start + count > fLength)
		fLength = start + count;
	return static_cast<ssize_t>(count);
}


off_t
BMemoryIO::Seek(off_t position, uint32 seekMode)
{
	off_t base;
	switch (seekMode) {
		case SEEK_SET:	base = 0; break;
		case SEEK_CUR:	base = fPosition; break;
		case SEEK_END:	base = static_cast<off_t>(fLength); break;
		default:		return B_BAD_VALUE;
	}
	if ((position > 0 && base > std::numeric_limits<off_t>::max() - position)
		|| base + position < 0) {
		return B_BAD_VALUE;
	}
	// May lie beyond the block; reads and writes there give 0.
	fPosition = base + position;
	return fPosition;
}


off_t
BMemoryIO::Position() const
{
	return fPosition;
}


status_t
BMemoryIO::SetSize(off_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (size < 0)
		return B_BAD_VALUE;
	if (static_cast<uint64>(size) > fBufferSize)
		return B_NOT_ALLOWED;
	size_t newLength = static_cast<size_t>(size);
	// Bytes cut off by an earlier shrink come back as zeros, not as their old values.
	if (newLength > fLength)
		memset(fBuffer + fLength, 0, newLength - fLength);
	fLength = newLength;
	return B_OK;
}


status_t
BMemoryIO::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	*size = static_cast<off_t>(fLength);
	return B_OK;
}
