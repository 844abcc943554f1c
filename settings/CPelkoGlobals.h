// The program's global objects and the settings files they live in.
#ifndef CPELKO_GLOBALS_H
#define CPELKO_GLOBALS_H

#include "settings/TAppPrivacy.h"
#include "settings/TExitState.h"
#include "settings/TPref.h"
#include "lang/TCPelkoLLM.h"

class BEntry;

// The settings folder: "MippletonPelko" in the maker's folder of the
// user's settings folder; the three settings files lie in it.
extern const char gcSettingsSubDir[];
extern const char gcExitStatesFile[];
extern const char gcPrefsFile[];

extern TAppPrivacy gxAppPrivacy;
extern TExitState gxExitState;
// The message catalog of the current language.
extern TCPelkoLLM gxLLM;
extern TPref gxPref;

// Reads the exit state, then the preferences; a missing or damaged file
// leaves its record's defaults. True only when both were read completely.
bool load_global();

// Writes the exit state and the preferences, whether they changed or not,
// and the history to its entry when one is given, the files synced to the
// disk together. True only when all were written.
bool save_global(TArchivable* history = NULL, const BEntry* historyEntry = NULL);

#endif	// CPELKO_GLOBALS_H
