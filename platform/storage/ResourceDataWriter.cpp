#include "ResourceDataWriter.h"

#include <Errors.h>
#include <File.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DirectWriteQueue.h"
#include "ResourceIO.h"

namespace BPrivate {

namespace {

// Large enough that a copy runs at the speed of the disk, small enough to
// keep memory flat; also the largest piece the progress hook waits for.
const uint64 kBufferSize = 1024 * 1024;

// Direct writes need their position, length and memory aligned to the
// device's blocks; this covers the block sizes disks have.
const uint64 kDirectAlignment = 4096;

// How much is gathered before it goes to the disk in one write. Of the
// four buffers, three are written at once while the fourth fills
// (measured on 20 files of 50 MiB: one write at a time ran at half the
// speed). A multiple of the alignment.
const uint64 kGatherSize = 1024 * 1024;

// How far ahead of the runs the file's space is reserved. A direct write
// that makes the file grow waits for the disk before the next may start.
const uint64 kReserveStep = 64 * 1024 * 1024;

// How much written data may gather before its write-back is started
// (measured: 16 MiB beat 8, 32 and 64 on 50 MiB files and on 100 KiB ones):
// enough that the disk gets long runs, little enough that the final
// flush never waits for a whole large file.
const uint64 kWriteBackStep = 16 * 1024 * 1024;


// BNode keeps its descriptor to itself and its kin; starting write-back
// and opening the file a second time need the target's.
class NodeDescriptor : public BNode {
public:
	static	int			Of(const BNode& node) { return _DescriptorOf(&node); }
};


uint64
align_down(uint64 value)
{
	return value & ~(kDirectAlignment - 1);
}


uint64
align_up(uint64 value)
{
	return align_down(value + kDirectAlignment - 1);
}


// What the file holds from position on, zeros where it ends.
status_t
read_what_is_there(BFile& file, uint64 position, uint8* buffer, uint64 size)
{
	uint64 done = 0;
	while (done < size) {
		const ssize_t got = file.ReadAt(off_t(position + done), buffer + done,
			size_t(size - done));
		if (got < 0)
			return status_t(got);
		if (got == 0)
			break;
		done += uint64(got);
	}
	memset(buffer + done, 0, size_t(size - done));
	return B_OK;
}

}	// namespace


ResourceDataWriter::ResourceDataWriter() = default;


ResourceDataWriter::~ResourceDataWriter()
{
	SetTarget(nullptr);
}


// The owner flushed and heard of any failure; what is still under way is
// only waited for, so that the disk is done with the buffers.
void
ResourceDataWriter::SetTarget(BFile* target)
{
	_WaitForAll();
	_CloseDirect();
	fTarget = target;
	fPendingFrom = 0;
	fPendingEnd = 0;
	fWriteBackWorks = true;
	fDirectTried = false;
	fGatherStart = 0;
	fGathered = 0;
	fGathering = false;
	fLogicalSize = 0;
	fGrown = false;
	fReservedEnd = 0;
	fReserveWorks = true;
	if (target == nullptr) {
		fBuffer.reset();
		fGather.reset();
	}
}


status_t
ResourceDataWriter::Write(uint64 position, const void* data, uint64 size)
{
	if (fTarget == nullptr)
		return B_NO_INIT;
	if (fGathering && size > 0 && position == fGatherStart + fGathered) {
		// Right behind what is gathered: it joins the run.
		const uint8* bytes = static_cast<const uint8*>(data);
		for (uint64 done = 0; done < size;) {
			const uint64 chunk = std::min(size - done, kGatherSize - fGathered);
			memcpy(_Buffer(fCurrent) + fGathered, bytes + done,
				size_t(chunk));
			done += chunk;
			status_t status = _Gathered(chunk);
			if (status != B_OK)
				return status;
		}
		return B_OK;
	}
	if (fGathering && size > 0) {
		status_t status = Flush();
		if (status != B_OK)
			return status;
	}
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
	if (size == 0)
		return B_OK;
	bool gathering = false;
	status_t status = _Gather(position, &gathering);
	if (status != B_OK)
		return status;
	if (!gathering)
		return _CopyThroughCache(source, position, size, hook, cookie);
	return _CopyGathered(source, size, hook, cookie);
}


status_t
ResourceDataWriter::Flush()
{
	status_t status = B_OK;
	if (fGathering && fGathered > 0)
		status = _WriteGathered();
	fGathering = false;
	const status_t waited = _WaitForAll();
	if (status == B_OK)
		status = waited;
	if (fGrown) {
		fGrown = false;
		fReservedEnd = 0;
		const status_t sized = fTarget->SetSize(off_t(fLogicalSize));
		if (status == B_OK)
			status = sized;
	}
	return status;
}


void
ResourceDataWriter::Discard(uint64 end)
{
	if (!fGathering)
		return;
	if (end <= fGatherStart) {
		fGathering = false;
		fGathered = 0;
		return;
	}
	fGathered = std::min(fGathered, end - fGatherStart);
}


status_t
ResourceDataWriter::_CopyThroughCache(BFile& source, uint64 position,
	uint64 size, ProgressHook hook, void* cookie)
{
	if (fBuffer == nullptr) {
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


// The source is read straight into the gathering buffer: no copy between
// buffers.
status_t
ResourceDataWriter::_CopyGathered(BFile& source, uint64 size,
	ProgressHook hook, void* cookie)
{
	for (uint64 done = 0; done < size;) {
		const size_t chunk = size_t(std::min(size - done,
			kGatherSize - fGathered));
		const ssize_t got = source.ReadAt(off_t(done),
			_Buffer(fCurrent) + fGathered, chunk);
		if (got < 0)
			return status_t(got);
		if (got == 0)
			return B_PARTIAL_READ;
		done += uint64(got);
		status_t status = _Gathered(uint64(got));
		if (status != B_OK)
			return status;
		if (hook != nullptr && !hook(off_t(done), off_t(size), cookie))
			return B_CANCELED;
	}
	return B_OK;
}


// Whether data for position is gathered: it continues the run gathered so
// far, or a new run begins there. A new run starts at the block that holds
// position, with what the file has before position in that block.
status_t
ResourceDataWriter::_Gather(uint64 position, bool* gathering)
{
	*gathering = false;
	if (fGathering && position == fGatherStart + fGathered) {
		*gathering = true;
		return B_OK;
	}
	status_t status = Flush();
	if (status != B_OK || !_OpenDirect())
		return status;
	if (fGather == nullptr) {
		fGather.reset(static_cast<uint8*>(aligned_alloc(kDirectAlignment,
			kGatherSize * kGatherBuffers)));
		if (fGather == nullptr)
			return B_OK;
	}
	off_t size = 0;
	status = fTarget->GetSize(&size);
	if (status != B_OK)
		return status;
	fLogicalSize = uint64(size);
	fCurrent = 0;
	fGatherStart = align_down(position);
	fGathered = position - fGatherStart;
	status = read_what_is_there(*fTarget, fGatherStart, _Buffer(fCurrent),
		fGathered);
	if (status != B_OK)
		return status;
	fGathering = true;
	*gathering = true;
	return B_OK;
}


// Once per target: a regular file that can be read back (the edges of a
// run keep what the file holds there) and opened for direct writes.
bool
ResourceDataWriter::_OpenDirect()
{
	if (fDirectFD >= 0)
		return true;
	if (fDirectTried)
		return false;
	fDirectTried = true;
	struct stat info;
	const int fd = NodeDescriptor::Of(*fTarget);
	if (!fTarget->IsReadable() || fd < 0 || fstat(fd, &info) != 0
			|| !S_ISREG(info.st_mode)) {
		return false;
	}
	const std::string path = "/proc/self/fd/" + std::to_string(fd);
	fDirectFD = open(path.c_str(), O_WRONLY | O_DIRECT | O_CLOEXEC | O_NOCTTY);
	if (fDirectFD < 0)
		return false;
	fQueue = std::make_unique<DirectWriteQueue>(fDirectFD, kGatherBuffers - 1);
	if (!fQueue->IsRunning()) {
		_CloseDirect();
		return false;
	}
	fDirectProven = false;
	return true;
}


// Closing the queue waits for whatever is still under way.
void
ResourceDataWriter::_CloseDirect()
{
	fQueue.reset();
	fBusy.fill(false);
	if (fDirectFD >= 0)
		close(fDirectFD);
	fDirectFD = -1;
}


int
ResourceDataWriter::_InFlight() const
{
	return int(std::count(fBusy.begin(), fBusy.end(), true));
}


uint8*
ResourceDataWriter::_Buffer(int index) const
{
	return fGather.get() + uint64(index) * kGatherSize;
}


// Counts length more bytes into the current buffer; a full one goes to
// the disk.
status_t
ResourceDataWriter::_Gathered(uint64 length)
{
	fGathered += length;
	return fGathered == kGatherSize ? _WriteGathered() : B_OK;
}


// Writes the gathered run and starts the next one behind it. A file that
// turns out to refuse direct writes gets it through the page cache, as
// everything after it.
status_t
ResourceDataWriter::_WriteGathered()
{
	const uint64 length = fGathered;
	status_t status = B_NOT_SUPPORTED;
	if (fDirectFD >= 0) {
		status = length == kGatherSize ? _SubmitDirect(length)
			: _WriteDirectTail(length);
	}
	if (status == B_NOT_SUPPORTED) {
		status = _WaitForAll();
		_CloseDirect();
		if (status == B_OK) {
			status = resource_io::write_exactly(*fTarget, fGatherStart,
				_Buffer(fCurrent), length);
		}
		if (status == B_OK)
			status = _Wrote(fGatherStart, length);
	}
	if (status != B_OK)
		return status;
	fLogicalSize = std::max(fLogicalSize, fGatherStart + length);
	fGatherStart += length;
	fGathered = 0;
	return B_OK;
}


// Puts the current buffer on its way and takes a free one for what
// follows, waiting for the disk only when all are under way.
status_t
ResourceDataWriter::_SubmitDirect(uint64 length)
{
	status_t status = _Reserve(fGatherStart + length);
	if (status != B_OK)
		return status;
	if (!fDirectProven) {
		status = DirectWriteQueue::WriteAll(fDirectFD, _Buffer(fCurrent),
			length, fGatherStart);
		fDirectProven = status == B_OK;
		return status;
	}
	fQueue->Submit(fCurrent, _Buffer(fCurrent), length, fGatherStart);
	fBusy[fCurrent] = true;

	if (_InFlight() == kGatherBuffers) {
		status = _Collect();
		if (status != B_OK)
			return status;
	}
	for (int i = 0; i < kGatherBuffers; i++) {
		if (!fBusy[i]) {
			fCurrent = i;
			break;
		}
	}
	return B_OK;
}


// A run that ends inside a block is written with the rest of that block as
// the file holds it; Flush gives the file back the size a plain write
// would have left.
status_t
ResourceDataWriter::_WriteDirectTail(uint64 length)
{
	const uint64 padded = align_up(length);
	status_t status = read_what_is_there(*fTarget, fGatherStart + length,
		_Buffer(fCurrent) + length, padded - length);
	if (status != B_OK)
		return status;
	fGrown = fGrown || padded > length;
	return DirectWriteQueue::WriteAll(fDirectFD, _Buffer(fCurrent), padded,
		fGatherStart);
}


// Reserves the space from the current run on, well past end. Where the
// file system cannot, or the disk has no room ahead, the writes make the
// file grow as they go.
status_t
ResourceDataWriter::_Reserve(uint64 end)
{
	if (!fReserveWorks || end <= fReservedEnd)
		return B_OK;
	const uint64 reserveEnd = std::max(end, fGatherStart + kReserveStep);
	fGrown = true;
	int result;
	do {
		result = fallocate(fDirectFD, 0, off_t(fGatherStart),
			off_t(reserveEnd - fGatherStart));
	} while (result != 0 && errno == EINTR);
	if (result != 0) {
		fReserveWorks = false;
		return B_OK;
	}
	fReservedEnd = reserveEnd;
	return B_OK;
}


status_t
ResourceDataWriter::_Collect()
{
	int index = 0;
	const status_t status = fQueue->Collect(&index);
	fBusy[index] = false;
	return status;
}


status_t
ResourceDataWriter::_WaitForAll()
{
	status_t status = B_OK;
	while (_InFlight() > 0) {
		const status_t collected = _Collect();
		if (status == B_OK)
			status = collected;
	}
	return status;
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
