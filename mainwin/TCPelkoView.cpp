#include "mainwin/TCPelkoView.h"

const char gcProjProjField[] = "ProjProj";

TCPelkoView::TCPelkoView(BRect frame)
	:
	TKOVDlgView(frame, "CPelkoView"),
	fBoxDestEnd(NULL), fBoxSrcEnd(NULL), fButtonAdd(NULL), fButtonDown(NULL),
	fButtonGo(NULL), fButtonReferDest(NULL), fButtonReferSrc(NULL),
	fButtonRemove(NULL), fButtonUp(NULL), fLViewSrc(NULL), fScrlViewSrc(NULL),
	fStrViewSrc(NULL), fTxtCtrlDest(NULL), fTxtCtrlProjName(NULL),
	fTxtCtrlRsrcID(NULL), fTxtCtrlRsrcName(NULL), fTxtCtrlSrc(NULL),
	fSrcIndex(NULL)
{
	ResizeTo(500, 270);
}

TCPelkoView::~TCPelkoView() {}
void TCPelkoView::MessageReceived(BMessage* msg) { TKOVDlgView::MessageReceived(msg); }
void TCPelkoView::AttachedToWindow() { TKOVDlgView::AttachedToWindow(); }
void TCPelkoView::ShortCutDown(int32 raw_char, int32 key) { TKOVDlgView::ShortCutDown(raw_char, key); }
bool TCPelkoView::SetLanguage(TLang) { return true; }
void TCPelkoView::SetViewLabel() {}
void TCPelkoView::EnableCompo() {}
void TCPelkoView::DisableCompo() {}
void TCPelkoView::AddSrc() {}
void TCPelkoView::ReplaceSrc(int32) {}
void TCPelkoView::SlotSrc() {}
void TCPelkoView::SlotSrces(BMessage*) {}
void TCPelkoView::SrcDropped(BMessage*) {}
void TCPelkoView::RefsReceived(BMessage*) {}
bool TCPelkoView::SimpleData(BMessage*) { return false; }
void TCPelkoView::SetDest(const entry_ref&) {}
void TCPelkoView::DestDropped(BMessage*) {}
void TCPelkoView::LViewSrcChanged() {}
void TCPelkoView::MoveSrc(int32, int32) {}
void TCPelkoView::ButtonUpClicked() {}
void TCPelkoView::ButtonDownClicked() {}
void TCPelkoView::ButtonRemoveClicked() {}
void TCPelkoView::ButtonAddClicked() {}
void TCPelkoView::UpdateStrViewSrc() {}
int32 TCPelkoView::FindSrc() { return -1; }
int32 TCPelkoView::AutoRsrcID() { return 0; }
BString TCPelkoView::AutoRsrcName() { return BString(); }
int32 TCPelkoView::EnteringRsrcID() { return 0; }
void TCPelkoView::RangeIDRqtd(BMessage*) {}
void TCPelkoView::SaveRequested(BMessage*) {}
void TCPelkoView::Cancel(BMessage*) {}
void TCPelkoView::MenuChangeProjClicked(BMessage*) {}
void TCPelkoView::SendAddMRUPPRqtd() {}
void TCPelkoView::StoreProj(TProjProf*) {}
void TCPelkoView::UnstoreProj(const TProjProf&) {}
void TCPelkoView::MenuGoClicked() {}
bool TCPelkoView::CheckAssign() { return false; }
bool TCPelkoView::MakeRsrc(BString*) { return false; }
int32 TCPelkoView::ParseRsrcID(const char*) { return 0; }
BString TCPelkoView::RsrcIDText(int32) { return BString(); }
