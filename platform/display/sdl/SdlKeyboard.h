// How the keys SDL reports read as the original platform's keys: key codes
// by the key's place on a PC keyboard, the characters the special keys
// give, and the modifier bits (Alt is Command, Ctrl is Control, the
// Windows keys are Option).
#ifndef _PELKO_SDL_KEYBOARD_H
#define _PELKO_SDL_KEYBOARD_H

#include <string>

#include <SDL_keyboard.h>

#include <SupportDefs.h>

namespace BPrivate {

class SdlKeyboard {
public:
	struct Key {
		int32		key = 0;		// the original's key code, 0 for none
		// The character the key gives without modifiers; 0 for a key of
		// the layout that gives a character beyond ASCII (its text tells).
		int32		rawChar = 0;
		// A key that gives one of the special characters (Enter, Tab,
		// the arrows, a function key...) rather than text.
		bool		special = false;
	};

	// The key code of the key at that place, 0 for keys the original's
	// keyboard did not have.
	static	int32			KeyCode(SDL_Scancode scancode);
	// Shift, Control, Alt, the Windows keys and the lock keys.
	static	bool			IsModifier(SDL_Scancode scancode);
	static	uint32			Modifiers(uint16 sdlModifiers);

	// The key's code and character. The keypad keys without Num Lock act
	// as the navigation keys they are labelled with.
	static	Key				Translate(const SDL_Keysym& keysym);

	// What a key types while Command or Control is held: Control makes a
	// letter its control code; otherwise the text the desktop typed for
	// the key, else the key's character (in capitals with Shift).
	static	std::string		CommandBytes(const Key& key, uint32 modifiers,
								const std::string& text);
};

}	// namespace BPrivate

#endif	// _PELKO_SDL_KEYBOARD_H
