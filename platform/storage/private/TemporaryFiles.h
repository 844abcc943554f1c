// The temporary files of a replacement: where they go, what they are
// called and how a later write tells one whose writer is gone.
//
// A temporary file is named ".pelko-PID-START-RANDOM": the process that
// writes it and that process's start (in clock ticks since boot, so that
// a later process with the same ID is not taken for it). The writer also
// holds a lock on it for as long as it writes, which tells across process
// namespaces where the ID cannot. A file whose process is gone and whose
// lock is free is stale. Rescue copies (see InPlaceCopy.h) have names of
// their own and are never taken for stale.
#ifndef _TEMPORARY_FILES_H
#define _TEMPORARY_FILES_H

#include <SupportDefs.h>

#include <string>

#include <sys/types.h>

namespace BPrivate {
namespace temporary_files {

// The user's folder for temporary files, for a file whose own folder
// takes none: $TMPDIR when it names a folder by an absolute path, else
// /tmp.
std::string user_folder();

// Makes a new temporary file in folder, opened for reading and writing
// and locked while *fd stays open. mode as for open(2).
status_t create(const std::string& folder, mode_t mode, std::string* path,
	int* fd);

// Removes the temporary files of this user in folder whose writer is gone.
// Best effort: a file that cannot be looked at stays.
void remove_stale(const std::string& folder);

// Takes the writer's lock on the file open for writing as fd, held until
// that descriptor is closed. B_BUSY when another open file holds it (a
// live writer); B_OK also where the file system keeps no locks.
status_t lock(int fd);

}	// namespace temporary_files
}	// namespace BPrivate

#endif	// _TEMPORARY_FILES_H
