#include "mainwin/TCPelkoView.h"

#include "framework/TKOVApp.h"
#include "framework/TSimpleInputView.h"
#include "lang/CPelkoMsgIDs.h"
#include "lib/KOVDesktop.h"
#include "lib/KOVFillIn.h"
#include "lib/KOVPathUtils.h"
#include "mainwin/TCPelkoGo.h"
#include "mainwin/TCPelkoGoJob.h"
#include "mainwin/TCPelkoGoProgressWin.h"
#include "mainwin/TCPelkoProjExchange.h"
#include "mainwin/TCPelkoSrcList.h"
#include "project/TCPelkoSItem.h"
#include "settings/CPelkoGlobals.h"

#include <Alert.h>
#include <AppDefs.h>
#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <Entry.h>
#include <ListView.h>
#include <Message.h>
#include <Messenger.h>
#include <Path.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TextControl.h>
#include <Window.h>

#include <cstdlib>

namespace {

const float kViewWidth = 500;
const float kViewHeight = 270;

const uint32 kFollow = B_FOLLOW_LEFT | B_FOLLOW_TOP;
const uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
// The boxes are one unit high and serve as separating lines. B_NAVIGABLE_JUMP also makes them
// stops for keyboard navigation between groups of controls.
const uint32 kBoxFlags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP;
const uint32 kListFlags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE;

// The list's distance from the controls around it.
const float kListGapAbove = 10;
// Wider than the gap above, because the scroll bars lie outside the list's own frame, at its right
// and below it.
const float kListGapRight = 24;
const float kListGapBelow = 24;

// Dividers are measured from the control's own left edge: 92 in a control that starts at 10 puts
// the text field at 102 in the view.
const float kSrcDivider = 92;
const float kRsrcIDDivider = 76;
const float kRsrcNameDivider = 71;
const float kDestDivider = 111;
const float kProjNameDivider = 90;

// The list's label begins with this letter.
const int32 kListShortCut = 's';

const char kRefsField[] = "refs";

}	// namespace


TCPelkoView::TCPelkoView(BRect frame)
	:
	TKOVDlgView(frame, "CPelkoView"),
	fBoxDestEnd(NULL),
	fBoxSrcEnd(NULL),
	fButtonAdd(NULL),
	fButtonDown(NULL),
	fButtonGo(NULL),
	fButtonReferDest(NULL),
	fButtonReferSrc(NULL),
	fButtonRemove(NULL),
	fButtonUp(NULL),
	fLViewSrc(NULL),
	fScrlViewSrc(NULL),
	fStrViewSrc(NULL),
	fTxtCtrlDest(NULL),
	fTxtCtrlProjName(NULL),
	fTxtCtrlRsrcID(NULL),
	fTxtCtrlRsrcName(NULL),
	fTxtCtrlSrc(NULL),
	fSources(NULL),
	fExchange(NULL),
	fGo(NULL)
{
	ResizeTo(kViewWidth, kViewHeight);
	_CreateChildren();
	_CreateList();
	_CreateParts();
	SetViewLabel();
	fLViewSrc->SetSelectionMessage(new BMessage(CPELKO_LVIEW_SRC));
	fButtonGo->MakeDefault(true);
	fExchange->RestoreExitState();
}


TCPelkoView::~TCPelkoView()
{
	StopGo();
	fExchange->SaveExitState();
	delete fGo;
	delete fExchange;
	delete fSources;
	// The list deletes its rows with itself.
}


void
TCPelkoView::SaveExitState()
{
	fExchange->SaveExitState();
}


void
TCPelkoView::_CreateChildren()
{
	fStrViewSrc = new BStringView(BRect(10, 10, 410, 22), "StrViewSrc", "",
		kFollow, B_WILL_DRAW);
	AddChild(fStrViewSrc);

	fButtonUp = new BButton(BRect(420, 35, 490, 59), "ButtonUp", "",
		new BMessage(CPELKO_UP), kFollow, kControlFlags);
	AddChild(fButtonUp);
	fButtonDown = new BButton(BRect(420, 65, 490, 89), "ButtonDown", "",
		new BMessage(CPELKO_DOWN), kFollow, kControlFlags);
	AddChild(fButtonDown);
	fButtonRemove = new BButton(BRect(420, 95, 490, 119), "ButtonRemove", "",
		new BMessage(CPELKO_REMOVE), kFollow, kControlFlags);
	AddChild(fButtonRemove);

	// The text controls carry no message, so typing in them notifies nobody.
	fTxtCtrlSrc = new BTextControl(BRect(10, 130, 410, 149), "TxtCtrlSrc",
		"", "", NULL, kFollow, kControlFlags);
	AddChild(fTxtCtrlSrc);
	fTxtCtrlSrc->SetDivider(kSrcDivider);
	fButtonReferSrc = new BButton(BRect(420, 130, 490, 154),
		"ButtonReferSrc", "", new BMessage(CPELKO_REFER_SRC), kFollow,
		kControlFlags);
	AddChild(fButtonReferSrc);

	fTxtCtrlRsrcID = new BTextControl(BRect(10, 160, 140, 179),
		"TxtCtrlRsrcID", "", "", NULL, kFollow, kControlFlags);
	AddChild(fTxtCtrlRsrcID);
	fTxtCtrlRsrcID->SetDivider(kRsrcIDDivider);
	fTxtCtrlRsrcName = new BTextControl(BRect(150, 160, 410, 179),
		"TxtCtrlRsrcName", "", "", NULL, kFollow, kControlFlags);
	AddChild(fTxtCtrlRsrcName);
	fTxtCtrlRsrcName->SetDivider(kRsrcNameDivider);
	fButtonAdd = new BButton(BRect(420, 160, 490, 184), "ButtonAdd", "",
		new BMessage(CPELKO_ADD), kFollow, kControlFlags);
	AddChild(fButtonAdd);

	fBoxSrcEnd = new BBox(BRect(0, 190, 500, 191), "BoxSrcEnd", kFollow,
		kBoxFlags, B_FANCY_BORDER);
	AddChild(fBoxSrcEnd);

	fTxtCtrlDest = new BTextControl(BRect(10, 200, 410, 219), "TxtCtrlDest",
		"", "", NULL, kFollow, kControlFlags);
	AddChild(fTxtCtrlDest);
	fTxtCtrlDest->SetDivider(kDestDivider);
	fButtonReferDest = new BButton(BRect(420, 200, 490, 224),
		"ButtonReferDest", "", new BMessage(CPELKO_REFER_DEST), kFollow,
		kControlFlags);
	AddChild(fButtonReferDest);

	fBoxDestEnd = new BBox(BRect(0, 230, 500, 231), "BoxDestEnd", kFollow,
		kBoxFlags, B_FANCY_BORDER);
	AddChild(fBoxDestEnd);

	fTxtCtrlProjName = new BTextControl(BRect(10, 240, 410, 259),
		"TxtCtrlProjName", "", "", NULL, kFollow, kControlFlags);
	AddChild(fTxtCtrlProjName);
	fTxtCtrlProjName->SetDivider(kProjNameDivider);
	fButtonGo = new BButton(BRect(420, 240, 490, 264), "ButtonGo", "",
		new BMessage(CPELKO_GO), kFollow, kControlFlags);
	AddChild(fButtonGo);
}


void
TCPelkoView::_CreateList()
{
	BRect frame;
	frame.left = 10;
	frame.top = fStrViewSrc->Frame().bottom + kListGapAbove;
	frame.right = fButtonRemove->Frame().left - kListGapRight;
	frame.bottom = fTxtCtrlSrc->Frame().top - kListGapBelow;

	fLViewSrc = new BListView(frame, "LViewSrc", B_MULTIPLE_SELECTION_LIST,
		B_FOLLOW_ALL_SIDES, kListFlags);
	fScrlViewSrc = new BScrollView("ScrlViewSrc", fLViewSrc,
		B_FOLLOW_ALL_SIDES, 0, true, true, B_FANCY_BORDER);
	AddChild(fScrlViewSrc);
}


void
TCPelkoView::_CreateParts()
{
	fSources = new TCPelkoSrcList(fLViewSrc);
	TCPelkoProjExchange::Fields fields;
	fields.src = fTxtCtrlSrc;
	fields.rsrcID = fTxtCtrlRsrcID;
	fields.rsrcName = fTxtCtrlRsrcName;
	fields.dest = fTxtCtrlDest;
	fields.projName = fTxtCtrlProjName;
	fExchange = new TCPelkoProjExchange(fSources, fields);
	fGo = new TCPelkoGo(this);
}


void
TCPelkoView::AttachedToWindow()
{
	TKOVDlgView::AttachedToWindow();
	UpdateStrViewSrc();
	fLViewSrc->MakeFocus(true);
	// A target must belong to a looper, which this view does only once it is attached. The two
	// refer buttons are left out on purpose of their messages: a control without a target sends to
	// its window, which shows the file panels.
	fLViewSrc->SetTarget(this);
	fButtonUp->SetTarget(this);
	fButtonDown->SetTarget(this);
	fButtonRemove->SetTarget(this);
	fButtonAdd->SetTarget(this);
	fButtonGo->SetTarget(this);
}


void
TCPelkoView::MessageReceived(BMessage* msg)
{
	switch (msg->what) {
		case B_CANCEL:
			Cancel(msg);
			break;
		case B_REFS_RECEIVED:
			RefsReceived(msg);
			break;
		case B_SAVE_REQUESTED:
			SaveRequested(msg);
			break;
		case B_SIMPLE_DATA:
			if (!SimpleData(msg))
				TKOVDlgView::MessageReceived(msg);
			break;
		// The buttons are disabled while Go writes; a press that was
		// already on its way is dropped as well.
		case CPELKO_ADD:
			if (!IsGoing())
				ButtonAddClicked();
			break;
		case CPELKO_UP:
			if (!IsGoing())
				ButtonUpClicked();
			break;
		case CPELKO_DOWN:
			if (!IsGoing())
				ButtonDownClicked();
			break;
		case CPELKO_REMOVE:
			if (!IsGoing())
				ButtonRemoveClicked();
			break;
		case CPELKO_LVIEW_SRC:
			LViewSrcChanged();
			break;
		case CPELKO_CHANGE_PROJ:
			if (!IsGoing())
				MenuChangeProjClicked(msg);
			break;
		case CPELKO_GO:
			MenuGoClicked();
			break;
		case TCPelkoGoJob::kMsgTick:
			GoTicked();
			break;
		case TCPelkoGoJob::kMsgDone:
			GoDone();
			break;
		case TCPelkoGoProgressWin::kMsgCancelGo:
			CancelGo();
			break;
		case CPELKO_RANGE_ID:
			RangeIDRqtd(msg);
			break;
		default:
			TKOVDlgView::MessageReceived(msg);
			break;
	}
}


void
TCPelkoView::ShortCutDown(int32 raw_char, int32 key)
{
	switch (raw_char) {
		case B_FUNCTION_KEY:
			// All function keys share one raw character, so the key code tells F1 apart. The
			// others end here without reaching the base class.
			if (key == B_F1_KEY && be_app != NULL)
				be_app->PostMessage(KOV_HELP_REQUESTED);
			break;
		case B_UP_ARROW:
			click_button(fButtonUp);
			break;
		case B_DOWN_ARROW:
			click_button(fButtonDown);
			break;
		case kListShortCut:
			fLViewSrc->MakeFocus(true);
			break;
		default:
			TKOVDlgView::ShortCutDown(raw_char, key);
			break;
	}
}


bool
TCPelkoView::SetLanguage(TLang /*lang*/)
{
	// The argument is not used: the texts come from gxLLM, which must already hold the new
	// language when this is called.
	SetViewLabel();
	return true;
}


void
TCPelkoView::SetViewLabel()
{
	UpdateStrViewSrc();
	fButtonUp->SetLabel(gxLLM.Msg(kMsgButtonUp));
	fButtonDown->SetLabel(gxLLM.Msg(kMsgButtonDown));
	fButtonRemove->SetLabel(gxLLM.Msg(kMsgButtonRemove));
	fTxtCtrlSrc->SetLabel(gxLLM.Msg(kMsgSrc));
	// Each adjustment follows its SetLabel, so that it works with the new text and not the
	// previous language's.
	adjust_txtctrl_width(fTxtCtrlSrc);
	fButtonReferSrc->SetLabel(gxLLM.Msg(kMsgButtonReferSrc));
	fTxtCtrlRsrcID->SetLabel(gxLLM.Msg(kMsgRsrcID));
	adjust_txtctrl_width(fTxtCtrlRsrcID);
	fTxtCtrlRsrcName->SetLabel(gxLLM.Msg(kMsgRsrcName));
	adjust_txtctrl_width(fTxtCtrlRsrcName);
	fButtonAdd->SetLabel(gxLLM.Msg(kMsgButtonAdd));
	fTxtCtrlDest->SetLabel(gxLLM.Msg(kMsgDest));
	adjust_txtctrl_width(fTxtCtrlDest);
	fButtonReferDest->SetLabel(gxLLM.Msg(kMsgButtonReferDest));
	fTxtCtrlProjName->SetLabel(gxLLM.Msg(kMsgProjName));
	adjust_txtctrl_width(fTxtCtrlProjName);
	fButtonGo->SetLabel(gxLLM.Msg(kMsgButtonGo));
}


void
TCPelkoView::EnableCompo()
{
	_SetComposing(true);
}


void
TCPelkoView::DisableCompo()
{
	_SetComposing(false);
}


void
TCPelkoView::_SetComposing(bool enabled)
{
	BButton* buttons[] = {fButtonGo, fButtonAdd, fButtonUp, fButtonDown,
		fButtonRemove};
	for (BButton* button : buttons)
		button->SetEnabled(enabled);
	// The window holds the rest of what would change the project: the Go
	// item and the project history's items. It hears of the change at
	// once, not through its queue: a shortcut or a click already queued
	// behind this message must find the items as the buttons are.
	BWindow* window = Window();
	if (window != NULL) {
		BMessage state(CPELKO_GO_STATE);
		state.AddBool("going", !enabled);
		window->MessageReceived(&state);
	}
}


void
TCPelkoView::UpdateStrViewSrc()
{
	BString count;
	// The count is put in as text in place of "%d", so the catalog's string is never used as a
	// printf format. It has to be refreshed whenever items come or go.
	count << fLViewSrc->CountItems();
	fStrViewSrc->SetText(
		fill_in_first(gxLLM.Msg(kMsgSrcCount), "%d", count.String())
			.String());
}


// #pragma mark - the source list


void
TCPelkoView::AddSrc()
{
	entry_ref ref;
	get_ref_for_path(fTxtCtrlSrc->Text(), &ref);
	fSources->Add(ref, EnteringRsrcID(), fTxtCtrlRsrcName->Text());
}


void
TCPelkoView::ReplaceSrc(int32 index)
{
	fSources->Replace(index, EnteringRsrcID(), fTxtCtrlRsrcName->Text());
}


void
TCPelkoView::SlotSrc()
{
	_SlotTyped(fTxtCtrlSrc->Text(), fTxtCtrlRsrcID->Text(),
		fTxtCtrlRsrcName->Text());
}


void
TCPelkoView::_SlotTyped(const char* src, const char* idText,
	const char* name)
{
	if (src[0] == '\0')
		return;
	entry_ref ref;
	get_ref_for_path(src, &ref);
	fSources->Slot(fSources->Find(ref), ref, ParseRsrcID(idText), name);
}


// Each file arrives by its reference: it is looked up once, by that
// reference, and its path is found once, for the field and the proposed
// name. The fields are shown once, as the last file leaves them.
void
TCPelkoView::SlotSrces(BMessage* msg)
{
	int32 count = 0;
	if (msg->GetInfo(kRefsField, NULL, &count) != B_OK)
		return;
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
		const int32 listed = fSources->Find(ref);
		if (gxPref.fAutoFill) {
			idText = RsrcIDText(fSources->ProposedRsrcID(listed));
			name = fSources->ProposedRsrcName(listed, src.String());
		}
		if (src.Length() > 0) {
			fSources->Slot(listed, ref, ParseRsrcID(idText.String()),
				name.String());
		}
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
	fExchange->SetDest(ref);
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
	TCPelkoSItem* item = fSources->ItemAt(fSources->FirstSelected());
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
	fSources->Move(from, to);
}


void
TCPelkoView::ButtonUpClicked()
{
	fSources->MoveSelectedUp();
}


void
TCPelkoView::ButtonDownClicked()
{
	fSources->MoveSelectedDown();
}


void
TCPelkoView::ButtonRemoveClicked()
{
	fSources->RemoveSelected();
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
	return fSources->Find(ref);
}


int32
TCPelkoView::AutoRsrcID()
{
	return fSources->ProposedRsrcID(FindSrc());
}


BString
TCPelkoView::AutoRsrcName()
{
	return fSources->ProposedRsrcName(FindSrc(), fTxtCtrlSrc->Text());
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
	if (msg->FindString(KOV_SIMPLE_INPUT_DATA, &text) != B_OK)
		return;
	fSources->Renumber(ParseRsrcID(text));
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


// #pragma mark - the project


void
TCPelkoView::SaveRequested(BMessage* msg)
{
	fExchange->SaveRequested(*msg);
}


void
TCPelkoView::Cancel(BMessage* msg)
{
	TCPelkoProjExchange::Cancel(*msg);
}


void
TCPelkoView::MenuChangeProjClicked(BMessage* msg)
{
	fExchange->Load(*msg);
	UpdateStrViewSrc();
}


void
TCPelkoView::SendAddMRUPPRqtd()
{
	TProjProf proj;
	StoreProj(&proj);
	TCPelkoProjExchange::SendToHistory(proj, Window());
}


void
TCPelkoView::StoreProj(TProjProf* proj)
{
	fExchange->Store(proj);
}


void
TCPelkoView::UnstoreProj(const TProjProf& proj)
{
	fExchange->Unstore(proj);
}


// #pragma mark - Go


// The project is taken from the view once: the history hears of it and
// the write is made from it.
void
TCPelkoView::MenuGoClicked()
{
	// One Go at a time; the controls that start one are disabled, but a
	// shortcut may already be on its way.
	if (IsGoing())
		return;
	TProjProf proj;
	StoreProj(&proj);
	TCPelkoProjExchange::SendToHistory(proj, Window());
	if (!CheckAssign())
		return;

	DisableCompo();
	if (!_MakeRsrc(proj)) {
		_ShowGoFailure();
		_EndGo();
	}
}


bool
TCPelkoView::CheckAssign()
{
	try {
		if (fSources->CountItems() == 0)
			throw BString(gxLLM.Msg(kMsgNoSrc));
		if (fTxtCtrlDest->Text()[0] == '\0')
			throw BString(gxLLM.Msg(kMsgNoDest));
	} catch (const BString& text) {
		show_msg(gxLLM.Msg(kMsgAlertHead), text.String(), gxLLM.Msg(kMsgOK),
			B_INFO_ALERT);
		return false;
	}
	return true;
}


bool
TCPelkoView::MakeRsrc()
{
	TProjProf proj;
	StoreProj(&proj);
	return _MakeRsrc(proj);
}


bool
TCPelkoView::_MakeRsrc(const TProjProf& proj)
{
	return fGo->Start(proj, proj.fDest.String());
}


bool
TCPelkoView::IsGoing() const
{
	return fGo->IsGoing();
}


void
TCPelkoView::GoTicked()
{
	fGo->Ticked();
}


void
TCPelkoView::GoDone()
{
	if (!IsGoing())
		return;
	bool succeeded = false;
	if (fGo->Done(&succeeded)) {
		if (succeeded) {
			show_msg(gxLLM.Msg(kMsgAlertHead), gxLLM.Msg(kMsgRsrcMade),
				gxLLM.Msg(kMsgOK), B_INFO_ALERT);
		} else {
			_ShowGoFailure();
		}
	}
	_EndGo();
}


void
TCPelkoView::_ShowGoFailure()
{
	show_msg(gxLLM.Msg(kMsgAlertHead), fGo->FailureText().String(),
		gxLLM.Msg(kMsgOK), B_WARNING_ALERT);
}


void
TCPelkoView::CancelGo(bool forQuit)
{
	fGo->Cancel(forQuit);
}


void
TCPelkoView::StopGo()
{
	fGo->Stop();
}


void
TCPelkoView::_EndGo()
{
	fGo->End();
	EnableCompo();
}
