// What Window.cpp and WindowDesktop.cpp share: the window's own message
// that has it show its desktop title again (the program's name changed,
// see WindowProgramName.h), and the rule for popups.
#ifndef _PELKO_WINDOW_DESKTOP_H
#define _PELKO_WINDOW_DESKTOP_H

#include <string>

#include <Window.h>

namespace BPrivate {

enum {
	kDesktopTitleMessage = '_dtt',
};

// The program's name as set_window_program_name last set it.
std::string window_program_name();

// Whether a window of look and feel is an open menu (a popup surface): it
// stays where the program puts it.
bool is_popup(window_look look, window_feel feel);

}	// namespace BPrivate

#endif	// _PELKO_WINDOW_DESKTOP_H
