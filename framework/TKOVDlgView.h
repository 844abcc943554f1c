// The dialog view: the one panel-coloured view that fills a dialog window
// and holds all its controls. It turns shortcut keys into actions on the
// controls: Enter clicks the focused button or else the default button;
// Control plus a letter acts on the first control, depth first, whose
// label begins with that letter. Labels begin with their shortcut letter
// and "・" ("G・実行"), so the letter shown is the letter that works.
#ifndef T_KOV_DLG_VIEW_H
#define T_KOV_DLG_VIEW_H

#include "framework/KOVLang.h"
#include "framework/TKOVView.h"

// What the dialogs' buttons send to their own view.
enum {
	KOV_DLG_OK = '_ok',
	KOV_DLG_CANCEL = '_cnc',
	KOV_DLG_HELP = '_hlp'
};

class TKOVDlgView : public TKOVView {
public:
							TKOVDlgView(BRect frame, const char* name);
							TKOVDlgView(BMessage* archive);
	virtual					~TKOVDlgView();

	// raw_char and key as the key-down message has them: the character
	// without modifiers (the plain lower-case letter for Control plus a
	// letter) and the key code. Dialogs handle their own keys first and
	// leave the rest to this.
	virtual	void			ShortCutDown(int32 raw_char, int32 key);
	// Nothing to relabel in this class; true.
	virtual	bool			SetLanguage(TLang language);

	// Searches the children of parent, depth first, for a control whose
	// label's first byte is raw_char in lower case, and acts on it: clicks
	// a button, focuses and toggles a check box, focuses and selects a
	// radio button, focuses any other control. The check box and radio
	// button are set, not invoked. True when one was found.
			bool			ApplyCharShortCut(BView* parent, int32 raw_char,
								int32 key);

private:
			void			_ClickFocusedOrDefaultButton();
	static	bool			_LabelStartsWith(const char* label,
								int32 rawChar);
	static	bool			_ActOn(BView* child, int32 rawChar);
};

#endif	// T_KOV_DLG_VIEW_H
