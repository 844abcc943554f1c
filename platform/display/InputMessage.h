// The messages a display posts to a window for the user's input, built in
// one place so that every display sends the same fields (see Display.h).
#ifndef _PELKO_INPUT_MESSAGE_H
#define _PELKO_INPUT_MESSAGE_H

#include <string>
#include <vector>

#include <Entry.h>
#include <Message.h>
#include <Point.h>
#include <SupportDefs.h>

namespace BPrivate {

class MouseHistory;

// The mouse buttons as the original numbers them.
enum {
	kPrimaryButton = 0x01,
	kSecondaryButton = 0x02,
	kTertiaryButton = 0x04,
};

class InputMessage {
public:
	// B_MOUSE_DOWN, B_MOUSE_MOVED or B_MOUSE_UP at where (window
	// coordinates) with the buttons held after the event; "clicks" only
	// on a press. Recorded in history, when there is one.
	static	BMessage		Mouse(uint32 what, BPoint where, uint32 buttons,
								int32 clicks, uint32 modifiers,
								bigtime_t when, MouseHistory* history);
	// B_KEY_DOWN or B_KEY_UP.
	static	BMessage		Key(uint32 what, int32 key, int32 rawChar,
								const std::string& bytes, uint32 modifiers,
								bigtime_t when);
	// B_MOUSE_WHEEL_CHANGED; dx and dy as the original counts them: right
	// and down.
	static	BMessage		Wheel(float dx, float dy, uint32 modifiers,
								bigtime_t when);
	// B_SIMPLE_DATA with "refs", dropped from another program at where
	// (screen coordinates).
	static	BMessage		Drop(const std::vector<entry_ref>& refs,
								BPoint where);
	// B_WINDOW_ACTIVATED.
	static	BMessage		Activation(bool active, bigtime_t when);
};

}	// namespace BPrivate

#endif	// _PELKO_INPUT_MESSAGE_H
