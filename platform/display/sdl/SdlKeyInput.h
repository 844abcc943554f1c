// The keys and the text SDL reports, as the original platform's key
// messages. A key that gives text carries that text, which the desktop's
// input method may have composed; text that comes from the input method
// alone (no key of its own) comes as one B_KEY_DOWN and B_KEY_UP per
// character with key code 0, as on the headless display. While the input
// method composes, the keys are its own. On the display's thread.
#ifndef _PELKO_SDL_KEY_INPUT_H
#define _PELKO_SDL_KEY_INPUT_H

#include <map>
#include <string>
#include <vector>

#include <SupportDefs.h>

struct SDL_KeyboardEvent;

namespace BPrivate {

class SdlKeyInput {
public:
	struct Key {
		uint32		what;		// B_KEY_DOWN or B_KEY_UP
		int32		key;
		int32		rawChar;
		std::string	bytes;
		uint32		modifiers;
	};
	typedef std::vector<Key> Keys;

	// A key pressed, with the text SDL holds for it next in its queue
	// (taken from there). delivered: whether a window is there to take
	// it; a key no window took has no release either.
			Keys			Pressed(const SDL_KeyboardEvent& event,
								bool delivered);
			Keys			Released(const SDL_KeyboardEvent& event);
	// Text from the input method.
			Keys			Typed(const char* text);
	// The input method composes text (empty when it stopped).
			void			Composing(const char* text);

	// The modifier keys as the key events so far left them; SDL's own
	// state is already that of the last event it read.
			uint32			HeldModifiers() const;

private:
	struct Down {
		int32		key;
		int32		rawChar;
		std::string	bytes;
	};

			void			_AddText(const char* text, Keys* keys) const;

			uint16			fModState = 0;
			bool			fComposing = false;
			std::map<int32, Down> fDown;	// by scancode
};

}	// namespace BPrivate

#endif	// _PELKO_SDL_KEY_INPUT_H
