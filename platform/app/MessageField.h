// One named field of a BMessage: its type, whether its items all have one
// size, and the items themselves. The name (with its NUL) and the items lie
// back to back in one block, the field's store, so that a field costs the
// object and one block, whatever its number of items; only a field of
// several items of varying size keeps a table of where each starts.
//
// The object itself holds no bytes of the name or the items: moving it
// (as the message's list of fields grows) leaves every pointer into them
// valid. A message read from its flattened form writes all its fields'
// stores into one block of its own, lent to the fields: a field changed
// later takes a store of its own first. A message of millions of small
// fields (a damaged or a hostile settings file) so costs the objects and
// the bytes, without a heap block per field.
#ifndef _MESSAGE_FIELD_H
#define _MESSAGE_FIELD_H

#include <SupportDefs.h>

#include <sys/types.h>

#include <memory>
#include <string_view>
#include <vector>

namespace BPrivate {

class MessageField {
public:
	// A field's items together may take at most this many bytes, as the
	// flattened form can hold no more.
	static constexpr size_t kMaxBytes = 0x7fffffff;

	// itemSize is the size of every item of a fixed-size field (ignored
	// for variable-size ones); the store has room for capacity bytes of
	// items from the start.
							MessageField(std::string_view name,
								type_code type, bool fixedSize,
								size_t itemSize, size_t capacity = 0);
	// A field whose store is lent: at least StoreSize(name.size(), bytes)
	// bytes that stay until the field is gone, for bytes of items.
							MessageField(std::string_view name,
								type_code type, bool fixedSize,
								size_t itemSize, char* store,
								size_t bytes);
							MessageField(const MessageField& other);
							MessageField(MessageField&& other) noexcept;
							~MessageField();
			MessageField&	operator=(const MessageField&) = delete;
			MessageField&	operator=(MessageField&& other) noexcept;

	static	size_t			StoreSize(size_t nameLength, size_t bytes)
								{ return nameLength + 1 + bytes; }

			std::string_view Name() const
								{ return std::string_view(fStore,
									fNameLength); }
	// The name with its NUL, valid until the field is renamed or goes.
	const	char*			NameString() const { return fStore; }
			void			SetName(std::string_view name);
			type_code		Type() const { return fType; }
	// A fixed-size field with items always has a size for them (items of
	// no size are refused), so the size tells the two kinds apart.
			bool			IsFixedSize() const { return fItemSize != 0; }
	// The size every item of a fixed-size field must have.
			size_t			FixedItemSize() const { return fItemSize; }
			int32			CountItems() const { return fCount; }
	// The bytes of all items together.
			size_t			DataSize() const { return fSize; }

	// The items stay where they are until the field changes.
	const	uint8*			ItemAt(int32 index, size_t* size) const;

	// The callers have checked the index, the size against a fixed-size
	// field, that the count still fits in an int32 and the bytes in
	// kMaxBytes.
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
		// starts[i] is where item i + 1 starts; item 0 starts at 0.
		std::vector<uint32>	starts;
		// The data size of the flattened form, padding included.
		size_t				paddedSize = 0;
	};

			uint8*			_Data() const;
			bool			_Holds(const void* data) const;
			bool			_UsesMiniForm() const;
			size_t			_ItemStart(int32 index) const;
			size_t			_ItemEnd(int32 index) const;
			ItemTable&		_Table();
	// Room for bytes of items in a store of the field's own.
			void			_Grow(size_t bytes);
			void			_TakeStore(std::string_view name,
								size_t capacity);
			void			_ReleaseStore();

	// The name, its NUL, then the items.
			char*			fStore = nullptr;
			std::unique_ptr<ItemTable> fTable;
			uint32			fSize = 0;
	// The bytes of items the store has room for.
			uint32			fCapacity = 0;
	// The size of every item of a fixed-size field; 0 for variable size.
			uint32			fItemSize;
			type_code		fType;
			int32			fCount = 0;
			uint8			fNameLength = 0;
	// False while the store is lent by the message.
			bool			fOwnsStore = false;
};

}	// namespace BPrivate

#endif	// _MESSAGE_FIELD_H
