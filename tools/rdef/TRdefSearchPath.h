// Where a file named in a definition is looked for: an absolute path as it
// is; otherwise beside the definition that names it, then in each folder
// given with -I, in order.
#ifndef T_RDEF_SEARCH_PATH_H
#define T_RDEF_SEARCH_PATH_H

#include <SupportDefs.h>

#include <string>
#include <vector>

class TRdefFileAccess;

class TRdefSearchPath {
public:
						TRdefSearchPath(TRdefFileAccess& access,
							std::vector<std::string> folders);

	// The path of the first candidate that is there: B_OK, or the status
	// of the first one that is there but cannot be used (a folder), or
	// B_ENTRY_NOT_FOUND.
			status_t	Find(const std::string& name,
							const std::string& namingFile,
							std::string* path) const;

			TRdefFileAccess& Access() const { return fAccess; }

private:
			TRdefFileAccess& fAccess;
			std::vector<std::string> fFolders;
};

#endif	// T_RDEF_SEARCH_PATH_H
