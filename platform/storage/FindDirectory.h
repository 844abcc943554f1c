// Well-known folders, mapped to the host's conventions:
// B_USER_DIRECTORY the home folder ($HOME, else the password entry's),
// B_USER_SETTINGS_DIRECTORY $XDG_CONFIG_HOME, else the home's ".config",
// B_SYSTEM_TEMP_DIRECTORY $TMPDIR, else /tmp.
#ifndef _FIND_DIRECTORY_H
#define _FIND_DIRECTORY_H

#include <StorageDefs.h>

#include <sys/types.h>

class BPath;
class BVolume;

typedef enum {
	B_SYSTEM_TEMP_DIRECTORY		= 1100,
	B_USER_DIRECTORY			= 3000,
	B_USER_SETTINGS_DIRECTORY	= 3006
} directory_which;

// With createIt the folder is created with all missing levels. The
// volume is ignored: there is one tree. Unknown folders give B_BAD_VALUE.
status_t find_directory(directory_which which, BPath* path,
	bool createIt = false, BVolume* volume = nullptr);
// The same into a buffer of pathLength bytes (B_NAME_TOO_LONG when it
// does not fit).
status_t find_directory(directory_which which, dev_t volume, bool createIt,
	char* returnedPath, int32 pathLength);

#endif	// _FIND_DIRECTORY_H
