// One resource a definition makes: what goes into the resource file, and
// the statement it came from.
#ifndef T_RDEF_RESOURCE_H
#define T_RDEF_RESOURCE_H

#include "TRdefToken.h"

#include <SupportDefs.h>

#include <string>

struct rdef_resource {
	type_code		type = 0;
	int32			id = 0;
	std::string		name;		// empty: no name
	std::string		data;
	// Set where the data is the whole content of this file, left on the
	// disk until it is written (data is then empty).
	std::string		importPath;
	rdef_position	position;
};

#endif	// T_RDEF_RESOURCE_H
