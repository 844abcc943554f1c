/*
 * Turns an ASCII character into the key that types it by searching tables: first the special
 * characters, then each row of keys, plain before shifted. A row stores only its first key code,
 * since the codes rise by one from left to right.
 */
#include "KeyMap.h"

#include <cstring>

#include <AppDefs.h>

namespace BPrivate {

namespace {

struct KeyRow {
	int32		firstKey;
	const char*	plain;
	const char*	shifted;
};

// The character rows of the keyboard, left to right.
const KeyRow kRows[] = {
	{ 0x11, "`1234567890-=", "~!@#$%^&*()_+" },
	{ 0x27, "qwertyuiop[]\\", "QWERTYUIOP{}|" },
	{ 0x3c, "asdfghjkl;'", "ASDFGHJKL:\"" },
	{ 0x4c, "zxcvbnm,./", "ZXCVBNM<>?" },
};

struct SpecialKey {
	char	character;
	int32	key;
};

const SpecialKey kSpecialKeys[] = {
	{ ' ', kKeySpace },
	{ B_TAB, kKeyTab },
	{ B_ENTER, kKeyEnter },
	{ B_ESCAPE, kKeyEscape },
	{ B_BACKSPACE, kKeyBackspace },
	{ B_DELETE, kKeyDelete },
	{ B_LEFT_ARROW, kKeyLeft },
	{ B_RIGHT_ARROW, kKeyRight },
	{ B_UP_ARROW, kKeyUp },
	{ B_DOWN_ARROW, kKeyDown },
	{ B_HOME, kKeyHome },
	{ B_END, kKeyEnd },
	{ B_PAGE_UP, kKeyPageUp },
	{ B_PAGE_DOWN, kKeyPageDown },
	{ B_INSERT, kKeyInsert },
};

}	// namespace


bool
KeyMap::KeyFor(char c, int32* key, char* rawChar, bool* shifted)
{
	for (const SpecialKey& special : kSpecialKeys) {
		if (special.character == c) {
			*key = special.key;
			*rawChar = c;
			*shifted = false;
			return true;
		}
	}
	// strchr also matches the terminating null, so '\0' would otherwise be found at the end of the
	// first row.
	if (c == '\0')
		return false;
	for (const KeyRow& row : kRows) {
		if (const char* at = std::strchr(row.plain, c)) {
			*key = row.firstKey + int32(at - row.plain);
			*rawChar = c;
			*shifted = false;
			return true;
		}
		if (const char* at = std::strchr(row.shifted, c)) {
			// Both strings of a row run in parallel: '@' is at index 2 of the first, giving key
			// 0x13 and raw character '2'.
			const int32 index = int32(at - row.shifted);
			*key = row.firstKey + index;
			*rawChar = row.plain[index];
			*shifted = true;
			return true;
		}
	}
	return false;
}

}	// namespace BPrivate
