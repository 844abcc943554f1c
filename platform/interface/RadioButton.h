// One choice of a group: the radio buttons that share a parent view form
// the group, and turning one on (by a click, the keyboard or SetValue)
// turns the others off. A click always leaves the clicked button on and
// invokes it. Laid out like a check box: the mark and its gap take the
// first 20 pixels.
#ifndef _RADIO_BUTTON_H
#define _RADIO_BUTTON_H

#include <Control.h>

#include <memory>

namespace BPrivate {
class MarkPress;
}

class BRadioButton : public BControl {
public:
							BRadioButton(BRect frame, const char* name,
								const char* label, BMessage* message,
								uint32 resizingMode
									= B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual					~BRadioButton();

	virtual	void			Draw(BRect updateRect);
	virtual	void			AttachedToWindow();
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit,
								const BMessage* dragMessage);
	// Space and Enter select the button (they never turn it off).
	virtual	void			KeyDown(const char* bytes, int32 numBytes);

	// B_CONTROL_ON turns the sibling radio buttons off.
	virtual	void			SetValue(int32 value);

	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();

	virtual	status_t		Invoke(BMessage* message = NULL);

private:
			void			_TurnSiblingsOff();

			std::unique_ptr<BPrivate::MarkPress> fPress;
};

#endif	// _RADIO_BUTTON_H
