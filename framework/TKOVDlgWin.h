// The dialog window: a fixed-size titled window holding one dialog view
// that fills it. It places itself near a point but inside the screen,
// shows or brings itself forward on demand, runs its thread at display
// priority only while it is shown, sends a result message to a target,
// and hands the shortcut keys its key filter caught to its dialog view.
//
// A concrete dialog creates its view for the frame moved to the origin,
// records it in fDlgView, resizes the window to the view and adds it.
#ifndef T_KOV_DLG_WIN_H
#define T_KOV_DLG_WIN_H

#include "framework/TKOVWin.h"

class TKOVDlgView;

class TKOVDlgWin : public TKOVWin {
public:
							TKOVDlgWin(BRect frame, const char* title);
	virtual					~TKOVDlgWin();

	// Keys sent to the window itself go to KeyDown.
	virtual	void			MessageReceived(BMessage* message);

	// Unlike a plain window, a dialog is either shown or hidden: a second
	// Show or Hide changes nothing, so a dialog hidden twice in a row
	// (two Escapes queued before the first was handled) still comes back
	// with one Show.
	virtual	void			Show();
	virtual	void			Hide();

	// The window's own, then the dialog view's.
	virtual	bool			SetLanguage(TLang language);
	// Passes the key's "raw_char" and "key" to the dialog view's
	// ShortCutDown; dropped without a dialog view.
	virtual	void			KeyDown(BMessage* message);

	// atPoint: the window's left-top goes to point, moved back inside the
	// main screen (5 pixels from its right and bottom, never above or left
	// of its origin); otherwise the window is centred on the screen.
	// Answers where it went.
			BPoint			SetPos(bool atPoint, BPoint point);
	// Shows the window when hidden, else brings it to the front. Takes
	// the window's lock for the change.
			void			Appear();

	// A copy of message (the stored one when NULL) goes to the target:
	// B_NO_INIT without a target, B_BAD_VALUE without a message, B_OK
	// otherwise, whatever the delivery gave.
			status_t		Invoke(BMessage* message = NULL);
	// The stored message, still the window's.
			BMessage*		Message() const;
	// Takes message, deleting the one stored before; B_NO_INIT (the
	// caller keeps message) while the window has no dialog view yet.
			status_t		SetMessage(BMessage* message);
	// Not owned.
			void			SetTarget(BHandler* target);

private:
			void			_SetThreadPriority(int32 priority);

			BMessage*		fMessage;
			BHandler*		fTarget;

protected:
	// Set by the concrete dialog right after it made its view.
			TKOVDlgView*	fDlgView;
};

#endif	// T_KOV_DLG_WIN_H
