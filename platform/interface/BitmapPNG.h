// Not part of the original interface: a bitmap saved as a PNG picture, for
// the build's icons in the sizes the desktop's icon themes use. The
// picture is scaled smoothly to the size asked for (a B_CMAP8 bitmap's
// index 255 stays transparent) and replaces the file safely.
#ifndef _BITMAP_PNG_H
#define _BITMAP_PNG_H

#include <SupportDefs.h>

class BBitmap;

namespace BPrivate {

class BitmapPNG {
public:
	// B_BAD_VALUE for an unusable bitmap or size; the file's own error
	// otherwise, with the old file kept.
	static	status_t		Save(const BBitmap& bitmap, int32 width,
								int32 height, const char* path);
};

}	// namespace BPrivate

#endif	// _BITMAP_PNG_H
