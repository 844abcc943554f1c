#include "framework/TKOVWin.h"


TKOVWin::TKOVWin(BRect frame, const char* title, window_type type,
	uint32 flags, uint32 workspaces)
	:
	BWindow(frame, title, type, flags, workspaces)
{
}


TKOVWin::TKOVWin(BRect frame, const char* title, window_look look,
	window_feel feel, uint32 flags, uint32 workspaces)
	:
	BWindow(frame, title, look, feel, flags, workspaces)
{
}


TKOVWin::~TKOVWin()
{
}


bool
TKOVWin::QuitRequested()
{
	// No current message: another thread asks (holding the lock), as the
	// application does when it shuts down.
	if (CurrentMessage() == NULL)
		return true;

	if (!IsHidden())
		Hide();
	return false;
}


void
TKOVWin::WorkspaceActivated(int32, bool)
{
	// The Deskbar may have rebuilt its entries for the new workspace.
	SetDeskBarTitle();
}


bool
TKOVWin::SetDeskBarTitle()
{
	return true;
}


bool
TKOVWin::SetLanguage(TLang)
{
	SetDeskBarTitle();
	return true;
}
