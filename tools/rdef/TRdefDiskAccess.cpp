/*
 * Answers requests for content, size and identity from the disk; each call opens or resolves its
 * path afresh, and nothing is kept between calls.
 */
#include "TRdefDiskAccess.h"

#include <Errors.h>
#include <File.h>

#include <climits>
#include <cstdlib>


status_t
TRdefDiskAccess::ReadFile(const std::string& path, size_t limit,
	std::string* content)
{
	BFile file(path.c_str(), B_READ_ONLY);
	off_t size = 0;
	status_t status = file.InitCheck();
	if (status == B_OK)
		status = file.GetSize(&size);
	if (status != B_OK)
		return status;
	// Checked before the string is allocated, so a huge file costs no memory; a size equal to
	// limit still passes.
	if ((uint64)size > limit)
		return B_FILE_TOO_LARGE;
	content->assign(size_t(size), '\0');
	const ssize_t read = file.ReadAt(0, content->data(), size_t(size));
	if (read < 0)
		return status_t(read);
	if (read != size)
		return B_PARTIAL_READ;
	return B_OK;
}


status_t
TRdefDiskAccess::GetSize(const std::string& path, off_t* size)
{
	BFile file(path.c_str(), B_READ_ONLY);
	status_t status = file.InitCheck();
	if (status != B_OK)
		return status;
	return file.GetSize(size);
}


std::string
TRdefDiskAccess::Identity(const std::string& path)
{
	// realpath allocates its result, which has to be released with free; a path it cannot resolve
	// stands for itself.
	char* resolved = realpath(path.c_str(), NULL);
	if (resolved == NULL)
		return path;
	std::string identity = resolved;
	free(resolved);
	return identity;
}
