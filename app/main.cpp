// The program's entry point: the desktop display, the settings of the
// last run, the application's loop, and the settings written back.
#include <stdio.h>
#include <string.h>

#include <cstdlib>

#include <FontPreparation.h>
#include <String.h>

#include "DesktopDisplay.h"
#include "app/TCPelkoApp.h"
#include "settings/CPelkoDefs.h"
#include "settings/CPelkoGlobals.h"

namespace {

const char* const kUsage =
	"usage: mippleton-pelko [--help | --version]\n"
	"Packs image files into a BeOS resource file; a desktop program for\n"
	"X11 and Wayland. Other arguments are ignored.\n"
	"  --help     print this and exit\n"
	"  --version  print the version and exit\n"
	"See mippleton-pelko(1), and Help in the program's Help menu.\n";


// The two options a desktop user tries first, answered without a display;
// every other argument is ignored, as a program started from a menu
// with a file or a launcher's field code must still open its window.
bool
answer_option(int argc, char** argv)
{
	for (int i = 1; i < argc && strcmp(argv[i], "--") != 0; i++) {
		if (strcmp(argv[i], "--help") == 0) {
			fputs(kUsage, stdout);
			return true;
		}
		if (strcmp(argv[i], "--version") == 0) {
			printf("Mippleton Pelko %s\n", gcAppVer);
			return true;
		}
	}
	return false;
}

}	// namespace


int
main(int argc, char** argv)
{
	if (answer_option(argc, argv))
		return 0;

	// The fonts are found while the display starts.
	BPrivate::FontPreparation fonts;
	BString reason;
	if (BPrivate::InstallDesktopDisplay(&reason) != B_OK) {
		fprintf(stderr, "CPelko: %s\n", reason.String());
		return 1;
	}

	gxAppPrivacy.AnaExePath(argc > 0 && argv[0] != NULL ? argv[0] : "");
	load_global();

	// The application ends the program itself once its quit has saved
	// the settings; a loop that ended otherwise saves them here.
	TCPelkoApp* app = new TCPelkoApp(true);
	app->Run();
	const bool saved = app->SettingsSaved();
	delete app;
	if (!saved)
		save_global();
	fflush(NULL);
	std::quick_exit(0);
}
