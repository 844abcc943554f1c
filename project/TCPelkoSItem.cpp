#include "project/TCPelkoSItem.h"

#include "lib/KOVPathUtils.h"
#include "lib/TArchivable.h"

#include <charconv>
#include <cstring>
#include <utility>

// Between the path, the ID and the name in the shown text.
static const char kSeparator[] = " , ";


TCPelkoSItem::TCPelkoSItem()
	:
	BStringItem(""),
	fRsrcID(0),
	fPathLength(0)
{
}


TCPelkoSItem::TCPelkoSItem(const entry_ref& ref, int32 id, const char* name)
	:
	BStringItem(""),
	fRsrcID(id),
	fRef(ref),
	fRsrcName(name),
	fPathLength(0)
{
	UpdateText();
}


TCPelkoSItem::TCPelkoSItem(const TCPelkoSItem& other)
	:
	TCPelkoSItem()
{
	*this = other;
}


TCPelkoSItem::~TCPelkoSItem()
{
}


// The copy shows what the original shows: its path is not looked up again.
TCPelkoSItem&
TCPelkoSItem::operator=(const TCPelkoSItem& other)
{
	fRsrcID = other.fRsrcID;
	fRef = other.fRef;
	fRsrcName = other.fRsrcName;
	fPathLength = other.fPathLength;
	SetText(other.Text());
	return *this;
}


void
TCPelkoSItem::UpdateText()
{
	BPath path = FullPath();
	_SetText(path.Path() != nullptr ? path.Path() : "");
}


// Made for every source a project loads: written in one go, the ID
// without the formatting machinery of a stream, on the stack when it fits.
void
TCPelkoSItem::_SetText(const char* path)
{
	char id[16];
	const std::to_chars_result written = std::to_chars(id, id + sizeof(id),
		fRsrcID);
	const int32 idLength = int32(written.ptr - id);
	const int32 separatorLength = int32(sizeof(kSeparator) - 1);
	fPathLength = int32(strlen(path));
	const int32 length = fPathLength + 2 * separatorLength + idLength
		+ fRsrcName.Length();

	char stackText[2 * B_PATH_NAME_LENGTH];
	BString heapText;
	char* const text = size_t(length) < sizeof(stackText) ? stackText
		: heapText.LockBuffer(length);
	char* out = text;
	for (const auto& [part, partLength] : {
			std::pair<const char*, int32>(path, fPathLength),
			{ kSeparator, separatorLength }, { id, idLength },
			{ kSeparator, separatorLength },
			{ fRsrcName.String(), fRsrcName.Length() } }) {
		memcpy(out, part, size_t(partLength));
		out += partLength;
	}
	*out = '\0';
	if (text != stackText)
		heapText.UnlockBuffer(length);
	SetText(text != stackText ? heapText.String() : text);
}


// Finding the reference of the path shown is one look at the folder it
// names; finding the path of a reference takes two.
std::string_view
TCPelkoSItem::_CurrentPath(BPath* found) const
{
	const char* text = Text() != NULL ? Text() : "";
	if (fPathLength > 0 && fPathLength < B_PATH_NAME_LENGTH) {
		char shown[B_PATH_NAME_LENGTH];
		memcpy(shown, text, size_t(fPathLength));
		shown[fPathLength] = '\0';
		entry_ref ref;
		if (get_ref_for_path(shown, &ref) == B_OK && ref == fRef)
			return std::string_view(text, size_t(fPathLength));
	}
	*found = FullPath();
	return found->Path() != nullptr ? found->Path() : "";
}


BPath
TCPelkoSItem::FullPath() const
{
	return path_for_ref(&fRef);
}


namespace {

status_t
add_string(BMessage* msg, const char* name, std::string_view string)
{
	return msg->AddString(name, BString(string.data(),
		int32(string.size())));
}


status_t
add_string(BPrivate::MessageItemWriter* record, const char* name,
	std::string_view string)
{
	return record->AddString(name, string);
}

}	// namespace


template<typename Record>
bool
TCPelkoSItem::_ArchiveInto(Record* record) const
{
	bool added = record->AddInt32("rzRI", fRsrcID) == B_OK;
	BPath found;
	added = add_string(record, "rxRf", _CurrentPath(&found)) == B_OK
		&& added;
	added = record->AddString("rxRN", fRsrcName.String()) == B_OK && added;
	return added;
}


bool
TCPelkoSItem::Archive(BMessage* msg) const
{
	return _ArchiveInto(msg);
}


bool
TCPelkoSItem::Archive(BPrivate::MessageItemWriter* record) const
{
	return _ArchiveInto(record);
}


namespace {

status_t
find_int32(const BMessage& msg, const char* name, int32* value)
{
	return TArchivable::FindInt32(msg, name, value);
}


status_t
find_int32(const BPrivate::MessageItemReader& record, const char* name,
	int32* value)
{
	return record.FindInt32(name, value);
}


template<typename Place>
status_t
find_string(const BMessage& msg, const char* name, Place* place)
{
	return TArchivable::FindString(msg, name, place);
}


status_t
find_string(const BPrivate::MessageItemReader& record, const char* name,
	const char** string)
{
	return record.FindString(name, string);
}


status_t
find_string(const BPrivate::MessageItemReader& record, const char* name,
	BString* string)
{
	const char* found = nullptr;
	const status_t status = record.FindString(name, &found);
	if (status == B_OK)
		string->SetTo(found);
	return status;
}

}	// namespace


template<typename Record>
bool
TCPelkoSItem::_UnarchiveFrom(const Record& msg)
{
	bool found = find_int32(msg, "rzRI", &fRsrcID) == B_OK;

	// The reference is made from the path, so the path is what it leads
	// to: it is not looked up again for the text.
	const char* path = nullptr;
	BPath resolved;
	if (find_string(msg, "rxRf", &path) == B_OK) {
		entry_ref ref;
		if (resolved.SetTo(path) == B_OK
			&& get_ref_for_path(resolved.Path(), &ref) == B_OK) {
			fRef = std::move(ref);
		} else
			resolved.Unset();
	} else
		found = false;

	found = find_string(msg, "rxRN", &fRsrcName) == B_OK && found;
	if (resolved.InitCheck() == B_OK)
		_SetText(resolved.Path());
	else
		UpdateText();
	return found;
}


bool
TCPelkoSItem::Unarchive(const BMessage& msg)
{
	return _UnarchiveFrom(msg);
}


bool
TCPelkoSItem::Unarchive(const BPrivate::MessageItemReader& record)
{
	return _UnarchiveFrom(record);
}
