// The main view's source list: adding and updating sources, drops, the
// selection, moving and removing, and the IDs and names proposed for
// arriving files.
#include "mainwin/TCPelkoView.h"

#include "lib/KOVPathUtils.h"
#include "mainwin/TCPelkoSrcIndex.h"
#include "project/TCPelkoSItem.h"
#include "settings/CPelkoGlobals.h"

#include <Box.h>
#include <Entry.h>
#include <ListView.h>
#include <Message.h>
#include <Path.h>
#include <TextControl.h>

#include <cstdlib>

namespace {

const char kRefsField[] = "refs";
const char kStartIDField[] = "_SmplIptData";


// The k-th ID from start, in 32-bit arithmetic: after the largest ID
// comes the smallest, so that the IDs given out stay distinct.
int32
id_after(int32 start, int32 k)
{
	// The sum is taken unsigned because signed overflow is undefined in C++; 2147483647 with k = 1
	// gives -2147483648.
	return (int32)((uint32)start + (uint32)k);
}

}	// namespace


// Appends without looking for the same file in the list; SlotSrc is the way in that checks first.
void
TCPelkoView::AddSrc()
{
	entry_ref ref;
	get_ref_for_path(fTxtCtrlSrc->Text(), &ref);
	_AddSrc(ref, fTxtCtrlRsrcID->Text(), fTxtCtrlRsrcName->Text());
}


void
TCPelkoView::ReplaceSrc(int32 index)
{
	_ReplaceSrc(index, fTxtCtrlRsrcID->Text(), fTxtCtrlRsrcName->Text());
}


void
TCPelkoView::SlotSrc()
{
	_SlotSrc(fTxtCtrlSrc->Text(), fTxtCtrlRsrcID->Text(),
		fTxtCtrlRsrcName->Text());
}


// The steps below take the fields' texts as arguments, so that a drop of
// many files runs them without laying the fields out for every file.

void
TCPelkoView::_AddSrc(const entry_ref& ref, const char* idText,
	const char* name)
{
	// The list gets the item before the index hears of it. An append shifts no row, so the index
	// is told of the one new reference instead of being invalidated as a move or removal does.
	TCPelkoSItem* item = new TCPelkoSItem(ref, ParseRsrcID(idText), name);
	fLViewSrc->AddItem(item);
	fSrcIndex->Appended(item->fRef);
}


// Changes only the ID and the name. The item's reference and row stay, so the index needs no
// notice; an index without an item changes nothing.
void
TCPelkoView::_ReplaceSrc(int32 index, const char* idText, const char* name)
{
	TCPelkoSItem* item = _SItemAt(index);
	if (item == NULL)
		return;
	item->fRsrcID = ParseRsrcID(idText);
	item->fRsrcName = name;
	item->UpdateText();
	fLViewSrc->InvalidateItem(index);
}


// Updates the row that already holds this file, or appends a new one, so a file slotted twice
// keeps one row with the later ID and name. An empty path is ignored.
void
TCPelkoView::_SlotSrc(const char* src, const char* idText, const char* name)
{
	if (src[0] == '\0')
		return;
	entry_ref ref;
	get_ref_for_path(src, &ref);
	int32 index = fSrcIndex->Find(ref);
	if (index >= 0)
		_ReplaceSrc(index, idText, name);
	else
		_AddSrc(ref, idText, name);
}


void
TCPelkoView::SlotSrces(BMessage* msg)
{
	int32 count = 0;
	if (msg->GetInfo(kRefsField, NULL, &count) != B_OK)
		return;
	// The fields as each file finds them; they are shown once, as the last
	// file leaves them.
	BString src = fTxtCtrlSrc->Text();
	BString idText = fTxtCtrlRsrcID->Text();
	BString name = fTxtCtrlRsrcName->Text();
	bool changed = false;
	entry_ref ref;
	for (int32 i = 0; i < count; i++) {
		if (msg->FindRef(kRefsField, i, &ref) != B_OK)
			continue;
		BPath path = path_for_ref(&ref);
		src = path.Path() != NULL ? path.Path() : "";
		if (gxPref.fAutoFill) {
			// The lookup comes before the slotting, so a listed file gets its own ID and name
			// back. A new one continues from the last row, which the previous pass may have just
			// added: after a last ID of 128, three new files get 129, 130 and 131. Without auto
			// fill, every file takes the ID and name typed in the fields.
			entry_ref named;
			get_ref_for_path(src.String(), &named);
			TCPelkoSItem* found = _SItemAt(fSrcIndex->Find(named));
			idText = RsrcIDText(_AutoRsrcID(found)).String();
			name = _AutoRsrcName(found, src.String());
		}
		_SlotSrc(src.String(), idText.String(), name.String());
		changed = true;
	}
	if (!changed)
		return;
	fTxtCtrlSrc->SetText(src.String());
	fTxtCtrlRsrcID->SetText(idText.String());
	fTxtCtrlRsrcName->SetText(name.String());
	UpdateStrViewSrc();
}


void
TCPelkoView::SrcDropped(BMessage* msg)
{
	SlotSrces(msg);
}


void
TCPelkoView::RefsReceived(BMessage* msg)
{
	SlotSrces(msg);
}


bool
TCPelkoView::SimpleData(BMessage* msg)
{
	int32 count = 0;
	if (!msg->WasDropped() || !msg->IsSourceRemote()
			|| msg->GetInfo(kRefsField, NULL, &count) != B_OK || count < 1)
		return false;

	// The drop point comes in screen coordinates, while the box frames it is compared with are in
	// the view's.
	BPoint where = ConvertFromScreen(msg->DropPoint());
	BRect srcEnd = fBoxSrcEnd->Frame();
	BRect destEnd = fBoxDestEnd->Frame();
	// The source area runs from the view's corner to the end of the source box, and the
	// destination area starts at that box's top left. They overlap in the source box, so the order
	// of the tests gives it to the sources.
	if (_InRect(where, BPoint(0, 0), srcEnd.RightBottom())) {
		SrcDropped(msg);
		return true;
	}
	if (_InRect(where, srcEnd.LeftTop(), destEnd.RightBottom())) {
		DestDropped(msg);
		return true;
	}
	return false;
}


bool
TCPelkoView::_InRect(BPoint point, BPoint leftTop, BPoint rightBottom) const
{
	return point.x >= leftTop.x && point.x <= rightBottom.x
		&& point.y >= leftTop.y && point.y <= rightBottom.y;
}


void
TCPelkoView::SetDest(const entry_ref& ref)
{
	BPath path = path_for_ref(&ref);
	fTxtCtrlDest->SetText(path.Path() != NULL ? path.Path() : "");
}


void
TCPelkoView::DestDropped(BMessage* msg)
{
	entry_ref ref;
	if (msg->FindRef(kRefsField, 0, &ref) == B_OK)
		SetDest(ref);
}


void
TCPelkoView::LViewSrcChanged()
{
	// With several rows selected the first one fills the fields; with none they keep their texts.
	TCPelkoSItem* item = _SItemAt(fLViewSrc->CurrentSelection(0));
	if (item == NULL)
		return;
	BPath path = item->FullPath();
	fTxtCtrlSrc->SetText(path.Path() != NULL ? path.Path() : "");
	fTxtCtrlRsrcID->SetText(RsrcIDText(item->fRsrcID).String());
	fTxtCtrlRsrcName->SetText(item->fRsrcName.String());
}


// The target row counts after the removal. The item leaves the list undeleted and goes back in,
// and selecting it with true extends the selection, so the other selected rows stay selected for
// the callers' loops.
void
TCPelkoView::MoveSrc(int32 from, int32 to)
{
	BListItem* item = fLViewSrc->RemoveItem(from);
	if (item == NULL)
		return;
	fLViewSrc->AddItem(item, to);
	fSrcIndex->Invalidate();
	fLViewSrc->Select(to, true);
}


void
TCPelkoView::ButtonUpClicked()
{
	int32 count = fLViewSrc->CountItems();
	// A selected top row has nowhere to go, so the whole selection stays put.
	if (count < 2 || fLViewSrc->IsItemSelected(0))
		return;
	// Ascending, so each row moves into the place just freed: with rows 2 and 3 selected, 2 goes
	// to 1, then 3 to 2, and their order holds.
	for (int32 i = 1; i < count; i++) {
		if (fLViewSrc->IsItemSelected(i))
			MoveSrc(i, i - 1);
	}
}


void
TCPelkoView::ButtonDownClicked()
{
	int32 count = fLViewSrc->CountItems();
	if (count < 2 || fLViewSrc->IsItemSelected(count - 1))
		return;
	// Descending, since an ascending pass would meet the row it had just moved down and carry it
	// to the end.
	for (int32 i = count - 2; i >= 0; i--) {
		if (fLViewSrc->IsItemSelected(i))
			MoveSrc(i, i + 1);
	}
}


void
TCPelkoView::ButtonRemoveClicked()
{
	// From the end, so that a removal shifts only rows already visited.
	for (int32 i = fLViewSrc->CountItems() - 1; i >= 0; i--) {
		if (fLViewSrc->IsItemSelected(i)) {
			delete fLViewSrc->RemoveItem(i);
			fSrcIndex->Invalidate();
		}
	}
	UpdateStrViewSrc();
}


void
TCPelkoView::ButtonAddClicked()
{
	SlotSrc();
	UpdateStrViewSrc();
}


// #pragma mark - IDs and names


int32
TCPelkoView::FindSrc()
{
	entry_ref ref;
	get_ref_for_path(fTxtCtrlSrc->Text(), &ref);
	return fSrcIndex->Find(ref);
}


int32
TCPelkoView::AutoRsrcID()
{
	return _AutoRsrcID(_SItemAt(FindSrc()));
}


// A new file follows the last row, not the largest ID: rows with 5, 130 and 7 propose 8. An empty
// list starts at 0.
int32
TCPelkoView::_AutoRsrcID(const TCPelkoSItem* found) const
{
	if (found != NULL)
		return found->fRsrcID;
	TCPelkoSItem* last = _SItemAt(fLViewSrc->CountItems() - 1);
	if (last == NULL)
		return 0;
	return id_after(last->fRsrcID, 1);
}


BString
TCPelkoView::AutoRsrcName()
{
	return _AutoRsrcName(_SItemAt(FindSrc()), fTxtCtrlSrc->Text());
}


BString
TCPelkoView::_AutoRsrcName(const TCPelkoSItem* found, const char* src) const
{
	if (found != NULL)
		return found->fRsrcName;
	return BString(extract_file_body(src).c_str());
}


int32
TCPelkoView::EnteringRsrcID()
{
	return ParseRsrcID(fTxtCtrlRsrcID->Text());
}


void
TCPelkoView::RangeIDRqtd(BMessage* msg)
{
	const char* text = NULL;
	if (msg->FindString(kStartIDField, &text) != B_OK)
		return;
	int32 id = ParseRsrcID(text);
	// With no row selected, all are renumbered.
	bool all = fLViewSrc->CurrentSelection(0) < 0;
	// Counts only the renumbered rows, so skipped ones use up no ID: from 100, selected rows 1 and
	// 4 get 100 and 101.
	int32 k = 0;
	for (int32 i = 0; i < fLViewSrc->CountItems(); i++) {
		if (!all && !fLViewSrc->IsItemSelected(i))
			continue;
		TCPelkoSItem* item = _SItemAt(i);
		item->fRsrcID = id_after(id, k);
		item->UpdateText();
		k++;
	}
	fLViewSrc->Invalidate();
}


int32
TCPelkoView::ParseRsrcID(const char* text)
{
	if (text == NULL)
		return 0;
	// Text without leading digits gives 0, and whatever follows the digits is ignored. Parsing in
	// 64 bits lets the checks below clamp to the nearest limit: "3000000000" becomes 2147483647.
	long long value = strtoll(text, NULL, 10);
	if (value > INT32_MAX)
		return INT32_MAX;
	if (value < INT32_MIN)
		return INT32_MIN;
	return (int32)value;
}


BString
TCPelkoView::RsrcIDText(int32 id)
{
	BString text;
	text << id;
	return text;
}
