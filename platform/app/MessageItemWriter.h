// A message made only to be added to another as an item, written straight
// in its flattened form: no fields are built and thrown away for it. The
// bytes are those BMessage::Flatten gives for a message of the same what
// with the same fields added in the same order, one item each. One writer
// serves many items in turn, keeping its room.
#ifndef _MESSAGE_ITEM_WRITER_H
#define _MESSAGE_ITEM_WRITER_H

#include <SupportDefs.h>

#include <string_view>
#include <vector>

class BMessage;

namespace BPrivate {

class MessageItemWriter {
public:
	explicit				MessageItemWriter(uint32 what = 0);

	// Starts a new message, empty, of that what.
			void			Reset(uint32 what);

	// A name may be given once per message; what BMessage would refuse
	// (no name, one too long, a null string) is refused as it would be,
	// and leaves the message as it was.
			status_t		AddInt32(const char* name, int32 value);
			status_t		AddString(const char* name, const char* string);
	// A string of these bytes, stored with a NUL after them.
			status_t		AddString(const char* name,
								std::string_view string);

	// Adds the message written so far as an item of the message field
	// name of message, as BMessage::AddMessage does.
			status_t		AddTo(BMessage* message, const char* name);

private:
			status_t		_AddField(const char* name, type_code type,
								bool fixedSize, const void* data,
								size_t size, bool terminate);
			bool			_Holds(std::string_view name) const;

			std::vector<uint8> fBytes;
	// Where each field's name lies in fBytes, and how long it is.
			std::vector<std::pair<uint32, uint8>> fNames;
			uint32			fWhat;
};

}	// namespace BPrivate

#endif	// _MESSAGE_ITEM_WRITER_H
