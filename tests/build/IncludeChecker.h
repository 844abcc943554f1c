// Reads every #include of a source tree and names the ones that break the
// tree's table of the layers (LayerTable): a folder that includes a header
// of a folder it does not use, a system header of a group the folder may
// not include, a kit's private header reached from outside the kit (or
// from one of its public headers), a folder the table does not name.
#ifndef PELKO_INCLUDE_CHECKER_H
#define PELKO_INCLUDE_CHECKER_H

#include "build/LayerTable.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pelko_test {

struct IncludeFault {
	std::string	file;		// from the top of the tree
	int			line = 0;
	std::string	include;	// as written, without its quotes or brackets
	std::string	why;

	std::string	Describe() const;
};

class IncludeChecker {
public:
	explicit					IncludeChecker(std::filesystem::path root);

	// Every fault of the tree, in the order of the files' paths.
			std::vector<IncludeFault> Check();
	// The source files the last check read.
			size_t				FileCount() const { return fFiles.size(); }

private:
	struct Include {
		int			line;
		std::string	text;
		bool		quoted;
	};
			void				_IndexTree();
			std::vector<Include> _ReadIncludes(const std::string& file) const;
			std::string			_Resolve(const std::string& file,
									const Include& include) const;
			std::string			_ByName(const std::string& file,
									const std::string& name) const;
			bool				_CheckFolder(const std::string& file);
			void				_CheckSystem(const std::string& file,
									const Include& include);
			void				_CheckInclude(const std::string& file,
									const Include& include,
									const std::string& target);
			void				_CheckPrivate(const std::string& file,
									const Include& include,
									const std::string& target);
			void				_CheckLayers(const std::string& file,
									const Include& include,
									const std::string& target);
			void				_Fault(const std::string& file,
									const Include& include, std::string why);

			std::filesystem::path fRoot;
			std::vector<std::string> fFiles;
			std::set<std::string> fKnown;
			std::multimap<std::string, std::string> fByName;
			LayerTable			fTable;
			std::set<std::string> fUnlisted;
			std::vector<IncludeFault> fFaults;
};

}	// namespace pelko_test

#endif	// PELKO_INCLUDE_CHECKER_H
