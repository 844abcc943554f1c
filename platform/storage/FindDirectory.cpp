/*
 * Both public calls go through find_folder, which asks folder_path for the path as text,
 * normalises it in a BPath and, when wanted, creates the folder. The environment is read anew at
 * each call, so a changed variable shows in the next answer. The caller's result is written only
 * once these steps have succeeded.
 */
#include <FindDirectory.h>

#include <Directory.h>
#include <Path.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {

// An environment variable that holds an absolute path; others (unset,
// empty, relative) are ignored, as the desktop conventions ask.
bool
absolute_variable(const char* name, std::string* value)
{
	const char* text = getenv(name);
	if (text == nullptr || text[0] != '/')
		return false;
	*value = text;
	return true;
}


status_t
home_folder(std::string* home)
{
	if (absolute_variable("HOME", home))
		return B_OK;
	long size = sysconf(_SC_GETPW_R_SIZE_MAX);
	// sysconf gives -1 when the system names no limit; 16384 bytes serve then. The strings in
	// entry point into this buffer, so pw_dir has to be copied out before the function returns.
	std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
	passwd entry;
	passwd* found = nullptr;
	int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(),
		&found);
	if (error != 0)
		return be_status_from_errno(error);
	// getpwuid_r reports a user without an entry as success with a null result, so found needs a
	// check of its own.
	if (found == nullptr || found->pw_dir == nullptr
		|| found->pw_dir[0] != '/') {
		return B_ENTRY_NOT_FOUND;
	}
	*home = found->pw_dir;
	return B_OK;
}


status_t
folder_path(directory_which which, std::string* path)
{
	switch (which) {
		case B_USER_DIRECTORY:
			return home_folder(path);
		case B_USER_SETTINGS_DIRECTORY:
		{
			if (absolute_variable("XDG_CONFIG_HOME", path))
				return B_OK;
			status_t status = home_folder(path);
			if (status == B_OK)
				*path += "/.config";
			return status;
		}
		case B_SYSTEM_TEMP_DIRECTORY:
			if (!absolute_variable("TMPDIR", path))
				*path = "/tmp";
			return B_OK;
	}
	return B_BAD_VALUE;
}


status_t
find_folder(directory_which which, bool createIt, BPath* result)
{
	std::string path;
	status_t status = folder_path(which, &path);
	if (status != B_OK)
		return status;
	BPath normalized(path.c_str());
	if (normalized.InitCheck() != B_OK)
		return normalized.InitCheck();
	if (createIt) {
		// Private to the user, as the desktop conventions ask for the
		// folders they create.
		status = create_directory(normalized.Path(), 0700);
		if (status != B_OK)
			return status;
	}
	*result = normalized;
	return B_OK;
}

}	// namespace


status_t
find_directory(directory_which which, BPath* path, bool createIt,
	BVolume* /*volume*/)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	return find_folder(which, createIt, path);
}


status_t
find_directory(directory_which which, dev_t /*volume*/, bool createIt,
	char* returnedPath, int32 pathLength)
{
	if (returnedPath == nullptr || pathLength <= 0)
		return B_BAD_VALUE;
	BPath path;
	status_t status = find_folder(which, createIt, &path);
	if (status != B_OK)
		return status;
	size_t length = strlen(path.Path());
	// The length leaves out the terminating null, hence >=: "/tmp" has length 4 and needs a
	// pathLength of 5. With createIt the folder has already been made when this returns
	// B_NAME_TOO_LONG.
	if (length >= static_cast<size_t>(pathLength))
		return B_NAME_TOO_LONG;
	memcpy(returnedPath, path.Path(), length + 1);
	return B_OK;
}
