// A flattened message as a definition writes it:
//
//	message('what')
//	{
//		"name" = "text",
//		int16 "count" = 3,
//		"frame" = rect { 0.0, 0.0, 17.0, 15.0 },
//		#'ABCD' "data" = $"0102"
//	}
//
// Only a message that compiles back to the very same bytes is written: its
// flattened form must be the one this platform writes itself (so a message
// with stray padding or the reply information of a message in transit is
// not), and so must every message inside it.
#ifndef T_RDEF_MESSAGE_WRITER_H
#define T_RDEF_MESSAGE_WRITER_H

#include <SupportDefs.h>

#include <string>

class BMessage;

class TRdefMessageWriter {
public:
	// The text of the flattened message in data, its inner lines indented
	// one tab more than depth. False (text as it was) when the bytes are
	// no such message or a field cannot be written back exactly.
	static	bool			Write(const void* data, size_t size, int depth,
								std::string* text);

	// Whether data begins as a flattened message does.
	static	bool			LooksLikeMessage(const void* data, size_t size);

private:
	static	bool			_WriteMessage(const BMessage& message, int depth,
								std::string* text);
	static	bool			_WriteField(const BMessage& message,
								const char* name, int depth,
								std::string* text);
	static	bool			_WriteItem(type_code type, bool fixedSize,
								const void* data, size_t size, int depth,
								std::string* prefix, std::string* value);
};

#endif	// T_RDEF_MESSAGE_WRITER_H
