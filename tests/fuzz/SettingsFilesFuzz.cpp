// Arbitrary bytes as every settings file, read as the program reads them
// at its start (the exit state and the preferences before the window, the
// history by the window) and written as it writes them at its end. What
// was read must give a window a place it can stand at, the files written
// must read back whole to the same records, and a file kept aside as
// damaged must hold exactly the bytes that were there.
#include <Entry.h>
#include <Message.h>

#include "FuzzSupport.h"

#include "lib/TArchivable.h"
#include "lib/TBaseDir.h"
#include "project/TMRUPP.h"
#include "settings/CPelkoGlobals.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using fuzz::flatten;

namespace {

const char kHistoryFile[] = "CPelko_MRUProj.arc";
const char* const kFiles[] = { gcExitStatesFile, gcPrefsFile, kHistoryFile };

std::string gFolder;
std::string gScratch;


void
remove_scratch()
{
	std::error_code error;
	std::filesystem::remove_all(gScratch, error);
}


std::string
path_of(const char* name)
{
	return gFolder + "/" + name;
}


void
write_file(const std::string& path, const uint8_t* data, size_t size)
{
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
	if (!file)
		abort();
}


// "" for a file that is not there.
std::string
read_file(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), {});
}


BEntry
entry_of(const char* name)
{
	BEntry entry;
	get_entry(name, &entry, BD_SETTINGS_DIR, gcSettingsSubDir);
	return entry;
}


void
reset_globals()
{
	const TExitState firstState;
	gxExitState.fFrame = firstState.fFrame;
	gxExitState.fProjMsg = firstState.fProjMsg;
	const TPref firstPrefs;
	gxPref.fAutoFill = bool(firstPrefs.fAutoFill);
	gxPref.fLang = TLang(firstPrefs.fLang);
}


void
check_frame(const BRect& frame)
{
	if (!std::isfinite(frame.left) || !std::isfinite(frame.top)
		|| std::fabs(frame.left) > 4 * 32767.0f
		|| std::fabs(frame.top) > 4 * 32767.0f
		|| frame.Width() != 95 || frame.Height() != 75)
		abort();
}


// A history as the main window keeps it.
struct History : TMRUPP {
	History() { SetOptions(10, NULL, NULL, new BMessage('cprj')); }
};


std::vector<char>
archive_of(TArchivable& record)
{
	BMessage archive;
	if (!record.Archive(&archive))
		abort();
	return flatten(archive);
}

}	// namespace


extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
	// Every run syncs six files: in memory where there is a memory file
	// system, so that the syncs cost nothing.
	char inMemory[] = "/dev/shm/pelko-settings-fuzz-XXXXXX";
	char onDisk[] = "/tmp/pelko-settings-fuzz-XXXXXX";
	char* folder = mkdtemp(inMemory);
	if (folder == NULL)
		folder = mkdtemp(onDisk);
	if (folder == NULL)
		abort();
	gScratch = folder;
	atexit(remove_scratch);
	setenv("XDG_CONFIG_HOME", folder, 1);
	gFolder = std::string(folder) + "/KOVANI/" + gcSettingsSubDir;
	BEntry made = entry_of(gcPrefsFile);
	return 0;
}


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	for (const char* name : kFiles) {
		write_file(path_of(name), data, size);
		std::remove((path_of(name) + TArchivable::kDamagedSuffix).c_str());
	}

	// The start.
	reset_globals();
	load_global();
	check_frame(gxExitState.fFrame);
	History history;
	history.Load(entry_of(kHistoryFile));

	// The end: every file is written, a damaged one first kept aside.
	if (!save_global() || !history.Save(entry_of(kHistoryFile)))
		abort();
	const std::string input(reinterpret_cast<const char*>(data), size);
	for (const char* name : kFiles) {
		const std::string aside = read_file(path_of(name)
			+ TArchivable::kDamagedSuffix);
		if (!aside.empty() && aside != input)
			abort();
	}

	// The next start reads back what was written, whole.
	const std::vector<char> exitState = archive_of(gxExitState);
	const std::vector<char> prefs = archive_of(gxPref);
	const std::vector<char> entries = archive_of(history);
	reset_globals();
	History again;
	if (!load_global() || !again.Load(entry_of(kHistoryFile))
		|| archive_of(gxExitState) != exitState
		|| archive_of(gxPref) != prefs || archive_of(again) != entries)
		abort();
	return 0;
}
