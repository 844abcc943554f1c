// Opens the desktop display the way the program's main does and says what
// came of it: "opened DRIVER" on standard output (with "scale" as its
// argument, "opened DRIVER at scale N"), or the program's one line on
// standard error and status 1.
#include <cstdio>
#include <cstring>
#include <string>

#include <String.h>

#include "DesktopDisplay.h"
#include "SdlDisplay.h"

int
main(int argc, char** argv)
{
	BString reason;
	if (BPrivate::InstallDesktopDisplay(&reason) != B_OK) {
		fprintf(stderr, "CPelko: %s\n", reason.String());
		return 1;
	}
	BPrivate::SdlDisplay* display = BPrivate::SdlDisplay::Get();
	const std::string driver = display->Probe().DriverName();
	if (argc > 1 && std::strcmp(argv[1], "scale") == 0)
		printf("opened %s at scale %d\n", driver.c_str(), int(display->Scale()));
	else
		printf("opened %s\n", driver.c_str());
	return 0;
}
