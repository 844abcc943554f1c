// The original platform's key codes on a PC keyboard with the US layout,
// for displays that get characters or their own key codes and must report
// the original's "key" and "raw_char".
#ifndef _PELKO_KEY_MAP_H
#define _PELKO_KEY_MAP_H

#include <SupportDefs.h>

namespace BPrivate {

enum {
	kKeyEscape = 0x01,
	kKeyF1 = 0x02,				// F1 to F12 are 0x02 to 0x0d
	kKeyBackspace = 0x1e,
	kKeyInsert = 0x1f,
	kKeyHome = 0x20,
	kKeyPageUp = 0x21,
	kKeyTab = 0x26,
	kKeyDelete = 0x34,
	kKeyEnd = 0x35,
	kKeyPageDown = 0x36,
	kKeyEnter = 0x47,
	kKeyLeftShift = 0x4b,
	kKeyRightShift = 0x56,
	kKeyUp = 0x57,
	kKeyLeftControl = 0x5c,
	kKeyLeftCommand = 0x5d,		// left Alt
	kKeySpace = 0x5e,
	kKeyRightCommand = 0x5f,	// right Alt
	kKeyRightControl = 0x60,
	kKeyLeft = 0x61,
	kKeyDown = 0x62,
	kKeyRight = 0x63,
};

class KeyMap {
public:
	// The key that types the ASCII character c, the character that key
	// gives without modifiers, and whether Shift is needed for c. False
	// for characters no key types (outside printable ASCII, apart from
	// the special keys' characters B_TAB, B_ENTER, B_ESCAPE, B_BACKSPACE,
	// B_DELETE and the arrows).
	static	bool			KeyFor(char c, int32* key, char* rawChar,
								bool* shifted);
};

}	// namespace BPrivate

#endif	// _PELKO_KEY_MAP_H
