// Taking path strings apart at their last "/" and ".", and converting
// between entry references and paths.
#ifndef KOV_PATH_UTILS_H
#define KOV_PATH_UTILS_H

#include "tools/FileBody.h"

#include <Entry.h>
#include <Path.h>

#include <cstddef>
#include <string>

// The bytes after the last "/", or the whole path when it has none.
std::string extract_file_name(const std::string& path);

// The bytes up to and including the last "/", or "" when it has none.
std::string extract_file_path(const std::string& path);

// The size of the buffer that reext's callers pass: any file name with an
// extension of its own length fits.
const size_t gcReextBufferSize = 2 * B_FILE_NAME_LENGTH;

// name with its extension (from its last ".") replaced by ext.
std::string reext(const std::string& name, const char* ext);

// The same into dst, which may be the same buffer as name. The name is
// never cut: a cut name would name another file. A result too long for
// the name itself fails later, where the file is made; one that does not
// fit dstSize leaves dst untouched and answers NULL. Returns dst.
char* reext(const char* name, const char* ext, char* dst,
	size_t dstSize = gcReextBufferSize);

// The path of the entry ref names (a link at its end not followed); an
// unset BPath when ref names no valid entry.
BPath path_for_ref(const entry_ref* ref);

// Stores in ref the reference of the entry name inside the folder dir; the
// entry need not exist. When dir is no folder, ref is left as it was.
// Answers true in every case.
bool get_ref(const entry_ref& dir, const char* name, entry_ref* ref);

#endif	// KOV_PATH_UTILS_H
