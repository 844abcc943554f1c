/*
 * Writes blocks to one file descriptor from several worker threads. Submit queues a job under
 * fLock, a worker takes it and writes it with the lock released, and Collect hands back tag and
 * status in the order the writes finish, not the order they were submitted. Buffers are not
 * copied, so each must stay valid until its tag has been collected.
 */
#include "DirectWriteQueue.h"

#include <Errors.h>

#include <cerrno>
#include <system_error>

#include <unistd.h>

namespace BPrivate {

DirectWriteQueue::DirectWriteQueue(int fd, int threads)
	:
	fFD(fd)
{
	for (int i = 0; i < threads; i++) {
		try {
			fThreads.emplace_back(&DirectWriteQueue::_Work, this);
		} catch (const std::system_error&) {
			break;
		}
	}
}


DirectWriteQueue::~DirectWriteQueue()
{
	{
		// Set under the lock, or a worker that has just tested the condition could miss the
		// wake-up and sleep on while join waits.
		std::lock_guard<std::mutex> locker(fLock);
		fQuitting = true;
	}
	fWorkCame.notify_all();
	for (std::thread& thread : fThreads)
		thread.join();
}


void
DirectWriteQueue::Submit(int tag, const uint8* buffer, uint64 length,
	uint64 position)
{
	{
		std::lock_guard<std::mutex> locker(fLock);
		fJobs.push_back(Job{ tag, buffer, length, position });
	}
	fWorkCame.notify_one();
}


status_t
DirectWriteQueue::Collect(int* tag)
{
	std::unique_lock<std::mutex> locker(fLock);
	// Call Collect once for each Submit: with no job outstanding this wait does not end.
	fWorkDone.wait(locker, [this] { return !fDone.empty(); });
	const Done done = fDone.front();
	fDone.pop_front();
	*tag = done.tag;
	return done.status;
}


status_t
DirectWriteQueue::WriteAll(int fd, const uint8* buffer, uint64 length,
	uint64 position)
{
	for (uint64 written = 0; written < length;) {
		const ssize_t wrote = pwrite(fd, buffer + written,
			size_t(length - written), off_t(position + written));
		if (wrote < 0 && errno == EINTR)
			continue;
		if (wrote < 0 && errno == EINVAL)
			return B_NOT_SUPPORTED;
		if (wrote < 0)
			return be_status_from_errno(errno);
		if (wrote == 0)
			return B_IO_ERROR;
		// After a short write of 4096 out of 10000 bytes, the next round writes 5904 bytes at
		// position + 4096.
		written += uint64(wrote);
	}
	return B_OK;
}


// Jobs left when the queue is closed are still written: their buffers
// belong to a writer that waits for them.
void
DirectWriteQueue::_Work()
{
	std::unique_lock<std::mutex> locker(fLock);
	for (;;) {
		fWorkCame.wait(locker, [this] { return fQuitting || !fJobs.empty(); });
		if (fJobs.empty())
			return;
		const Job job = fJobs.front();
		fJobs.pop_front();
		locker.unlock();
		const status_t status = WriteAll(fFD, job.buffer, job.length,
			job.position);
		locker.lock();
		fDone.push_back(Done{ job.tag, status });
		fWorkDone.notify_all();
	}
}

}	// namespace BPrivate
