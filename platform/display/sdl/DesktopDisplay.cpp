/*
 * Opens the SDL display and passes its ownership to Display::Install, reporting a failure of
 * either step as a status and a text.
 */
#include "DesktopDisplay.h"

#include <memory>
#include <string>

#include "SdlDisplay.h"

namespace BPrivate {

status_t
InstallDesktopDisplay(BString* reason)
{
	std::unique_ptr<SdlDisplay> display;
	std::string why;
	status_t status = SdlDisplay::Open(&display, &why);
	if (status == B_OK) {
		status = Display::Install(std::move(display));
		if (status != B_OK)
			why = "the display is chosen already";
	}
	if (status != B_OK && reason != NULL)
		reason->SetTo(why.c_str());
	return status;
}

}	// namespace BPrivate
