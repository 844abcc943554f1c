// A view that the user sets or uses, with a label, a value and an enabled
// state, that tells its target by sending its message (BInvoker).
//
// For the controls built on it: AttachedToWindow takes the parent's view
// colour and makes the window the target when none is set; SetValue and
// SetLabel invalidate; space or Enter on a focused control toggles the
// value between B_CONTROL_OFF and B_CONTROL_ON and invokes it (a button
// overrides this); Invoke adds "when" (int64) and "source" (pointer) to
// the copy it sends.
#ifndef _CONTROL_H
#define _CONTROL_H

#include <string>

#include <Invoker.h>
#include <View.h>

#include "LabelText.h"

enum {
	B_CONTROL_OFF = 0,
	B_CONTROL_ON = 1,
};

class BControl : public BView, public BInvoker {
public:
							BControl(BRect frame, const char* name,
								const char* label, BMessage* message,
								uint32 resizingMode, uint32 flags);
	virtual					~BControl();

	virtual	void			WindowActivated(bool active);
	virtual	void			AttachedToWindow();
	virtual	void			DetachedFromWindow();
	virtual	void			AllAttached();
	virtual	void			AllDetached();
	virtual	void			MessageReceived(BMessage* message);
	virtual	void			MakeFocus(bool focused = true);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit,
								const BMessage* dragMessage);

	// NULL when the control has no label.
	virtual	void			SetLabel(const char* label);
			const char*		Label() const;

	// Changes the value without invoking the control.
	virtual	void			SetValue(int32 value);
			int32			Value() const;

	virtual	void			SetEnabled(bool enabled);
			bool			IsEnabled() const;

	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();

	virtual	status_t		Invoke(BMessage* message = NULL);

protected:
			bool			IsFocusChanging() const;
			bool			IsTracking() const;
			void			SetTracking(bool state);
			void			SetValueNoUpdate(int32 value);

private:
			BPrivate::LabelText fLabel;
			int32			fValue;
			bool			fEnabled;
			bool			fFocusChanging;
			bool			fTracking;
};

#endif	// _CONTROL_H
