// The desktop's clipboard through SDL, on the display's thread: other
// programs see the text ("text/plain"); this program gets back the whole
// message it put there for as long as the text is still its own. The
// primary selection, which a middle click pastes, is plain text.
#ifndef _PELKO_SDL_CLIPBOARD_H
#define _PELKO_SDL_CLIPBOARD_H

#include <string>

#include <Message.h>
#include <SupportDefs.h>

namespace BPrivate {

class SdlClipboard {
public:
			status_t		Set(const BMessage& data);
			status_t		Get(BMessage* data);
	// The primary selection, text only.
			status_t		SetPrimary(const std::string& text);
			status_t		GetPrimary(std::string* text);

private:
			BMessage		fData;
			std::string		fText;
			bool			fOwned = false;
};

}	// namespace BPrivate

#endif	// _PELKO_SDL_CLIPBOARD_H
