// Gathers the files another program drops on a window into one drop: from
// SDL's begin, file and complete events, or (on X11) from the list of URIs
// as the other program sent it (see NativeDesktop::DroppedList). On the
// display's thread.
#ifndef _PELKO_SDL_DROP_ASSEMBLER_H
#define _PELKO_SDL_DROP_ASSEMBLER_H

#include <string>
#include <vector>

#include <Entry.h>
#include <SupportDefs.h>

namespace BPrivate {

class SdlDropAssembler {
public:
	// The machine's own name, as the file URIs of drops name it.
			void			SetHostname(const std::string& hostname)
								{ fHostname = hostname; }

			void			Begin(uint32 windowID);
	// Takes SDL's file name (and frees it); a drop begins with its first
	// file when SDL did not say it began.
			void			AddFile(uint32 windowID, char* file);
	// The drop is complete: false when none was being gathered; else the
	// window it was dropped on (SDL's id, 0 when unknown) and its files.
			bool			Complete(uint32 windowID, uint32* dropWindow,
								std::vector<entry_ref>* refs);

	// The files a list of URIs names that exist on this machine.
			std::vector<entry_ref> RefsOfList(const std::string& list) const;

private:
			std::string		fHostname;
			uint32			fWindow = 0;
			std::vector<entry_ref> fRefs;
			bool			fGathering = false;
};

}	// namespace BPrivate

#endif	// _PELKO_SDL_DROP_ASSEMBLER_H
