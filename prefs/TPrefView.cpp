#include "prefs/TPrefView.h"

#include "settings/CPelkoGlobals.h"
#include "framework/TKOVApp.h"
#include "lang/CPelkoMsgIDs.h"
#include "lib/KOVDesktop.h"

#include <AppDefs.h>
#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Message.h>
#include <Messenger.h>
#include <RadioButton.h>
#include <Window.h>

#include <algorithm>

namespace {

const char kHelpDocument[] = "CPelko.htm";

// The dialog's design size, and its column of buttons.
const float kViewWidth = 325;
const float kViewHeight = 110;
const BRect kBoxFrame(9, 41, 209, 101);
const float kButtonsLeft = 245;
const float kButtonWidth = 70;
const float kRightMargin = kViewWidth - kButtonsLeft - kButtonWidth;
// Room kept between a label fitted to its text and what lies beside it.
const float kGap = 10;

const uint32 kFollow = B_FOLLOW_LEFT | B_FOLLOW_TOP;
const uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
const uint32 kBoxFlags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP;


void
copy_pref(const TPref& from, TPref& to)
{
	to.fAutoFill = from.fAutoFill.load();
	to.fLang = from.fLang.load();
}

}	// namespace


TPrefView::TPrefView(BRect frame, TLang /*language*/)
	:
	TKOVDlgView(frame, "PrefView")
{
	ResizeTo(kViewWidth, kViewHeight);

	fBoxLang = new BBox(kBoxFrame, "BoxLang", kFollow,
		kBoxFlags, B_FANCY_BORDER);
	fRButtonJpn = new BRadioButton(BRect(10, 15, 140, 35), "RButtonJpn", "",
		NULL, kFollow, kControlFlags);
	fRButtonEng = new BRadioButton(BRect(10, 35, 110, 55), "RButtonEng", "",
		NULL, kFollow, kControlFlags);
	fBoxLang->AddChild(fRButtonJpn);
	fBoxLang->AddChild(fRButtonEng);
	AddChild(fBoxLang);

	fCBoxAutoFillIn = new BCheckBox(BRect(10, 10, 220, 27), "CBoxAutoFillIn",
		"", NULL, kFollow, kControlFlags);
	AddChild(fCBoxAutoFillIn);

	fButtonOK = new BButton(BRect(245, 10, 315, 34), "ButtonOK", "",
		new BMessage(KOV_DLG_OK), kFollow, kControlFlags);
	fButtonCancel = new BButton(BRect(245, 45, 315, 69), "ButtonCancel", "",
		new BMessage(KOV_DLG_CANCEL), kFollow, kControlFlags);
	fButtonHelp = new BButton(BRect(245, 75, 315, 99), "ButtonHelp", "",
		new BMessage(KOV_DLG_HELP), kFollow, kControlFlags);
	AddChild(fButtonOK);
	AddChild(fButtonCancel);
	AddChild(fButtonHelp);
	fButtonOK->MakeDefault(true);

	UpdatePref();
}


TPrefView::~TPrefView()
{
}


void
TPrefView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case KOV_DLG_OK:
			ButtonOKClicked();
			break;
		case KOV_DLG_CANCEL:
			ButtonCancelClicked();
			break;
		case KOV_DLG_HELP:
			MenuHelpClicked();
			break;
		default:
			TKOVDlgView::MessageReceived(message);
			break;
	}
}


void
TPrefView::AttachedToWindow()
{
	TKOVDlgView::AttachedToWindow();
	fCBoxAutoFillIn->MakeFocus(true);
	fButtonOK->SetTarget(this);
	fButtonCancel->SetTarget(this);
	fButtonHelp->SetTarget(this);
}


void
TPrefView::ShortCutDown(int32 raw_char, int32 key)
{
	if (raw_char == B_FUNCTION_KEY) {
		if (key == B_F1_KEY)
			click_button(fButtonHelp);
		return;
	}
	if (raw_char == B_ESCAPE) {
		click_button(fButtonCancel);
		return;
	}
	TKOVDlgView::ShortCutDown(raw_char, key);
}


bool
TPrefView::SetLanguage(TLang language)
{
	if (!TKOVDlgView::SetLanguage(language))
		return false;
	return SetViewLabel();
}


void
TPrefView::ApplyPref()
{
	fPref.fAutoFill = fCBoxAutoFillIn->Value() == B_CONTROL_ON;
	fPref.fLang = fRButtonJpn->Value() == B_CONTROL_ON
		? LANG_JAPANESE : LANG_ENGLISH;

	const bool languageChanged = gxPref.fLang != fPref.fLang;
	copy_pref(fPref, gxPref);

	// Sent only now, so that the application reads the new language.
	if (languageChanged) {
		BMessage changed(KOV_LANGUAGE_CHANGED);
		BMessenger(be_app).SendMessage(&changed, (BHandler*)NULL,
			B_INFINITE_TIMEOUT);
	}
}


void
TPrefView::UpdatePref()
{
	copy_pref(gxPref, fPref);
	fCBoxAutoFillIn->SetValue(fPref.fAutoFill ? B_CONTROL_ON : B_CONTROL_OFF);
	// A language without a button of its own (a hand-edited settings
	// file) leaves the buttons as they are.
	if (fPref.fLang == LANG_JAPANESE)
		fRButtonJpn->SetValue(B_CONTROL_ON);
	else if (fPref.fLang == LANG_ENGLISH)
		fRButtonEng->SetValue(B_CONTROL_ON);
}


bool
TPrefView::SetViewLabel()
{
	fCBoxAutoFillIn->SetLabel(gxLLM.Msg(kMsgAutoFillIn));
	adjust_cbox_width(fCBoxAutoFillIn);
	fBoxLang->SetLabel(gxLLM.Msg(kMsgLanguageBox));
	fRButtonJpn->SetLabel(gxLLM.Msg(kMsgJapanese));
	adjust_rbutton_width(fRButtonJpn);
	fRButtonEng->SetLabel(gxLLM.Msg(kMsgEnglish));
	adjust_rbutton_width(fRButtonEng);
	fButtonOK->SetLabel(gxLLM.Msg(kMsgOK));
	fButtonCancel->SetLabel(gxLLM.Msg(kMsgCancel));
	fButtonHelp->SetLabel(gxLLM.Msg(kMsgButtonHelp));
	_FitToLabels();
	return true;
}


// The design leaves room for labels in a font of about 10 points; a
// larger font, or a longer catalog text, would run a fitted label under
// the box's edge or the buttons. The box then widens to its radio buttons
// and the buttons move right of the widest label, the window with them;
// labels that fit keep the design layout.
void
TPrefView::_FitToLabels()
{
	const float radioRight = std::max(fRButtonJpn->Frame().right,
		fRButtonEng->Frame().right);
	const float boxWidth = std::max(kBoxFrame.Width(),
		radioRight + kGap);
	fBoxLang->ResizeTo(boxWidth, fBoxLang->Bounds().bottom);

	const float buttonsLeft = std::max({kButtonsLeft,
		fCBoxAutoFillIn->Frame().right + kGap,
		fBoxLang->Frame().right + kGap});
	for (BButton* button : {fButtonOK, fButtonCancel, fButtonHelp})
		button->MoveTo(buttonsLeft, button->Frame().top);

	// The view fills its window: resizing the window resizes the view.
	const float width = buttonsLeft + kButtonWidth + kRightMargin;
	if (Window() != NULL)
		Window()->ResizeTo(width, kViewHeight);
	else
		ResizeTo(width, kViewHeight);
}


void
TPrefView::ButtonOKClicked()
{
	Window()->Hide();
	ApplyPref();
}


void
TPrefView::ButtonCancelClicked()
{
	Window()->Hide();
	UpdatePref();
}


void
TPrefView::MenuHelpClicked()
{
	show_help(kHelpDocument, gxLLM.Msg(kMsgAlertHead),
		gxLLM.Msg(kMsgCannotShowHelp));
}
