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
// a file is written in its own place (InPlace() answers true): Begin
// empties it and the content goes straight into it, so a failure there
// leaves it short. Files that are not regular (a device, a pipe) are
// written in place as well.
#ifndef _FILE_REPLACEMENT_H
#define _FILE_REPLACEMENT_H

#include <File.h>
#include <SupportDefs.h>

#include <string>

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

	// As Begin, but a file written in place keeps its content for the
	// caller to rewrite (and cut with SetSize) as it needs. A file written
	// beside starts empty all the same.
			status_t		BeginKeepingContent(const char* path);

	// The file the new content goes into.
			BFile&			File();

	// The file that is replaced (a symbolic link followed to its target).
			const char*		FinalPath() const;

	// True when the file is written in its own place (see above).
			bool			InPlace() const;

	// Syncs the new content and puts it in the final file's place. On
	// failure nothing of the old file is lost and the temporary file is
	// gone.
			status_t		Commit();

	// Drops the new content; the old file stays as it was.
			void			Abort();

	// For command-line tools: SIGINT, SIGTERM and SIGHUP remove every
	// temporary file still being written before the process ends by the
	// signal as it would have. Signals the process ignores stay ignored.
	static	status_t		RemoveTemporaryFilesOnInterrupt();

private:
			status_t		_Begin(const char* path, bool keepContent);
			status_t		_BeginInPlace(bool keepContent);
			status_t		_BeginBeside();
			status_t		_CarryOverMetadata();
			void			_Drop();

			BFile			fFile;
			std::string		fFinalPath;
			std::string		fTempPath;
	// Our own descriptor of the temporary file, for its metadata and sync.
			int				fTempFD = -1;
			int				fRegistrySlot = -1;
			bool			fExists = false;
			bool			fInPlace = false;
			bool			fActive = false;
};

#endif	// _FILE_REPLACEMENT_H
