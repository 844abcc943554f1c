#include "TRdefImportWriter.h"

#include <Errors.h>
#include <FileReplacement.h>

#include "ResourceIO.h"

#include <algorithm>

namespace resource_io = BPrivate::resource_io;

namespace {

// Enough to keep the disk's syncs overlapping, few enough for any machine.
const unsigned kMostWorkers = 8;

}	// namespace


TRdefImportWriter::TRdefImportWriter(BFile& input)
	:
	fInput(input)
{
}


TRdefImportWriter::~TRdefImportWriter()
{
	Finish();
}


void
TRdefImportWriter::Add(uint64 offset, uint64 size, const std::string& path)
{
	std::lock_guard<std::mutex> lock(fLock);
	fJobs.push_back(Job{ fAdded++, offset, size, path });
	const unsigned wanted = std::min(kMostWorkers,
		std::max(1u, std::thread::hardware_concurrency()));
	if (fWorkers.size() < wanted && fWorkers.size() < fJobs.size())
		fWorkers.emplace_back(&TRdefImportWriter::_Work, this);
	fWake.notify_one();
}


status_t
TRdefImportWriter::Finish()
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fClosing = true;
	}
	fWake.notify_all();
	for (std::thread& worker : fWorkers)
		worker.join();
	fWorkers.clear();
	std::lock_guard<std::mutex> lock(fLock);
	return fStatus;
}


void
TRdefImportWriter::_Work()
{
	std::vector<uint8> buffer;
	std::unique_lock<std::mutex> lock(fLock);
	while (true) {
		fWake.wait(lock, [this] { return fClosing || !fJobs.empty(); });
		if (fJobs.empty())
			return;
		const Job job = fJobs.front();
		fJobs.pop_front();
		// Files after a failure would only be thrown away.
		if (fFailed && job.index > fFailedIndex)
			continue;
		lock.unlock();
		_Write(job, buffer);
		lock.lock();
	}
}


void
TRdefImportWriter::_Write(const Job& job, std::vector<uint8>& buffer)
{
	buffer.resize(size_t(std::min<uint64>(std::max<uint64>(job.size, 1),
		kPiece)));
	FileReplacement replacement;
	status_t status = replacement.Begin(job.path.c_str());
	for (uint64 done = 0; status == B_OK && done < job.size;) {
		const size_t size = size_t(std::min<uint64>(job.size - done,
			buffer.size()));
		if (resource_io::read_exactly(fInput, job.offset + done,
				buffer.data(), size) != B_OK) {
			_Fail(job, B_IO_ERROR, true, "");
			return;
		}
		status = resource_io::write_exactly(replacement.File(), done,
			buffer.data(), size);
		done += size;
	}
	if (status == B_OK)
		status = replacement.Commit();
	if (status != B_OK)
		_Fail(job, status, false, replacement.RescuePath());
}


void
TRdefImportWriter::_Fail(const Job& job, status_t status, bool inputFailed,
	const std::string& rescuePath)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (fFailed && fFailedIndex < job.index)
		return;
	fFailed = true;
	fFailedIndex = job.index;
	fStatus = status;
	fInputFailed = inputFailed;
	fFailedPath = job.path;
	fRescuePath = rescuePath;
}
