// Putting a value into a text that comes from outside the program (a
// catalog file can be replaced by anyone): such a text is never used as
// a format, it only gets the value in place of its first placeholder.
#ifndef KOV_FILL_IN_H
#define KOV_FILL_IN_H

#include <String.h>

// text with its first placeholder (for example "%d" or "%s") replaced by
// value; every other character stays as it is, other placeholders and "%"
// signs included. A text without the placeholder comes back unchanged,
// without the value. Null arguments count as empty texts.
BString fill_in_first(const char* text, const char* placeholder,
	const char* value);

#endif	// KOV_FILL_IN_H
