// The application's icon for the desktop's icon themes: its own icon
// resources, read from the compiled resource file, as a PNG picture of any
// size. The mini icon serves the smallest sizes it was drawn for, the large
// icon every other one; both are scaled smoothly.
#ifndef MKRESOURCES_ICON_EXPORT_H
#define MKRESOURCES_ICON_EXPORT_H

#include <string>

// Writes a side x side picture to outPath; throws std::runtime_error.
void export_icon_png(const std::string& rsrcPath, int side,
	const std::string& outPath);

#endif	// MKRESOURCES_ICON_EXPORT_H
