// The table of the layers (cmake/Layers.txt), as the build reads it: every
// folder of the tree with the folders it uses and the groups of system
// headers it may include, and the patterns that put a system header in its
// group.
#ifndef PELKO_LAYER_TABLE_H
#define PELKO_LAYER_TABLE_H

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pelko_test {

class LayerTable {
public:
	// Where the table lies, from the top of the tree.
	static	const char*			kPath;

	// Reads the table; false with a description in Error(), and the line
	// at fault (0 for the whole file) in ErrorLine(), when it cannot be
	// read or names a folder it does not list above the line.
			bool				Read(const std::filesystem::path& file);
			const std::string&	Error() const { return fError; }
			int					ErrorLine() const { return fErrorLine; }

			bool				Has(const std::string& folder) const;
	// True when from may include the headers of to: its own folder, or one
	// it uses, directly or through the folders it uses.
			bool				Reaches(const std::string& from,
									const std::string& to) const;
	// The group of a system header, as written between the brackets.
			std::string			GroupOf(const std::string& header) const;
			bool				MayInclude(const std::string& folder,
									const std::string& group) const;

private:
	struct Folder {
		std::vector<std::string> uses;
		std::set<std::string> groups;
	};

			bool				_ReadLine(const std::string& line,
									int number);
			bool				_ReadGroup(const std::vector<std::string>&
									words, int number);
			bool				_ReadFolder(const std::string& line,
									int number);
			bool				_Fail(int number, const std::string& why);

			std::map<std::string, Folder> fFolders;
			// Groups in the table's order, each with its patterns.
			std::vector<std::pair<std::string, std::vector<std::string>>>
									fGroups;
			std::string			fError;
			int					fErrorLine = 0;
};

}	// namespace pelko_test

#endif	// PELKO_LAYER_TABLE_H
