/*
 * Searches a copy of the text once, then cuts and inserts at the byte offset found.
 */
#include "lib/KOVFillIn.h"

#include <cstring>


BString
fill_in_first(const char* text, const char* placeholder, const char* value)
{
	BString result(text != NULL ? text : "");
	if (placeholder == NULL || placeholder[0] == '\0')
		return result;

	const int32 at = result.FindFirst(placeholder);
	if (at < 0)
		return result;

	result.Remove(at, int32(strlen(placeholder)));
	// A null value leaves the placeholder simply removed.
	result.Insert(value != NULL ? value : "", at);
	return result;
}
