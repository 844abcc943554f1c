// One named field of a BMessage: its type, whether its items all have one
// size, and the items themselves, kept back to back in one buffer so that a
// field of a thousand items costs two allocations, not a thousand.
#ifndef _MESSAGE_FIELD_H
#define _MESSAGE_FIELD_H

#include <SupportDefs.h>

#include <sys/types.h>

#include <string>
#include <vector>

namespace BPrivate {

class MessageField {
public:
	// itemSize is the size of every item of a fixed-size field (ignored
	// for variable-size ones).
							MessageField(std::string name, type_code type,
								bool fixedSize, size_t itemSize);

	const	std::string&	Name() const { return fName; }
			void			SetName(std::string name)
								{ fName = std::move(name); }
			type_code		Type() const { return fType; }
			bool			IsFixedSize() const { return fFixedSize; }
	// The size every item of a fixed-size field must have.
			size_t			FixedItemSize() const { return fItemSize; }
			int32			CountItems() const { return fCount; }

	// The items stay where they are until the field changes.
	const	uint8*			ItemAt(int32 index, size_t* size) const;

	// The callers have checked the index, the size against a fixed-size
	// field and that the count still fits in an int32.
			void			Reserve(int32 count, size_t bytes);
			void			AddItem(const void* data, size_t size);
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
			bool			_Holds(const void* data) const;
			bool			_UsesMiniForm() const;

			std::string		fName;
			type_code		fType;
			bool			fFixedSize;
			size_t			fItemSize;
			int32			fCount = 0;
	// Variable-size items only: the data size of the flattened form.
			size_t			fPaddedSize = 0;
			std::vector<uint8> fData;
	// Variable-size items only: where each item starts in fData, plus the
	// end of the last one, so item i is [fOffsets[i], fOffsets[i + 1]).
			std::vector<size_t> fOffsets;
};

}	// namespace BPrivate

#endif	// _MESSAGE_FIELD_H
