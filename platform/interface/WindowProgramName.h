// The program's name in the language in use, for the desktop. A window
// whose look has no title tab (an alert's modal look, a bordered window)
// shows no title of its own, so the desktop, which draws a title bar for
// every window, shows the program's name for it instead; Title() stays
// the window's own. The program sets the name at start and again when the
// user changes the language; the windows already open follow.
#ifndef _PELKO_WINDOW_PROGRAM_NAME_H
#define _PELKO_WINDOW_PROGRAM_NAME_H

namespace BPrivate {

// May be called from any thread; name may be NULL (no name: such windows
// show their own title).
void set_window_program_name(const char* name);

}	// namespace BPrivate

#endif	// _PELKO_WINDOW_PROGRAM_NAME_H
