// The Deskbar: the original platform's task bar. Linux has none; a
// BDeskbar answers as a Deskbar standing at the top of the screen would
// (B_DESKBAR_TOP, not expanded) and moves nowhere. Scripting the Deskbar
// through its signature finds no application.
#ifndef _DESKBAR_H
#define _DESKBAR_H

#include <Rect.h>
#include <SupportDefs.h>

enum deskbar_location {
	B_DESKBAR_TOP,
	B_DESKBAR_BOTTOM,
	B_DESKBAR_LEFT_TOP,
	B_DESKBAR_RIGHT_TOP,
	B_DESKBAR_LEFT_BOTTOM,
	B_DESKBAR_RIGHT_BOTTOM,
};

class BDeskbar {
public:
							BDeskbar();
							~BDeskbar();

			bool			IsRunning() const;
	// Always B_DESKBAR_TOP; isExpanded, when given, is set to false.
			deskbar_location Location(bool* isExpanded = NULL) const;
	// B_UNSUPPORTED: there is no Deskbar to move.
			status_t		SetLocation(deskbar_location location,
								bool expanded = false);
			bool			IsExpanded() const;
			status_t		Expand(bool expand);
	// An empty rectangle.
			BRect			Frame() const;
};

#endif	// _DESKBAR_H
