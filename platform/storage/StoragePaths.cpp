#include "StoragePaths.h"

#include <Entry.h>
#include <StorageDefs.h>

#include "FolderPathCache.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace BPrivate {

namespace {

status_t
current_folder(std::string* result)
{
	std::vector<char> buffer(1024);
	while (getcwd(buffer.data(), buffer.size()) == nullptr) {
		// ERANGE only says that the buffer was too small, so it doubles until the path fits;
		// another error ends the search.
		if (errno != ERANGE)
			return be_status_from_errno(errno);
		buffer.resize(buffer.size() * 2);
	}
	*result = buffer.data();
	return B_OK;
}

}	// namespace


// Whether an absolute path is normal already: no empty, "." or ".."
// component, no trailing slash, and within the limits. Most paths the kits
// meet come from other normalised paths; they need no taking apart.
bool
is_normal_path(const char* path, size_t* length)
{
	if (path[0] != '/')
		return false;
	const size_t size = strlen(path);
	if (size >= B_PATH_NAME_LENGTH)
		return false;
	// From slash to slash, the library's search being faster than a look
	// at every byte.
	const char* const end = path + size;
	for (const char* component = path + 1; ; ) {
		const char* slash = static_cast<const char*>(
			memchr(component, '/', size_t(end - component)));
		const char* componentEnd = slash != nullptr ? slash : end;
		const size_t componentSize = size_t(componentEnd - component);
		if (componentSize == 0 || componentSize >= B_FILE_NAME_LENGTH
			|| (componentSize == 1 && component[0] == '.')
			|| (componentSize == 2 && component[0] == '.'
				&& component[1] == '.')) {
			// "/" alone is left to the full treatment.
			return false;
		}
		if (slash == nullptr)
			break;
		component = slash + 1;
	}
	*length = size;
	return true;
}


status_t
normalize_path(const char* path, std::string* result)
{
	if (path == nullptr || *path == '\0')
		return B_BAD_VALUE;
	size_t length = 0;
	if (is_normal_path(path, &length)) {
		result->assign(path, length);
		return B_OK;
	}

	std::string input;
	if (path[0] != '/') {
		status_t status = current_folder(&input);
		if (status != B_OK)
			return status;
		input += '/';
	}
	input += path;

	std::vector<std::string> components;
	size_t start = 0;
	while (start <= input.size()) {
		size_t end = input.find('/', start);
		if (end == std::string::npos)
			end = input.size();
		std::string component = input.substr(start, end - start);
		start = end + 1;
		if (component.empty() || component == ".")
			continue;
		if (component == "..") {
			// The parent of the root is the root.
			if (!components.empty())
				components.pop_back();
			continue;
		}
		if (component.size() >= B_FILE_NAME_LENGTH)
			return B_NAME_TOO_LONG;
		components.push_back(std::move(component));
	}

	std::string normalized;
	for (const std::string& component : components) {
		normalized += '/';
		normalized += component;
	}
	if (normalized.empty())
		normalized = "/";
	if (normalized.size() >= B_PATH_NAME_LENGTH)
		return B_NAME_TOO_LONG;
	*result = std::move(normalized);
	return B_OK;
}


// folder must not be the same string as path, because it is written before leaf is cut out of
// path.
void
split_path(const std::string& path, std::string* folder, std::string* leaf)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos) {
		*folder = ".";
		*leaf = path;
		return;
	}
	*folder = slash == 0 ? "/" : path.substr(0, slash);
	*leaf = path.substr(slash + 1);
}


std::string
join_path(const std::string& folder, const std::string& relative)
{
	if (folder.empty() || folder.back() == '/')
		return folder + relative;
	return folder + "/" + relative;
}


bool
path_is_within(const std::string& path, const std::string& folder)
{
	// The root ends in its own slash, so the general test, which wants a slash right after the
	// folder's text, would turn "/a" down.
	if (folder == "/")
		return !path.empty() && path[0] == '/';
	// The slash test keeps "/ab" from counting as inside "/a": path[2] is 'b'.
	return path == folder
		|| (path.size() > folder.size() && path[folder.size()] == '/'
			&& path.compare(0, folder.size(), folder) == 0);
}



status_t
path_for_ref(const entry_ref* ref, std::string* path)
{
	// The name has to be a single component. "." and ".." pass here and are resolved by
	// normalize_path.
	if (ref == nullptr || ref->name == nullptr || *ref->name == '\0'
		|| strchr(ref->name, '/') != nullptr) {
		return B_BAD_VALUE;
	}
	std::string folder;
	status_t status = FolderPathCache::Default().Lookup(ref->device,
		ref->directory, &folder);
	if (status != B_OK)
		return status;
	return normalize_path(join_path(folder, ref->name).c_str(), path);
}

}	// namespace BPrivate
