// The About box: the window of a TKOVAboutView. Its owner fills it with
// SetAppInfo and relabels it with SetLanguage, from any thread; the view
// takes the window's lock for each change.
#ifndef T_KOV_ABOUT_WIN_H
#define T_KOV_ABOUT_WIN_H

#include "framework/TKOVDlgWin.h"

class TKOVAboutView;

class TKOVAboutWin : public TKOVDlgWin {
public:
	// view: the box's view, taken over; NULL for the standard one, made
	// for language.
							TKOVAboutWin(BRect frame, TLang language,
								TKOVAboutView* view = NULL);
	virtual					~TKOVAboutWin();

	virtual	void			MessageReceived(BMessage* message);
	// Only the view's: the About box has no Deskbar title of its own.
	virtual	bool			SetLanguage(TLang language);

			bool			SetAppInfo(const char* name, const char* version,
								const char* cright);

private:
			TKOVAboutView*	fAboutView;
};

#endif	// T_KOV_ABOUT_WIN_H
