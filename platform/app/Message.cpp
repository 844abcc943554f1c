#include <Message.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include <DataIO.h>
#include <Handler.h>
#include <Messenger.h>

#include "ItemCodec.h"
#include "MessageField.h"
#include "MessageFormat.h"
#include "MessageReader.h"
#include "ReplyChannel.h"

using namespace BPrivate;
using namespace BPrivate::message_format;

// Items are kept in host byte order and written as they are; the format is
// little-endian.
static_assert(std::endian::native == std::endian::little,
	"the flattened form needs a little-endian host");

namespace {

// Up to this many fields a linear search beats hashing.
constexpr size_t kLinearSearchLimit = 8;
// A field added under this name with AddData does not make a scripting message by itself;
// AddSpecifier also sets fIsScripting.
constexpr const char* kSpecifiersField = "specifiers";
// A stream is read in growing pieces, starting here, so that a header
// claiming 2 GiB costs memory only as far as the bytes really arrive.
constexpr size_t kFirstStreamChunk = 64 * 1024;

// The limit leaves out the terminating null. An empty name passes.
bool
name_fits(const char* name)
{
	return name != nullptr && strlen(name) <= kMaxNameLength;
}


// The what, or the field type, as 'abcd' when all four bytes print, else in
// hex; answers whether they printed.
bool
format_code(uint32 code, char* out, size_t size)
{
	// The highest byte comes first: 0x61626364 gives 'abcd'.
	char chars[4] = { char(code >> 24), char(code >> 16), char(code >> 8),
		char(code) };
	bool printable = true;
	for (char c : chars)
		printable = printable && isprint(static_cast<unsigned char>(c));
	// chars has no terminating null, so the precision in %.4s is what stops the read after four
	// bytes.
	if (printable)
		snprintf(out, size, "'%.4s'", chars);
	else
		snprintf(out, size, "0x%08x", code);
	return printable;
}

}	// namespace


BMessage::BMessage()
	:
	what(0)
{
}


BMessage::BMessage(uint32 command)
	:
	what(command)
{
}


BMessage::BMessage(const BMessage& other)
	:
	what(other.what)
{
	_CopyContent(other);
}


BMessage::~BMessage() = default;


BMessage&
BMessage::operator=(const BMessage& other)
{
	if (this != &other) {
		// Built aside first, so a failure leaves this message whole; the
		// copy carries no reply channel, and the old one goes with it.
		BMessage copy(other);
		_SwapContent(copy);
	}
	return *this;
}


void
BMessage::_CopyContent(const BMessage& other)
{
	fFields.reserve(other.fFields.size());
	for (const MessageField& field : other.fFields)
		fFields.push_back(field);
	_RebuildIndex();

	fNestingBound = other.fNestingBound;
	fCurrentSpecifier = other.fCurrentSpecifier;
	fIsScripting = other.fIsScripting;
	fWasDropped = other.fWasDropped;
	fSourceRemote = other.fSourceRemote;
	fDropPoint = other.fDropPoint;
	fIsReply = other.fIsReply;
}


void
BMessage::_SwapContent(BMessage& other)
{
	std::swap(what, other.what);
	fFields.swap(other.fFields);
	fStores.swap(other.fStores);
	fIndex.Swap(other.fIndex);
	std::swap(fNestingBound, other.fNestingBound);
	std::swap(fCurrentSpecifier, other.fCurrentSpecifier);
	std::swap(fIsScripting, other.fIsScripting);
	std::swap(fWasDropped, other.fWasDropped);
	std::swap(fSourceRemote, other.fSourceRemote);
	std::swap(fDropPoint, other.fDropPoint);
	std::swap(fIsReply, other.fIsReply);
	fReplyChannel.swap(other.fReplyChannel);
}


// #pragma mark - fields


MessageField*
BMessage::_FindField(std::string_view name) const
{
	if (!fIndex.IsEmpty())
		return fIndex.Find(name);
	for (const MessageField& field : fFields) {
		if (field.Name() == name)
			return const_cast<MessageField*>(&field);
	}
	return nullptr;
}


status_t
BMessage::_FindField(const char* name, type_code type,
	MessageField** _field) const
{
	if (name == nullptr)
		return B_BAD_VALUE;
	MessageField* field = _FindField(std::string_view(name));
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	// B_ANY_TYPE accepts the field whatever its type. On failure *_field is left unset, so callers
	// must test the status first.
	if (type != B_ANY_TYPE && field->Type() != type)
		return B_BAD_TYPE;
	*_field = field;
	return B_OK;
}


status_t
BMessage::_FindItem(const char* name, type_code type, int32 index,
	const void** data, size_t* size) const
{
	MessageField* field;
	status_t status = _FindField(name, type, &field);
	if (status != B_OK)
		return status;
	if (index < 0 || index >= field->CountItems())
		return B_BAD_INDEX;
	*data = field->ItemAt(index, size);
	return B_OK;
}


// The index points at the fields: when the list moves them, it is made
// anew, which growing by doubling keeps to a few times in all.
void
BMessage::_AddField(MessageField&& field)
{
	const MessageField* before = fFields.data();
	fFields.push_back(std::move(field));
	if (fFields.size() <= kLinearSearchLimit)
		return;
	if (fIndex.IsEmpty() || fFields.data() != before)
		_RebuildIndex();
	else
		fIndex.Add(&fFields.back());
}


void
BMessage::_RemoveField(size_t index)
{
	fFields.erase(fFields.begin() + index);
	_RebuildIndex();
}


void
BMessage::_RebuildIndex()
{
	fIndex.MakeEmpty();
	if (fFields.size() <= kLinearSearchLimit)
		return;
	fIndex.Reserve(fFields.size());
	for (MessageField& field : fFields)
		fIndex.Add(&field);
}


status_t
BMessage::GetInfo(type_code typeRequested, int32 index, char** nameFound,
	type_code* typeFound, int32* countFound) const
{
	if (index < 0)
		return B_BAD_INDEX;
	int32 matching = 0;
	for (const MessageField& field : fFields) {
		if (typeRequested != B_ANY_TYPE && field.Type() != typeRequested)
			continue;
		if (matching++ != index)
			continue;
		if (nameFound != nullptr)
			*nameFound = const_cast<char*>(field.NameString());
		if (typeFound != nullptr)
			*typeFound = field.Type();
		if (countFound != nullptr)
			*countFound = field.CountItems();
		return B_OK;
	}
	return matching == 0 ? B_BAD_TYPE : B_BAD_INDEX;
}


status_t
BMessage::GetInfo(const char* name, type_code* typeFound,
	int32* countFound) const
{
	MessageField* field;
	status_t status = _FindField(name, B_ANY_TYPE, &field);
	if (status != B_OK)
		return status;
	if (typeFound != nullptr)
		*typeFound = field->Type();
	if (countFound != nullptr)
		*countFound = field->CountItems();
	return B_OK;
}


status_t
BMessage::GetInfo(const char* name, type_code* typeFound,
	bool* fixedSize) const
{
	MessageField* field;
	status_t status = _FindField(name, B_ANY_TYPE, &field);
	if (status != B_OK)
		return status;
	if (typeFound != nullptr)
		*typeFound = field->Type();
	if (fixedSize != nullptr)
		*fixedSize = field->IsFixedSize();
	return B_OK;
}


int32
BMessage::CountNames(type_code type) const
{
	int32 count = 0;
	for (const MessageField& field : fFields) {
		if (type == B_ANY_TYPE || field.Type() == type)
			count++;
	}
	return count;
}


bool
BMessage::IsEmpty() const
{
	return fFields.empty();
}


// A system code is an underscore followed by three capital letters: '_ABC' is one, '_AB1' and
// 'ABCD' are not.
bool
BMessage::IsSystem() const
{
	char first = char(what >> 24);
	if (first != '_')
		return false;
	// Shifts 16, 8 and 0 bring the second, third and fourth byte down in turn; the cast cuts off
	// those above.
	for (int shift = 16; shift >= 0; shift -= 8) {
		if (!isupper(static_cast<unsigned char>(what >> shift)))
			return false;
	}
	return true;
}


bool
BMessage::IsReply() const
{
	return fIsReply;
}


status_t
BMessage::Rename(const char* oldName, const char* newName)
{
	if (oldName == nullptr || !name_fits(newName))
		return B_BAD_VALUE;
	MessageField* field = _FindField(std::string_view(oldName));
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	// Has to come before the next test, which would find this very field and report its own name
	// as taken.
	if (field->Name() == newName)
		return B_OK;
	if (_FindField(std::string_view(newName)) != nullptr)
		return B_NAME_IN_USE;

	// The index is keyed by name, so the entry is taken out under the old name and put back under
	// the new one. Renaming an indexed field in place would leave it unfindable.
	bool indexed = !fIndex.IsEmpty();
	if (indexed)
		fIndex.Remove(field->Name());
	field->SetName(newName);
	if (indexed)
		fIndex.Add(field);
	return B_OK;
}


// #pragma mark - adding


status_t
BMessage::_CheckNewItem(const char* name, type_code type, const void* data,
	ssize_t numBytes) const
{
	// Null data is fine for an item of no bytes, though a type with a required size still refuses
	// it below.
	if (!name_fits(name) || numBytes < 0 || type == B_ANY_TYPE
		|| (data == nullptr && numBytes > 0)) {
		return B_BAD_VALUE;
	}
	// What Unflatten would refuse must not get in: it would make the
	// message impossible to read back.
	size_t required = required_item_size(type);
	// A required size of 0 means that the type does not prescribe one. A B_INT32_TYPE item of 3
	// bytes is refused here.
	if (required != 0 && size_t(numBytes) != required)
		return B_BAD_VALUE;
	if (type == B_MESSAGE_TYPE
		&& MessageReader::Validate(static_cast<const uint8*>(data),
			size_t(numBytes), 1) != B_OK) {
		return B_BAD_VALUE;
	}
	return B_OK;
}


status_t
BMessage::AddData(const char* name, type_code type, const void* data,
	ssize_t numBytes, bool isFixedSize, int32 numItems)
{
	if (!name_fits(name))
		return B_BAD_VALUE;
	// All items under one name share one type. This is tested before the item itself, so a wrong
	// type gives B_BAD_TYPE even when the data is bad too.
	MessageField* field = _FindField(std::string_view(name));
	if (field != nullptr && field->Type() != type)
		return B_BAD_TYPE;
	status_t status = _CheckNewItem(name, type, data, numBytes);
	if (status != B_OK)
		return status;
	return _AddItem(name, type, data, size_t(numBytes), isFixedSize,
		numItems);
}


// The field an item of that type and size goes into: the one of that
// name, or a new one in *added for the caller to add once the item is in.
// The type has been checked.
status_t
BMessage::_FieldForItem(const char* name, type_code type, size_t size,
	bool isFixedSize, MessageField** _field,
	std::optional<MessageField>* added)
{
	MessageField* field = _FindField(std::string_view(name));
	if (field != nullptr) {
		if (field->IsFixedSize() && size != field->FixedItemSize())
			return B_BAD_VALUE;
		if (field->CountItems() == INT32_MAX
			|| size > MessageField::kMaxBytes - field->DataSize()) {
			return B_BAD_VALUE;
		}
		*_field = field;
		return B_OK;
	}

	// Fixed-size items of no size could not be counted back from the
	// flattened form.
	if ((isFixedSize && size == 0) || size > MessageField::kMaxBytes)
		return B_BAD_VALUE;
	// Made with room for its first item.
	added->emplace(name, type, isFixedSize, size, size);
	*_field = &**added;
	return B_OK;
}


// A message item whose nesting is not known (bytes from a caller) may go
// as deep as a message may.
void
BMessage::_NoteNestedItem(type_code type, int depth)
{
	if (type == B_MESSAGE_TYPE)
		fNestingBound = std::max(fNestingBound, depth);
}


status_t
BMessage::_AddItem(const char* name, type_code type, const void* data,
	size_t size, bool isFixedSize, int32 /*numItems*/)
{
	// Growing by doubling serves large fields well enough that the hint
	// is not needed.
	try {
		MessageField* field;
		std::optional<MessageField> added;
		status_t status = _FieldForItem(name, type, size, isFixedSize, &field,
			&added);
		if (status != B_OK)
			return status;
		field->AddItem(data, size);
		if (added)
			_AddField(std::move(*added));
		_NoteNestedItem(type, kMaxNestingDepth);
		return B_OK;
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
}


// Whether an item of a message may go into the field name.
status_t
BMessage::_CheckMessageField(const char* name) const
{
	if (!name_fits(name))
		return B_BAD_VALUE;
	MessageField* existing = _FindField(std::string_view(name));
	if (existing != nullptr && existing->Type() != B_MESSAGE_TYPE)
		return B_BAD_TYPE;
	return B_OK;
}


// write puts the size bytes of the item where they go; the field has been
// checked.
template<typename Write>
status_t
BMessage::_AddMessageItem(const char* name, size_t size, int nestingBound,
	Write&& write)
{
	try {
		MessageField* field;
		std::optional<MessageField> added;
		status_t status = _FieldForItem(name, B_MESSAGE_TYPE, size, false,
			&field, &added);
		if (status != B_OK)
			return status;
		write(field->AddItem(size));
		if (added)
			_AddField(std::move(*added));
		_NoteNestedItem(B_MESSAGE_TYPE, nestingBound);
		return B_OK;
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
}


// A message is valid as it stands; only its nesting could make it too deep
// to be an item. Flattened straight into the field, without a copy.
status_t
BMessage::_AddFlattened(const char* name, const BMessage& message)
{
	status_t status = _CheckMessageField(name);
	if (status != B_OK)
		return status;
	size_t size;
	status = message._CheckedFlattenedSize(&size);
	if (status != B_OK)
		return status;
	return _AddMessageItem(name, size, message.fNestingBound + 1,
		[&](uint8* out) { message._FlattenInto(out, size); });
}


status_t
BMessage::_AddFlatItem(const char* name, const uint8* bytes, size_t size,
	int nestingBound)
{
	status_t status = _CheckMessageField(name);
	if (status != B_OK)
		return status;
	return _AddMessageItem(name, size, nestingBound,
		[&](uint8* out) { memcpy(out, bytes, size); });
}


status_t
BMessage::AddMessage(const char* name, const BMessage* message)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	// A message added to itself is flattened aside first: its own field
	// grows while it is written.
	if (message != this && message->fNestingBound < kMaxNestingDepth)
		return _AddFlattened(name, *message);
	try {
		ssize_t size = message->FlattenedSize();
		if (size < 0)
			return status_t(size);
		std::vector<char> bytes(static_cast<size_t>(size));
		status_t status = message->Flatten(bytes.data(), size);
		if (status != B_OK)
			return status;
		return AddData(name, B_MESSAGE_TYPE, bytes.data(), size, false);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
}


// #pragma mark - removing


status_t
BMessage::RemoveData(const char* name, int32 index)
{
	MessageField* field;
	status_t status = _FindField(name, B_ANY_TYPE, &field);
	if (status != B_OK)
		return status;
	if (index < 0 || index >= field->CountItems())
		return B_BAD_INDEX;
	// The last item takes its field with it, since a message holds no field without items.
	if (field->CountItems() > 1) {
		field->RemoveItem(index);
		return B_OK;
	}
	return RemoveName(name);
}


status_t
BMessage::RemoveName(const char* name)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	for (size_t i = 0; i < fFields.size(); i++) {
		if (fFields[i].Name() == name) {
			_RemoveField(i);
			return B_OK;
		}
	}
	return B_NAME_NOT_FOUND;
}


status_t
BMessage::MakeEmpty()
{
	fFields.clear();
	fStores.reset();
	fIndex.MakeEmpty();
	fNestingBound = 0;
	fCurrentSpecifier = -1;
	fIsScripting = false;
	return B_OK;
}


// #pragma mark - finding


status_t
BMessage::FindData(const char* name, type_code type, const void** data,
	ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}


// Answers a pointer into the message, not a copy; it is good only until the field changes or goes.
// numBytes may be null, and on failure neither output is touched.
status_t
BMessage::FindData(const char* name, type_code type, int32 index,
	const void** data, ssize_t* numBytes) const
{
	if (data == nullptr)
		return B_BAD_VALUE;
	size_t size;
	status_t status = _FindItem(name, type, index, data, &size);
	if (status == B_OK && numBytes != nullptr)
		*numBytes = ssize_t(size);
	return status;
}


// #pragma mark - replacing


status_t
BMessage::ReplaceData(const char* name, type_code type, const void* data,
	ssize_t numBytes)
{
	return ReplaceData(name, type, 0, data, numBytes);
}


status_t
BMessage::ReplaceData(const char* name, type_code type, int32 index,
	const void* data, ssize_t numBytes)
{
	MessageField* field;
	status_t status = _FindField(name, type, &field);
	if (status != B_OK)
		return status;
	if (index < 0 || index >= field->CountItems())
		return B_BAD_INDEX;
	// type may have been B_ANY_TYPE; the item must suit the field's.
	status = _CheckNewItem(name, field->Type(), data, numBytes);
	if (status != B_OK)
		return status;
	if (field->IsFixedSize() && size_t(numBytes) != field->FixedItemSize())
		return B_BAD_VALUE;
	// The field's bytes stay within what its flattened form can count, as
	// when an item is added.
	size_t oldSize = 0;
	field->ItemAt(index, &oldSize);
	if (size_t(numBytes) > MessageField::kMaxBytes - (field->DataSize()
			- oldSize)) {
		return B_BAD_VALUE;
	}
	try {
		field->ReplaceItem(index, data, size_t(numBytes));
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	_NoteNestedItem(field->Type(), kMaxNestingDepth);
	return B_OK;
}


// #pragma mark - presence


bool
BMessage::HasData(const char* name, type_code type, int32 index) const
{
	const void* data;
	size_t size;
	return _FindItem(name, type, index, &data, &size) == B_OK;
}


// #pragma mark - specifiers


status_t
BMessage::AddSpecifier(const char* property)
{
	BMessage specifier(B_DIRECT_SPECIFIER);
	status_t status = specifier.AddString("property", property);
	return status == B_OK ? AddSpecifier(&specifier) : status;
}


status_t
BMessage::AddSpecifier(const char* property, int32 index)
{
	BMessage specifier(B_INDEX_SPECIFIER);
	status_t status = specifier.AddString("property", property);
	if (status == B_OK)
		status = specifier.AddInt32("index", index);
	return status == B_OK ? AddSpecifier(&specifier) : status;
}


// Like the other overloads, builds a specifier message aside and passes it on. The first add that
// fails decides the result, and this message is then left unchanged.
status_t
BMessage::AddSpecifier(const char* property, int32 index, int32 range)
{
	BMessage specifier(B_RANGE_SPECIFIER);
	status_t status = specifier.AddString("property", property);
	if (status == B_OK)
		status = specifier.AddInt32("index", index);
	if (status == B_OK)
		status = specifier.AddInt32("range", range);
	return status == B_OK ? AddSpecifier(&specifier) : status;
}


status_t
BMessage::AddSpecifier(const char* property, const char* name)
{
	BMessage specifier(B_NAME_SPECIFIER);
	status_t status = specifier.AddString("property", property);
	if (status == B_OK)
		status = specifier.AddString("name", name);
	return status == B_OK ? AddSpecifier(&specifier) : status;
}


status_t
BMessage::AddSpecifier(const BMessage* specifier)
{
	status_t status = AddMessage(kSpecifiersField, specifier);
	if (status != B_OK)
		return status;
	fIsScripting = true;
	// The newest specifier becomes the current one: after the third, the index is 2. Evaluation
	// thus starts with the last added and PopSpecifier works back towards 0.
	fCurrentSpecifier = _FindField(kSpecifiersField)->CountItems() - 1;
	return B_OK;
}


// The string field "property" of a flattened specifier, pointing into the
// bytes; nullptr when it has none.
static const char*
find_property(const uint8* specifier, size_t size)
{
	// Walks the flat bytes instead of unflattening them, because the answer must outlive this call
	// and a temporary message would take its string away.
	MessageReader reader(specifier, size);
	if (reader.ReadHeader() != B_OK)
		return nullptr;
	while (true) {
		FlatField field;
		bool done;
		if (reader.NextField(&field, &done) != B_OK || done)
			return nullptr;
		if (field.name != "property" || field.type != B_STRING_TYPE)
			continue;
		const char* property = nullptr;
		// The walk cannot be stopped early, so the test for nullptr keeps the first proper string
		// and passes over the later ones.
		reader.ForEachItem(field, [&](const uint8* item, size_t itemSize) {
			if (property == nullptr && is_c_string(item, itemSize))
				property = reinterpret_cast<const char*>(item);
		});
		return property;
	}
}


// Each output may be null. The property string lies in this message's own data, so it lasts only
// as long as the specifiers field is left alone.
status_t
BMessage::GetCurrentSpecifier(int32* index, BMessage* specifier, int32* what,
	const char** property) const
{
	if (!fIsScripting || fCurrentSpecifier < 0)
		return B_BAD_SCRIPT_SYNTAX;
	const void* data;
	size_t size;
	if (_FindItem(kSpecifiersField, B_MESSAGE_TYPE, fCurrentSpecifier, &data,
			&size) != B_OK) {
		return B_BAD_SCRIPT_SYNTAX;
	}
	const uint8* bytes = static_cast<const uint8*>(data);

	if (index != nullptr)
		*index = fCurrentSpecifier;
	// Items of a message field were checked on the way in: the header is
	// there.
	if (what != nullptr)
		*what = int32(read_uint32(bytes + 12));
	// A specifier without a property sets this to null and is not an error.
	if (property != nullptr)
		*property = find_property(bytes, size);
	// Last: unflattening may replace the very bytes read above.
	if (specifier != nullptr)
		return specifier->_Unflatten(static_cast<const char*>(data), size);
	return B_OK;
}


bool
BMessage::HasSpecifiers() const
{
	// The flag alone does not suffice: RemoveName can take the field away while the flag stays
	// set. Popping does not change the answer, as the items remain.
	return fIsScripting && HasData(kSpecifiersField, B_MESSAGE_TYPE);
}


// Moves the position without removing an item. From 0 it goes to -1, after which
// GetCurrentSpecifier and a further pop both fail.
status_t
BMessage::PopSpecifier()
{
	if (!fIsScripting || fCurrentSpecifier < 0)
		return B_BAD_VALUE;
	fCurrentSpecifier--;
	return B_OK;
}


// #pragma mark - flattening


status_t
BMessage::_CheckedFlattenedSize(size_t* _size) const
{
	size_t size = kHeaderSize + 1;
	for (const MessageField& field : fFields)
		size += field.FlattenedSize();
	// Every size in the form is an int32.
	if (size > size_t(INT32_MAX))
		return B_BAD_VALUE;
	*_size = size;
	return B_OK;
}


void
BMessage::_FlattenInto(uint8* out, size_t size) const
{
	uint8* header = out;
	write_uint32(header, kMagic);
	write_uint32(header + 8, uint32(size));
	write_uint32(header + 12, what);
	header[16] = kHeaderValid | (HasSpecifiers() ? kHeaderHasSpecifiers : 0);
	write_uint32(header + 4, format_checksum(header + kChecksumStart,
		kHeaderSize - kChecksumStart));

	out += kHeaderSize;
	for (const MessageField& field : fFields)
		out = field.Flatten(out);
	*out = 0;
}


// Size and error share the result: error codes are negative, and a size that would not fit an
// int32 gives B_BAD_VALUE.
ssize_t
BMessage::FlattenedSize() const
{
	size_t size;
	status_t status = _CheckedFlattenedSize(&size);
	return status == B_OK ? ssize_t(size) : status;
}


status_t
BMessage::Flatten(char* buffer, ssize_t bufferSize) const
{
	size_t size;
	status_t status = _CheckedFlattenedSize(&size);
	if (status != B_OK)
		return status;
	// A larger buffer is fine; the bytes behind the message are not touched.
	if (buffer == nullptr || bufferSize < 0 || size_t(bufferSize) < size)
		return B_BAD_VALUE;
	_FlattenInto(reinterpret_cast<uint8*>(buffer), size);
	return B_OK;
}


status_t
BMessage::Flatten(BDataIO* stream, ssize_t* _size) const
{
	if (stream == nullptr)
		return B_BAD_VALUE;
	size_t size;
	status_t status = _CheckedFlattenedSize(&size);
	if (status != B_OK)
		return status;
	// Built in memory first, so a lack of memory shows before anything reaches the stream.
	try {
		std::vector<uint8> bytes(size);
		_FlattenInto(bytes.data(), size);
		status = stream->WriteExactly(bytes.data(), size);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	if (status == B_OK && _size != nullptr)
		*_size = ssize_t(size);
	return status;
}


status_t
BMessage::_ReadFields(MessageReader& reader, int nestingBound)
{
	// Counted first, so that the list, the index and the fields' stores
	// are made once at their size instead of growing through copies of
	// themselves. A store takes no more than its field's bytes in the
	// input, so neither can claim more than the input holds.
	size_t count = 0;
	size_t storeSize = 0;
	MessageReader counter = reader;
	for (FlatField flat; ; count++) {
		bool done;
		if (counter.NextField(&flat, &done) != B_OK || done)
			break;
		if (flat.count > 0)
			storeSize += MessageField::StoreSize(flat.name.size(), flat.size);
	}
	fFields.reserve(count);
	if (count > kLinearSearchLimit)
		fIndex.Reserve(count);
	if (storeSize > 0)
		fStores.reset(new char[storeSize]);
	char* store = fStores.get();

	while (true) {
		FlatField flat;
		bool done;
		status_t status = reader.NextField(&flat, &done);
		if (status != B_OK)
			return status;
		if (done)
			break;
		if (flat.count > 0 && _FindField(flat.name) != nullptr)
			return B_BAD_DATA;

		// Only a checked layout bounds the count by the field's bytes (and
		// those by the input): before that, the count may be anything.
		if ((status = reader.CheckLayout(flat)) != B_OK)
			return status;
		// A field without items carries nothing and cannot exist in a
		// message built through the API.
		if (flat.count == 0)
			continue;
		size_t itemSize = flat.fixedSize ? flat.size / size_t(flat.count) : 0;
		MessageField field(flat.name, flat.type, flat.fixedSize, itemSize,
			store, flat.size);
		store += MessageField::StoreSize(flat.name.size(), flat.size);
		field.Reserve(flat.count, flat.size);
		status = reader.ForEachItem(flat, [&](const uint8* item, size_t size) {
			field.AddItem(item, size);
		});
		if (status != B_OK)
			return status;
		_NoteNestedItem(field.Type(), nestingBound);
		_AddField(std::move(field));
	}

	fIsScripting = reader.HasSpecifiers();
	MessageField* specifiers = _FindField(std::string_view(kSpecifiersField));
	fCurrentSpecifier = specifiers != nullptr
			&& specifiers->Type() == B_MESSAGE_TYPE
		? specifiers->CountItems() - 1 : -1;
	return B_OK;
}


status_t
BMessage::_Unflatten(const char* buffer, size_t size)
{
	try {
		MessageReader reader(reinterpret_cast<const uint8*>(buffer), size);
		status_t status = reader.ReadHeader();
		if (status != B_OK)
			return status;
		// Read aside, so that damaged input leaves this message as it was.
		BMessage read(reader.What());
		status = read._ReadFields(reader, kMaxNestingDepth);
		if (status != B_OK)
			return status;
		_SwapContent(read);
		return B_OK;
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
}


status_t
BMessage::_UnflattenItem(const void* item, size_t size,
	BMessage* message) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	try {
		MessageReader reader(static_cast<const uint8*>(item), size, 1, true);
		status_t status = reader.ReadHeader();
		if (status != B_OK)
			return status;
		BMessage read(reader.What());
		status = read._ReadFields(reader, std::max(fNestingBound - 1, 0));
		if (status != B_OK)
			return status;
		message->_SwapContent(read);
		return B_OK;
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
}


// No length is given, so the size in the header decides how much is read; the caller must make
// sure that the buffer holds that many bytes.
status_t
BMessage::Unflatten(const char* flatBuffer)
{
	if (flatBuffer == nullptr)
		return B_BAD_VALUE;
	const uint8* bytes = reinterpret_cast<const uint8*>(flatBuffer);
	// Nothing past the magic is read unless it is there.
	if (read_uint32(bytes) != kMagic)
		return B_BAD_DATA;
	uint32 size = read_uint32(bytes + 8);
	// A message cannot be smaller than its header, and _CheckedFlattenedSize does not let a larger
	// one than INT32_MAX be written.
	if (size < kHeaderSize || size > uint32(INT32_MAX))
		return B_BAD_DATA;
	return _Unflatten(flatBuffer, size);
}


status_t
BMessage::Unflatten(const char* buffer, ssize_t size)
{
	if (buffer == nullptr || size < 0)
		return B_BAD_VALUE;
	return _Unflatten(buffer, size_t(size));
}


status_t
BMessage::Unflatten(BDataIO* stream)
{
	if (stream == nullptr)
		return B_BAD_VALUE;
	try {
		std::vector<uint8> bytes(kSizePrefix);
		status_t status = stream->ReadExactly(bytes.data(), kSizePrefix);
		if (status != B_OK)
			return status == B_PARTIAL_READ ? B_BAD_DATA : status;
		if (read_uint32(bytes.data()) != kMagic)
			return B_BAD_DATA;
		uint32 size = read_uint32(bytes.data() + 8);
		if (size < kHeaderSize || size > uint32(INT32_MAX))
			return B_BAD_DATA;

		while (bytes.size() < size) {
			size_t have = bytes.size();
			size_t chunk = std::min<size_t>(size - have,
				std::max(have, kFirstStreamChunk));
			// Exactly as much: room to spare beyond the message would stay
			// taken while it is read.
			bytes.reserve(have + chunk);
			bytes.resize(have + chunk);
			status = stream->ReadExactly(bytes.data() + have, chunk);
			if (status != B_OK)
				return status == B_PARTIAL_READ ? B_BAD_DATA : status;
		}
		return _Unflatten(reinterpret_cast<const char*>(bytes.data()),
			bytes.size());
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
}


// #pragma mark - delivery and replies


bool
BMessage::IsSourceWaiting() const
{
	return fReplyChannel != nullptr && fReplyChannel->IsSourceWaiting();
}


bool
BMessage::IsSourceRemote() const
{
	return fSourceRemote;
}


BMessenger
BMessage::ReturnAddress() const
{
	// A copy has no channel either, so it answers a default BMessenger instead of the sender.
	if (fReplyChannel == nullptr)
		return BMessenger();
	return fReplyChannel->ReturnAddress();
}


const BMessage*
BMessage::Previous() const
{
	return nullptr;
}


bool
BMessage::WasDropped() const
{
	return fWasDropped;
}


// A message that was not dropped also answers the origin, so only WasDropped tells it from a drop
// at that point. offset, when given, is set to the origin in both cases.
BPoint
BMessage::DropPoint(BPoint* offset) const
{
	if (offset != nullptr)
		*offset = B_ORIGIN;
	return fWasDropped ? fDropPoint : B_ORIGIN;
}


status_t
BMessage::SendReply(uint32 command, BHandler* replyTo)
{
	BMessage reply(command);
	return SendReply(&reply, replyTo);
}


status_t
BMessage::SendReply(BMessage* reply, BHandler* replyTo, bigtime_t timeout)
{
	return SendReply(reply, replyTo != nullptr ? BMessenger(replyTo)
		: BMessenger(), timeout);
}


status_t
BMessage::SendReply(BMessage* reply, BMessenger replyTo, bigtime_t timeout)
{
	if (reply == nullptr)
		return B_BAD_VALUE;
	// Held here: answering may end the sender's interest in this message.
	std::shared_ptr<ReplyChannel> channel = fReplyChannel;
	if (channel == nullptr)
		return B_BAD_REPLY;
	// The null is the place of replyToReply, which the variant below passes; timeout limits the
	// sending.
	return channel->SendReply(*reply, replyTo, nullptr, timeout,
		B_INFINITE_TIMEOUT);
}


status_t
BMessage::SendReply(uint32 command, BMessage* replyToReply)
{
	BMessage reply(command);
	return SendReply(&reply, replyToReply);
}


status_t
BMessage::SendReply(BMessage* reply, BMessage* replyToReply,
	bigtime_t sendTimeout, bigtime_t replyTimeout)
{
	if (reply == nullptr)
		return B_BAD_VALUE;
	// Held by a reference of its own for the same reason as above: fReplyChannel may be let go
	// while the call is still running.
	std::shared_ptr<ReplyChannel> channel = fReplyChannel;
	if (channel == nullptr)
		return B_BAD_REPLY;
	return channel->SendReply(*reply, BMessenger(), replyToReply, sendTimeout,
		replyTimeout);
}


void
BMessage::_SetDropInfo(BPoint dropPoint, bool sourceRemote)
{
	fWasDropped = true;
	fDropPoint = dropPoint;
	fSourceRemote = sourceRemote;
}


void
BMessage::_SetReplyChannel(std::shared_ptr<ReplyChannel> channel)
{
	fReplyChannel = std::move(channel);
}


std::shared_ptr<ReplyChannel>
BMessage::_ReplyChannel() const
{
	return fReplyChannel;
}


void
BMessage::_SetIsReply(bool isReply)
{
	fIsReply = isReply;
}


// #pragma mark - printing


template<typename Value>
static Value
item_value(const uint8* item)
{
	// Copied bytewise because an item need not be aligned for Value. The caller makes sure that
	// the item has sizeof(Value) bytes.
	Value value;
	memcpy(&value, item, sizeof(value));
	return value;
}


static void
print_item(type_code type, const uint8* item, size_t size)
{
	// Items read from outside may have any size; only the right one is
	// printed as a value.
	switch (size == required_item_size(type) ? type : type_code(B_RAW_TYPE)) {
		case B_BOOL_TYPE:
			printf("bool %s\n", item[0] != 0 ? "true" : "false");
			return;
		case B_INT8_TYPE:
			printf("int8 %d\n", int(item_value<int8>(item)));
			return;
		case B_INT16_TYPE:
			printf("int16 %d\n", int(item_value<int16>(item)));
			return;
		case B_INT32_TYPE:
		{
			int32 value = item_value<int32>(item);
			printf("int32 %d (0x%08x)\n", int(value), uint32(value));
			return;
		}
		case B_INT64_TYPE:
			printf("int64 %lld\n",
				static_cast<long long>(item_value<int64>(item)));
			return;
		case B_FLOAT_TYPE:
			printf("float %g\n", double(item_value<float>(item)));
			return;
		case B_DOUBLE_TYPE:
			printf("double %g\n", item_value<double>(item));
			return;
		case B_POINT_TYPE:
		{
			BPoint point = item_value<BPoint>(item);
			printf("BPoint(x:%g, y:%g)\n", double(point.x), double(point.y));
			return;
		}
		case B_RECT_TYPE:
		{
			BRect rect = item_value<BRect>(item);
			printf("BRect(l:%g, t:%g, r:%g, b:%g)\n", double(rect.left),
				double(rect.top), double(rect.right), double(rect.bottom));
			return;
		}
		case B_POINTER_TYPE:
			printf("pointer %p\n", item_value<void*>(item));
			return;
		default:
			break;
	}
	// Strings have no case above and arrive here whatever their size. One that is not a proper C
	// string goes on to the byte dump, as printf would read past its end.
	if ((type == B_STRING_TYPE || type == B_MIME_STRING_TYPE)
		&& is_c_string(item, size)) {
		printf("string \"%s\"\n", reinterpret_cast<const char*>(item));
		return;
	}
	// An item of 20 bytes prints its size, its first 16 bytes in hex and then the dots.
	printf("%zu bytes:", size);
	for (size_t i = 0; i < size && i < 16; i++)
		printf(" %02x", item[i]);
	printf(size > 16 ? " ...\n" : "\n");
}


void
BMessage::_PrintToStream(int depth) const
{
	std::string indent(size_t(depth) * 8, ' ');
	char code[16];
	if (format_code(what, code, sizeof(code)))
		printf("BMessage: what = %s (0x%08x)\n", code, what);
	else
		printf("BMessage: what = %s\n", code);
	for (const MessageField& field : fFields) {
		format_code(field.Type(), code, sizeof(code));
		printf("%s    %s, type = %s, count = %d\n", indent.c_str(),
			field.NameString(), code, int(field.CountItems()));
		for (int32 i = 0; i < field.CountItems(); i++) {
			size_t size;
			const uint8* item = field.ItemAt(i, &size);
			printf("%s        [%d] ", indent.c_str(), int(i));
			BMessage nested;
			// Nesting is bounded when items get in, so is this recursion.
			if (field.Type() == B_MESSAGE_TYPE
				&& nested._Unflatten(reinterpret_cast<const char*>(item),
					size) == B_OK) {
				nested._PrintToStream(depth + 1);
			} else
				print_item(field.Type(), item, size);
		}
	}
}


void
BMessage::PrintToStream() const
{
	_PrintToStream(0);
}
