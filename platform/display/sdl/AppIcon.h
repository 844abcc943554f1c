// The program's own icon as the desktop shows it beside its windows: the
// large icon among the program's resources ('ICON' 101, 32 x 32 pixels of
// the system colour map), in true colour with transparency.
#ifndef _PELKO_APP_ICON_H
#define _PELKO_APP_ICON_H

#include <cstddef>
#include <vector>

#include <SupportDefs.h>

namespace BPrivate {

class AppIcon {
public:
	static constexpr int32	kSize = 32;
	static constexpr int32	kResourceID = 101;

	// kSize x kSize pixels 0xAARRGGBB, rows top to bottom; false when the
	// program carries no large icon (or one of another size).
	static	bool			Load(std::vector<uint32>* pixels);
	// The same from the colour-mapped pixels themselves.
	static	bool			FromColorMapped(const void* data, size_t size,
								std::vector<uint32>* pixels);
};

}	// namespace BPrivate

#endif	// _PELKO_APP_ICON_H
