#include "mainwin/TCPelkoView.h"

#include "framework/TKOVApp.h"
#include "lang/CPelkoMsgIDs.h"
#include "lib/KOVDesktop.h"
#include "lib/KOVFillIn.h"
#include "mainwin/TCPelkoGoJob.h"
#include "mainwin/TCPelkoGoProgressWin.h"
#include "mainwin/TCPelkoSrcIndex.h"
#include "project/TCPelkoSItem.h"
#include "settings/CPelkoGlobals.h"

#include <AppDefs.h>
#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <ListView.h>
#include <Message.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TextControl.h>
#include <Window.h>

const char gcProjProjField[] = "ProjProj";

namespace {

const float kViewWidth = 500;
const float kViewHeight = 270;

const uint32 kFollow = B_FOLLOW_LEFT | B_FOLLOW_TOP;
const uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
const uint32 kBoxFlags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP;
const uint32 kListFlags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE;

// The list's distance from the controls around it.
const float kListGapAbove = 10;
const float kListGapRight = 24;
const float kListGapBelow = 24;

const float kSrcDivider = 92;
const float kRsrcIDDivider = 76;
const float kRsrcNameDivider = 71;
const float kDestDivider = 111;
const float kProjNameDivider = 90;

// The list's label begins with this letter.
const int32 kListShortCut = 's';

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
	fSrcIndex(NULL),
	fGoJob(NULL),
	fGoProgress(NULL),
	fGoQuiet(false)
{
	ResizeTo(kViewWidth, kViewHeight);
	_CreateChildren();
	_CreateList();
	SetViewLabel();
	fLViewSrc->SetSelectionMessage(new BMessage(CPELKO_LVIEW_SRC));
	fButtonGo->MakeDefault(true);
	_RestoreProj();
}


TCPelkoView::~TCPelkoView()
{
	StopGo();
	TProjProf proj;
	StoreProj(&proj);
	gxExitState.fProjMsg.MakeEmpty();
	proj.Archive(&gxExitState.fProjMsg);

	_DeleteAllSItems();
	delete fSrcIndex;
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
	fSrcIndex = new TCPelkoSrcIndex(fLViewSrc);
}


void
TCPelkoView::_RestoreProj()
{
	TProjProf proj;
	proj.Unarchive(gxExitState.fProjMsg);
	UnstoreProj(proj);
}


void
TCPelkoView::AttachedToWindow()
{
	TKOVDlgView::AttachedToWindow();
	UpdateStrViewSrc();
	fLViewSrc->MakeFocus(true);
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
	count << fLViewSrc->CountItems();
	fStrViewSrc->SetText(
		fill_in_first(gxLLM.Msg(kMsgSrcCount), "%d", count.String())
			.String());
}


TCPelkoSItem*
TCPelkoView::_SItemAt(int32 index) const
{
	return static_cast<TCPelkoSItem*>(fLViewSrc->ItemAt(index));
}


void
TCPelkoView::_DeleteAllSItems()
{
	// The list deletes its items as it lets them go.
	fLViewSrc->MakeEmpty();
	fSrcIndex->Invalidate();
}
