// Writing a file in its own place from a complete copy of its new content,
// and the rescue copy that makes that safe.
//
// A file that cannot be replaced by a rename is written in place only
// once its whole new content lies synced in another file. That file is
// then renamed to the destination's rescue copy, named after the
// destination's device, inode and birth time:
// ".pelko-rescue-DEVICE-INODE-BIRTH". The name alone ties it to one file,
// whatever path that file is given later, and a file made later in the
// same inode has another birth. The rescue copy is removed only once the
// file has its new content on the disk; one found later is finished from,
// and only when it is ours (owned by this user, private, one name, a
// regular file).
#ifndef _IN_PLACE_COPY_H
#define _IN_PLACE_COPY_H

#include <SupportDefs.h>

#include <string>

#include <sys/types.h>

namespace BPrivate {
namespace in_place_copy {

// The name of the rescue copy of the file open as fd.
status_t rescue_name_of(int fd, std::string* name);

// Whether one of folders holds something under the name of the rescue
// copy of the file at path, and where (found may be nullptr): a look that
// opens nothing.
bool find_rescue(const char* path, const std::string* folders,
	int folderCount, std::string* found);

// Copies the first size bytes of from over the content of to, cuts to at
// size and syncs it. The room for the new content is reserved first, so
// that a full disk fails the copy before to is touched; *touched tells
// whether to may have changed.
status_t copy_over(int from, int to, off_t size, bool* touched);

// Copies all of from into the empty file to, both at their start.
status_t copy_whole(int from, int to);

// Looks for the rescue copy of the file open as destination in each of
// folders; finishes the file from the first one found and removes it.
// B_OK also when there is none. On failure *rescuePath names the rescue
// copy that is kept.
status_t finish_rescue(int destination, const std::string* folders,
	int folderCount, std::string* rescuePath);

// Makes sure what a folder holds (a rename, a removal) is on the disk,
// where the folder can be opened.
status_t sync_folder(const std::string& folder);

// For tests: called after every piece copied over a file, with the bytes
// copied so far and the size. nullptr turns it off.
typedef void (*CopyHook)(off_t copied, off_t size);
void set_copy_hook(CopyHook hook);

}	// namespace in_place_copy
}	// namespace BPrivate

#endif	// _IN_PLACE_COPY_H
