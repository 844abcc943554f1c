/*
 * Keeps a file reference, an ID and a name together with the list text derived from them. The full
 * constructor, assignment and Unarchive set the members first and then call UpdateText. Archive
 * stores the path, not the reference, so Unarchive has to look the file up again.
 */
#include "project/TCPelkoSItem.h"

#include "lib/KOVPathUtils.h"
#include "lib/TArchivable.h"

// Between the path, the ID and the name in the shown text.
static const char kSeparator[] = " , ";


TCPelkoSItem::TCPelkoSItem()
	:
	BStringItem(""),
	fRsrcID(0)
{
}


TCPelkoSItem::TCPelkoSItem(const entry_ref& ref, int32 id, const char* name)
	:
	BStringItem(""),
	fRsrcID(id),
	fRef(ref),
	fRsrcName(name)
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


TCPelkoSItem&
TCPelkoSItem::operator=(const TCPelkoSItem& other)
{
	fRsrcID = other.fRsrcID;
	fRef = other.fRef;
	fRsrcName = other.fRsrcName;
	UpdateText();
	return *this;
}


void
TCPelkoSItem::UpdateText()
{
	BPath path = FullPath();
	// Path() is NULL for an unset path; ID 128 and name "Logo" then show as " , 128 , Logo".
	BString text(path.Path() != nullptr ? path.Path() : "");
	text << kSeparator << fRsrcID << kSeparator << fRsrcName;
	SetText(text.String());
}


BPath
TCPelkoSItem::FullPath() const
{
	return path_for_ref(&fRef);
}


bool
TCPelkoSItem::Archive(BMessage* msg) const
{
	BPath path = FullPath();
	bool added = msg->AddInt32("rzRI", fRsrcID) == B_OK;
	// The call stands left of && so that this field is still added when the one before it failed.
	added = msg->AddString("rxRf", path.Path() != nullptr ? path.Path() : "")
		== B_OK && added;
	added = msg->AddString("rxRN", fRsrcName.String()) == B_OK && added;
	return added;
}


bool
TCPelkoSItem::Unarchive(const BMessage& msg)
{
	bool found = TArchivable::FindInt32(msg, "rzRI", &fRsrcID) == B_OK;

	const char* path = nullptr;
	if (TArchivable::FindString(msg, "rxRf", &path) == B_OK) {
		// Looked up into a local so that a failure leaves fRef alone; found is not cleared, as it
		// tells only whether the field was there.
		entry_ref ref;
		if (get_ref_for_path(path, &ref) == B_OK)
			fRef = ref;
	} else
		found = false;

	found = TArchivable::FindString(msg, "rxRN", &fRsrcName) == B_OK && found;
	UpdateText();
	return found;
}
