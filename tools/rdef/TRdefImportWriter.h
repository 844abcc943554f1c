// Writes the files a decompiled definition imports, each a piece of the
// input copied into a file of its own, on a few threads. Every file is
// replaced safely. Small files are committed together, a batch at a time
// (a full batch takes one flush of the disk for all its content, then the
// renames, then one sync of the folder, in place of two syncs per file); a
// large one is committed on its own as soon as it is written, its sync
// overlapping the others' work.
//
// The files are written in any order, but the outcome is that of the
// first failure in the order they were added; the files after a failure
// are not written. Each worker copies through a buffer of kPiece bytes.
#ifndef T_RDEF_IMPORT_WRITER_H
#define T_RDEF_IMPORT_WRITER_H

#include <File.h>
#include <FileReplacement.h>
#include <Resources.h>
#include <SupportDefs.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TRdefImportWriter {
public:
	static	constexpr size_t kPiece = 1024 * 1024;
	// Files written and waiting to be committed, at most: each holds its
	// descriptors open until then.
	static	constexpr size_t kBatch = 64;
	// Files of this size and more are committed on their own.
	static	constexpr uint64 kCommittedAlone
								= FileReplacement::kFlushedAsOneSize;

	// The resources are read from input, which must stay set until Finish.
							TRdefImportWriter(BResources& input);
	// Finishes what is under way.
							~TRdefImportWriter();

							TRdefImportWriter(const TRdefImportWriter&)
								= delete;
			TRdefImportWriter& operator=(const TRdefImportWriter&) = delete;

	// The data of the resource (its first of that type and ID), size
	// bytes, becomes the file at path.
			void			Add(type_code type, int32 id, uint64 size,
								const std::string& path);
	// Whether a file has failed already.
			bool			Failed() const { return fFailed; }

	// Waits for every file: B_OK, or the first failure's status with the
	// file it concerns (the input, when it ended before the piece did)
	// and, for a file that failed in its own place, where its complete
	// content is kept.
			status_t		Finish();
			bool			InputFailed() const { return fInputFailed; }
	const	std::string&	FailedPath() const { return fFailedPath; }
	const	std::string&	RescuePath() const { return fRescuePath; }

private:
	struct Job {
		size_t			index;
		type_code		type;
		int32			id;
		uint64			size;
		std::string		path;
	};

	// A file written, not yet committed.
	struct Written {
		size_t			index;
		std::string		path;
		std::unique_ptr<FileReplacement> replacement;
	};

			void			_Work();
			void			_Write(const Job& job, std::vector<uint8>& buffer);
	// Commits what is written, when there is a batch of it or force.
			void			_Commit(bool force);
			void			_Fail(const Job& job, status_t status,
								bool inputFailed,
								const std::string& rescuePath);

			BResources&		fInput;
			std::mutex		fLock;
			std::condition_variable fWake;
			std::deque<Job>	fJobs;
			size_t			fAdded = 0;
			bool			fClosing = false;
			std::vector<std::thread> fWorkers;
	// Under fLock; one batch is committed at a time, under fCommitLock.
			std::vector<Written> fWritten;
			std::mutex		fCommitLock;
			std::atomic<bool> fFailed = false;
	// The first failure in the order of the files, under fLock.
			size_t			fFailedIndex = 0;
			status_t		fStatus = B_OK;
			bool			fInputFailed = false;
			std::string		fFailedPath;
			std::string		fRescuePath;
};

#endif	// T_RDEF_IMPORT_WRITER_H
