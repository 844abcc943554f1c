// Opens the desktop display the way the program's main does and says what
// came of it: "opened DRIVER" on standard output, or the program's one
// line on standard error and status 1.
#include <cstdio>

#include <String.h>

#include "DesktopDisplay.h"
#include "SdlDisplay.h"

int
main()
{
	BString reason;
	if (BPrivate::InstallDesktopDisplay(&reason) != B_OK) {
		fprintf(stderr, "CPelko: %s\n", reason.String());
		return 1;
	}
	printf("opened %s\n", BPrivate::SdlDisplay::Get()->Probe().DriverName().c_str());
	return 0;
}
