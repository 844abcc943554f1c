// The window base class: its close box hides the window instead of
// ending it, so a window lives, with all its state, from its first use to
// the end of the program; and it refreshes its Deskbar entry whenever a
// workspace is activated.
#ifndef T_KOV_WIN_H
#define T_KOV_WIN_H

#include <Window.h>

#include "framework/KOVLang.h"

class TKOVWin : public BWindow {
public:
							TKOVWin(BRect frame, const char* title,
								window_type type, uint32 flags,
								uint32 workspaces = B_CURRENT_WORKSPACE);
							TKOVWin(BRect frame, const char* title,
								window_look look, window_feel feel,
								uint32 flags,
								uint32 workspaces = B_CURRENT_WORKSPACE);
	virtual					~TKOVWin();

	// Asked while the window dispatches a message (its close box, a quit
	// request sent to it): hides it and refuses. Asked from outside the
	// window's loop (the application at shutdown): agrees.
	virtual	bool			QuitRequested();
	virtual	void			WorkspaceActivated(int32 workspace, bool active);

	// Publishes the window's title in the Deskbar; nothing to publish in
	// this class.
	virtual	bool			SetDeskBarTitle();
	// Relabels the window for language; this class only refreshes the
	// Deskbar title.
	virtual	bool			SetLanguage(TLang language);
};

#endif	// T_KOV_WIN_H
