// The application's icon for the desktop's icon themes: its own icon
// resources, read from the compiled resource file, as a PNG picture of any
// size. Both icons are pixel pictures, which stay sharp only in whole
// pixels: each size shows the drawn icon (the mini or the large one) that
// comes closest to filling it at a whole number of pixels per icon pixel,
// centred on a clear ground where it does not fill it.
#ifndef MKRESOURCES_ICON_EXPORT_H
#define MKRESOURCES_ICON_EXPORT_H

#include <string>

// Writes a side x side picture to outPath; throws std::runtime_error.
void export_icon_png(const std::string& rsrcPath, int side,
	const std::string& outPath);

#endif	// MKRESOURCES_ICON_EXPORT_H
