// How rsrc reads its arguments, the same for every command: a resource
// type as four characters ('RAWT') or a number (0x52415754), an ID as a
// decimal number ("010" is ten) with an optional minus sign.
#ifndef RSRC_ARGUMENTS_H
#define RSRC_ARGUMENTS_H

#include <string>

#include <SupportDefs.h>

// How a command fails: prints or throws its one line, never returns.
typedef void (*rsrc_failure)(const std::string& message);

// The value; anything else fails with a line that names the argument
// (what: "ID", "start ID").
type_code rsrc_parse_type(const char* text, rsrc_failure fail);
int32 rsrc_parse_id(const char* text, const char* what, rsrc_failure fail);

#endif	// RSRC_ARGUMENTS_H
