/*
 * Puts the input view in a dialog window and takes the window's lock around each text or label
 * call, which does nothing, or answers an empty string, when the lock fails.
 */
#include "framework/TSimpleInputWin.h"

#include <Autolock.h>
#include <Message.h>

#include "framework/TSimpleInputView.h"


TSimpleInputWin::TSimpleInputWin(BRect frame, const char* title)
	:
	TKOVDlgWin(frame, title),
	fSimpleInputView(NULL)
{
	fSimpleInputView = new TSimpleInputView(frame.OffsetToCopy(B_ORIGIN));
	fDlgView = fSimpleInputView;
	ResizeTo(fSimpleInputView->Frame().right,
		fSimpleInputView->Frame().bottom);
	AddChild(fSimpleInputView);

	// This has to follow the setting of fDlgView: SetMessage refuses a message while that is NULL,
	// and nobody would own the new one.
	SetMessage(new BMessage(KOV_SIMPLE_INPUT_DONE));
}


TSimpleInputWin::~TSimpleInputWin()
{
}


void
TSimpleInputWin::MessageReceived(BMessage* message)
{
	TKOVDlgWin::MessageReceived(message);
}


bool
TSimpleInputWin::QuitRequested()
{
	// Closing counts as Cancel, so typed text that was not accepted is dropped before the base
	// class decides whether the window may end.
	fSimpleInputView->ButtonCancelClicked();
	return TKOVDlgWin::QuitRequested();
}


void
TSimpleInputWin::SetButtonLabel(file_panel_button which, const char* label)
{
	BAutolock lock(this);
	if (lock.IsLocked())
		fSimpleInputView->SetButtonLabel(which, label);
}


void
TSimpleInputWin::SetData(const char* text)
{
	BAutolock lock(this);
	if (lock.IsLocked())
		fSimpleInputView->SetData(text);
}


void
TSimpleInputWin::SetDataLabel(const char* label)
{
	BAutolock lock(this);
	if (lock.IsLocked())
		fSimpleInputView->SetDataLabel(label);
}


const char*
TSimpleInputWin::Data()
{
	BAutolock lock(this);
	if (!lock.IsLocked())
		return "";
	// The field's own text may change once the lock is released, so the caller gets a copy, which
	// the next call replaces.
	fDataCopy = fSimpleInputView->Data();
	return fDataCopy.String();
}
