// Puts the data of added resources into the file being written: from
// memory, or copied from another file through one bounded buffer.
//
// Copies go past the page cache where the file system allows it: the
// bytes are gathered in an aligned buffer and written straight to the
// disk, a block-aligned run at a time. Filling the page cache with a
// freshly written file costs more than the copy itself on machines whose
// free memory has to be faulted in again, and the one flush that makes the
// finished file durable then has almost nothing left to write. The
// gathered bytes that are not yet in the file are written by Flush, which
// the owner calls before anything else reads or writes the file.
//
// Where direct writes are refused, copies go through the page cache as
// plain writes, and the kernel's write-back is started behind the data
// every 16 MiB. Memory stays flat whatever the sizes.
#ifndef _RESOURCE_DATA_WRITER_H
#define _RESOURCE_DATA_WRITER_H

#include <SupportDefs.h>

#include <cstdlib>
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

						ResourceDataWriter() = default;
						~ResourceDataWriter();
						ResourceDataWriter(const ResourceDataWriter&) = delete;
			ResourceDataWriter& operator=(const ResourceDataWriter&) = delete;

	// The file written from now on. The bytes gathered for the earlier
	// one must have been flushed. NULL lets go of the file and of the
	// buffers.
			void		SetTarget(BFile* target);

			status_t	Write(uint64 position, const void* data,
							uint64 size);

	// Copies size bytes from the start of source to position. A source
	// that ends before size bytes is B_PARTIAL_READ; a hook that answers
	// false, B_CANCELED.
			status_t	Copy(BFile& source, uint64 position, uint64 size,
							ProgressHook hook, void* cookie);

	// Puts every byte gathered so far into the file.
			status_t	Flush();
	// Forgets the gathered bytes from end on: those of an add that failed.
			void		Discard(uint64 end);

private:
	struct FreeDeleter {
			void		operator()(uint8* buffer) const { free(buffer); }
	};

			status_t	_CopyThroughCache(BFile& source, uint64 position,
							uint64 size, ProgressHook hook, void* cookie);
			status_t	_CopyGathered(BFile& source, uint64 size,
							ProgressHook hook, void* cookie);
			status_t	_Gather(uint64 position, bool* gathering);
			bool		_OpenDirect();
			status_t	_WriteGathered();
			status_t	_WriteDirect(uint64 size);
			status_t	_Wrote(uint64 position, uint64 size);
			status_t	_StartWriteBack();

			BFile*		fTarget = nullptr;
			std::unique_ptr<uint8[]> fBuffer;
	// The bytes written that the kernel was not yet asked to write back.
			uint64		fPendingFrom = 0;
			uint64		fPendingEnd = 0;
			bool		fWriteBackWorks = true;

	// A second descriptor on the target that writes past the page cache;
	// -1 where there is none.
			int			fDirectFD = -1;
			bool		fDirectTried = false;
	// What is gathered: the file's bytes from fGatherStart (block-aligned)
	// on, fGathered of them.
			std::unique_ptr<uint8[], FreeDeleter> fGather;
			uint64		fGatherStart = 0;
			uint64		fGathered = 0;
			bool		fGathering = false;
};

}	// namespace BPrivate

#endif	// _RESOURCE_DATA_WRITER_H
