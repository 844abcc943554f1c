// How the compiler reaches files: the definitions it includes and the data
// it imports. The compiler itself never opens a path; a caller that must
// keep it off the disk (the fuzzer) gives it an access that finds nothing.
#ifndef T_RDEF_FILE_ACCESS_H
#define T_RDEF_FILE_ACCESS_H

#include <SupportDefs.h>

#include <string>

class TRdefFileAccess {
public:
	virtual				~TRdefFileAccess();

	// The whole content of a regular file, at most limit bytes: a larger
	// one is B_FILE_TOO_LARGE. B_ENTRY_NOT_FOUND where there is none.
	virtual	status_t	ReadFile(const std::string& path, size_t limit,
							std::string* content) = 0;
	// The size of a regular file; B_ENTRY_NOT_FOUND where there is none.
	virtual	status_t	GetSize(const std::string& path, off_t* size) = 0;
	// One name for each file, whatever path leads to it: the loop check of
	// the includes compares these.
	virtual	std::string	Identity(const std::string& path) = 0;
};

#endif	// T_RDEF_FILE_ACCESS_H
