// Paths as a definition names the files it imports: relative to the
// definition's folder, worked out on the real folders (links resolved), so
// that ".." climbs out of the folder the files really lie in.
#ifndef T_RDEF_PATHS_H
#define T_RDEF_PATHS_H

#include <string>

class TRdefPaths {
public:
	// The real path of the folder path lies in; the folder as given when
	// it cannot be resolved.
	static	std::string		RealFolderOf(const std::string& path);

	// path with its folder resolved and its last component as it is (a
	// link there stays a link).
	static	std::string		Resolved(const std::string& path);

	// The path of file as seen from folder, both resolved first.
	static	std::string		Relative(const std::string& folder,
								const std::string& file);

	// What stands before a file name of folder as seen from fromFolder:
	// "" for the same folder, else a relative path and '/'.
	static	std::string		FolderPrefix(const std::string& fromFolder,
								const std::string& folder);
};

#endif	// T_RDEF_PATHS_H
