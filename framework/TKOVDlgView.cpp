/*
 * Turns a key press into an action on one of the view's controls. ShortCutDown sends Enter to a
 * button picked by focus and other keys to a recursive search of the child views. The first child
 * that _ActOn accepts ends the search, so between equal labels the child order decides. Labels are
 * read afresh for each key, so relabelling changes the shortcuts at once.
 */
#include "framework/TKOVDlgView.h"

#include <cctype>

#include <AppDefs.h>
#include <Button.h>
#include <CheckBox.h>
#include <Control.h>
#include <InterfaceDefs.h>
#include <RadioButton.h>
#include <Window.h>

#include "lib/KOVDesktop.h"


TKOVDlgView::TKOVDlgView(BRect frame, const char* name)
	:
	TKOVView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}


TKOVDlgView::TKOVDlgView(BMessage* archive)
	:
	TKOVView(archive)
{
}


TKOVDlgView::~TKOVDlgView()
{
}


void
TKOVDlgView::ShortCutDown(int32 raw_char, int32 key)
{
	if (raw_char == B_ENTER) {
		_ClickFocusedOrDefaultButton();
		return;
	}
	ApplyCharShortCut(this, raw_char, key);
}


bool
TKOVDlgView::SetLanguage(TLang)
{
	return true;
}


bool
TKOVDlgView::ApplyCharShortCut(BView* parent, int32 raw_char, int32 key)
{
	if (parent == NULL)
		return false;
	for (int32 i = 0; i < parent->CountChildren(); i++) {
		BView* child = parent->ChildAt(i);
		if (_ActOn(child, raw_char))
			return true;
		// Controls inside boxes and other containers count as well.
		if (ApplyCharShortCut(child, raw_char, key))
			return true;
	}
	return false;
}


void
TKOVDlgView::_ClickFocusedOrDefaultButton()
{
	BWindow* window = Window();
	if (window == NULL)
		return;
	// The cast gives NULL both for no focus and for a focused control that is no button, so Enter
	// in a text field presses the default button.
	BButton* focused = dynamic_cast<BButton*>(window->CurrentFocus());
	click_button(focused != NULL ? focused : window->DefaultButton());
}


// Only the label is lowered, so rawChar must come in lower case: "G・実行" matches 'g' but not 'G'.
// The unsigned cast keeps bytes above 0x7F from reaching tolower as negative values.
bool
TKOVDlgView::_LabelStartsWith(const char* label, int32 rawChar)
{
	if (label == NULL || label[0] == '\0')
		return false;
	// Only the first byte counts: a label that starts with a multi-byte
	// character is reached by no letter.
	return std::tolower(static_cast<unsigned char>(label[0])) == rawChar;
}


bool
TKOVDlgView::_ActOn(BView* child, int32 rawChar)
{
	// The general BControl test has to stay last: buttons, check boxes and radio buttons are
	// BControls too and would merely be focused by it.
	if (BButton* button = dynamic_cast<BButton*>(child)) {
		if (!_LabelStartsWith(button->Label(), rawChar))
			return false;
		click_button(button);
		return true;
	}
	if (BCheckBox* checkBox = dynamic_cast<BCheckBox*>(child)) {
		if (!_LabelStartsWith(checkBox->Label(), rawChar))
			return false;
		checkBox->MakeFocus(true);
		checkBox->SetValue(checkBox->Value() == B_CONTROL_OFF
			? B_CONTROL_ON : B_CONTROL_OFF);
		return true;
	}
	if (BRadioButton* radio = dynamic_cast<BRadioButton*>(child)) {
		if (!_LabelStartsWith(radio->Label(), rawChar))
			return false;
		radio->MakeFocus(true);
		radio->SetValue(B_CONTROL_ON);
		return true;
	}
	if (BControl* control = dynamic_cast<BControl*>(child)) {
		if (!_LabelStartsWith(control->Label(), rawChar))
			return false;
		control->MakeFocus(true);
		return true;
	}
	return false;
}
