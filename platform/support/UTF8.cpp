/*
 * Sizes a UTF-8 character by its lead byte, cut short at a NUL: 0xe2 0x82 0x00 gives 2, not 3.
 */
#include "UTF8.h"

namespace BPrivate {

int32
utf8_char_length(const char* text)
{
	const uint8 first = uint8(text[0]);
	int32 length = 1;
	if (first >= 0xf0)
		length = 4;
	else if (first >= 0xe0)
		length = 3;
	else if (first >= 0xc0)
		length = 2;
	for (int32 i = 1; i < length; i++) {
		if (text[i] == '\0')
			return i;
	}
	return length;
}

}	// namespace BPrivate
