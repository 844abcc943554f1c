// A labelled one-line text field. The label takes the left part of the
// control, up to the divider; the field (a BTextView, TextView()) the
// rest. The control is invoked when the user presses Enter in the field
// (when no default button takes Enter first) and when the field loses
// the focus after the user changed its text; the modification message,
// when set, is sent for every change the user makes.
//
// B_NAVIGABLE given to the control goes to its field, so that Tab stops
// once, in the field; MakeFocus focuses the field.
#ifndef _TEXT_CONTROL_H
#define _TEXT_CONTROL_H

#include <Control.h>

class BTextView;

namespace BPrivate {
class TextControlField;
}

class BTextControl : public BControl {
public:
							BTextControl(BRect frame, const char* name,
								const char* label, const char* initialText,
								BMessage* message,
								uint32 resizingMode
									= B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual					~BTextControl();

	virtual	void			SetText(const char* text);
			const char*		Text() const;

	// Takes ownership; NULL sends nothing on changes.
	virtual	void			SetModificationMessage(BMessage* message);
			BMessage*		ModificationMessage() const;

	// The x where the field begins, in the control's coordinates.
	virtual	void			SetDivider(float position);
			float			Divider() const;

	virtual	void			SetAlignment(alignment label, alignment text);
			void			GetAlignment(alignment* label,
								alignment* text) const;

			BTextView*		TextView() const;

	virtual	void			SetLabel(const char* label);
	virtual	void			SetEnabled(bool enabled);
	virtual	void			MakeFocus(bool focusState = true);
	virtual	void			SetFlags(uint32 flags);

	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			FrameResized(float width, float height);
	virtual	void			MessageReceived(BMessage* message);

	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();

	virtual	status_t		Invoke(BMessage* message = NULL);

private:
	friend class BPrivate::TextControlField;

			void			_LayoutField();
			void			_FieldChanged();
			void			_FieldFocusChanged(bool focused);

			BPrivate::TextControlField* fField;
			BMessage*		fModificationMessage;
			float			fDivider;
			alignment		fLabelAlign;
			bool			fEditedSinceInvoke;
			bool			fSettingText;
			bool			fNavigable;
};

#endif	// _TEXT_CONTROL_H
