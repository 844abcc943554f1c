/*
 * Cuts the folders and the last extension off a path by searching its text alone.
 */
#include "tools/FileBody.h"


std::string
extract_file_body(const std::string& path)
{
	const size_t slash = path.rfind('/');
	const size_t start = slash == std::string::npos ? 0 : slash + 1;
	size_t end = path.rfind('.');
	if (end == std::string::npos || end < start)
		end = path.size();
	return path.substr(start, end - start);
}
