// A message: a command code (what) and named fields of typed items. Fields
// keep the order in which they were first added; the flattened form is the
// one the original platform wrote on x86, so settings and resources travel
// both ways.
//
// Like the original, a BMessage is not thread-safe: one thread at a time.
#ifndef _MESSAGE_H
#define _MESSAGE_H

#include <AppDefs.h>
#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

#include "FieldIndex.h"

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class BDataIO;
class BHandler;
class BMessenger;
class BString;
struct entry_ref;

namespace BPrivate {
class MessageField;
class MessageReader;
class ReplyChannel;
}

// Specifier kinds: the what of a specifier message.
enum {
	B_NO_SPECIFIER = 0,
	B_DIRECT_SPECIFIER = 1,
	B_INDEX_SPECIFIER = 2,
	B_REVERSE_INDEX_SPECIFIER = 3,
	B_RANGE_SPECIFIER = 4,
	B_REVERSE_RANGE_SPECIFIER = 5,
	B_NAME_SPECIFIER = 6,
	B_ID_SPECIFIER = 7,

	B_SPECIFIERS_END = 128,
};

// Field names are stored with a one-byte length.
#define B_FIELD_NAME_LENGTH		255
#define B_PROPERTY_NAME_LENGTH	255

class BMessage {
public:
			uint32			what;

							BMessage();
							BMessage(uint32 what);
	// A copy has the fields, the specifier state and the drop information,
	// but not the road back to the sender: only the delivered message
	// itself can be answered.
							BMessage(const BMessage& other);
	virtual					~BMessage();

			BMessage&		operator=(const BMessage& other);

	// Field information. The name GetInfo hands out by index stays valid
	// until the field is removed or renamed.
			status_t		GetInfo(type_code typeRequested, int32 index,
								char** nameFound, type_code* typeFound,
								int32* countFound = NULL) const;
			status_t		GetInfo(const char* name, type_code* typeFound,
								int32* countFound = NULL) const;
			status_t		GetInfo(const char* name, type_code* typeFound,
								bool* fixedSize) const;
	// Fields of that type (B_ANY_TYPE: all of them).
			int32			CountNames(type_code type) const;
			bool			IsEmpty() const;
	// A system message: its what is '_' and three upper-case letters.
			bool			IsSystem() const;
			bool			IsReply() const;
			void			PrintToStream() const;
	// B_NAME_IN_USE when newName exists already.
			status_t		Rename(const char* oldName, const char* newName);

	// Delivery and replies. Without a road back (a message that was not
	// delivered by the kit, or a copy of one) every SendReply form gives
	// B_BAD_REPLY. A handler given as replyTo receives the answer to the
	// reply.
			bool			IsSourceWaiting() const;
			bool			IsSourceRemote() const;
			BMessenger		ReturnAddress() const;
	// Always NULL: the message being replied to is not kept.
	const	BMessage*		Previous() const;
			bool			WasDropped() const;
	// Where the drop happened, in screen coordinates; *offset (where the
	// dragged image was held) is always the origin here.
			BPoint			DropPoint(BPoint* offset = NULL) const;

			status_t		SendReply(uint32 command,
								BHandler* replyTo = NULL);
			status_t		SendReply(BMessage* reply,
								BHandler* replyTo = NULL,
								bigtime_t timeout = B_INFINITE_TIMEOUT);
			status_t		SendReply(BMessage* reply, BMessenger replyTo,
								bigtime_t timeout = B_INFINITE_TIMEOUT);
			status_t		SendReply(uint32 command,
								BMessage* replyToReply);
			status_t		SendReply(BMessage* reply,
								BMessage* replyToReply,
								bigtime_t sendTimeout = B_INFINITE_TIMEOUT,
								bigtime_t replyTimeout = B_INFINITE_TIMEOUT);

	// The flattened form. Writing fails with B_BAD_VALUE when the buffer
	// is too small or the message cannot be stored in that form (more
	// than 2 GiB).
			ssize_t			FlattenedSize() const;
			status_t		Flatten(char* buffer, ssize_t size) const;
			status_t		Flatten(BDataIO* stream,
								ssize_t* size = NULL) const;
	// Reading replaces the message by the one the bytes hold: its what,
	// fields and specifier state; drop and reply information are cleared.
	// Damaged input gives B_BAD_DATA and leaves the message as it was.
	//
	// This form has no size to check against, as in the original API: it
	// trusts the flattened-size word of the header and reads that many
	// bytes. Use it only on bytes this program wrote or that were checked;
	// for anything from outside use the bounded form below.
			status_t		Unflatten(const char* flatBuffer);
	// Platform extension: never reads past buffer + size.
			status_t		Unflatten(const char* buffer, ssize_t size);
	// Reads the first 12 bytes (up to the flattened size), then exactly
	// the rest; memory grows with what actually arrives, not with what
	// the header claims. A stream that ends early gives B_BAD_DATA.
			status_t		Unflatten(BDataIO* stream);

	// Scripting. A specifier is a message whose what is its kind, with the
	// string "property" and, by kind, the int32 "index" (and "range") or
	// the string "name". The current specifier is the one added last;
	// PopSpecifier moves to the one before.
			status_t		AddSpecifier(const char* property);
			status_t		AddSpecifier(const char* property, int32 index);
			status_t		AddSpecifier(const char* property, int32 index,
								int32 range);
			status_t		AddSpecifier(const char* property,
								const char* name);
			status_t		AddSpecifier(const BMessage* specifier);
	// B_BAD_SCRIPT_SYNTAX without a current specifier. *property points
	// into this message and stays valid until its specifiers change.
			status_t		GetCurrentSpecifier(int32* index,
								BMessage* specifier = NULL,
								int32* what = NULL,
								const char** property = NULL) const;
			bool			HasSpecifiers() const;
			status_t		PopSpecifier();

	// Adding. A field gets its type and, with it, whether all its items
	// have one size, from its first item: an item of another type gives
	// B_BAD_TYPE, one of another size in a fixed-size field B_BAD_VALUE,
	// as does an item the type does not allow (an int32 that is not 4
	// bytes, a nested message that is not a valid flattened one or nests
	// too deep) and one that would take its field past 2 GiB, more than
	// the flattened form holds.
			status_t		AddRect(const char* name, BRect rect);
			status_t		AddPoint(const char* name, BPoint point);
			status_t		AddString(const char* name, const char* string);
			status_t		AddString(const char* name,
								const BString& string);
			status_t		AddInt8(const char* name, int8 value);
			status_t		AddInt16(const char* name, int16 value);
			status_t		AddInt32(const char* name, int32 value);
			status_t		AddInt64(const char* name, int64 value);
			status_t		AddBool(const char* name, bool value);
			status_t		AddFloat(const char* name, float value);
			status_t		AddDouble(const char* name, double value);
			status_t		AddPointer(const char* name,
								const void* pointer);
	// An entry reference: device, folder and leaf name; meaningful only
	// on this machine.
			status_t		AddRef(const char* name, const entry_ref* ref);
	// Stores the message's flattened form.
			status_t		AddMessage(const char* name,
								const BMessage* message);
	// numItems only hints how many items will follow.
			status_t		AddData(const char* name, type_code type,
								const void* data, ssize_t numBytes,
								bool isFixedSize = true,
								int32 numItems = 1);

	// Removing. A field whose last item goes is removed.
			status_t		RemoveData(const char* name, int32 index = 0);
			status_t		RemoveName(const char* name);
			status_t		MakeEmpty();

	// Finding: B_NAME_NOT_FOUND for a missing field, B_BAD_TYPE for a
	// field of another type, B_BAD_INDEX for an index past its items,
	// B_BAD_DATA for an item that does not hold what its type says (a
	// string without its NUL). Pointers into the message stay valid until
	// that field changes or the message goes.
			status_t		FindRect(const char* name, BRect* rect) const;
			status_t		FindRect(const char* name, int32 index,
								BRect* rect) const;
			status_t		FindPoint(const char* name, BPoint* point) const;
			status_t		FindPoint(const char* name, int32 index,
								BPoint* point) const;
			status_t		FindString(const char* name,
								const char** string) const;
			status_t		FindString(const char* name, int32 index,
								const char** string) const;
			status_t		FindString(const char* name,
								BString* string) const;
			status_t		FindString(const char* name, int32 index,
								BString* string) const;
			status_t		FindInt8(const char* name, int8* value) const;
			status_t		FindInt8(const char* name, int32 index,
								int8* value) const;
			status_t		FindInt16(const char* name, int16* value) const;
			status_t		FindInt16(const char* name, int32 index,
								int16* value) const;
			status_t		FindInt32(const char* name, int32* value) const;
			status_t		FindInt32(const char* name, int32 index,
								int32* value) const;
			status_t		FindInt64(const char* name, int64* value) const;
			status_t		FindInt64(const char* name, int32 index,
								int64* value) const;
			status_t		FindBool(const char* name, bool* value) const;
			status_t		FindBool(const char* name, int32 index,
								bool* value) const;
			status_t		FindFloat(const char* name, float* value) const;
			status_t		FindFloat(const char* name, int32 index,
								float* value) const;
			status_t		FindDouble(const char* name,
								double* value) const;
			status_t		FindDouble(const char* name, int32 index,
								double* value) const;
			status_t		FindPointer(const char* name,
								void** pointer) const;
			status_t		FindPointer(const char* name, int32 index,
								void** pointer) const;
			status_t		FindRef(const char* name, entry_ref* ref) const;
			status_t		FindRef(const char* name, int32 index,
								entry_ref* ref) const;
	// Unflattens the stored message into *message.
			status_t		FindMessage(const char* name,
								BMessage* message) const;
			status_t		FindMessage(const char* name, int32 index,
								BMessage* message) const;
	// B_ANY_TYPE finds an item of any type.
			status_t		FindData(const char* name, type_code type,
								const void** data, ssize_t* numBytes) const;
			status_t		FindData(const char* name, type_code type,
								int32 index, const void** data,
								ssize_t* numBytes) const;

	// Replacing an existing item; the errors are those of finding, plus
	// B_BAD_VALUE for an item of another size in a fixed-size field.
			status_t		ReplaceRect(const char* name, BRect rect);
			status_t		ReplaceRect(const char* name, int32 index,
								BRect rect);
			status_t		ReplacePoint(const char* name, BPoint point);
			status_t		ReplacePoint(const char* name, int32 index,
								BPoint point);
			status_t		ReplaceString(const char* name,
								const char* string);
			status_t		ReplaceString(const char* name, int32 index,
								const char* string);
			status_t		ReplaceString(const char* name,
								const BString& string);
			status_t		ReplaceString(const char* name, int32 index,
								const BString& string);
			status_t		ReplaceInt8(const char* name, int8 value);
			status_t		ReplaceInt8(const char* name, int32 index,
								int8 value);
			status_t		ReplaceInt16(const char* name, int16 value);
			status_t		ReplaceInt16(const char* name, int32 index,
								int16 value);
			status_t		ReplaceInt32(const char* name, int32 value);
			status_t		ReplaceInt32(const char* name, int32 index,
								int32 value);
			status_t		ReplaceInt64(const char* name, int64 value);
			status_t		ReplaceInt64(const char* name, int32 index,
								int64 value);
			status_t		ReplaceBool(const char* name, bool value);
			status_t		ReplaceBool(const char* name, int32 index,
								bool value);
			status_t		ReplaceFloat(const char* name, float value);
			status_t		ReplaceFloat(const char* name, int32 index,
								float value);
			status_t		ReplaceDouble(const char* name, double value);
			status_t		ReplaceDouble(const char* name, int32 index,
								double value);
			status_t		ReplacePointer(const char* name,
								const void* pointer);
			status_t		ReplacePointer(const char* name, int32 index,
								const void* pointer);
			status_t		ReplaceRef(const char* name,
								const entry_ref* ref);
			status_t		ReplaceRef(const char* name, int32 index,
								const entry_ref* ref);
			status_t		ReplaceMessage(const char* name,
								const BMessage* message);
			status_t		ReplaceMessage(const char* name, int32 index,
								const BMessage* message);
			status_t		ReplaceData(const char* name, type_code type,
								const void* data, ssize_t numBytes);
			status_t		ReplaceData(const char* name, type_code type,
								int32 index, const void* data,
								ssize_t numBytes);

	// Whether FindData with that type and index would succeed.
			bool			HasRect(const char* name, int32 index = 0) const;
			bool			HasPoint(const char* name,
								int32 index = 0) const;
			bool			HasString(const char* name,
								int32 index = 0) const;
			bool			HasInt8(const char* name, int32 index = 0) const;
			bool			HasInt16(const char* name,
								int32 index = 0) const;
			bool			HasInt32(const char* name,
								int32 index = 0) const;
			bool			HasInt64(const char* name,
								int32 index = 0) const;
			bool			HasBool(const char* name, int32 index = 0) const;
			bool			HasFloat(const char* name,
								int32 index = 0) const;
			bool			HasDouble(const char* name,
								int32 index = 0) const;
			bool			HasPointer(const char* name,
								int32 index = 0) const;
			bool			HasRef(const char* name, int32 index = 0) const;
			bool			HasMessage(const char* name,
								int32 index = 0) const;
			bool			HasData(const char* name, type_code type,
								int32 index = 0) const;

	// The original's value-returning finders: the item, or a zero value
	// (an invalid rectangle, the origin, NULL) when there is none.
			BRect			FindRect(const char* name,
								int32 index = 0) const;
			BPoint			FindPoint(const char* name,
								int32 index = 0) const;
	const	char*			FindString(const char* name,
								int32 index = 0) const;
			int8			FindInt8(const char* name,
								int32 index = 0) const;
			int16			FindInt16(const char* name,
								int32 index = 0) const;
			int32			FindInt32(const char* name,
								int32 index = 0) const;
			int64			FindInt64(const char* name,
								int32 index = 0) const;
			bool			FindBool(const char* name,
								int32 index = 0) const;
			float			FindFloat(const char* name,
								int32 index = 0) const;
			double			FindDouble(const char* name,
								int32 index = 0) const;

	// Platform extensions for the kits' delivery code.
	// Marks the message as dropped at dropPoint (screen coordinates).
			void			_SetDropInfo(BPoint dropPoint,
								bool sourceRemote);
	// The road back to the sender; copies do not carry it.
			void			_SetReplyChannel(
								std::shared_ptr<BPrivate::ReplyChannel>
									channel);
			std::shared_ptr<BPrivate::ReplyChannel>
							_ReplyChannel() const;
			void			_SetIsReply(bool isReply);

private:
			using FieldList = std::vector<BPrivate::MessageField>;

			BPrivate::MessageField* _FindField(std::string_view name) const;
			status_t		_FindField(const char* name, type_code type,
								BPrivate::MessageField** field) const;
			status_t		_FindItem(const char* name, type_code type,
								int32 index, const void** data,
								size_t* size) const;
			status_t		_CheckNewItem(const char* name, type_code type,
								const void* data, ssize_t numBytes) const;
			status_t		_AddItem(const char* name, type_code type,
								const void* data, size_t size,
								bool isFixedSize, int32 numItems);
			status_t		_FieldForItem(const char* name, type_code type,
								size_t size, bool isFixedSize,
								BPrivate::MessageField** field,
								std::optional<BPrivate::MessageField>*
									added);
			status_t		_AddFlattened(const char* name,
								const BMessage& message);
			void			_NoteNestedItem(type_code type, int depth);
			void			_AddField(BPrivate::MessageField&& field);
			void			_RemoveField(size_t index);
			void			_RebuildIndex();

			status_t		_CheckedFlattenedSize(size_t* size) const;
			void			_FlattenInto(uint8* out, size_t size) const;
			status_t		_Unflatten(const char* buffer, size_t size);
	// An item of a message field of this one: checked when it got in.
			status_t		_UnflattenItem(const void* item, size_t size,
								BMessage* message) const;
			status_t		_ReadFields(BPrivate::MessageReader& reader,
								int nestingBound);
			void			_CopyContent(const BMessage& other);
			void			_SwapContent(BMessage& other);
			void			_PrintToStream(int depth) const;

			FieldList		fFields;
	// The stores lent to the fields of a message read from its flattened
	// form, all in one block.
			std::unique_ptr<char[]> fStores;
	// Only kept once there are more fields than a linear search suits.
			BPrivate::FieldIndex fIndex;

	// At least as deep as messages nest inside this one's fields (0: no
	// message fields): a message known to nest shallow enough is added
	// to another without a walk through everything inside it.
			int				fNestingBound = 0;

			int32			fCurrentSpecifier = -1;
			bool			fIsScripting = false;

			bool			fWasDropped = false;
			bool			fSourceRemote = false;
			BPoint			fDropPoint;

			bool			fIsReply = false;
			std::shared_ptr<BPrivate::ReplyChannel> fReplyChannel;
};

#endif	// _MESSAGE_H
