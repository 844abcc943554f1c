// The preferences dialog's window, titled with catalog message 2. The
// application creates it once and shows it again on later requests; OK,
// Cancel and the close box only hide it.
#ifndef T_PREF_WIN_H
#define T_PREF_WIN_H

#include "framework/TKOVDlgWin.h"

class TPrefView;

class TPrefWin : public TKOVDlgWin {
public:
	// The window takes the size of its view; its position is the owner's
	// (SetPos).
							TPrefWin(BRect frame, TLang language);
	virtual					~TPrefWin();

	virtual	void			MessageReceived(BMessage* message);
	// Relabels the title and the controls from the current catalog; may
	// be called from any thread. False, with nothing changed, when the
	// window cannot be locked.
	virtual	bool			SetLanguage(TLang language);

			void			SetWinTitle();

private:
			TPrefView* fPrefView;
};

#endif	// T_PREF_WIN_H
