#include "ResourceDataWriter.h"

#include <Errors.h>
#include <File.h>

#include <algorithm>
#include <new>

#include <cerrno>

#include <fcntl.h>

#include "ResourceIO.h"

namespace BPrivate {

namespace {

// Large enough that a copy runs at the speed of the disk, small enough to
// keep memory flat; also the largest piece the progress hook waits for.
const uint64 kBufferSize = 1024 * 1024;

// How much written data may gather before its write-back is started
// (measured: 16 MiB beat 8, 32 and 64 on 50 MiB files and on 100 KiB ones):
// enough that the disk gets long runs, little enough that the final
// flush never waits for a whole large file.
const uint64 kWriteBackStep = 16 * 1024 * 1024;


// BNode keeps its descriptor to itself and its kin; starting write-back
// needs the target's.
class NodeDescriptor : public BNode {
public:
	static	int			Of(const BNode& node) { return _DescriptorOf(&node); }
};

}	// namespace


void
ResourceDataWriter::SetTarget(BFile* target)
{
	fTarget = target;
	fPendingFrom = 0;
	fPendingEnd = 0;
	fWriteBackWorks = true;
	if (target == nullptr)
		fBuffer.reset();
}


status_t
ResourceDataWriter::Write(uint64 position, const void* data, uint64 size)
{
	if (fTarget == nullptr)
		return B_NO_INIT;
	status_t status = resource_io::write_exactly(*fTarget, position, data,
		size);
	if (status != B_OK)
		return status;
	return _Wrote(position, size);
}


status_t
ResourceDataWriter::Copy(BFile& source, uint64 position, uint64 size,
	ProgressHook hook, void* cookie)
{
	if (fTarget == nullptr)
		return B_NO_INIT;
	if (fBuffer == nullptr && size > 0) {
		fBuffer.reset(new(std::nothrow) uint8[kBufferSize]);
		if (fBuffer == nullptr)
			return B_NO_MEMORY;
	}
	for (uint64 done = 0; done < size;) {
		const size_t chunk = size_t(std::min(size - done, kBufferSize));
		const ssize_t got = source.ReadAt(off_t(done), fBuffer.get(), chunk);
		if (got < 0)
			return status_t(got);
		if (got == 0)
			return B_PARTIAL_READ;
		status_t status = Write(position + done, fBuffer.get(), uint64(got));
		if (status != B_OK)
			return status;
		done += uint64(got);
		if (hook != nullptr && !hook(off_t(done), off_t(size), cookie))
			return B_CANCELED;
	}
	return B_OK;
}


status_t
ResourceDataWriter::_Wrote(uint64 position, uint64 size)
{
	if (size == 0)
		return B_OK;
	if (fPendingEnd == fPendingFrom) {
		fPendingFrom = position;
		fPendingEnd = position + size;
	} else {
		fPendingFrom = std::min(fPendingFrom, position);
		fPendingEnd = std::max(fPendingEnd, position + size);
	}
	if (fPendingEnd - fPendingFrom < kWriteBackStep)
		return B_OK;
	return _StartWriteBack();
}


// Only starts the write-back; nothing waits for it here. Durability is
// the business of the flush that ends the whole write.
status_t
ResourceDataWriter::_StartWriteBack()
{
	const uint64 from = fPendingFrom;
	const uint64 length = fPendingEnd - fPendingFrom;
	fPendingFrom = fPendingEnd;
	if (!fWriteBackWorks)
		return B_OK;
	int result;
	do {
		result = sync_file_range(NodeDescriptor::Of(*fTarget), off_t(from),
			off_t(length), SYNC_FILE_RANGE_WRITE);
	} while (result != 0 && errno == EINTR);
	if (result == 0)
		return B_OK;
	// File systems and files (a pipe, some devices) that have no such
	// thing: the final flush does all the work, as it would anyway.
	if (errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP
			|| errno == ESPIPE) {
		fWriteBackWorks = false;
		return B_OK;
	}
	return be_status_from_errno(errno);
}

}	// namespace BPrivate
