#include "SdlKeyInput.h"

#include <SDL.h>

#include <AppDefs.h>
#include <UTF8.h>

#include "KeyMap.h"
#include "SdlKeyboard.h"

namespace BPrivate {

namespace {

// The text SDL has for the key just taken from the queue, if it comes
// next: the desktop reports a key's text as an event of its own.
bool
take_text_of_key(std::string* text)
{
	SDL_Event next;
	if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT,
			SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT) {
		return false;
	}
	SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
	*text = next.text.text;
	return true;
}

}	// namespace


SdlKeyInput::Keys
SdlKeyInput::Pressed(const SDL_KeyboardEvent& event, bool delivered)
{
	fModState = event.keysym.mod;
	// Text that follows is the input method's and comes on its own.
	if (fComposing || SdlKeyboard::IsModifier(event.keysym.scancode))
		return Keys();
	std::string text;
	const SdlKeyboard::Key key = SdlKeyboard::Translate(event.keysym);
	const uint32 modifiers = SdlKeyboard::Modifiers(event.keysym.mod);
	const bool command = (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0;
	const bool typed = take_text_of_key(&text);
	if (!delivered)
		return Keys();

	std::string bytes;
	int32 rawChar = key.rawChar;
	if (key.special)
		bytes.assign(1, char(key.rawChar));
	else if (command)
		bytes = SdlKeyboard::CommandBytes(key, modifiers, text);
	else if (typed) {
		// The key's character; anything more it typed follows as text.
		const int32 length = utf8_char_length(text.c_str());
		bytes = text.substr(0, size_t(length));
		text.erase(0, size_t(length));
		if (rawChar == 0)
			rawChar = uint8(bytes[0]);
	}
	if (bytes.empty()) {
		// A dead key or one the input method took: its character, if
		// any, comes as text of its own.
		return Keys();
	}
	Keys keys = { { B_KEY_DOWN, key.key, rawChar, bytes, modifiers } };
	fDown[int32(event.keysym.scancode)] = { key.key, rawChar, bytes };
	if (!command && !text.empty())
		_AddText(text.c_str(), &keys);
	return keys;
}


SdlKeyInput::Keys
SdlKeyInput::Released(const SDL_KeyboardEvent& event)
{
	fModState = event.keysym.mod;
	auto found = fDown.find(int32(event.keysym.scancode));
	if (found == fDown.end())
		return Keys();
	const Down down = found->second;
	fDown.erase(found);
	return { { B_KEY_UP, down.key, down.rawChar, down.bytes,
		SdlKeyboard::Modifiers(event.keysym.mod) } };
}


SdlKeyInput::Keys
SdlKeyInput::Typed(const char* text)
{
	fComposing = false;
	Keys keys;
	_AddText(text, &keys);
	return keys;
}


void
SdlKeyInput::Composing(const char* text)
{
	fComposing = text != nullptr && text[0] != '\0';
}


uint32
SdlKeyInput::HeldModifiers() const
{
	return SdlKeyboard::Modifiers(fModState);
}


void
SdlKeyInput::_AddText(const char* text, Keys* keys) const
{
	const uint32 modifiers = HeldModifiers();
	while (*text != '\0') {
		const int32 length = utf8_char_length(text);
		const std::string bytes(text, size_t(length));
		// A character a key of the US layout types reads as that key.
		int32 key = 0;
		char rawChar = 0;
		bool shifted = false;
		if (length != 1 || !KeyMap::KeyFor(text[0], &key, &rawChar, &shifted)) {
			key = 0;
			rawChar = text[0];
		}
		keys->push_back({ B_KEY_DOWN, key, uint8(rawChar), bytes, modifiers });
		keys->push_back({ B_KEY_UP, key, uint8(rawChar), bytes, modifiers });
		text += length;
	}
}

}	// namespace BPrivate
