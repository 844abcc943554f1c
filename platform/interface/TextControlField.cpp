/*
 * Makes a multi-line text view behave as the one-line field of a text control. Enter invokes the
 * control, line breaks become spaces, and edits and focus changes are passed on to the parent.
 * Without a BTextControl as its parent, as during construction, it reports to no one.
 */
#include "TextControlField.h"

#include <string>

#include <TextControl.h>
#include <Window.h>

namespace BPrivate {

TextControlField::TextControlField(BRect frame, const char* name,
	BRect textRect, uint32 resizingMode, uint32 flags)
	:
	BTextView(frame, name, textRect, resizingMode, flags),
	fClicked(false)
{
	SetWordWrap(false);
}


TextControlField::~TextControlField() = default;


void
TextControlField::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && bytes[0] == B_ENTER) {
		if (BTextControl* control = _Control()) {
			if (control->IsEnabled())
				control->Invoke();
		}
		return;
	}
	BTextView::KeyDown(bytes, numBytes);
}


void
TextControlField::MakeFocus(bool focusState)
{
	// Taken before the base call, which changes the answer; a repeated focus call neither selects
	// nor reports.
	const bool changed = focusState != IsFocus();
	BTextView::MakeFocus(focusState);
	if (!changed)
		return;
	// Arriving by the keyboard, the whole text is selected, ready to be
	// typed over; a click places the caret itself.
	if (focusState && !fClicked)
		SelectAll();
	if (BTextControl* control = _Control())
		control->_FieldFocusChanged(focusState);
}


void
TextControlField::MouseDown(BPoint where)
{
	// The base class may take the focus inside MouseDown, and MakeFocus must know by then that a
	// click caused it.
	fClicked = true;
	BTextView::MouseDown(where);
	fClicked = false;
}


void
TextControlField::InsertText(const char* text, int32 length, int32 offset)
{
	// Each break is replaced by one space, so the length the caller uses to move the selection
	// still holds; "\r\n" gives two spaces.
	std::string line(text, size_t(length));
	for (char& c : line) {
		if (c == '\n' || c == '\r')
			c = ' ';
	}
	BTextView::InsertText(line.data(), length, offset);
	// Reported after the change, so the control reads the new text.
	if (BTextControl* control = _Control())
		control->_FieldChanged();
}


void
TextControlField::DeleteText(int32 fromOffset, int32 toOffset)
{
	BTextView::DeleteText(fromOffset, toOffset);
	if (BTextControl* control = _Control())
		control->_FieldChanged();
}


BTextControl*
TextControlField::_Control() const
{
	return dynamic_cast<BTextControl*>(Parent());
}

}	// namespace BPrivate
