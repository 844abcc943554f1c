// Puts the data of added resources into the file being written: from
// memory, or copied from another file through bounded buffers.
//
// Copies go past the page cache where the file system allows it: the
// bytes are gathered in aligned buffers and written straight to the disk,
// a block-aligned run at a time, several runs under way while the next is
// read. Filling the page cache with a freshly written file costs more than
// the copy itself on machines whose free memory has to be faulted in
// again, and the one flush that makes the finished file durable then has
// almost nothing left to write. The space ahead of the runs is reserved
// beforehand, so that no run waits for the file to grow. The gathered bytes
// that are not yet in the file are written by Flush, which the owner calls
// before anything else reads or writes the file.
//
// Where direct writes are refused, copies go through the page cache as
// plain writes, and the kernel's write-back is started behind the data
// every 16 MiB. Memory stays flat whatever the sizes.
#ifndef _RESOURCE_DATA_WRITER_H
#define _RESOURCE_DATA_WRITER_H

#include <SupportDefs.h>

#include <array>
#include <cstdlib>
#include <memory>

#include <sys/types.h>

class BFile;

namespace BPrivate {

class DirectWriteQueue;

class ResourceDataWriter {
public:
	// Hears after every piece of a copy how many bytes are in and how
	// many there are in all; false stops the copy.
	typedef	bool		(*ProgressHook)(off_t copied, off_t size,
							void* cookie);

						ResourceDataWriter();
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
			void		_CloseDirect();
			int			_InFlight() const;
			uint8*		_Buffer(int index) const;
			status_t	_Gathered(uint64 length);
			status_t	_WriteGathered();
			status_t	_SubmitDirect(uint64 length);
			status_t	_WriteDirectTail(uint64 length);
			status_t	_Reserve(uint64 end);
			status_t	_Collect();
			status_t	_WaitForAll();
			status_t	_Wrote(uint64 position, uint64 size);
			status_t	_StartWriteBack();

	static	const int	kGatherBuffers = 4;

			BFile*		fTarget = nullptr;
			std::unique_ptr<uint8[]> fBuffer;
	// The bytes written that the kernel was not yet asked to write back.
			uint64		fPendingFrom = 0;
			uint64		fPendingEnd = 0;
			bool		fWriteBackWorks = true;

	// A second descriptor on the target that writes past the page cache,
	// and the threads its writes go through; -1 and NULL where there is
	// none. The first write is made in place, to learn whether the file
	// takes them.
			int			fDirectFD = -1;
			std::unique_ptr<DirectWriteQueue> fQueue;
			bool		fDirectTried = false;
			bool		fDirectProven = false;
	// The buffers: the one being filled, those free, those being written.
			std::unique_ptr<uint8[], FreeDeleter> fGather;
			std::array<bool, kGatherBuffers> fBusy = {};
			int			fCurrent = 0;
	// What is gathered in the current buffer: the file's bytes from
	// fGatherStart (block-aligned) on, fGathered of them.
			uint64		fGatherStart = 0;
			uint64		fGathered = 0;
			bool		fGathering = false;
	// The size the file would have after plain writes, and whether it
	// grew past that (reserved space, a padded last block).
			uint64		fLogicalSize = 0;
			bool		fGrown = false;
			uint64		fReservedEnd = 0;
			bool		fReserveWorks = true;
};

}	// namespace BPrivate

#endif	// _RESOURCE_DATA_WRITER_H
