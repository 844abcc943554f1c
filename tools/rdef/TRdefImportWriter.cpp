/*
 * Copies resources into files on several threads. Add queues a job and may start a worker; each
 * worker copies its resource in pieces into a FileReplacement, commits a large one itself and
 * leaves small ones in fWritten to be committed in batches. Finish lets the queue drain, joins the
 * workers, commits the rest and returns the status of the earliest resource that failed. fLock
 * guards the queue, the written files and the failure; fCommitLock is taken before it, never
 * after.
 */
#include "TRdefImportWriter.h"

#include <Errors.h>
#include <FileReplacement.h>

#include <algorithm>

namespace {

// Enough to keep the disk's syncs overlapping, few enough for any machine.
const unsigned kMostWorkers = 8;

}	// namespace


TRdefImportWriter::TRdefImportWriter(BResources& input)
	:
	fInput(input)
{
}


TRdefImportWriter::~TRdefImportWriter()
{
	// Harmless after an explicit Finish: no workers or written files are left by then.
	Finish();
}


void
TRdefImportWriter::Add(type_code type, int32 id, uint64 size,
	const std::string& path)
{
	std::lock_guard<std::mutex> lock(fLock);
	fJobs.push_back(Job{ fAdded++, type, id, size, path });
	const unsigned wanted = std::min(kMostWorkers,
		std::max(1u, std::thread::hardware_concurrency()));
	// A worker is added only when more jobs wait than there are workers. With one worker and its
	// first job already taken, a second Add leaves one job waiting and starts none.
	if (fWorkers.size() < wanted && fWorkers.size() < fJobs.size())
		fWorkers.emplace_back(&TRdefImportWriter::_Work, this);
	fWake.notify_one();
}


status_t
TRdefImportWriter::Finish()
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		// Set under the lock, so a worker about to sleep cannot miss it. Add must not run at the
		// same time, since the joins below use fWorkers without the lock.
		fClosing = true;
	}
	fWake.notify_all();
	for (std::thread& worker : fWorkers)
		worker.join();
	fWorkers.clear();
	_Commit(true);
	std::lock_guard<std::mutex> lock(fLock);
	return fStatus;
}


void
TRdefImportWriter::_Work()
{
	std::vector<uint8> buffer;
	std::unique_lock<std::mutex> lock(fLock);
	while (true) {
		// Closing alone does not end a worker: it returns only once the queue is empty.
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
	// At least one byte, even for an empty resource, whose loop is skipped and whose file is
	// committed empty.
	buffer.resize(size_t(std::min<uint64>(std::max<uint64>(job.size, 1),
		kPiece)));
	auto written = std::make_unique<FileReplacement>();
	FileReplacement& replacement = *written;
	status_t status = replacement.Begin(job.path.c_str());
	for (uint64 done = 0; status == B_OK && done < job.size;) {
		const size_t size = size_t(std::min<uint64>(job.size - done,
			buffer.size()));
		if (fInput.ReadResource(job.type, job.id, buffer.data(), off_t(done),
				size) != B_OK) {
			_Fail(job, B_IO_ERROR, true, "");
			return;
		}
		status = replacement.File().WriteExactly(buffer.data(), size);
		done += size;
	}
	// A large file's sync is mostly its own data: synced on its own, it
	// overlaps the other workers' and flushes nothing else.
	if (status == B_OK && job.size >= kCommittedAlone)
		status = replacement.Commit();
	if (status != B_OK || job.size >= kCommittedAlone) {
		if (status != B_OK)
			_Fail(job, status, false, replacement.RescuePath());
		return;
	}
	{
		std::lock_guard<std::mutex> lock(fLock);
		fWritten.push_back(Written{ job.index, job.path, std::move(written) });
	}
	// Called after the block has released fLock, which _Commit takes itself.
	_Commit(false);
}


void
TRdefImportWriter::_Commit(bool force)
{
	std::lock_guard<std::mutex> commitLock(fCommitLock);
	std::vector<Written> batch;
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (fWritten.empty() || (!force && fWritten.size() < kBatch))
			return;
		// Taking the whole list at once lets the other workers go on adding while this batch is
		// committed without fLock.
		batch.swap(fWritten);
	}
	// Files after a failure would only be thrown away: dropping them
	// leaves their old files.
	std::sort(batch.begin(), batch.end(),
		[](const Written& a, const Written& b) { return a.index < b.index; });
	std::vector<FileReplacement*> replacements;
	{
		std::lock_guard<std::mutex> lock(fLock);
		for (const Written& written : batch) {
			if (fFailed && written.index > fFailedIndex)
				break;
			// Stops at the first dropped file, so replacements is a prefix of batch and
			// statuses[i] belongs to batch[i].
			replacements.push_back(written.replacement.get());
		}
	}
	std::vector<status_t> statuses(replacements.size(), B_OK);
	FileReplacement::CommitTogether(replacements, statuses);
	// The first failure in the order of the resources is the one told.
	for (size_t i = 0; i < statuses.size(); i++) {
		if (statuses[i] == B_OK)
			continue;
		const Written& written = batch[i];
		// _Fail uses only the index and the path, so the other values are left 0.
		_Fail(Job{ written.index, 0, 0, 0, written.path }, statuses[i], false,
			written.replacement->RescuePath());
		return;
	}
}


void
TRdefImportWriter::_Fail(const Job& job, status_t status, bool inputFailed,
	const std::string& rescuePath)
{
	std::lock_guard<std::mutex> lock(fLock);
	// The lowest index wins, whichever thread comes first: after failures at 5, 3 and 7, the one
	// at 3 stands.
	if (fFailed && fFailedIndex < job.index)
		return;
	fFailed = true;
	fFailedIndex = job.index;
	fStatus = status;
	fInputFailed = inputFailed;
	fFailedPath = job.path;
	fRescuePath = rescuePath;
}
