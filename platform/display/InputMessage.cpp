/*
 * Builds the messages a display posts to windows for input, drops and activation. Each function
 * returns a complete message by value and leaves the posting to its caller. The field names and
 * types are what receivers look up, so they must stay as Display.h lists them.
 */
#include "InputMessage.h"

#include <AppDefs.h>

#include "MouseHistory.h"

namespace BPrivate {

BMessage
InputMessage::Mouse(uint32 what, BPoint where, uint32 buttons, int32 clicks,
	uint32 modifiers, bigtime_t when, MouseHistory* history)
{
	BMessage message(what);
	message.AddInt64("when", when);
	message.AddPoint("where", where);
	message.AddInt32("buttons", int32(buttons));
	message.AddInt32("modifiers", int32(modifiers));
	if (what == B_MOUSE_DOWN)
		message.AddInt32("clicks", clicks);
	if (history != nullptr) {
		// Building the message already records it, so build one only when it will be posted.
		// Without a history there is no serial.
		message.AddInt64("be:serial", history->Record(what, where, buttons,
			modifiers));
	}
	return message;
}


BMessage
InputMessage::Key(uint32 what, int32 key, int32 rawChar,
	const std::string& bytes, uint32 modifiers, bigtime_t when)
{
	BMessage message(what);
	message.AddInt64("when", when);
	message.AddInt32("modifiers", int32(modifiers));
	message.AddInt32("key", key);
	message.AddInt32("raw_char", rawChar);
	message.AddString("bytes", bytes.c_str());
	// One item per byte, not per character: a UTF-8 "é" (0xC3 0xA9) gives two, -61 and -87.
	for (char byte : bytes)
		message.AddInt8("byte", int8(byte));
	return message;
}


BMessage
InputMessage::Wheel(float dx, float dy, uint32 modifiers, bigtime_t when)
{
	BMessage message(B_MOUSE_WHEEL_CHANGED);
	message.AddInt64("when", when);
	message.AddFloat("be:wheel_delta_x", dx);
	message.AddFloat("be:wheel_delta_y", dy);
	message.AddInt32("modifiers", int32(modifiers));
	return message;
}


BMessage
InputMessage::Drop(const std::vector<entry_ref>& refs, BPoint where)
{
	BMessage message(B_SIMPLE_DATA);
	for (const entry_ref& ref : refs)
		message.AddRef("refs", &ref);
	// Screen coordinates here, unlike the window coordinates of Mouse.
	message._SetDropInfo(where, true);
	return message;
}


BMessage
InputMessage::Activation(bool active, bigtime_t when)
{
	BMessage message(B_WINDOW_ACTIVATED);
	message.AddInt64("when", when);
	message.AddBool("active", active);
	return message;
}

}	// namespace BPrivate
