// One named field of a BMessage: its type, whether its items all have one
// size, and the items themselves, kept back to back in one buffer so that a
// field of a thousand items costs two allocations, not a thousand. Small
// enough that a message of millions of one-item fields (a damaged or a
// hostile settings file) stays within a few times its flattened size: a
// short name and a few bytes of items live in the object itself, and only
// a field of several items of varying size keeps a table of where each
// starts.
#ifndef _MESSAGE_FIELD_H
#define _MESSAGE_FIELD_H

#include <SupportDefs.h>

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace BPrivate {

class MessageField {
public:
	// itemSize is the size of every item of a fixed-size field (ignored
	// for variable-size ones).
							MessageField(std::string name, type_code type,
								bool fixedSize, size_t itemSize);
							MessageField(const MessageField& other);
			MessageField&	operator=(const MessageField&) = delete;

	const	std::string&	Name() const { return fName; }
			void			SetName(std::string name)
								{ fName = std::move(name); }
			type_code		Type() const { return fType; }
	// A fixed-size field with items always has a size for them (items of
	// no size are refused), so the size tells the two kinds apart.
			bool			IsFixedSize() const { return fItemSize != 0; }
	// The size every item of a fixed-size field must have.
			size_t			FixedItemSize() const { return fItemSize; }
			int32			CountItems() const { return fCount; }

	// The items stay where they are until the field changes.
	const	uint8*			ItemAt(int32 index, size_t* size) const;

	// The callers have checked the index, the size against a fixed-size
	// field and that the count still fits in an int32.
			void			Reserve(int32 count, size_t bytes);
			void			AddItem(const void* data, size_t size);
	// Adds an item of size bytes and answers where they go, for the
	// caller to write before anything else changes the field.
			uint8*			AddItem(size_t size);
			void			ReplaceItem(int32 index, const void* data,
								size_t size);
			void			RemoveItem(int32 index);

	// The flattened form: the whole field, and its data part (with the
	// padding of variable-size items).
			size_t			FlattenedSize() const;
			size_t			FlattenedDataSize() const;
	// Writes FlattenedSize() bytes and answers the end of them.
			uint8*			Flatten(uint8* out) const;

private:
	// Where the items of a variable-size field of more than one item lie.
	struct ItemTable {
		// starts[i] is where item i + 1 starts in fData; item 0 starts at 0.
		std::vector<size_t>	starts;
		// The data size of the flattened form, padding included.
		size_t				paddedSize = 0;
	};

			bool			_Holds(const void* data) const;
			bool			_UsesMiniForm() const;
			size_t			_ItemStart(int32 index) const;
			size_t			_ItemEnd(int32 index) const;
			ItemTable&		_Table();

			std::string		fName;
	// The items back to back; a short buffer needs no allocation.
			std::string		fData;
			std::unique_ptr<ItemTable> fTable;
	// The size of every item of a fixed-size field; 0 for variable size.
			size_t			fItemSize;
			type_code		fType;
			int32			fCount = 0;
};

}	// namespace BPrivate

#endif	// _MESSAGE_FIELD_H
