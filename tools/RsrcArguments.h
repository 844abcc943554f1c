// How rsrc reads its arguments, the same for every command: a resource
// type as four characters ('RAWT') or a number (0x52415754), an ID as a
// decimal number ("010" is ten) with an optional minus sign.
#ifndef RSRC_ARGUMENTS_H
#define RSRC_ARGUMENTS_H

#include <SupportDefs.h>

// False, leaving the value alone, for anything else.
bool rsrc_parse_type(const char* text, type_code* type);
bool rsrc_parse_id(const char* text, int32* id);

#endif	// RSRC_ARGUMENTS_H
