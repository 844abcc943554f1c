/*
 * Parses a text table of folders and header groups, then answers questions about it. Read drops
 * the earlier result and hands each line to _ReadLine, which skips it, adds a group or adds a
 * folder; the first bad line ends the reading, with its reason and number kept by _Fail. The
 * lookups see only what was read, so they belong after a Read that returned true.
 */
#include "build/LayerTable.h"

#include <fstream>
#include <sstream>

namespace pelko_test {

namespace {

// The C++ standard library's headers have no extension.
const char* const kStandardGroup = "std";


std::vector<std::string>
words_of(const std::string& text)
{
	std::vector<std::string> words;
	std::istringstream in(text);
	for (std::string word; in >> word;)
		words.push_back(word);
	return words;
}


// Empty fields and blanks are kept, so there is one field more than there are bars: "lib |
// pelko_lib | - | std" has three bars and gives four fields.
std::vector<std::string>
fields_of(const std::string& line)
{
	std::vector<std::string> fields;
	size_t start = 0;
	for (;;) {
		const size_t bar = line.find('|', start);
		fields.push_back(line.substr(start, bar == std::string::npos
			? std::string::npos : bar - start));
		if (bar == std::string::npos)
			return fields;
		start = bar + 1;
	}
}


bool
matches(const std::string& pattern, const std::string& header)
{
	if (!pattern.empty() && pattern.back() == '*')
		return header.compare(0, pattern.size() - 1, pattern, 0,
			pattern.size() - 1) == 0;
	return header == pattern;
}

}	// namespace


const char* LayerTable::kPath = "cmake/Layers.txt";


bool
LayerTable::Read(const std::filesystem::path& file)
{
	fFolders.clear();
	fGroups.clear();
	fError.clear();
	fErrorLine = 0;
	std::ifstream in(file);
	if (!in)
		return _Fail(0, "cannot be read");
	std::string line;
	for (int number = 1; std::getline(in, line); number++) {
		if (!_ReadLine(line, number))
			return false;
	}
	return true;
}


bool
LayerTable::Has(const std::string& folder) const
{
	return fFolders.count(folder) > 0;
}


bool
LayerTable::Reaches(const std::string& from, const std::string& to) const
{
	if (from == to)
		return true;
	const auto found = fFolders.find(from);
	if (found == fFolders.end())
		return false;
	// Goes depth first through the used folders. It ends because _ReadFolder accepts only folders
	// already listed, which rules out a cycle.
	for (const std::string& used : found->second.uses) {
		if (Reaches(used, to))
			return true;
	}
	return false;
}


std::string
LayerTable::GroupOf(const std::string& header) const
{
	if (header.find('.') == std::string::npos)
		return kStandardGroup;
	// The first group with a fitting pattern wins, so the table's order decides where patterns
	// overlap.
	for (const auto& [group, patterns] : fGroups) {
		for (const std::string& pattern : patterns) {
			if (matches(pattern, header))
				return group;
		}
	}
	return std::string();
}


bool
LayerTable::MayInclude(const std::string& folder, const std::string& group)
	const
{
	const auto found = fFolders.find(folder);
	return found != fFolders.end() && found->second.groups.count(group) > 0;
}


bool
LayerTable::_ReadLine(const std::string& line, int number)
{
	const std::vector<std::string> words = words_of(line);
	// Blank lines and comments are skipped, but still count in the line numbers of errors.
	if (words.empty() || words.front()[0] == '#')
		return true;
	if (words.front() == "headers")
		return _ReadGroup(words, number);
	return _ReadFolder(line, number);
}


bool
LayerTable::_ReadGroup(const std::vector<std::string>& words, int number)
{
	if (words.size() < 3)
		return _Fail(number, "a group of headers needs a name and patterns");
	fGroups.emplace_back(words[1],
		std::vector<std::string>(words.begin() + 2, words.end()));
	return true;
}


bool
LayerTable::_ReadFolder(const std::string& line, int number)
{
	const std::vector<std::string> fields = fields_of(line);
	if (fields.size() != 4)
		return _Fail(number, "not a line of the table");
	const std::vector<std::string> name = words_of(fields[0]);
	if (name.size() != 1)
		return _Fail(number, "a line names one folder");
	const std::string& folder = name.front();
	if (Has(folder))
		return _Fail(number, folder + " is named twice");

	Folder entry;
	for (const std::string& used : words_of(fields[2])) {
		if (used == "-")
			continue;
		if (!Has(used)) {
			return _Fail(number, folder + " uses " + used
				+ ", which is not named above it");
		}
		entry.uses.push_back(used);
	}
	for (const std::string& group : words_of(fields[3])) {
		if (group != "-")
			entry.groups.insert(group);
	}
	// Added only after its uses were checked, so a folder that lists itself is refused too.
	fFolders.emplace(folder, std::move(entry));
	return true;
}


bool
LayerTable::_Fail(int number, const std::string& why)
{
	fError = why;
	fErrorLine = number;
	return false;
}

}	// namespace pelko_test
