// The view of the simple input dialog: a labelled one-line field, a
// Cancel button and a default button at the right edge. Accepting adds
// the typed text to the window's message as "_SmplIptData" and sends it
// to the window's target; Cancel puts back the text last accepted.
#ifndef T_SIMPLE_INPUT_VIEW_H
#define T_SIMPLE_INPUT_VIEW_H

#include <FilePanel.h>
#include <String.h>

#include "framework/TKOVDlgView.h"

class BButton;
class BTextControl;

// The field of the result message that carries the typed text.
#define KOV_SIMPLE_INPUT_DATA "_SmplIptData"

class TSimpleInputView : public TKOVDlgView {
public:
							TSimpleInputView(BRect frame);
	virtual					~TSimpleInputView();

	virtual	void			MessageReceived(BMessage* message);
	virtual	void			AttachedToWindow();
	// Escape clicks Cancel; the rest as in every dialog.
	virtual	void			ShortCutDown(int32 raw_char, int32 key);

	// Hides the window and puts the last accepted text back.
	virtual	void			ButtonCancelClicked();
	// Sends the typed text in the window's message, hides the window and
	// remembers the text as the accepted one.
	virtual	void			ButtonDefaultClicked();

	// Labels one button (B_CANCEL_BUTTON or B_DEFAULT_BUTTON), fits it to
	// its label and keeps both buttons right-aligned.
			void			SetButtonLabel(file_panel_button which,
								const char* label);
			void			SetData(const char* text);
	// Labels the field and fits the label column to it.
			void			SetDataLabel(const char* label);
			const char*		Data() const;
			void			AdjustButtonArrange();

private:
			BButton*		fButtonDefault;
			BButton*		fButtonCancel;
			BString			fData;
			BTextControl*	fTxtCtrlData;
};

#endif	// T_SIMPLE_INPUT_VIEW_H
