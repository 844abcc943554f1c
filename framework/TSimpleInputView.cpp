/*
 * Collects one line of text and either sends it or drops it. Both buttons send their messages to
 * this view, so clicks and shortcut keys alike end in ButtonDefaultClicked or ButtonCancelClicked.
 * The field holds what is being typed, while fData changes only on accept and is what Cancel
 * restores. Accepting needs a TKOVDlgWin around the view, since that window holds the result
 * message and the target.
 */
#include "framework/TSimpleInputView.h"

#include <AppDefs.h>
#include <Button.h>
#include <Message.h>
#include <TextControl.h>

#include "framework/TKOVDlgWin.h"
#include "lib/KOVDesktop.h"


// Space between the buttons, and between the default button and the
// view's right edge.
static const float kButtonGap = 10;
static const float kInitialDivider = 34;


TSimpleInputView::TSimpleInputView(BRect frame)
	:
	TKOVDlgView(frame, "SimpleInputView"),
	fButtonDefault(NULL),
	fButtonCancel(NULL),
	fTxtCtrlData(NULL)
{
	// The view takes this size whatever frame it was given; the rectangles below count on it, the
	// field ending at 190 to leave 10 at the right.
	ResizeTo(200, 75);

	const uint32 flags = B_WILL_DRAW | B_NAVIGABLE;
	fTxtCtrlData = new BTextControl(BRect(10, 10, 190, 29), "TxtCtrlData",
		"", "", NULL, B_FOLLOW_LEFT | B_FOLLOW_TOP, flags);
	AddChild(fTxtCtrlData);
	fButtonCancel = new BButton(BRect(40, 40, 110, 64), "ButtonCancel", "",
		new BMessage(KOV_DLG_CANCEL), B_FOLLOW_LEFT | B_FOLLOW_TOP, flags);
	AddChild(fButtonCancel);
	fButtonDefault = new BButton(BRect(120, 40, 190, 64), "ButtonDefault",
		"", new BMessage(KOV_DLG_OK), B_FOLLOW_LEFT | B_FOLLOW_TOP, flags);
	AddChild(fButtonDefault);

	fTxtCtrlData->SetResizingMode(B_FOLLOW_LEFT_RIGHT);
	fButtonCancel->SetResizingMode(B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	fButtonDefault->SetResizingMode(B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);

	fTxtCtrlData->SetDivider(kInitialDivider);
	fButtonDefault->MakeDefault(true);
}


TSimpleInputView::~TSimpleInputView()
{
}


void
TSimpleInputView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case KOV_DLG_OK:
			ButtonDefaultClicked();
			break;
		case KOV_DLG_CANCEL:
			ButtonCancelClicked();
			break;
		default:
			TKOVDlgView::MessageReceived(message);
			break;
	}
}


void
TSimpleInputView::AttachedToWindow()
{
	TKOVDlgView::AttachedToWindow();
	fTxtCtrlData->MakeFocus(true);
	// A target must belong to a looper, so this waits until the view is in a window. Without it
	// the clicks would go to the window, which does not handle these commands.
	fButtonCancel->SetTarget(this);
	fButtonDefault->SetTarget(this);
}


void
TSimpleInputView::ShortCutDown(int32 raw_char, int32 key)
{
	if (raw_char == B_ESCAPE) {
		click_button(fButtonCancel);
		return;
	}
	TKOVDlgView::ShortCutDown(raw_char, key);
}


void
TSimpleInputView::ButtonCancelClicked()
{
	if (Window() != NULL)
		Window()->Hide();
	// fData is empty until the first accept, so an earlier Cancel clears the field, text from
	// SetData included.
	fTxtCtrlData->SetText(fData.String());
}


void
TSimpleInputView::ButtonDefaultClicked()
{
	TKOVDlgWin* window = dynamic_cast<TKOVDlgWin*>(Window());
	if (window == NULL)
		return;

	// The text goes out exactly as typed; the receiver validates it.
	const BString text(fTxtCtrlData->Text());
	if (BMessage* result = window->Message()) {
		// One field, whatever an earlier accept or the owner put there.
		result->RemoveName(KOV_SIMPLE_INPUT_DATA);
		result->AddString(KOV_SIMPLE_INPUT_DATA, text.String());
	}
	// The answer is not looked at: even with no target to send to, the window hides and the text
	// counts as accepted.
	window->Invoke();
	window->Hide();
	fData = text;
}


void
TSimpleInputView::SetButtonLabel(file_panel_button which, const char* label)
{
	BButton* button = NULL;
	if (which == B_CANCEL_BUTTON)
		button = fButtonCancel;
	else if (which == B_DEFAULT_BUTTON)
		button = fButtonDefault;
	if (button != NULL) {
		button->SetLabel(label);
		adjust_button_width(button);
	}
	AdjustButtonArrange();
}


void
TSimpleInputView::SetData(const char* text)
{
	fTxtCtrlData->SetText(text);
}


void
TSimpleInputView::SetDataLabel(const char* label)
{
	fTxtCtrlData->SetLabel(label);
	adjust_txtctrl_width(fTxtCtrlData);
}


const char*
TSimpleInputView::Data() const
{
	return fTxtCtrlData->Text();
}


void
TSimpleInputView::AdjustButtonArrange()
{
	// Bounds().right is a button's width. With the constructor's sizes the default button goes to
	// 200 - (70 + 10) = 120 and Cancel to 120 - (70 + 10) = 40. The default button moves first
	// because Cancel is placed from its new left edge.
	const float defaultLeft = Bounds().right
		- (fButtonDefault->Bounds().right + kButtonGap);
	fButtonDefault->MoveTo(defaultLeft, fButtonDefault->Frame().top);

	const float cancelLeft = fButtonDefault->Frame().left
		- (fButtonCancel->Bounds().right + kButtonGap);
	fButtonCancel->MoveTo(cancelLeft, fButtonCancel->Frame().top);
}
