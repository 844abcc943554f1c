/*
 * Builds complete transfers on the virtual Read and Write, which may move fewer bytes than asked.
 * Each loop asks again for the remainder until size is reached, a negative result becomes the
 * status, or a zero result ends it as partial.
 */
#include <DataIO.h>


BDataIO::BDataIO() = default;


BDataIO::~BDataIO() = default;


status_t
BDataIO::ReadExactly(void* buffer, size_t size, size_t* bytesRead)
{
	char* bytes = static_cast<char*>(buffer);
	size_t done = 0;
	status_t status = B_OK;
	while (done < size) {
		ssize_t result = Read(bytes + done, size - done);
		if (result < 0) {
			status = static_cast<status_t>(result);
			break;
		}
		if (result == 0) {
			status = B_PARTIAL_READ;
			break;
		}
		done += static_cast<size_t>(result);
	}
	// Stored on failure too, so the caller knows how far the transfer got.
	if (bytesRead != nullptr)
		*bytesRead = done;
	return status;
}


status_t
BDataIO::WriteExactly(const void* buffer, size_t size, size_t* bytesWritten)
{
	const char* bytes = static_cast<const char*>(buffer);
	size_t done = 0;
	status_t status = B_OK;
	while (done < size) {
		ssize_t result = Write(bytes + done, size - done);
		if (result < 0) {
			status = static_cast<status_t>(result);
			break;
		}
		if (result == 0) {
			status = B_PARTIAL_WRITE;
			break;
		}
		done += static_cast<size_t>(result);
	}
	if (bytesWritten != nullptr)
		*bytesWritten = done;
	return status;
}
