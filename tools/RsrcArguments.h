// How rsrc reads its arguments, the same for every command: a resource
// type as four characters ('RAWT') or a number (0x52415754), an ID as a
// decimal number ("010" is ten) with an optional minus sign.
#ifndef RSRC_ARGUMENTS_H
#define RSRC_ARGUMENTS_H

#include <string>

#include <SupportDefs.h>

// False for anything else, leaving the value alone and the line to print
// in error; what names the argument in it ("ID", "start ID").
bool rsrc_parse_type(const char* text, type_code* type, std::string* error);
bool rsrc_parse_id(const char* text, const char* what, int32* id,
	std::string* error);

#endif	// RSRC_ARGUMENTS_H
