// Writes blocks through a descriptor opened for direct writes, from a few
// threads at once: one direct write at a time leaves the disk waiting for
// the next, several keep it busy. The caller keeps each buffer untouched
// until its write is collected.
#ifndef _DIRECT_WRITE_QUEUE_H
#define _DIRECT_WRITE_QUEUE_H

#include <SupportDefs.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace BPrivate {

class DirectWriteQueue {
public:
	// Writes to fd, which stays the caller's.
						DirectWriteQueue(int fd, int threads);
	// Waits for the writes under way.
						~DirectWriteQueue();
						DirectWriteQueue(const DirectWriteQueue&) = delete;
			DirectWriteQueue& operator=(const DirectWriteQueue&) = delete;

	// False where no thread could be started.
			bool		IsRunning() const { return !fThreads.empty(); }

	// Starts writing length bytes from buffer at position; tag tells the
	// write when it is collected.
			void		Submit(int tag, const uint8* buffer, uint64 length,
							uint64 position);
	// Waits for one write to be done: its tag, and how it went.
			status_t	Collect(int* tag);

	// One write, in the caller's thread. B_NOT_SUPPORTED where the file
	// refuses direct writes of that alignment.
	static	status_t	WriteAll(int fd, const uint8* buffer, uint64 length,
							uint64 position);

private:
	struct Job {
			int			tag;
			const uint8* buffer;
			uint64		length;
			uint64		position;
	};
	struct Done {
			int			tag;
			status_t	status;
	};

			void		_Work();

			int			fFD;
			std::mutex	fLock;
			std::condition_variable fWorkCame;
			std::condition_variable fWorkDone;
			std::deque<Job> fJobs;
			std::deque<Done> fDone;
			bool		fQuitting = false;
			std::vector<std::thread> fThreads;
};

}	// namespace BPrivate

#endif	// _DIRECT_WRITE_QUEUE_H
