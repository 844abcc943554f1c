// Path text helpers shared by the storage classes. Normalising works on
// the text: absolute (relative paths taken against the current folder),
// no ".", "..", empty or trailing components. Links are not resolved.
// The original platform's limits hold: a path of B_PATH_NAME_LENGTH bytes
// or more, or a component of B_FILE_NAME_LENGTH or more, gives
// B_NAME_TOO_LONG, so that callers' fixed-size buffers always suffice.
#ifndef _STORAGE_PATHS_H
#define _STORAGE_PATHS_H

#include <SupportDefs.h>

#include <string>

struct entry_ref;

namespace BPrivate {

status_t normalize_path(const char* path, std::string* result);

// Whether path is absolute and normal as it stands, "/" itself aside; its
// length then goes to *length.
bool is_normal_path(const char* path, size_t* length);

// path normalised; folder receives all but the last component ("/" for a
// top-level entry), leaf the last one. "/" itself gives folder "/" and
// leaf "".
void split_path(const std::string& path, std::string* folder,
	std::string* leaf);

// folder + "/" + relative, with no doubled slash.
std::string join_path(const std::string& folder, const std::string& relative);

// Whether path is folder itself or lies below it (both normalised).
bool path_is_within(const std::string& path, const std::string& folder);

// The normalised path of the entry a reference names; B_ENTRY_NOT_FOUND
// when its folder is gone, B_BAD_VALUE for a reference without a usable
// name.
status_t path_for_ref(const entry_ref* ref, std::string* path);

}	// namespace BPrivate

#endif	// _STORAGE_PATHS_H
