// Reads the flattened message form from memory it must not trust: every
// size, count and length is checked against the end of the input before it
// is used, nothing is allocated beyond what the input could hold, and
// nested messages are followed only to a fixed depth.
#ifndef _MESSAGE_READER_H
#define _MESSAGE_READER_H

#include <SupportDefs.h>

#include <sys/types.h>

#include <string_view>

#include "MessageFormat.h"

namespace BPrivate {

// One field as it stands in the input; the pointers point into it.
struct FlatField {
	std::string_view	name;
	type_code			type;
	bool				fixedSize;
	int32				count;
	const uint8*		data;
	size_t				size;
};

class MessageReader {
public:
	// depth: how deep the message lies inside others (0 at the top).
	// nestedChecked: the bytes are an item of a message, whose nested
	// messages were checked when the item got in; they are not walked
	// again.
							MessageReader(const uint8* buffer,
								size_t available, int depth = 0,
								bool nestedChecked = false);

	// Checks the magic, the stated size (it must fit the input), the
	// flags and the checksum. B_BAD_DATA when any is wrong.
			status_t		ReadHeader();

			uint32			What() const { return fWhat; }
			bool			HasSpecifiers() const { return fHasSpecifiers; }
	// The size the header states: the bytes the message occupies.
			size_t			FlattenedSize() const { return fEnd; }

	// The next field, its layout checked (not yet its items); *done is set
	// at the end of the fields. A field may have no items.
			status_t		NextField(FlatField* field, bool* done);

	// Checks that the items fill the field's data exactly; after it, the
	// count is known to be bounded by the field's bytes.
			status_t		CheckLayout(const FlatField& field) const;

	// Hands each item of the field to addItem(const uint8*, size_t),
	// checking the item layout and what the field's type demands of each
	// item (the size of fixed types, valid nested messages).
	template<typename AddItem>
			status_t		ForEachItem(const FlatField& field,
								AddItem&& addItem) const;

	// Checks a whole message and everything nested in it, without
	// building anything. B_OK when BMessage::Unflatten would accept it.
	static	status_t		Validate(const uint8* buffer, size_t available,
								int depth);

private:
			status_t		_CheckItem(type_code type, const uint8* item,
								size_t size) const;
			bool			_Take(size_t size, const uint8** bytes);
			bool			_TakeSize(bool mini, int32* value);

			const uint8*	fBuffer;
			size_t			fAvailable;
			int				fDepth;
			bool			fNestedChecked;
			size_t			fPosition = 0;
			size_t			fEnd = 0;
			uint32			fWhat = 0;
			bool			fHasSpecifiers = false;
};


template<typename AddItem>
status_t
MessageReader::ForEachItem(const FlatField& field, AddItem&& addItem) const
{
	status_t status = CheckLayout(field);
	if (status != B_OK || field.count == 0)
		return status;

	if (field.fixedSize) {
		size_t itemSize = field.size / size_t(field.count);
		for (int32 i = 0; i < field.count; i++) {
			const uint8* item = field.data + size_t(i) * itemSize;
			if ((status = _CheckItem(field.type, item, itemSize)) != B_OK)
				return status;
			addItem(item, itemSize);
		}
		return B_OK;
	}

	// CheckLayout has walked the items: every size word fits.
	size_t position = 0;
	for (int32 i = 0; i < field.count; i++) {
		size_t itemSize = message_format::read_uint32(field.data + position);
		const uint8* item = field.data + position
			+ message_format::kItemSizeWord;
		if ((status = _CheckItem(field.type, item, itemSize)) != B_OK)
			return status;
		addItem(item, itemSize);
		position += message_format::padded_item_size(itemSize);
	}
	return B_OK;
}

}	// namespace BPrivate

#endif	// _MESSAGE_READER_H
