// The scale the desktop asks programs to draw at: on a high-density screen
// the session says, in one of several ways, that a program's unit should
// take two (or more) of the screen's pixels each way. Plain reading of
// what the session set; the desktop display asks once, when it opens.
#ifndef _PELKO_DESKTOP_SCALE_H
#define _PELKO_DESKTOP_SCALE_H

#include <SupportDefs.h>

namespace BPrivate {

class DesktopScale {
public:
	// Larger asks make windows no screen can hold.
	static constexpr int32	kMaxScale = 8;
	// The dots per inch of an ordinary screen, where the scale is 1.
	static constexpr double	kBaseDpi = 96.0;

	// GDK_SCALE's value (whole pixels a unit, as GTK programs read it)
	// when it is a whole number from 1 to kMaxScale; else 0.
	static	int32			FromGdkScale(const char* value);
	// Xft.dpi of the X resources (the text of RESOURCE_MANAGER) over
	// kBaseDpi, to the nearest whole number and at most kMaxScale, as
	// desktops that set only the text's dots per inch mean it; 0 when the
	// resources name no usable Xft.dpi.
	static	int32			FromXResources(const char* resources);

	// GDK_SCALE when usable, else Xft.dpi, else fallback (at least 1):
	// the session's explicit choice first. Either text may be null.
	static	int32			Chosen(const char* gdkScale,
								const char* xResources,
								int32 fallback = 1);
};

}	// namespace BPrivate

#endif	// _PELKO_DESKTOP_SCALE_H
