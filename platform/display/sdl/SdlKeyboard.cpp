/*
 * Translates SDL's scancodes, keycodes and modifier masks through constant tables, keeping no
 * state between calls. A key's code follows from its scancode and so stays with the physical
 * place, while its character follows from the keycode, which depends on the layout. Translate
 * joins the two into a Key, and CommandBytes turns that Key, the bits from Modifiers and the typed
 * text into the bytes of a shortcut.
 */
#include "SdlKeyboard.h"

#include <cctype>

#include <AppDefs.h>

#include "KeyMap.h"

namespace BPrivate {

namespace {

struct ScancodeChar {
	SDL_Scancode	scancode;
	char			character;
};

// The keys that KeyMap knows by the character they give on the US layout:
// their code comes from there, so that both displays agree on it.
const ScancodeChar kCharacterKeys[] = {
	{ SDL_SCANCODE_GRAVE, '`' },
	{ SDL_SCANCODE_1, '1' }, { SDL_SCANCODE_2, '2' }, { SDL_SCANCODE_3, '3' },
	{ SDL_SCANCODE_4, '4' }, { SDL_SCANCODE_5, '5' }, { SDL_SCANCODE_6, '6' },
	{ SDL_SCANCODE_7, '7' }, { SDL_SCANCODE_8, '8' }, { SDL_SCANCODE_9, '9' },
	{ SDL_SCANCODE_0, '0' },
	{ SDL_SCANCODE_MINUS, '-' }, { SDL_SCANCODE_EQUALS, '=' },
	{ SDL_SCANCODE_LEFTBRACKET, '[' }, { SDL_SCANCODE_RIGHTBRACKET, ']' },
	{ SDL_SCANCODE_BACKSLASH, '\\' }, { SDL_SCANCODE_SEMICOLON, ';' },
	{ SDL_SCANCODE_APOSTROPHE, '\'' }, { SDL_SCANCODE_COMMA, ',' },
	{ SDL_SCANCODE_PERIOD, '.' }, { SDL_SCANCODE_SLASH, '/' },
	{ SDL_SCANCODE_SPACE, ' ' },
	{ SDL_SCANCODE_RETURN, B_ENTER }, { SDL_SCANCODE_TAB, B_TAB },
	{ SDL_SCANCODE_ESCAPE, B_ESCAPE }, { SDL_SCANCODE_BACKSPACE, B_BACKSPACE },
	{ SDL_SCANCODE_DELETE, B_DELETE }, { SDL_SCANCODE_INSERT, B_INSERT },
	{ SDL_SCANCODE_HOME, B_HOME }, { SDL_SCANCODE_END, B_END },
	{ SDL_SCANCODE_PAGEUP, B_PAGE_UP }, { SDL_SCANCODE_PAGEDOWN, B_PAGE_DOWN },
	{ SDL_SCANCODE_LEFT, B_LEFT_ARROW }, { SDL_SCANCODE_RIGHT, B_RIGHT_ARROW },
	{ SDL_SCANCODE_UP, B_UP_ARROW }, { SDL_SCANCODE_DOWN, B_DOWN_ARROW },
};

// Carries the key code itself, for keys that KeyCode does not look up by a character.
struct ScancodeKey {
	SDL_Scancode	scancode;
	int32			key;
};

// The other keys of the original's PC keyboard.
const ScancodeKey kOtherKeys[] = {
	{ SDL_SCANCODE_PRINTSCREEN, B_PRINT_KEY },
	{ SDL_SCANCODE_SCROLLLOCK, B_SCROLL_KEY },
	{ SDL_SCANCODE_PAUSE, B_PAUSE_KEY },
	{ SDL_SCANCODE_NUMLOCKCLEAR, 0x22 },
	{ SDL_SCANCODE_KP_DIVIDE, 0x23 },
	{ SDL_SCANCODE_KP_MULTIPLY, 0x24 },
	{ SDL_SCANCODE_KP_MINUS, 0x25 },
	{ SDL_SCANCODE_KP_7, 0x37 },
	{ SDL_SCANCODE_KP_8, 0x38 },
	{ SDL_SCANCODE_KP_9, 0x39 },
	{ SDL_SCANCODE_KP_PLUS, 0x3a },
	{ SDL_SCANCODE_CAPSLOCK, 0x3b },
	{ SDL_SCANCODE_KP_4, 0x48 },
	{ SDL_SCANCODE_KP_5, 0x49 },
	{ SDL_SCANCODE_KP_6, 0x4a },
	{ SDL_SCANCODE_LSHIFT, kKeyLeftShift },
	{ SDL_SCANCODE_RSHIFT, kKeyRightShift },
	{ SDL_SCANCODE_KP_1, 0x58 },
	{ SDL_SCANCODE_KP_2, 0x59 },
	{ SDL_SCANCODE_KP_3, 0x5a },
	{ SDL_SCANCODE_KP_ENTER, 0x5b },
	{ SDL_SCANCODE_LCTRL, kKeyLeftControl },
	{ SDL_SCANCODE_LALT, kKeyLeftCommand },
	{ SDL_SCANCODE_RALT, kKeyRightCommand },
	{ SDL_SCANCODE_RCTRL, kKeyRightControl },
	{ SDL_SCANCODE_KP_0, 0x64 },
	{ SDL_SCANCODE_KP_PERIOD, 0x65 },
	{ SDL_SCANCODE_LGUI, 0x66 },
	{ SDL_SCANCODE_RGUI, 0x67 },
	{ SDL_SCANCODE_APPLICATION, 0x68 },
	{ SDL_SCANCODE_NONUSBACKSLASH, 0x69 },
};

struct KeycodeChar {
	SDL_Keycode		keycode;
	int32			character;
};

// Keys that give a special character whatever the layout.
const KeycodeChar kSpecialChars[] = {
	{ SDLK_RETURN, B_ENTER }, { SDLK_KP_ENTER, B_ENTER },
	{ SDLK_RETURN2, B_ENTER },
	{ SDLK_TAB, B_TAB }, { SDLK_ESCAPE, B_ESCAPE },
	{ SDLK_BACKSPACE, B_BACKSPACE }, { SDLK_DELETE, B_DELETE },
	{ SDLK_INSERT, B_INSERT }, { SDLK_HOME, B_HOME }, { SDLK_END, B_END },
	{ SDLK_PAGEUP, B_PAGE_UP }, { SDLK_PAGEDOWN, B_PAGE_DOWN },
	{ SDLK_LEFT, B_LEFT_ARROW }, { SDLK_RIGHT, B_RIGHT_ARROW },
	{ SDLK_UP, B_UP_ARROW }, { SDLK_DOWN, B_DOWN_ARROW },
};

// The keypad without Num Lock.
const KeycodeChar kKeypadNavigation[] = {
	{ SDLK_KP_7, B_HOME }, { SDLK_KP_8, B_UP_ARROW },
	{ SDLK_KP_9, B_PAGE_UP }, { SDLK_KP_4, B_LEFT_ARROW },
	{ SDLK_KP_6, B_RIGHT_ARROW }, { SDLK_KP_1, B_END },
	{ SDLK_KP_2, B_DOWN_ARROW }, { SDLK_KP_3, B_PAGE_DOWN },
	{ SDLK_KP_0, B_INSERT }, { SDLK_KP_PERIOD, B_DELETE },
};

struct ModifierBits {
	uint16	sdl;
	uint32	bits;
};

// The Shift, Alt, Ctrl and GUI rows each give a general bit plus one for the side, so a caller can
// test B_SHIFT_KEY without knowing which Shift is held.
const ModifierBits kModifierBits[] = {
	{ KMOD_LSHIFT, B_SHIFT_KEY | B_LEFT_SHIFT_KEY },
	{ KMOD_RSHIFT, B_SHIFT_KEY | B_RIGHT_SHIFT_KEY },
	{ KMOD_LALT, B_COMMAND_KEY | B_LEFT_COMMAND_KEY },
	{ KMOD_RALT, B_COMMAND_KEY | B_RIGHT_COMMAND_KEY },
	{ KMOD_LCTRL, B_CONTROL_KEY | B_LEFT_CONTROL_KEY },
	{ KMOD_RCTRL, B_CONTROL_KEY | B_RIGHT_CONTROL_KEY },
	{ KMOD_LGUI, B_OPTION_KEY | B_LEFT_OPTION_KEY },
	{ KMOD_RGUI, B_OPTION_KEY | B_RIGHT_OPTION_KEY },
	{ KMOD_CAPS, B_CAPS_LOCK },
	{ KMOD_NUM, B_NUM_LOCK },
	{ KMOD_SCROLL, B_SCROLL_LOCK },
};


bool
is_function_key(SDL_Keycode keycode)
{
	// SDL's function keycodes form two separate runs, with other keys such as Print Screen between
	// F12 and F13, so one range would take those in as well.
	return (keycode >= SDLK_F1 && keycode <= SDLK_F12)
		|| (keycode >= SDLK_F13 && keycode <= SDLK_F24);
}


// Leaves *character untouched when nothing matches, which lets Translate try one table after
// another while rawChar keeps its 0.
bool
find_char(const KeycodeChar* table, size_t count, SDL_Keycode keycode,
	int32* character)
{
	for (size_t i = 0; i < count; i++) {
		if (table[i].keycode == keycode) {
			*character = table[i].character;
			return true;
		}
	}
	return false;
}

}	// namespace


int32
SdlKeyboard::KeyCode(SDL_Scancode scancode)
{
	// SDL numbers F1 to F12 in sequence, so F5 gives kKeyF1 + 4. F13 and above match nothing below
	// and get 0, although Translate still marks them as function keys.
	if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
		return kKeyF1 + int32(scancode - SDL_SCANCODE_F1);
	char character = 0;
	// Letter scancodes are consecutive too: C lies 2 after A and gives 'c'. They name places on
	// the US layout, whatever letter the user's layout has there.
	if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
		character = char('a' + (scancode - SDL_SCANCODE_A));
	for (const ScancodeChar& entry : kCharacterKeys) {
		if (entry.scancode == scancode)
			character = entry.character;
	}
	if (character != 0) {
		int32 key = 0;
		char rawChar = 0;
		bool shifted = false;
		// Only the code is wanted here; the other two results are dropped. A character KeyMap does
		// not know falls through to the table of fixed codes.
		if (KeyMap::KeyFor(character, &key, &rawChar, &shifted))
			return key;
	}
	for (const ScancodeKey& entry : kOtherKeys) {
		if (entry.scancode == scancode)
			return entry.key;
	}
	return 0;
}


bool
SdlKeyboard::IsModifier(SDL_Scancode scancode)
{
	switch (scancode) {
		case SDL_SCANCODE_LSHIFT:
		case SDL_SCANCODE_RSHIFT:
		case SDL_SCANCODE_LCTRL:
		case SDL_SCANCODE_RCTRL:
		case SDL_SCANCODE_LALT:
		case SDL_SCANCODE_RALT:
		case SDL_SCANCODE_LGUI:
		case SDL_SCANCODE_RGUI:
		case SDL_SCANCODE_CAPSLOCK:
		case SDL_SCANCODE_NUMLOCKCLEAR:
		case SDL_SCANCODE_SCROLLLOCK:
		// Counts as a modifier, so SdlKeyInput::Pressed reports no key for it, but it has no row
		// in kModifierBits and adds no bit.
		case SDL_SCANCODE_MODE:
			return true;
		default:
			return false;
	}
}


uint32
SdlKeyboard::Modifiers(uint16 sdlModifiers)
{
	uint32 modifiers = 0;
	for (const ModifierBits& entry : kModifierBits) {
		// Rows add up: with both Shift keys held, the result has B_SHIFT_KEY and both side bits.
		if ((sdlModifiers & entry.sdl) != 0)
			modifiers |= entry.bits;
	}
	return modifiers;
}


SdlKeyboard::Key
SdlKeyboard::Translate(const SDL_Keysym& keysym)
{
	Key key;
	key.key = KeyCode(keysym.scancode);
	const SDL_Keycode keycode = keysym.sym;
	if (is_function_key(keycode)) {
		key.rawChar = B_FUNCTION_KEY;
		key.special = true;
	} else if ((keysym.mod & KMOD_NUM) == 0
		&& find_char(kKeypadNavigation, std::size(kKeypadNavigation),
			keycode, &key.rawChar)) {
		// Keypad 7 without Num Lock becomes B_HOME here. With Num Lock no branch matches, as SDL's
		// keypad keycodes lie far above 0x7f, so rawChar stays 0 and SdlKeyInput::Pressed takes
		// the character from the typed text.
		key.special = true;
	} else if (find_char(kSpecialChars, std::size(kSpecialChars), keycode,
			&key.rawChar)) {
		key.special = true;
	} else if (keycode >= 0x20 && keycode < 0x7f)
		key.rawChar = int32(keycode);
	return key;
}


std::string
SdlKeyboard::CommandBytes(const Key& key, uint32 modifiers,
	const std::string& text)
{
	// The range test comes first because isalpha is defined only for unsigned char values and EOF,
	// and a larger rawChar must not reach it.
	const bool letter = key.rawChar < 0x80
		&& std::isalpha(key.rawChar) != 0;
	// For 'c' this is 99 - 97 + 1 = 3. It goes before the text test, so Control decides a letter's
	// byte even when the desktop typed something for the key.
	if (letter && (modifiers & B_CONTROL_KEY) != 0)
		return std::string(1, char(std::tolower(key.rawChar) - 'a' + 1));
	// The desktop's text knows the layout and Shift, so it is preferred to the plain character
	// below.
	if (!text.empty())
		return text;
	// Empty bytes make SdlKeyInput::Pressed report no key at all.
	if (key.rawChar == 0)
		return std::string();
	if (letter && (modifiers & B_SHIFT_KEY) != 0)
		return std::string(1, char(std::toupper(key.rawChar)));
	// Shift changes letters only: without text, Shift and '1' still give '1', because the shifted
	// character depends on the layout.
	return std::string(1, char(key.rawChar));
}

}	// namespace BPrivate
