// The fields of a message item read where they lie in its flattened form,
// without building a message: for records read once and dropped. The
// item is one a message answered from FindData for a message field, so
// it was checked when it got into that message; what is found is what
// FindMessage and the same finder on its result would answer.
#ifndef _MESSAGE_ITEM_READER_H
#define _MESSAGE_ITEM_READER_H

#include <SupportDefs.h>

#include <sys/types.h>

namespace BPrivate {

class MessageItemReader {
public:
							MessageItemReader(const void* item, size_t size);

	// B_OK, or why the item is no message.
			status_t		InitCheck() const { return fStatus; }
			uint32			What() const { return fWhat; }

	// The first item of the field name.
			status_t		FindInt32(const char* name, int32* value) const;
	// A pointer into the item.
			status_t		FindString(const char* name,
								const char** string) const;

private:
			status_t		_FindFirst(const char* name, type_code type,
								const uint8** data, size_t* size) const;

			const uint8*	fItem;
			size_t			fSize;
			uint32			fWhat = 0;
			status_t		fStatus;
};

}	// namespace BPrivate

#endif	// _MESSAGE_ITEM_READER_H
