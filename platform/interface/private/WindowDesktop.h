// The window's own message that has it show its desktop title again (the
// program's name changed, see WindowProgramName.h).
#ifndef _PELKO_WINDOW_DESKTOP_H
#define _PELKO_WINDOW_DESKTOP_H

#include <string>

namespace BPrivate {

enum {
	kDesktopTitleMessage = '_dtt',
};

// The program's name as set_window_program_name last set it.
std::string window_program_name();

}	// namespace BPrivate

#endif	// _PELKO_WINDOW_DESKTOP_H
