/*
 * Builds sequential access from positional access: Read and Write ask for Position(), transfer
 * there with ReadAt or WriteAt, then Seek past the bytes moved. GetSize finds the end by seeking,
 * so it briefly moves the position.
 */
#include <DataIO.h>


BPositionIO::BPositionIO() = default;


BPositionIO::~BPositionIO() = default;


ssize_t
BPositionIO::Read(void* buffer, size_t size)
{
	off_t position = Position();
	if (position < 0)
		return static_cast<ssize_t>(position);
	ssize_t result = ReadAt(position, buffer, size);
	// A short transfer advances only by what was moved; errors and 0 leave the position alone.
	if (result > 0)
		Seek(result, SEEK_CUR);
	return result;
}


ssize_t
BPositionIO::Write(const void* buffer, size_t size)
{
	off_t position = Position();
	if (position < 0)
		return static_cast<ssize_t>(position);
	ssize_t result = WriteAt(position, buffer, size);
	if (result > 0)
		Seek(result, SEEK_CUR);
	return result;
}


status_t
BPositionIO::SetSize(off_t /*size*/)
{
	return B_ERROR;
}


status_t
BPositionIO::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	// Seeking does not change the contents, only where the stream stands;
	// it is put back before returning.
	BPositionIO* self = const_cast<BPositionIO*>(this);
	off_t position = Position();
	if (position < 0)
		return static_cast<status_t>(position);
	off_t end = self->Seek(0, SEEK_END);
	// Done before end is checked, so the position is restored even when that seek failed.
	off_t back = self->Seek(position, SEEK_SET);
	if (end < 0)
		return static_cast<status_t>(end);
	if (back < 0)
		return static_cast<status_t>(back);
	*size = end;
	return B_OK;
}
