#include "project/TProjProf.h"

#include "lib/TArchivable.h"

#include <PathLookupBatch.h>

const char gcProjProjField[] = "ProjProj";

// The list grows in blocks of this many items.
static const int32 kItemBlockSize = 20;


TProjProf::TProjProf()
	:
	fSItems(kItemBlockSize)
{
}


// Delegating builds an empty list first, so the assignment has something valid to clear.
TProjProf::TProjProf(const TProjProf& other)
	:
	TProjProf()
{
	*this = other;
}


TProjProf::~TProjProf()
{
	DeleteAllSItem();
}


TProjProf&
TProjProf::operator=(const TProjProf& other)
{
	// Without this test, self-assignment would destroy the items before copying them.
	if (&other == this)
		return *this;

	DeleteAllSItem();
	for (int32 i = 0; i < other.fSItems.CountItems(); i++)
		fSItems.AddItem(new TCPelkoSItem(*other.SItemAt(i)));

	fDest = other.fDest;
	fProjName = other.fProjName;
	fRsrcIDText = other.fRsrcIDText;
	fRsrcNameText = other.fRsrcNameText;
	fSrcText = other.fSrcText;
	return *this;
}


bool
TProjProf::operator==(const TProjProf& other) const
{
	return fProjName == other.fProjName;
}


void
TProjProf::DeleteAllSItem()
{
	// Taking the last item shifts no others; counting upwards would skip every second one.
	for (int32 i = fSItems.CountItems() - 1; i >= 0; i--)
		delete static_cast<TCPelkoSItem*>(fSItems.RemoveItem(i));
}


TCPelkoSItem*
TProjProf::SItemAt(int32 index) const
{
	return static_cast<TCPelkoSItem*>(fSItems.ItemAt(index));
}


bool
TProjProf::AddSItemRecord(BMessage* msg, const TCPelkoSItem& item,
	BPrivate::MessageItemWriter* record) const
{
	record->Reset(0);
	bool added = item.Archive(record);
	return record->AddTo(msg, "rxSI") == B_OK && added;
}


bool
TProjProf::Archive(BMessage* msg) const
{
	bool added = msg->AddString("rxDe", fDest.String()) == B_OK;
	added = msg->AddString("rxPN", fProjName.String()) == B_OK && added;
	added = msg->AddString("rzRI", fRsrcIDText.String()) == B_OK && added;
	added = msg->AddString("rxRN", fRsrcNameText.String()) == B_OK && added;
	added = msg->AddString("rxSr", fSrcText.String()) == B_OK && added;

	// Each record is written straight as its item, in one writer's room;
	// their folders are looked up as of now, once.
	BPrivate::PathLookupBatch batch;
	BPrivate::MessageItemWriter record;
	for (int32 i = 0; i < fSItems.CountItems(); i++)
		added = AddSItemRecord(msg, *SItemAt(i), &record) && added;
	return added;
}


// One item per source record, each built from what its record holds.
bool
TProjProf::UnarchiveSItems(const BMessage& msg)
{
	type_code type = 0;
	int32 count = 0;
	if (msg.GetInfo("rxSI", &type, &count) != B_OK)
		return true;
	// Records of another type cannot be items.
	if (type != B_MESSAGE_TYPE)
		return false;

	// Each record is read where it lies in the archive; their folders are
	// looked up as of now, once.
	BPrivate::PathLookupBatch batch;
	bool found = true;
	for (int32 i = 0; i < count; i++) {
		const void* data = NULL;
		ssize_t size = 0;
		if (msg.FindData("rxSI", B_MESSAGE_TYPE, i, &data, &size) != B_OK) {
			found = false;
			continue;
		}
		const BPrivate::MessageItemReader record(data, size_t(size));
		if (record.InitCheck() != B_OK) {
			found = false;
			continue;
		}
		TCPelkoSItem* item = new TCPelkoSItem();
		found = item->Unarchive(record) && found;
		fSItems.AddItem(item);
	}
	return found;
}


bool
TProjProf::Unarchive(const BMessage& msg)
{
	DeleteAllSItem();

	bool found = TArchivable::FindString(msg, "rxDe", &fDest) == B_OK;
	found = TArchivable::FindString(msg, "rxPN", &fProjName) == B_OK && found;
	found = TArchivable::FindString(msg, "rzRI", &fRsrcIDText) == B_OK
		&& found;
	found = TArchivable::FindString(msg, "rxRN", &fRsrcNameText) == B_OK
		&& found;
	found = TArchivable::FindString(msg, "rxSr", &fSrcText) == B_OK && found;

	return UnarchiveSItems(msg) && found;
}


status_t
TProjProf::FindString(const BMessage& msg, const char* name, BString* out)
{
	return TArchivable::FindString(msg, name, out);
}
