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
			status_t		Begin(const char* path);

	// The file the new content goes into.
			BFile&			File();

	// The file that is replaced (a symbolic link followed to its target).
			const char*		FinalPath() const;

	// True when the file is written in its own place (see Begin).
			bool			InPlace() const;

	// Syncs the new content and puts it in the final file's place. On
	// failure nothing of the old file is lost and the temporary file is
	// gone.
			status_t		Commit();

	// Drops the new content; the old file stays as it was.
			void			Abort();

private:
			BFile			fFile;
			std::string		fFinalPath;
			std::string		fTempPath;
			bool			fInPlace = false;
			bool			fActive = false;
};

#endif	// _FILE_REPLACEMENT_H
