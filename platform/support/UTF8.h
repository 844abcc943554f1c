// UTF-8 as the kits step through it: text from the keyboard, the desktop
// or the user, which is not always well formed.
#ifndef _PELKO_UTF8_H
#define _PELKO_UTF8_H

#include <SupportDefs.h>

namespace BPrivate {

// The bytes of the character text starts with, as its first byte tells;
// never past the terminating NUL, and 1 for a byte that starts nothing.
int32 utf8_char_length(const char* text);

}	// namespace BPrivate

#endif	// _PELKO_UTF8_H
