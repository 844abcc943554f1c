#include "settings/CPelkoGlobals.h"

#include "lib/TBaseDir.h"

const char gcSettingsSubDir[] = "MippletonPelko";
const char gcExitStatesFile[] = "CPelko_ExitStates.arc";
const char gcPrefsFile[] = "CPelko_Prefs.arc";

// The four global objects are defined here together, and only here, so
// that they are constructed in this order before main and destroyed in
// the reverse order after it.
TAppPrivacy gxAppPrivacy;
TExitState gxExitState;
TCPelkoLLM gxLLM;
TPref gxPref;


// The callers go on with the entry whatever get_entry answered: a folder
// that could not be made shows up as a failed open.
static BEntry
settings_entry(const char* name)
{
	BEntry entry;
	get_entry(name, &entry, BD_SETTINGS_DIR, gcSettingsSubDir);
	return entry;
}


bool
load_global()
{
	bool exitStateRead = gxExitState.Load(settings_entry(gcExitStatesFile));
	bool prefsRead = gxPref.Load(settings_entry(gcPrefsFile));
	return exitStateRead && prefsRead;
}


bool
save_global(TArchivable* history, const BEntry* historyEntry)
{
	TArchivable* const records[] = { &gxExitState, &gxPref, history };
	const BEntry entries[] = { settings_entry(gcExitStatesFile),
		settings_entry(gcPrefsFile),
		historyEntry != NULL ? *historyEntry : BEntry() };
	bool saved[3] = { false, false, false };
	const int32 count = history != NULL && historyEntry != NULL ? 3 : 2;
	TArchivable::SaveTogether(records, entries, saved, count);
	return saved[0] && saved[1] && (count == 2 || saved[2]);
}
