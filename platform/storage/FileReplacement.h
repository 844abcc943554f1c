// The one way every writer of this project replaces a file: the new
// content is written beside the final file under a temporary name and
// renamed over it once it is complete and synced, so a failure at any
// point leaves the old file as it was.
//
//	FileReplacement replacement;
//	status_t status = replacement.Begin(path);
//	... write into replacement.File() ...
//	if (status == B_OK)
//		status = replacement.Commit();
//
// An object that is destroyed (or aborted) before Commit removes its
// temporary file; the old file is never touched. Errors are status codes;
// the caller names the file it was given when it reports one.
//
// What the replaced file was stays: a symbolic link is followed and the
// file it names is replaced (the link stays a link); the permission bits,
// the owner (as far as the process may give it) and the extended
// attributes go over to the new file. A file the process may not write is
// refused with B_PERMISSION_DENIED, even where its folder is writable.
//
// Two kinds of file cannot be replaced by a rename without breaking
// something: a file with several hard links (the other names would keep
// the old content) and one in a folder where no new file can be made. Such
// a file is written in its own place (InPlace() answers true), and still
// only once the new content is complete: File() is then a temporary file
// (beside, or in the user's temporary folder when the file's own folder is
// closed), and Commit syncs it, keeps it as the file's rescue copy, copies
// it over the file in the room reserved for it, cuts and syncs the file,
// and only then removes the rescue copy. A failure before the copy leaves
// the old file; one during it (an I/O error, a kill) leaves the rescue
// copy, which the next Begin on that file, or FinishRescue, copies over it
// before anything else. SIGINT, SIGTERM and SIGHUP wait on the writing
// thread until the copy is done. Whatever the caller reads meanwhile, the file
// itself included under another name, is the old content.
//
// Files that are not regular (a device, a pipe) have no content to lose:
// they are written straight, in place.
//
// Every Begin also removes the temporary files left in the folder it
// writes into by writers that are gone (a kill, a crash); rescue copies
// stay until they are used.
#ifndef _FILE_REPLACEMENT_H
#define _FILE_REPLACEMENT_H

#include <File.h>
#include <SupportDefs.h>

#include <span>
#include <string>
#include <vector>

class FileReplacement {
public:
							FileReplacement();
							~FileReplacement();

							FileReplacement(const FileReplacement&) = delete;
			FileReplacement& operator=(const FileReplacement&) = delete;

	// Starts the replacement of path, which need not exist yet. The file
	// to write is then File(), opened for reading and writing and empty.
	// B_IS_A_DIRECTORY for a folder, B_PERMISSION_DENIED for a file the
	// process may not write.
			status_t		Begin(const char* path);

	// As Begin, but for a file written in place File() starts with a copy
	// of its content, for the caller to rewrite (and cut with SetSize) as
	// it needs. A file written beside starts empty all the same.
			status_t		BeginKeepingContent(const char* path);

	// The file the new content goes into.
			BFile&			File();

	// The file that is replaced (a symbolic link followed to its target).
			const char*		FinalPath() const;

	// True when the file is written in its own place (see above).
			bool			InPlace() const;

	// Syncs the new content and puts it in the final file's place. On
	// failure the old file is as it was and the temporary file is gone, or
	// a file written in place failed during the copy: RescuePath() then
	// names the complete new content.
			status_t		Commit();

	// Not part of any original interface: commits several replacements as
	// one step, each as safe as its own Commit: every new content is on
	// the disk before any file is renamed into its place (the syncs under
	// way together, or for a batch of at least kFlushedAsOneCount files
	// under kFlushedAsOneSize bytes on one file system one flush of it);
	// each folder is synced once after the renames. statuses[i] answers
	// for replacements[i] what its Commit would have; a file written in
	// place commits alone.
	static	void			CommitTogether(
								std::span<FileReplacement* const> replacements,
								std::span<status_t> statuses);

	// Where the complete content of a file that failed to be written in
	// its place is kept, after Commit or Begin failed; empty otherwise.
			const char*		RescuePath() const;

	// Drops the new content; the old file stays as it was.
			void			Abort();

	// For command-line tools: SIGINT, SIGTERM and SIGHUP remove every
	// temporary file still being written before the process ends by the
	// signal as it would have. Signals the process ignores stay ignored.
	static	status_t		RemoveTemporaryFilesOnInterrupt();

	// Finishes a write in place of the file at path that was cut short,
	// from its rescue copy, and removes the copy; for a reader that wants
	// the file whole before it reads it. B_OK when there is nothing to
	// finish. On failure rescuePath (if given) receives where the rescue
	// copy is kept.
	static	status_t		FinishRescue(const char* path,
								std::string* rescuePath = nullptr);

	// Whether a rescue copy of the file at path waits to be finished
	// from, and where; for a caller that tells the user after a failure.
	static	bool			FindRescue(const char* path,
								std::string* rescuePath);

	static	constexpr size_t	kFlushedAsOneCount = 8;
	static	constexpr off_t		kFlushedAsOneSize = 8 * 1024 * 1024;

private:
	enum Way { kBeside, kInPlace, kStraight };

			status_t		_Begin(const char* path, bool keepContent);
			status_t		_BeginStraight(bool keepContent);
			status_t		_BeginInPlace(bool keepContent, bool folderClosed);
			status_t		_BeginBeside(const std::string& folder);
			status_t		_CarryOverMetadata();
			status_t		_SyncBeside();
			status_t		_RenameBeside();
	static	void			_SyncAllBeside(
								std::span<FileReplacement* const> replacements,
								const std::vector<size_t>& indices,
								std::span<status_t> statuses);
	static	bool			_FlushedAsOne(
								std::span<FileReplacement* const> replacements,
								const std::vector<size_t>& indices);
	static	void			_FlushFileSystem(
								std::span<FileReplacement* const> replacements,
								const std::vector<size_t>& indices,
								std::span<status_t> statuses);
			status_t		_CommitInPlace();
			void			_Drop();

			BFile			fFile;
			std::string		fFinalPath;
			std::string		fTempPath;
			std::string		fRescuePath;
	// Our own descriptor of the temporary file, for its metadata and sync.
			int				fTempFD = -1;
	// The file written in place, open from Begin on.
			int				fFinalFD = -1;
			int				fRegistrySlot = -1;
			Way				fWay = kBeside;
			bool			fExists = false;
			bool			fActive = false;
};

#endif	// _FILE_REPLACEMENT_H
