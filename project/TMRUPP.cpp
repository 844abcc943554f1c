#include "project/TMRUPP.h"

#include "lang/CPelkoMsgIDs.h"
#include "settings/CPelkoGlobals.h"

#include <Entry.h>
#include <Handler.h>
#include <Menu.h>
#include <PathLookupBatch.h>
#include <MenuItem.h>
#include <String.h>

// The list grows in blocks of this many entries.
static const int32 kEntryBlockSize = 20;
// The history keeps at least one entry and at most as many as the menu
// has item characters for.
static const int32 kMinMRUPP = 1;
static const int32 kMRUPPCapacity = 20;
static const int32 kDefaultMaxMRUPP = 5;
// The entries' field in the history file.
static const char kEntriesField[] = "exPP";


TMRUPP::TMRUPP()
	:
	fMaxMRUPP(kDefaultMaxMRUPP),
	fTgtHandler(NULL),
	fProjList(kEntryBlockSize),
	fArchives(kEntryBlockSize),
	fTgtMenu(NULL),
	fItemMessage(NULL),
	fPreparedVersion(0)
{
	SetOptions(kDefaultMaxMRUPP, NULL, NULL, NULL);
}


TMRUPP::~TMRUPP()
{
	for (int32 i = CountMRUPPs() - 1; i >= 0; i--)
		_DeleteEntry(i);
	delete fItemMessage;
}


bool
TMRUPP::Archive(BMessage* archive)
{
	TArchivable::Archive(archive);
	BMessage scratch;
	for (int32 n = CountMRUPPs() - 1; n >= 0; n--) {
		// The scratch message is reused; without this, each stored entry would also carry the
		// fields of those before it.
		scratch.MakeEmpty();
		MRUPPAt(n)->Archive(&scratch);
		archive->AddMessage(kEntriesField, &scratch);
	}
	return true;
}


bool
TMRUPP::Unarchive(const BMessage& archive)
{
	TArchivable::Unarchive(archive);
	for (int32 i = CountMRUPPs() - 1; i >= 0; i--)
		_DeleteEntry(i);

	for (int32 k = 0; ; k++) {
		BMessage* stored = new BMessage();
		if (archive.FindMessage(kEntriesField, k, stored) != B_OK) {
			delete stored;
			break;
		}
		// The entry read is the one kept: a copy of it would be the same,
		// only slower, each copied source finding its path again. What was
		// read is its archive for the menu, which then turns no reference
		// back into a path.
		TProjProf* entry = new TProjProf;
		entry->Unarchive(*stored);
		int32 index = FindMRUPP(*entry);
		if (index >= 0)
			_DeleteEntry(index);
		_InsertEntry(entry);
		fArchives.ReplaceItem(0, stored);
		DeleteExtraMRUPP();
	}
	return true;
}


void
TMRUPP::SetOptions(int32 max, BHandler* handler, BMenu* menu,
	BMessage* message)
{
	SetMaxMRUPP(max);
	SetMessage(message);
	SetTgtHandler(handler);
	SetTgtMenu(menu);
}


void
TMRUPP::SetMaxMRUPP(int32 max)
{
	if (max < kMinMRUPP)
		max = kMinMRUPP;
	if (max > kMRUPPCapacity)
		max = kMRUPPCapacity;
	fMaxMRUPP = max;
	DeleteExtraMRUPP();
}


void
TMRUPP::SetMessage(BMessage* message)
{
	// Setting the current template again must not delete it, or fItemMessage would point to freed
	// memory.
	if (message == fItemMessage)
		return;
	delete fItemMessage;
	fItemMessage = message;
}


void
TMRUPP::SetTgtHandler(BHandler* handler)
{
	fTgtHandler = handler;
}


void
TMRUPP::SetTgtMenu(BMenu* menu)
{
	fTgtMenu = menu;
}


void
TMRUPP::AddMRUPP(const TProjProf& p)
{
	int32 index = FindMRUPP(p);
	if (index >= 0)
		_DeleteEntry(index);
	_InsertEntry(new TProjProf(p));
	DeleteExtraMRUPP();
}


TProjProf*
TMRUPP::RemoveMRUPP(const TProjProf& p)
{
	int32 index = FindMRUPP(p);
	if (index < 0)
		return NULL;
	return RemoveMRUPP(index);
}


TProjProf*
TMRUPP::RemoveMRUPP(int32 index)
{
	if (index < 0 || index >= CountMRUPPs())
		return NULL;
	return _TakeEntry(index);
}


TProjProf*
TMRUPP::MRUPPAt(int32 index) const
{
	return static_cast<TProjProf*>(fProjList.ItemAt(index));
}


int32
TMRUPP::FindMRUPP(const TProjProf& p) const
{
	for (int32 i = 0; i < CountMRUPPs(); i++) {
		if (*MRUPPAt(i) == p)
			return i;
	}
	return -1;
}


void
TMRUPP::DeleteExtraMRUPP()
{
	while (CountMRUPPs() > fMaxMRUPP)
		_DeleteEntry(CountMRUPPs() - 1);
}


int32
TMRUPP::CountMRUPPs() const
{
	return fProjList.CountItems();
}


void
TMRUPP::ClearMRUPP()
{
	while (CountMRUPPs() > 0)
		_DeleteEntry(0);
}


BMenu*
TMRUPP::GenerateMenu()
{
	if (fTgtMenu == NULL)
		return NULL;

	_RemoveMenuEntries();
	// Looked up before the new items go in: with the old ones removed the separator is at index 0,
	// so its successor is at 1.
	BMenuItem* afterSeparator = fTgtMenu->ItemAt(1);
	if (afterSeparator != NULL)
		afterSeparator->SetEnabled(CountMRUPPs() > 0);
	for (int32 i = 0; i < CountMRUPPs(); i++)
		_AddMenuEntry(i);
	// Done last because it reaches only the items already in the menu.
	fTgtMenu->SetTargetForItems(fTgtHandler);
	return fTgtMenu;
}


void
TMRUPP::PrepareSave()
{
	_ForgetPrepared();
	BPrivate::PathLookupBatch batch;
	const uint64 version = BPrivate::folder_paths_version();
	BMessage archive;
	Archive(&archive);
	const ssize_t size = archive.FlattenedSize();
	if (size <= 0)
		return;
	std::vector<char> bytes(size_t(size), 0);
	if (archive.Flatten(bytes.data(), size) != B_OK)
		return;
	// A path found otherwise while it was made: nothing says which.
	if (BPrivate::folder_paths_version() != version)
		return;
	fPrepared.swap(bytes);
	fPreparedVersion = version;
}


bool
TMRUPP::IsSavePrepared()
{
	return !fPrepared.empty()
		&& fPreparedVersion == BPrivate::folder_paths_version();
}


bool
TMRUPP::PreparedContent(const void** data, size_t* size)
{
	if (!IsSavePrepared())
		return false;
	*data = fPrepared.data();
	*size = fPrepared.size();
	return true;
}


void
TMRUPP::_ForgetPrepared()
{
	// Its memory goes back as well.
	std::vector<char>().swap(fPrepared);
}


void
TMRUPP::_InsertEntry(TProjProf* entry)
{
	_ForgetPrepared();
	fProjList.AddItem(entry, 0);
	fArchives.AddItem(NULL, 0);
}


TProjProf*
TMRUPP::_TakeEntry(int32 index)
{
	_ForgetPrepared();
	delete static_cast<BMessage*>(fArchives.RemoveItem(index));
	return static_cast<TProjProf*>(fProjList.RemoveItem(index));
}


void
TMRUPP::_DeleteEntry(int32 index)
{
	delete _TakeEntry(index);
}


// Entries change only when they come and go, so their archives are made
// once, not at every generation of the menu.
const BMessage&
TMRUPP::_ArchiveAt(int32 index)
{
	BMessage* archive = static_cast<BMessage*>(fArchives.ItemAt(index));
	if (archive == NULL) {
		archive = new BMessage();
		MRUPPAt(index)->Archive(archive);
		fArchives.ReplaceItem(index, archive);
	}
	return *archive;
}


// The items of the last generation lie above the separator, the first
// item with an empty label.
void
TMRUPP::_RemoveMenuEntries()
{
	for (;;) {
		BMenuItem* first = fTgtMenu->ItemAt(0);
		if (first == NULL || first->Label() == NULL
				|| first->Label()[0] == '\0')
			return;
		// The cast selects the overload that takes an index, as a plain 0 could also mean a null
		// item or submenu pointer. RemoveItem hands the item over, and deleting it frees its
		// message too.
		delete fTgtMenu->RemoveItem((int32)0);
	}
}


void
TMRUPP::_AddMenuEntry(int32 index)
{
	TProjProf* entry = MRUPPAt(index);
	BMessage* message = fItemMessage != NULL
		? new BMessage(*fItemMessage) : new BMessage();
	message->AddMessage(gcProjProjField, &_ArchiveAt(index));

	BString label;
	label << _EntryCharacter(index) << gxLLM.Msg(kMsgMRUPPSeparator);
	if (entry->fProjName.Length() > 0)
		label << entry->fProjName;
	else
		label << gxLLM.Msg(kMsgUntitled);
	fTgtMenu->AddItem(new BMenuItem(label.String(), message), index);
}


char
TMRUPP::_EntryCharacter(int32 index)
{
	// Index 8 gives '9', index 9 gives 'A' and index 19, the last that kMaxMRUPP allows, gives
	// 'K'.
	if (index < 9)
		return (char)('1' + index);
	return (char)('A' + (index - 9));
}
