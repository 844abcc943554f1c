/*
 * Collects dropped files as entry_refs between Begin and Complete, or turns a whole URI list into
 * refs without touching that gathering state. Paths that get_ref_for_path rejects are left out, so
 * a drop can complete with no files.
 */
#include "SdlDropAssembler.h"

#include <SDL.h>

#include "UriList.h"

namespace BPrivate {

void
SdlDropAssembler::Begin(uint32 windowID)
{
	fGathering = true;
	fWindow = windowID;
	fRefs.clear();
}


void
SdlDropAssembler::AddFile(uint32 windowID, char* file)
{
	if (!fGathering)
		Begin(windowID);
	entry_ref ref;
	if (file != nullptr && get_ref_for_path(file, &ref) == B_OK)
		fRefs.push_back(ref);
	SDL_free(file);
}


bool
SdlDropAssembler::Complete(uint32 windowID, uint32* dropWindow,
	std::vector<entry_ref>* refs)
{
	if (!fGathering)
		return false;
	fGathering = false;
	*dropWindow = windowID != 0 ? windowID : fWindow;
	refs->clear();
	// Hands the refs over without copying and leaves fRefs empty.
	refs->swap(fRefs);
	return true;
}


std::vector<entry_ref>
SdlDropAssembler::RefsOfList(const std::string& list) const
{
	std::vector<entry_ref> refs;
	for (const std::string& path : UriList::LocalPaths(list, fHostname)) {
		entry_ref ref;
		if (get_ref_for_path(path.c_str(), &ref) == B_OK)
			refs.push_back(ref);
	}
	return refs;
}

}	// namespace BPrivate
