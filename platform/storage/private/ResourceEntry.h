// One resource as the reader finds it and the writer lays it out: what it
// is and where its bytes lie in the file.
#ifndef _RESOURCE_ENTRY_H
#define _RESOURCE_ENTRY_H

#include <SupportDefs.h>

#include <string>

namespace BPrivate {

struct ResourceEntry {
	type_code		type = 0;
	int32			id = 0;
	// Empty for a resource without a name; the format does not tell an
	// empty name from none.
	std::string		name;
	// Absolute position of the data in the file, and its length.
	uint64			offset = 0;
	uint64			size = 0;
};

}	// namespace BPrivate

#endif	// _RESOURCE_ENTRY_H
