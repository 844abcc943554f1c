// A file access that finds no file: for a compile of text that must stay
// off the disk (a single statement checked in memory, the fuzzer), where
// an include or an import is answered as missing.
#ifndef T_RDEF_NO_FILES_H
#define T_RDEF_NO_FILES_H

#include "TRdefFileAccess.h"

class TRdefNoFiles : public TRdefFileAccess {
public:
	virtual	status_t	ReadFile(const std::string& path, size_t limit,
							std::string* content);
	virtual	status_t	GetSize(const std::string& path, off_t* size);
	virtual	std::string	Identity(const std::string& path);
};

#endif	// T_RDEF_NO_FILES_H
