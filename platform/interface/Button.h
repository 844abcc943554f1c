// A push button: drawn pressed while its value is 1, invoked when the
// pointer is released over it, or by space or Enter while it has the
// focus. The window's default button (MakeDefault) has a dark ring inside
// its frame and answers Enter when the focus view does not take it.
#ifndef _BUTTON_H
#define _BUTTON_H

#include <Control.h>

class BButton : public BControl {
public:
							BButton(BRect frame, const char* name,
								const char* label, BMessage* message,
								uint32 resizingMode
									= B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual					~BButton();

	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit,
								const BMessage* dragMessage);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			AttachedToWindow();
	virtual	void			DetachedFromWindow();
	virtual	void			MakeFocus(bool focused = true);
	virtual	void			WindowActivated(bool active);

	// Before the button is in a window, remembered until it is.
	virtual	void			MakeDefault(bool flag);
			bool			IsDefault() const;

	virtual	void			SetLabel(const char* label);
	// The pressed look follows the value at once (the window draws it
	// before returning when the caller holds the lock), so that a press
	// made from the keyboard is seen.
	virtual	void			SetValue(int32 value);

	// The label's width and the font's height with room for the border
	// (and the default ring).
	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();

	virtual	status_t		Invoke(BMessage* message = NULL);

private:
			void			_Click();

			bool			fDrawAsDefault;
};

#endif	// _BUTTON_H
