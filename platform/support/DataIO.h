// Byte streams. Every transfer answers the number of bytes moved or a
// negative status code; positions and sizes are off_t.
#ifndef _DATA_IO_H
#define _DATA_IO_H

#include <SupportDefs.h>

#include <cstdio>		// SEEK_SET, SEEK_CUR, SEEK_END
#include <sys/types.h>	// off_t, ssize_t

#include <vector>

class BDataIO {
public:
							BDataIO();
	virtual					~BDataIO();

	virtual	ssize_t			Read(void* buffer, size_t size) = 0;
	virtual	ssize_t			Write(const void* buffer, size_t size) = 0;

	// Loops until all size bytes moved. A stream that ends early gives
	// B_PARTIAL_READ / B_PARTIAL_WRITE; an error gives its code. The count
	// moved goes to *bytesRead / *bytesWritten when given.
			status_t		ReadExactly(void* buffer, size_t size,
								size_t* bytesRead = nullptr);
			status_t		WriteExactly(const void* buffer, size_t size,
								size_t* bytesWritten = nullptr);

private:
							BDataIO(const BDataIO&) = delete;
			BDataIO&		operator=(const BDataIO&) = delete;
};


// A stream with a position: Read and Write go through ReadAt and WriteAt
// at Position() and move it by what they transferred.
class BPositionIO : public BDataIO {
public:
							BPositionIO();
	virtual					~BPositionIO();

	virtual	ssize_t			Read(void* buffer, size_t size) override;
	virtual	ssize_t			Write(const void* buffer, size_t size) override;

	virtual	ssize_t			ReadAt(off_t position, void* buffer,
								size_t size) = 0;
	virtual	ssize_t			WriteAt(off_t position, const void* buffer,
								size_t size) = 0;

	// seekMode: SEEK_SET, SEEK_CUR or SEEK_END. Answers the new position
	// or a negative status code.
	virtual	off_t			Seek(off_t position, uint32 seekMode) = 0;
	virtual	off_t			Position() const = 0;

	// The base versions: SetSize is not supported (B_ERROR); GetSize
	// finds the end by seeking there and back.
	virtual	status_t		SetSize(off_t size);
	virtual	status_t		GetSize(off_t* size) const;
};


// A growable buffer in memory, allocated in blocks of BlockSize() bytes
// (256 unless set). Writing past the end grows it, the gap zero-filled.
class BMallocIO : public BPositionIO {
public:
							BMallocIO();
	virtual					~BMallocIO();

	virtual	ssize_t			ReadAt(off_t position, void* buffer,
								size_t size) override;
	virtual	ssize_t			WriteAt(off_t position, const void* buffer,
								size_t size) override;

	virtual	off_t			Seek(off_t position, uint32 seekMode) override;
	virtual	off_t			Position() const override;
	virtual	status_t		SetSize(off_t size) override;
	virtual	status_t		GetSize(off_t* size) const override;

			void			SetBlockSize(size_t blockSize);
			size_t			BlockSize() const { return fBlockSize; }

	// The bytes written so far (null while empty); valid until the next
	// write or resize.
			const void*		Buffer() const;
			size_t			BufferLength() const { return fLength; }

private:
			status_t		_Reserve(size_t size);

			std::vector<char> fData;
			size_t			fLength = 0;
			size_t			fBlockSize = 256;
			off_t			fPosition = 0;
};


// A stream over memory the caller owns; it never grows past the buffer.
// Built from a const pointer it is read-only: writes give B_NOT_ALLOWED.
class BMemoryIO : public BPositionIO {
public:
							BMemoryIO(void* data, size_t length);
							BMemoryIO(const void* data, size_t length);
	virtual					~BMemoryIO();

	virtual	ssize_t			ReadAt(off_t position, void* buffer,
								size_t size) override;
	virtual	ssize_t			WriteAt(off_t position, const void* buffer,
								size_t size) override;

	virtual	off_t			Seek(off_t position, uint32 seekMode) override;
	virtual	off_t			Position() const override;

	// The size may shrink, or grow up to the buffer's length.
	virtual	status_t		SetSize(off_t size) override;
	virtual	status_t		GetSize(off_t* size) const override;

private:
			char*			fBuffer;
			size_t			fLength;
			size_t			fBufferSize;
			off_t			fPosition = 0;
			bool			fReadOnly;
};

#endif	// _DATA_IO_H
