// BApplication::AppResources: the resources appended to the running
// program's own executable.

#include <Application.h>
#include <File.h>
#include <Resources.h>

namespace {

// The program's file stays open for as long as the process runs, so that
// the resources can be read whenever asked, even after the file on disk
// has been replaced.
const char* const kOwnExecutable = "/proc/self/exe";

struct OwnResources {
	BFile		file;
	BResources	resources;
	bool		present = false;

	OwnResources()
		:
		file(kOwnExecutable, B_READ_ONLY)
	{
		if (file.InitCheck() != B_OK)
			return;
		// The executable is only read; an executable without resources
		// (or with damaged ones) has none to offer.
		present = resources.SetTo(&file) == B_OK
			&& resources.GetResourceInfo(int32(0), (type_code*)NULL,
				(int32*)NULL, (const char**)NULL, (size_t*)NULL);
		if (!present) {
			resources.Unset();
			file.Unset();
		}
	}
};

}	// namespace


BResources*
BApplication::AppResources()
{
	// Built once, on first use, by whichever thread comes first; never
	// destroyed, because code that runs during static destruction may
	// still hold data it loaded.
	static OwnResources* const sOwn = new OwnResources;
	return sOwn->present ? &sOwn->resources : NULL;
}
