// The program's display: every window a real window of the user's desktop.
// The program installs it first thing in main, before it makes any window
// or asks the screen anything; the tests choose the headless display
// instead (see Display::SetMaker).
//
// When there is no desktop to open, main prints the reason on standard
// error, as one line, and exits with status 1:
//
//	BString reason;
//	if (BPrivate::InstallDesktopDisplay(&reason) != B_OK) {
//		fprintf(stderr, "CPelko: %s\n", reason.String());
//		return 1;
//	}
//
// which prints, for example,
//	CPelko: no desktop to show windows on (DISPLAY is not set)
//	CPelko: cannot open the display :5: Couldn't open X11 display
//
// On an X server that answers, the display is installed before SDL has
// started on it (see SdlDisplay.h); should SDL fail after all, the
// display prints its line itself, under the program's file name, and
// ends the program with status 1.
#ifndef _PELKO_DESKTOP_DISPLAY_H
#define _PELKO_DESKTOP_DISPLAY_H

#include <String.h>
#include <SupportDefs.h>

namespace BPrivate {

// B_OK, or an error with the reason (without a newline) in reason, which
// may be NULL. B_NOT_ALLOWED when another display is in use already.
status_t InstallDesktopDisplay(BString* reason);

}	// namespace BPrivate

#endif	// _PELKO_DESKTOP_DISPLAY_H
