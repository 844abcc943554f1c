// The text field inside a BTextControl: one line that scrolls sideways,
// which tells its control of every change and of the focus coming and
// going, and invokes it on Enter. Line breaks that arrive (pasted text)
// become spaces.
#ifndef _PELKO_TEXT_CONTROL_FIELD_H
#define _PELKO_TEXT_CONTROL_FIELD_H

#include <TextView.h>

class BTextControl;

namespace BPrivate {

class TextControlField : public BTextView {
public:
							TextControlField(BRect frame, const char* name,
								BRect textRect, uint32 resizingMode,
								uint32 flags);
	virtual					~TextControlField();

	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			MakeFocus(bool focusState = true);
	virtual	void			MouseDown(BPoint where);

protected:
	virtual	void			InsertText(const char* text, int32 length,
								int32 offset);
	virtual	void			DeleteText(int32 fromOffset, int32 toOffset);

private:
			BTextControl*	_Control() const;

			bool			fClicked;
};

}	// namespace BPrivate

#endif	// _PELKO_TEXT_CONTROL_FIELD_H
