// A labelled box the user ticks and clears: each click toggles the value
// between B_CONTROL_OFF and B_CONTROL_ON and invokes the control. The
// mark and the gap after it take the first 20 pixels, so a check box
// StringWidth(label) + 22 wide shows its whole label.
#ifndef _CHECK_BOX_H
#define _CHECK_BOX_H

#include <Control.h>

#include <memory>

namespace BPrivate {
class MarkPress;
}

class BCheckBox : public BControl {
public:
							BCheckBox(BRect frame, const char* name,
								const char* label, BMessage* message,
								uint32 resizingMode
									= B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual					~BCheckBox();

	virtual	void			Draw(BRect updateRect);
	virtual	void			AttachedToWindow();
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit,
								const BMessage* dragMessage);

	virtual	void			SetValue(int32 value);

	// The label's width plus the mark, and the font's height.
	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();

private:
			std::unique_ptr<BPrivate::MarkPress> fPress;
};

#endif	// _CHECK_BOX_H
