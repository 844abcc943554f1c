// The view of the preferences dialog: the interface language (two radio
// buttons in a box) and the automatic fill-in of resource IDs and names
// (a check box), with OK, Cancel and Help.
//
// It works on a copy of the preferences: OK writes the copy into gxPref
// and, only when the language changed, tells the application with one
// '_lgc'; Cancel shows gxPref's values again. The values are set on the
// controls without invoking them.
#ifndef T_PREF_VIEW_H
#define T_PREF_VIEW_H

#include "settings/TPref.h"
#include "framework/TKOVDlgView.h"

class BBox;
class BButton;
class BCheckBox;
class BRadioButton;

class TPrefView : public TKOVDlgView {
public:
	// The labels come with SetLanguage; language is not used here.
							TPrefView(BRect frame, TLang language);
	virtual					~TPrefView();

	virtual	void			MessageReceived(BMessage* message);
	virtual	void			AttachedToWindow();
	// Escape clicks Cancel, F1 clicks Help, other function keys do
	// nothing; everything else as every dialog view does.
	virtual	void			ShortCutDown(int32 raw_char, int32 key);
	virtual	bool			SetLanguage(TLang language);

	// After OK: the controls into the copy, the copy into gxPref.
			void			ApplyPref();
	// gxPref into the copy and the controls.
			void			UpdatePref();
			bool			SetViewLabel();

			void			ButtonOKClicked();
			void			ButtonCancelClicked();
			void			MenuHelpClicked();

private:
			void			_FitToLabels();

			BBox*			fBoxLang;
			BButton*		fButtonCancel;
			BButton*		fButtonHelp;
			BButton*		fButtonOK;
			BCheckBox*		fCBoxAutoFillIn;
			BRadioButton*	fRButtonEng;
			BRadioButton*	fRButtonJpn;
			TPref			fPref;
};

#endif	// T_PREF_VIEW_H
