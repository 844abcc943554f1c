// Puts the data of added resources into the file being written: from
// memory, or copied from another file through one bounded buffer. It starts
// the kernel's write-back behind the data every 16 MiB, so that
// the one flush that makes the finished file durable has little left to
// wait for, and memory stays flat whatever the sizes.
#ifndef _RESOURCE_DATA_WRITER_H
#define _RESOURCE_DATA_WRITER_H

#include <SupportDefs.h>

#include <memory>

#include <sys/types.h>

class BFile;

namespace BPrivate {

class ResourceDataWriter {
public:
	// Hears after every piece of a copy how many bytes are in and how
	// many there are in all; false stops the copy.
	typedef	bool		(*ProgressHook)(off_t copied, off_t size,
							void* cookie);

	// The file written from now on; nothing of an earlier one is pending.
	// NULL lets go of the file and of the buffer.
			void		SetTarget(BFile* target);

			status_t	Write(uint64 position, const void* data,
							uint64 size);

	// Copies size bytes from the start of source to position. A source
	// that ends before size bytes is B_PARTIAL_READ; a hook that answers
	// false, B_CANCELED.
			status_t	Copy(BFile& source, uint64 position, uint64 size,
							ProgressHook hook, void* cookie);

private:
			status_t	_Wrote(uint64 position, uint64 size);
			status_t	_StartWriteBack();

			BFile*		fTarget = nullptr;
			std::unique_ptr<uint8[]> fBuffer;
	// The bytes written that the kernel was not yet asked to write back.
			uint64		fPendingFrom = 0;
			uint64		fPendingEnd = 0;
			bool		fWriteBackWorks = true;
};

}	// namespace BPrivate

#endif	// _RESOURCE_DATA_WRITER_H
