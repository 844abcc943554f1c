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


// The k-th ID from start; IDs past the largest stay at it.
int32
id_after(int32 start, int32 k)
{
	int64 id = (int64)start + k;
	return id > INT32_MAX ? INT32_MAX : (int32)id;
}

}	// namespace


void
TCPelkoView::AddSrc()
{
	entry_ref ref;
	get_ref_for_path(fTxtCtrlSrc->Text(), &ref);
	TCPelkoSItem* item = new TCPelkoSItem(ref, EnteringRsrcID(),
		fTxtCtrlRsrcName->Text());
	fLViewSrc->AddItem(item);
	fSrcIndex->Appended(item->fRef);
}


void
TCPelkoView::ReplaceSrc(int32 index)
{
	TCPelkoSItem* item = _SItemAt(index);
	if (item == NULL)
		return;
	item->fRsrcID = EnteringRsrcID();
	item->fRsrcName = fTxtCtrlRsrcName->Text();
	item->UpdateText();
	fLViewSrc->InvalidateItem(index);
}


void
TCPelkoView::SlotSrc()
{
	if (fTxtCtrlSrc->Text()[0] == '\0')
		return;
	int32 index = FindSrc();
	if (index >= 0)
		ReplaceSrc(index);
	else
		AddSrc();
}


void
TCPelkoView::SlotSrces(BMessage* msg)
{
	int32 count = 0;
	if (msg->GetInfo(kRefsField, NULL, &count) != B_OK)
		return;
	entry_ref ref;
	for (int32 i = 0; i < count; i++) {
		if (msg->FindRef(kRefsField, i, &ref) != B_OK)
			continue;
		BPath path = path_for_ref(&ref);
		fTxtCtrlSrc->SetText(path.Path() != NULL ? path.Path() : "");
		if (gxPref.fAutoFill)
			_AutoFillIn();
		SlotSrc();
		UpdateStrViewSrc();
	}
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

	BPoint where = ConvertFromScreen(msg->DropPoint());
	BRect srcEnd = fBoxSrcEnd->Frame();
	BRect destEnd = fBoxDestEnd->Frame();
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
	TCPelkoSItem* item = _SItemAt(fLViewSrc->CurrentSelection(0));
	if (item == NULL)
		return;
	BPath path = item->FullPath();
	fTxtCtrlSrc->SetText(path.Path() != NULL ? path.Path() : "");
	fTxtCtrlRsrcID->SetText(RsrcIDText(item->fRsrcID).String());
	fTxtCtrlRsrcName->SetText(item->fRsrcName.String());
}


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
	if (count < 2 || fLViewSrc->IsItemSelected(0))
		return;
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
	for (int32 i = count - 2; i >= 0; i--) {
		if (fLViewSrc->IsItemSelected(i))
			MoveSrc(i, i + 1);
	}
}


void
TCPelkoView::ButtonRemoveClicked()
{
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
	TCPelkoSItem* found = _SItemAt(FindSrc());
	if (found != NULL)
		return found->fRsrcID;
	TCPelkoSItem* last = _SItemAt(fLViewSrc->CountItems() - 1);
	if (last == NULL)
		return 0;
	// The largest ID has no next one; the proposal stays there.
	if (last->fRsrcID == INT32_MAX)
		return INT32_MAX;
	return last->fRsrcID + 1;
}


BString
TCPelkoView::AutoRsrcName()
{
	TCPelkoSItem* found = _SItemAt(FindSrc());
	if (found != NULL)
		return found->fRsrcName;
	return BString(extract_file_body(fTxtCtrlSrc->Text()).c_str());
}


void
TCPelkoView::_AutoFillIn()
{
	fTxtCtrlRsrcID->SetText(RsrcIDText(AutoRsrcID()).String());
	fTxtCtrlRsrcName->SetText(AutoRsrcName().String());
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
	bool all = fLViewSrc->CurrentSelection(0) < 0;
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
