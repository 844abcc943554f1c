// The files of the disk, opened as the platform's BFile opens them: only
// regular files are read.
#ifndef T_RDEF_DISK_ACCESS_H
#define T_RDEF_DISK_ACCESS_H

#include "TRdefFileAccess.h"

class TRdefDiskAccess : public TRdefFileAccess {
public:
	virtual	status_t	ReadFile(const std::string& path, size_t limit,
							std::string* content);
	virtual	status_t	GetSize(const std::string& path, off_t* size);
	virtual	std::string	Identity(const std::string& path);
};

#endif	// T_RDEF_DISK_ACCESS_H
