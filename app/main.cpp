// The program's entry point: the desktop display, the settings of the
// last run, the application's loop, and the settings written back.
#include <stdio.h>

#include <String.h>

#include "DesktopDisplay.h"
#include "app/TCPelkoApp.h"
#include "settings/CPelkoGlobals.h"


int
main(int argc, char** argv)
{
	BString reason;
	if (BPrivate::InstallDesktopDisplay(&reason) != B_OK) {
		fprintf(stderr, "CPelko: %s\n", reason.String());
		return 1;
	}

	gxAppPrivacy.AnaExePath(argc > 0 && argv[0] != NULL ? argv[0] : "");
	load_global();

	TCPelkoApp* app = new TCPelkoApp();
	app->Run();
	delete app;

	save_global();
	return 0;
}
