#include "build/IncludeChecker.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace pelko_test {

namespace {

// Where the tests find their helpers: a test includes "common/TestSupport.h"
// for tests/common/TestSupport.h.
constexpr const char* kTestsFolder = "tests";
// A kit's headers that only it may include.
constexpr const char* kPrivateFolder = "private";
// Programs that try the kits' readers from the inside.
constexpr const char* kFuzzFolder = "tests/fuzz";


bool
within(const std::string& folder, const std::string& top)
{
	return folder == top || (folder.size() > top.size()
		&& folder.compare(0, top.size(), top) == 0
		&& folder[top.size()] == '/');
}


bool
ends_with(const std::string& text, const std::string& end)
{
	return text.size() >= end.size()
		&& text.compare(text.size() - end.size(), end.size(), end) == 0;
}


std::string
folder_of(const std::string& file)
{
	return fs::path(file).parent_path().generic_string();
}


bool
is_private(const std::string& file)
{
	const std::string folder = folder_of(file);
	return folder == kPrivateFolder
		|| ends_with(folder, std::string("/") + kPrivateFolder);
}


// The folder a file belongs to: a kit's private headers belong to the kit.
std::string
owner_of(const std::string& file)
{
	const std::string folder = folder_of(file);
	if (!is_private(file))
		return folder;
	return fs::path(folder).parent_path().generic_string();
}


// Build folders at the top, hidden folders and the fake trees the tests
// of this checker read are not part of the tree.
bool
skipped_folder(const fs::path& relative)
{
	const std::string name = relative.filename().string();
	if (name.empty() || name[0] == '.' || name == "fixtures")
		return true;
	return relative.parent_path().empty() && name.rfind("build", 0) == 0;
}


bool
source_file(const fs::path& path)
{
	const std::string extension = path.extension().string();
	return extension == ".h" || extension == ".cpp";
}


std::string
normal(const std::string& path)
{
	return fs::path(path).lexically_normal().generic_string();
}

}	// namespace


std::string
IncludeFault::Describe() const
{
	std::string text = file;
	if (line > 0)
		text += ":" + std::to_string(line);
	text += ": ";
	if (!include.empty())
		text += "#include " + include + ": ";
	return text + why;
}


IncludeChecker::IncludeChecker(fs::path root)
	:
	fRoot(std::move(root))
{
}


std::vector<IncludeFault>
IncludeChecker::Check()
{
	fFaults.clear();
	fUnlisted.clear();
	_IndexTree();
	if (!fTable.Read(fRoot / LayerTable::kPath)) {
		fFaults.push_back({ LayerTable::kPath, fTable.ErrorLine(), "",
			fTable.Error() });
		return fFaults;
	}
	for (const std::string& file : fFiles) {
		if (!_CheckFolder(file))
			continue;
		for (const Include& include : _ReadIncludes(file)) {
			const std::string target = _Resolve(file, include);
			if (target.empty())
				_CheckSystem(file, include);
			else
				_CheckInclude(file, include, target);
		}
	}
	return fFaults;
}


void
IncludeChecker::_IndexTree()
{
	fFiles.clear();
	fKnown.clear();
	fByName.clear();
	fs::recursive_directory_iterator walk(fRoot);
	for (auto entry = fs::begin(walk); entry != fs::end(walk); ++entry) {
		const fs::path relative = entry->path().lexically_relative(fRoot);
		if (entry->is_directory()) {
			if (skipped_folder(relative))
				walk.disable_recursion_pending();
			continue;
		}
		if (!entry->is_regular_file() || !source_file(relative))
			continue;
		const std::string file = relative.generic_string();
		fFiles.push_back(file);
		fKnown.insert(file);
		if (relative.extension() == ".h")
			fByName.emplace(relative.filename().string(), file);
	}
	std::sort(fFiles.begin(), fFiles.end());
}


std::vector<IncludeChecker::Include>
IncludeChecker::_ReadIncludes(const std::string& file) const
{
	std::vector<Include> includes;
	std::ifstream in(fRoot / file);
	std::string line;
	for (int number = 1; std::getline(in, line); number++) {
		size_t at = line.find_first_not_of(" \t");
		if (at == std::string::npos || line[at] != '#')
			continue;
		at = line.find_first_not_of(" \t", at + 1);
		if (at == std::string::npos || line.compare(at, 7, "include") != 0)
			continue;
		at = line.find_first_not_of(" \t", at + 7);
		if (at == std::string::npos || (line[at] != '"' && line[at] != '<'))
			continue;
		const bool quoted = line[at] == '"';
		const size_t end = line.find(quoted ? '"' : '>', at + 1);
		if (end == std::string::npos)
			continue;
		includes.push_back({ number, line.substr(at + 1, end - at - 1),
			quoted });
	}
	return includes;
}


// The file of the tree an include names, as the compiler finds it: beside
// the including file when quoted, then from the top of the tree or of the
// tests, then by its name in the kits' folders. Empty for a header of the
// system.
std::string
IncludeChecker::_Resolve(const std::string& file,
	const Include& include) const
{
	if (include.quoted) {
		const std::string folder = folder_of(file);
		const std::string beside = normal(folder.empty()
			? include.text : folder + "/" + include.text);
		if (fKnown.count(beside) > 0)
			return beside;
	}
	if (include.text.find('/') != std::string::npos) {
		const std::string fromTop = normal(include.text);
		if (fKnown.count(fromTop) > 0)
			return fromTop;
		const std::string fromTests = normal(std::string(kTestsFolder) + "/"
			+ include.text);
		return fKnown.count(fromTests) > 0 ? fromTests : std::string();
	}
	return _ByName(file, include.text);
}


// A header named without a folder: the including kit's own first, then a
// public one of a layer, then any.
std::string
IncludeChecker::_ByName(const std::string& file, const std::string& name)
	const
{
	const auto [first, last] = fByName.equal_range(name);
	if (first == last)
		return std::string();
	const std::string owner = owner_of(file);
	for (auto it = first; it != last; ++it) {
		if (owner_of(it->second) == owner)
			return it->second;
	}
	for (auto it = first; it != last; ++it) {
		if (!is_private(it->second) && fTable.Has(owner_of(it->second)))
			return it->second;
	}
	return first->second;
}


// A folder the table does not name is reported once, at its first file;
// its includes have no rule to keep.
bool
IncludeChecker::_CheckFolder(const std::string& file)
{
	const std::string folder = owner_of(file);
	if (fTable.Has(folder))
		return true;
	if (fUnlisted.insert(folder).second) {
		fFaults.push_back({ file, 0, "", folder + " is not in "
			+ std::string(LayerTable::kPath) });
	}
	return false;
}


void
IncludeChecker::_CheckSystem(const std::string& file, const Include& include)
{
	const std::string folder = owner_of(file);
	const std::string group = fTable.GroupOf(include.text);
	if (group.empty())
		_Fault(file, include, "a system header of no group");
	else if (!fTable.MayInclude(folder, group))
		_Fault(file, include, folder + " may not include " + group
			+ " headers");
}


void
IncludeChecker::_CheckInclude(const std::string& file,
	const Include& include, const std::string& target)
{
	_CheckPrivate(file, include, target);
	_CheckLayers(file, include, target);
}


void
IncludeChecker::_CheckPrivate(const std::string& file,
	const Include& include, const std::string& target)
{
	if (!is_private(target))
		return;
	const std::string kit = owner_of(target);
	if (owner_of(file) == kit) {
		if (!is_private(file) && ends_with(file, ".h"))
			_Fault(file, include, "a public header of " + kit
				+ " includes its private " + target);
		return;
	}
	const std::string folder = folder_of(file);
	if (within(folder, "tests/" + kit) || within(folder, kFuzzFolder))
		return;
	_Fault(file, include, target + " is private to " + kit);
}


void
IncludeChecker::_CheckLayers(const std::string& file,
	const Include& include, const std::string& target)
{
	const std::string from = owner_of(file);
	const std::string to = owner_of(target);
	if (!fTable.Has(to) || fTable.Reaches(from, to))
		return;
	if (fTable.Reaches(to, from))
		_Fault(file, include, to + " is above " + from);
	else
		_Fault(file, include, from + " does not use " + to);
}


void
IncludeChecker::_Fault(const std::string& file, const Include& include,
	std::string why)
{
	fFaults.push_back({ file, include.line, include.text, std::move(why) });
}

}	// namespace pelko_test
