// What a check box and a radio button share between their mark and the
// mouse: a press held from the button going down to its release, shown
// pressed while the pointer stays inside, and the colours of the mark's
// face and of the mark itself.
#ifndef _PELKO_MARK_PRESS_H
#define _PELKO_MARK_PRESS_H

#include <GraphicsDefs.h>
#include <Point.h>

class BControl;

namespace BPrivate {

class MarkPress {
public:
	// Starts holding the pointer when the control is enabled.
			void			Down(BControl* control);
	// Follows the pointer while the press is held.
			void			Moved(BControl* control, BPoint where);
	// Ends the press; true when it was held and let go inside the
	// control, which then acts.
			bool			Up(BControl* control, BPoint where);

	// The face inside the mark's frame: darker while pressed.
			rgb_color		FaceColor(rgb_color background,
								bool enabled) const;
	// The colour of the tick or the dot.
	static	rgb_color		MarkColor(rgb_color background, bool enabled);

private:
			bool			fHeld = false;
			bool			fPressedInside = false;
};

}	// namespace BPrivate

#endif	// _PELKO_MARK_PRESS_H
