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
// without the formatting machinery of a stream.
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

	BString text;
	char* out = text.LockBuffer(length);
	for (const auto& [part, partLength] : {
			std::pair<const char*, int32>(path, fPathLength),
			{ kSeparator, separatorLength }, { id, idLength },
			{ kSeparator, separatorLength },
			{ fRsrcName.String(), fRsrcName.Length() } }) {
		memcpy(out, part, size_t(partLength));
		out += partLength;
	}
	text.UnlockBuffer(length);
	SetText(text.String());
}


// Finding the reference of the path shown is one look at the folder it
// names; finding the path of a reference takes two.
BString
TCPelkoSItem::_CurrentPath() const
{
	const BString shown(Text() != NULL ? Text() : "", fPathLength);
	entry_ref ref;
	if (shown.Length() > 0 && get_ref_for_path(shown.String(), &ref) == B_OK
		&& ref == fRef) {
		return shown;
	}
	BPath path = FullPath();
	return BString(path.Path() != nullptr ? path.Path() : "");
}


BPath
TCPelkoSItem::FullPath() const
{
	return path_for_ref(&fRef);
}


bool
TCPelkoSItem::Archive(BMessage* msg) const
{
	bool added = msg->AddInt32("rzRI", fRsrcID) == B_OK;
	added = msg->AddString("rxRf", _CurrentPath()) == B_OK && added;
	added = msg->AddString("rxRN", fRsrcName.String()) == B_OK && added;
	return added;
}


bool
TCPelkoSItem::Unarchive(const BMessage& msg)
{
	bool found = TArchivable::FindInt32(msg, "rzRI", &fRsrcID) == B_OK;

	// The reference is made from the path, so the path is what it leads
	// to: it is not looked up again for the text.
	const char* path = nullptr;
	BPath resolved;
	if (TArchivable::FindString(msg, "rxRf", &path) == B_OK) {
		entry_ref ref;
		if (resolved.SetTo(path) == B_OK
			&& get_ref_for_path(resolved.Path(), &ref) == B_OK) {
			fRef = ref;
		} else
			resolved.Unset();
	} else
		found = false;

	found = TArchivable::FindString(msg, "rxRN", &fRsrcName) == B_OK && found;
	if (resolved.InitCheck() == B_OK)
		_SetText(resolved.Path());
	else
		UpdateText();
	return found;
}
