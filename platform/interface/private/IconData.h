// The icons of the running application, as its resources hold them: one
// colour-map index a pixel, rows top to bottom, 32 x 32 (large) or
// 16 x 16 (mini).
#ifndef _PELKO_ICON_DATA_H
#define _PELKO_ICON_DATA_H

#include <MimeType.h>
#include <SupportDefs.h>

class BBitmap;

namespace BPrivate {

// Puts such icon data into icon, converted to the bitmap's colour space:
// B_BAD_VALUE when the bitmap is not of the icon's size, B_ERROR when the
// data is not (length must be the size's square).
status_t copy_icon_data(const void* data, size_t length, icon_size which,
	BBitmap* icon);

}	// namespace BPrivate

#endif	// _PELKO_ICON_DATA_H
