// Names the files a decompiled definition imports, in the folder they are
// written to. A name comes from the resource's name, made safe for a file
// name (no folder separators, no leading dot, nothing unprintable, not too
// long), else from its type and ID; pictures get their format's extension.
// No two resources of a run get the same name (case aside, for folders on
// file systems that ignore it), and a name is never one that would write
// through a link or over a folder, the file being decompiled or the
// definition itself: those get a number before the extension instead
// ("logo-2.png").
#ifndef T_RDEF_IMPORT_NAMER_H
#define T_RDEF_IMPORT_NAMER_H

#include <SupportDefs.h>

#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

class TRdefImportNamer {
public:
	// folder exists. protectedPaths: files no import may replace.
							TRdefImportNamer(const std::string& folder,
								const std::vector<std::string>&
									protectedPaths);

	// A free file name inside the folder, for a resource with that name,
	// type and ID whose data begins with head.
			std::string		Take(const char* name, type_code type, int32 id,
								const uint8* head, size_t headSize);

	// The part of a file name the resource's name gives, before any
	// extension or number: exposed for the tests of what is safe.
	static	std::string		SafeStem(const char* name, type_code type,
								int32 id);

private:
			bool			_IsFree(const std::string& fileName) const;

	struct Identity {
		dev_t	device;
		ino_t	inode;
		bool	operator<(const Identity& other) const;
	};

			std::string		fFolder;
			std::set<Identity> fProtected;
			std::vector<std::string> fProtectedNames;
			std::set<std::string> fTaken;
};

#endif	// T_RDEF_IMPORT_NAMER_H
