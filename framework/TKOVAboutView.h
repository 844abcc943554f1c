// The view of the About box: the application's large icon, its name,
// version and rights notice line, a separating line and an OK button.
// The owner hands in the texts (SetAppInfo); the window title and the OK
// label follow the interface language (SetLanguage).
#ifndef T_KOV_ABOUT_VIEW_H
#define T_KOV_ABOUT_VIEW_H

#include <GraphicsDefs.h>
#include <String.h>

#include "framework/TKOVDlgView.h"

class BBitmap;
class BButton;
class BStringView;

// The About box's background, a little lighter than the panels.
extern const rgb_color COLOR_DLGBG;

class TKOVAboutView : public TKOVDlgView {
public:
							TKOVAboutView(BRect frame, TLang language);
	virtual					~TKOVAboutView();

	virtual	void			MessageReceived(BMessage* message);
	// Focuses OK and fills in the title and the OK label for the
	// language given at construction.
	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);
	// Escape and "o" click OK ("ＯＫ" begins with a full-width letter that
	// no key types); the rest as in every dialog.
	virtual	void			ShortCutDown(int32 raw_char, int32 key);
	// Relabels for language; false, changing nothing, when the language
	// is the one shown or the window cannot be locked.
	virtual	bool			SetLanguage(TLang language);

	// Hides the window.
	virtual	void			ButtonOKClicked();
	// False when the window cannot be locked.
	virtual	bool			SetAppInfo(const char* name, const char* version,
								const char* cright);

	// The title from the name and the language's affix; empty for a
	// language other than Japanese or English.
			bool			SetWinTitle();

private:
	// The running application's large icon, when the file-type database
	// has one; transparent otherwise, so the background shows.
			void			_LoadIcon();
			bool			_LockWindow();

			BBitmap*		fIcon;
			BString			fTitleAffix;
			BString			fOKLabel;
			BButton*		fButtonOK;
			BStringView*	fStrViewAppName;
			BStringView*	fStrViewAppVer;
			BStringView*	fStrViewCright;
			TLang			fLang;
};

#endif	// T_KOV_ABOUT_VIEW_H
