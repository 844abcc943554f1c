/*
 * Builds paths out of real folders: a file's folder goes through realpath, its last component is
 * left alone, and relative forms come from comparing the resolved paths as text.
 */
#include "TRdefPaths.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace {

std::string
folder_part(const std::string& path)
{
	const size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return ".";
	return slash == 0 ? "/" : path.substr(0, slash);
}


std::string
leaf_part(const std::string& path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}


// Failure is silent: a folder that cannot be resolved comes back as given, possibly relative.
std::string
real(const std::string& folder)
{
	char resolved[PATH_MAX];
	return realpath(folder.c_str(), resolved) != nullptr ? resolved : folder;
}

}	// namespace


std::string
TRdefPaths::RealFolderOf(const std::string& path)
{
	return real(folder_part(path));
}


std::string
TRdefPaths::Resolved(const std::string& path)
{
	const std::string folder = RealFolderOf(path);
	// Root is emptied first, since "/" + "/" + "a" would start with two slashes.
	return (folder == "/" ? "" : folder) + "/" + leaf_part(path);
}


std::string
TRdefPaths::Relative(const std::string& folder, const std::string& file)
{
	const std::filesystem::path relative = std::filesystem::path(
		Resolved(file)).lexically_relative(real(folder));
	// Empty when one path is absolute and the other is not; the resolved path then stands in.
	return relative.empty() ? Resolved(file) : relative.string();
}


std::string
TRdefPaths::FolderPrefix(const std::string& fromFolder,
	const std::string& folder)
{
	const std::filesystem::path relative = std::filesystem::path(real(folder))
		.lexically_relative(real(fromFolder));
	if (relative.empty())
		return real(folder) + "/";
	return relative == "." ? "" : relative.string() + "/";
}
