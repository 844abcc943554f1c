/*
 * Path strings are cut by plain text search without touching the disk, while conversions between
 * references and paths ask the file system. Both forms of reext share one rule, since the buffer
 * form calls the string form.
 */
#include "lib/KOVPathUtils.h"

#include <Directory.h>

#include <algorithm>
#include <cstring>


std::string
extract_file_name(const std::string& path)
{
	const size_t slash = path.rfind('/');
	// A path ending in "/" gives an empty name.
	return slash == std::string::npos ? path : path.substr(slash + 1);
}


std::string
extract_file_path(const std::string& path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? std::string() : path.substr(0,
		slash + 1);
}


std::string
reext(const std::string& name, const char* ext)
{
	std::string result(name);
	const size_t dot = result.rfind('.');
	// The dot is kept or added here, so ext comes without one: with "txt", "a.tar.gz" becomes
	// "a.tar.txt" and "README" becomes "README.txt".
	if (dot == std::string::npos)
		result += '.';
	else
		result.erase(dot + 1);
	result += ext;
	return result;
}


char*
reext(const char* name, const char* ext, char* dst, size_t dstSize)
{
	// Built aside, because dst may be name itself.
	const std::string result = reext(std::string(name), ext);
	// Equality is refused too, because the terminator needs a byte: a dstSize of 8 holds at most 7
	// characters.
	if (result.size() >= dstSize)
		return nullptr;
	memcpy(dst, result.c_str(), result.size() + 1);
	return dst;
}


BPath
path_for_ref(const entry_ref* ref)
{
	BPath path;
	if (ref == nullptr)
		return path;
	// GetPath may leave a half-set path behind when it fails; only a
	// whole answer is handed on.
	BEntry entry(ref, false);
	BPath found;
	if (entry.InitCheck() == B_OK && entry.GetPath(&found) == B_OK)
		path = found;
	return path;
}


bool
get_ref(const entry_ref& dir, const char* name, entry_ref* ref)
{
	BDirectory directory(&dir);
	if (directory.InitCheck() != B_OK || name == nullptr || ref == nullptr)
		return true;

	BEntry entry(&directory, name, false);
	// Filled aside so that a failed lookup leaves the caller's ref unchanged.
	entry_ref found;
	if (entry.InitCheck() == B_OK && entry.GetRef(&found) == B_OK)
		*ref = found;
	return true;
}
