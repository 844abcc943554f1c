// The base folders in which files of the program are placed, and the
// function that finds a file in one of them.
#ifndef T_BASE_DIR_H
#define T_BASE_DIR_H

#include <Entry.h>

enum TBaseDir {
	BD_GIVEN_DIR = 0,		// the folder whose path is passed as sub
	BD_APP_DIR = 1,			// the running executable's folder, or its sub
	BD_SETTINGS_DIR = 2		// sub of "KOVANI" in the user's settings folder
};

// Sets entry to the file name in the folder base (with sub) without
// following a link at its end; the file need not exist. The folders of
// BD_APP_DIR and BD_SETTINGS_DIR are created when missing. A name that
// begins with "/" is taken as it is. Answers false when name is empty,
// when the folder cannot be found (BD_APP_DIR without an application
// object, no user settings folder) or when entry cannot be set; entry is
// then not touched by the first two.
bool get_entry(const char* name, BEntry* entry, TBaseDir base,
	const char* sub);

#endif	// T_BASE_DIR_H
