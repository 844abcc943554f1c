// The simple input dialog: one labelled text field, Cancel and a default
// button. The owner sets the title, the labels, the result message and
// the target; the default button sends the message with the typed text in
// "_SmplIptData". Cancel and the close box hide the dialog and put back
// the text last accepted.
//
// The setters may be called from any thread: each takes the window's lock.
#ifndef T_SIMPLE_INPUT_WIN_H
#define T_SIMPLE_INPUT_WIN_H

#include <FilePanel.h>
#include <String.h>

#include "framework/TKOVDlgWin.h"

class TSimpleInputView;

// The result message until the owner sets its own.
enum {
	KOV_SIMPLE_INPUT_DONE = '_sdc'
};

class TSimpleInputWin : public TKOVDlgWin {
public:
							TSimpleInputWin(BRect frame, const char* title);
	virtual					~TSimpleInputWin();

	virtual	void			MessageReceived(BMessage* message);
	// The close box acts as Cancel, then hides the window.
	virtual	bool			QuitRequested();

	// Each does nothing when the window cannot be locked.
			void			SetButtonLabel(file_panel_button which,
								const char* label);
			void			SetData(const char* text);
			void			SetDataLabel(const char* label);
	// The field's text as it is now ("" when the window cannot be
	// locked), copied: the pointer stays valid until the next Data(),
	// whatever the user types meanwhile.
			const char*		Data();

private:
			TSimpleInputView* fSimpleInputView;
			BString			fDataCopy;
};

#endif	// T_SIMPLE_INPUT_WIN_H
