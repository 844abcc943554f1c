/*
 * Lists the places a name may stand for in order of preference and settles on the first that
 * exists, judged by asking for its size.
 */
#include "TRdefSearchPath.h"

#include "TRdefFileAccess.h"

#include <Errors.h>


namespace {

std::string
folder_of(const std::string& file)
{
	const size_t slash = file.rfind('/');
	if (slash == std::string::npos)
		return ".";
	if (slash == 0)
		return "/";
	return file.substr(0, slash);
}


std::string
joined(const std::string& folder, const std::string& name)
{
	if (!folder.empty() && folder.back() == '/')
		return folder + name;
	return folder + "/" + name;
}

}	// namespace


TRdefSearchPath::TRdefSearchPath(TRdefFileAccess& access,
	std::vector<std::string> folders)
	:
	fAccess(access),
	fFolders(std::move(folders))
{
}


status_t
TRdefSearchPath::Find(const std::string& name, const std::string& namingFile,
	std::string* path) const
{
	if (name.empty())
		return B_ENTRY_NOT_FOUND;
	std::vector<std::string> candidates;
	if (name[0] == '/')
		candidates.push_back(name);
	else {
		// The naming file's own folder goes first, so a neighbour wins over a file of the same
		// name in a search folder.
		candidates.push_back(joined(folder_of(namingFile), name));
		for (const std::string& folder : fFolders)
			candidates.push_back(joined(folder, name));
	}
	for (const std::string& candidate : candidates) {
		off_t size;
		const status_t status = fAccess.GetSize(candidate, &size);
		// Any other error ends the search with path set, so a later folder cannot hide it.
		if (status == B_ENTRY_NOT_FOUND)
			continue;
		*path = candidate;
		return status;
	}
	return B_ENTRY_NOT_FOUND;
}
