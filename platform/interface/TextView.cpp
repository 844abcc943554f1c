/*
 * Holds, edits and draws UTF-8 text, with places in it given as byte offsets. An edit changes
 * fText, sets the selection, then calls _Changed, which rebuilds fLines (the byte range of each
 * line) and fEdges (an x for each byte offset), scrolls and redraws. Between the edit and that
 * call, fLines and fEdges still describe the old text. Mouse and arrow keys move the selection
 * through _SetCaret, while typing and pasting go through _ReplaceSelection. fSelStart stays at or
 * below fSelEnd, and fAnchor is the end that holds still while a selection is extended.
 */
#include <TextView.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include <Display.h>
#include <Message.h>
#include <TypeConstants.h>
#include <Window.h>

#include "FontEngine.h"

namespace {

const char* const kClipboardType = "text/plain";


// Tells the bytes of a UTF-8 character after its first, whose top two bits are 10. In 0xC3 0xA9,
// the second byte masked with 0xC0 gives 0x80 and the first gives 0xC0, so only the second
// continues a character.
bool
is_continuation(char byte)
{
	return (uint8(byte) & 0xc0) == 0x80;
}


// The casts to uint8 are needed because std::isalnum is undefined for the negative values a signed
// char can have.
bool
is_word_byte(char byte)
{
	// Letters, digits and every byte of a non-ASCII character belong to
	// words; spaces and ASCII punctuation part them.
	return std::isalnum(uint8(byte)) != 0 || byte == '_'
		|| (uint8(byte) & 0x80) != 0;
}


// Reads from the message the window is handling now. The results are set to defaults first, so
// without a window, a message or a field the caller gets no modifiers, key 0 and a single click.
// rawChar and clicks may be NULL, modifiers may not.
void
message_modifiers(const BView* view, uint32* modifiers, int32* rawChar,
	int32* clicks)
{
	*modifiers = 0;
	if (rawChar != NULL)
		*rawChar = 0;
	if (clicks != NULL)
		*clicks = 1;
	BWindow* window = view->Window();
	BMessage* message = window != NULL ? window->CurrentMessage() : NULL;
	if (message == NULL)
		return;
	int32 value = 0;
	if (message->FindInt32("modifiers", &value) == B_OK)
		*modifiers = uint32(value);
	if (rawChar != NULL && message->FindInt32("raw_char", &value) == B_OK)
		*rawChar = value;
	if (clicks != NULL && message->FindInt32("clicks", &value) == B_OK)
		*clicks = value;
}


// The mouse buttons of the message being handled.
uint32
message_buttons(const BView* view)
{
	BWindow* window = view->Window();
	BMessage* message = window != NULL ? window->CurrentMessage() : NULL;
	int32 buttons = 0;
	if (message != NULL)
		message->FindInt32("buttons", &buttons);
	return uint32(buttons);
}

}	// namespace


BTextView::BTextView(BRect frame, const char* name, BRect textRect,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fTextRect(textRect),
	fSelStart(0),
	fSelEnd(0),
	fAnchor(0),
	fScrollX(0),
	fLineHeight(0),
	fAscent(0),
	fMaxBytes(INT32_MAX),
	fAlignment(B_ALIGN_LEFT),
	fEditable(true),
	fSelectable(true),
	fWrap(true),
	fTracking(false)
{
	SetViewColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	SetHighColor(ui_color(B_DOCUMENT_TEXT_COLOR));
	// Sets the view's own font once more to go through SetFont below, which computes fAscent and
	// fLineHeight and lays out the empty text. From here on fLines has at least one line, which
	// PointAt and KeyDown rely on when they index it.
	BFont font;
	GetFont(&font);
	SetFont(&font);
}


BTextView::~BTextView() = default;


void
BTextView::AttachedToWindow()
{
	BView::AttachedToWindow();
	_Layout();
}


// #pragma mark - drawing


void
BTextView::Draw(BRect updateRect)
{
	const bool showSelection = fSelStart != fSelEnd && IsFocus()
		&& fSelectable;
	const rgb_color text = HighColor();
	const rgb_color selection = tint_color(ViewColor(), B_DARKEN_2_TINT);

	for (size_t i = 0; i < fLines.size(); i++) {
		const Line& line = fLines[i];
		const float top = _LineTop(int32(i));
		// Line tops only grow with the index, so nothing after the first line below the update
		// rectangle can be in it.
		if (top > updateRect.bottom)
			break;
		if (top + fLineHeight <= updateRect.top)
			continue;
		const float left = _LineLeft(line);
		// The comparisons let in an empty line, where start and end are equal. If the selection
		// runs on past it, from and to coincide and right is left - 1 + 4: with left at 10 the
		// strip covers 10 to 13, so the empty line still shows as selected.
		if (showSelection && fSelStart <= line.end && fSelEnd >= line.start) {
			const int32 from = std::max(fSelStart, line.start);
			const int32 to = std::min(fSelEnd, line.end);
			float right = left + _OffsetX(line, to) - 1;
			// A selection that runs on past the line shows it with a
			// little room after the line's text.
			if (fSelEnd > line.end)
				right += 4;
			PushState();
			SetHighColor(selection);
			FillRect(BRect(left + _OffsetX(line, from), top, right,
				top + fLineHeight - 1));
			PopState();
		}
		if (line.end > line.start) {
			SetHighColor(text);
			// Over mode leaves the selection's fill visible between the glyphs; the mode is put
			// back for the fills of the next lines.
			SetDrawingMode(B_OP_OVER);
			_DrawLine(line, left, top + fAscent, updateRect);
			SetDrawingMode(B_OP_COPY);
		}
	}

	if (_ShowsCaret()) {
		const int32 lineIndex = _LineOf(fSelEnd);
		const Line& line = fLines[size_t(lineIndex)];
		const float x = std::floor(_LineLeft(line) + _OffsetX(line, fSelEnd));
		const float top = _LineTop(lineIndex);
		SetHighColor(ui_color(B_DOCUMENT_TEXT_COLOR));
		StrokeLine(BPoint(x, top), BPoint(x, top + fLineHeight - 1));
	}
	// The high colour doubles as the text's colour. Without this the next Draw would take the
	// caret's colour for the text.
	SetHighColor(text);
}


// A line is drawn in the pieces it was measured in, and only those in
// sight: a line of millions of characters costs what a screenful does.
void
BTextView::_DrawLine(const Line& line, float left, float baseline,
	BRect updateRect)
{
	const char* text = fText.c_str();
	for (int32 start = line.start; start < line.end;) {
		const int32 end = BPrivate::FontEngine::PieceEnd(text, start,
			line.end);
		// Each piece gets its x from fEdges and not from the pieces drawn before it, so leaving
		// out those beyond the update rectangle does not shift the rest.
		const float from = left + _OffsetX(line, start);
		const float to = left + _OffsetX(line, end);
		if (std::max(from, to) >= updateRect.left
			&& std::min(from, to) <= updateRect.right) {
			DrawString(text + start, end - start, BPoint(from, baseline));
		}
		start = end;
	}
}


// #pragma mark - input


void
BTextView::MouseDown(BPoint where)
{
	if (!fSelectable && !fEditable)
		return;
	// Comes before the focus and click handling because the paste takes the focus itself, and only
	// if the view is editable. Tracking is not started for this button.
	if ((message_buttons(this) & B_TERTIARY_MOUSE_BUTTON) != 0) {
		_PastePrimarySelection(where);
		return;
	}
	if (!IsFocus())
		MakeFocus(true);
	uint32 modifiers = 0;
	int32 clicks = 1;
	message_modifiers(this, &modifiers, NULL, &clicks);

	const int32 offset = OffsetAt(where);
	if ((modifiers & B_SHIFT_KEY) != 0)
		_SetCaret(offset, true);
	else if (clicks >= 3)
		SelectAll();
	else if (clicks == 2) {
		// Select leaves the anchor alone when the word is already selected, so it is set here too.
		// A drag or Shift-click that follows then extends from the word's start.
		fAnchor = _WordStart(offset);
		Select(fAnchor, _WordEnd(offset));
	} else
		_SetCaret(offset, false);
	// From now on MouseMoved extends the selection from the anchor. The event mask keeps the moves
	// coming when the pointer leaves the view.
	fTracking = true;
	SetMouseEventMask(B_POINTER_EVENTS);
}


void
BTextView::MouseUp(BPoint)
{
	// The primary selection is claimed once, on release, and not for every step of the drag.
	if (fTracking)
		_ClaimPrimarySelection();
	fTracking = false;
}


void
BTextView::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!fTracking)
		return;
	_SetCaret(OffsetAt(where), true);
}


void
BTextView::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes == NULL || numBytes <= 0)
		return;
	uint32 modifiers = 0;
	int32 rawChar = 0;
	message_modifiers(this, &modifiers, &rawChar, NULL);

	// Control with a letter: the editing commands; never typed text.
	if ((modifiers & B_CONTROL_KEY) != 0 && rawChar < 128
		&& std::isalpha(rawChar) != 0) {
		// This must come before the switch on control bytes: Control with a letter can arrive as
		// one of them, and Control-A, 0x01, has the same value as B_HOME.
		_HandleControlKey(char(std::tolower(rawChar)));
		return;
	}
	// A Command key that no shortcut took is not text.
	if ((modifiers & B_COMMAND_KEY) != 0) {
		BView::KeyDown(bytes, numBytes);
		return;
	}

	const bool extend = (modifiers & B_SHIFT_KEY) != 0;
	// The end of the selection that moves: the one away from the anchor.
	const int32 moving = fSelStart == fAnchor ? fSelEnd : fSelStart;
	if (numBytes == 1 && uint8(bytes[0]) < 0x20) {
		switch (bytes[0]) {
			case B_BACKSPACE:
				if (!fEditable)
					break;
				// Without a selection, the character before the caret is selected and then
				// deleted. With the caret at 3 in "aé", _PreviousChar steps over the second byte
				// of é to 1, and both of its bytes go.
				if (fSelStart == fSelEnd && fSelStart > 0)
					fSelStart = _PreviousChar(fSelStart);
				Delete();
				break;
			case B_LEFT_ARROW:
				// Without Shift, an arrow key only collapses a selection to the side it points to;
				// the caret does not move a further character.
				if (!extend && fSelStart != fSelEnd)
					_SetCaret(fSelStart, false);
				else
					_SetCaret(_PreviousChar(moving), extend);
				break;
			case B_RIGHT_ARROW:
				if (!extend && fSelStart != fSelEnd)
					_SetCaret(fSelEnd, false);
				else
					_SetCaret(_NextChar(moving), extend);
				break;
			case B_UP_ARROW:
			case B_DOWN_ARROW:
			{
				const int32 lineIndex = _LineOf(moving);
				const int32 next = lineIndex
					+ (bytes[0] == B_UP_ARROW ? -1 : 1);
				// Up from the first line goes to the start of the text and down from the last line
				// to its end. Otherwise the caret goes to the character boundary nearest to the
				// same distance from the line's left; a shorter line gives its end.
				if (next < 0)
					_SetCaret(0, extend);
				else if (next >= CountLines())
					_SetCaret(TextLength(), extend);
				else {
					const Line& from = fLines[size_t(lineIndex)];
					const float x = _OffsetX(from, moving);
					_SetCaret(_OffsetInLine(fLines[size_t(next)], x), extend);
				}
				break;
			}
			case B_HOME:
				_SetCaret(fLines[size_t(_LineOf(moving))].start, extend);
				break;
			case B_END:
				_SetCaret(fLines[size_t(_LineOf(moving))].end, extend);
				break;
			case B_ENTER:
				if (fEditable)
					_ReplaceSelection("\n", 1);
				break;
			// Other control bytes, Tab and Escape among them, go to BView and are not inserted as
			// text.
			default:
				BView::KeyDown(bytes, numBytes);
				break;
		}
		return;
	}
	// B_DELETE is 0x7f, so the test for bytes below 0x20 does not catch it. At the end of the text
	// _NextChar gives the same offset and nothing is removed.
	if (numBytes == 1 && bytes[0] == B_DELETE) {
		if (!fEditable)
			return;
		if (fSelStart == fSelEnd)
			fSelEnd = _NextChar(fSelEnd);
		Delete();
		return;
	}
	if (fEditable)
		_ReplaceSelection(bytes, numBytes);
}


void
BTextView::MakeFocus(bool focusState)
{
	BView::MakeFocus(focusState);
	// Caret and selection are drawn only while the view has the focus, so both gaining and losing
	// it change the picture.
	Invalidate();
}


void
BTextView::WindowActivated(bool state)
{
	BView::WindowActivated(state);
	// The caret also depends on the window being active. Without the focus there is no caret to
	// show or hide.
	if (IsFocus())
		Invalidate();
}


void
BTextView::FrameResized(float width, float height)
{
	BView::FrameResized(width, height);
	_Layout();
	Invalidate();
}


void
BTextView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case B_CUT:
			Cut();
			break;
		case B_COPY:
			Copy();
			break;
		case B_PASTE:
			Paste();
			break;
		case B_SELECT_ALL:
			SelectAll();
			// Claimed here and not in SelectAll, so that a program calling SelectAll leaves the
			// desktop's primary selection as it was.
			_ClaimPrimarySelection();
			break;
		default:
			BView::MessageReceived(message);
			break;
	}
}


// #pragma mark - text


void
BTextView::SetText(const char* text)
{
	SetText(text, text != NULL ? int32(std::strlen(text)) : 0);
}


void
BTextView::SetText(const char* text, int32 length)
{
	if (!fText.empty())
		DeleteText(0, TextLength());
	// Must be done before _FitLength, which counts the selected bytes as free room. A stale
	// selection of 5 bytes would let the new text exceed fMaxBytes by 5.
	fSelStart = fSelEnd = fAnchor = 0;
	if (text != NULL && length > 0) {
		// A NUL byte within length ends the text, which keeps TextLength in step with Text() read
		// as a C string.
		length = int32(strnlen(text, size_t(length)));
		InsertText(text, _FitLength(text, length), 0);
	}
	fSelStart = fSelEnd = fAnchor = TextLength();
	fScrollX = 0;
	_Changed();
}


const char*
BTextView::Text() const
{
	return fText.c_str();
}


int32
BTextView::TextLength() const
{
	return int32(fText.size());
}


// The buffer needs room for length + 1 bytes. With 10 bytes of text, offset 8 and length 5 copy 2
// bytes and put the NUL at buffer[2]; an offset outside the text gives an empty string. The count
// is in bytes, so the copy can end inside a character.
void
BTextView::GetText(int32 offset, int32 length, char* buffer) const
{
	if (buffer == NULL)
		return;
	buffer[0] = '\0';
	if (offset < 0 || offset >= TextLength() || length <= 0)
		return;
	length = std::min(length, TextLength() - offset);
	std::memcpy(buffer, fText.data() + offset, size_t(length));
	buffer[length] = '\0';
}


uchar
BTextView::ByteAt(int32 offset) const
{
	if (offset < 0 || offset >= TextLength())
		return 0;
	return uchar(fText[size_t(offset)]);
}


void
BTextView::Insert(const char* text)
{
	Insert(text, text != NULL ? int32(std::strlen(text)) : 0);
}


void
BTextView::Insert(const char* text, int32 length)
{
	_ReplaceSelection(text, length);
}


void
BTextView::Insert(int32 offset, const char* text, int32 length)
{
	if (text == NULL || length <= 0)
		return;
	// Moved back to the start of a character, so that the new text never splits one.
	offset = _CharStart(std::clamp(offset, 0, TextLength()));
	length = _FitLength(text, int32(strnlen(text, size_t(length))));
	if (length == 0)
		return;
	InsertText(text, length, offset);
	// The selection keeps its place in the text.
	if (fSelStart >= offset)
		fSelStart += length;
	// A position equal to offset moves too, so a caret at the place of insertion ends up after the
	// new text. A selection from 4 to 6 with 3 bytes inserted at 5 becomes 4 to 9.
	if (fSelEnd >= offset)
		fSelEnd += length;
	if (fAnchor >= offset)
		fAnchor += length;
	_Changed();
}


void
BTextView::Delete()
{
	Delete(fSelStart, fSelEnd);
}


void
BTextView::Delete(int32 start, int32 finish)
{
	// Offsets outside the text, inside a character or in reverse order are accepted and put right
	// before anything is removed.
	start = _CharStart(std::clamp(start, 0, TextLength()));
	finish = _CharStart(std::clamp(finish, 0, TextLength()));
	if (finish < start)
		std::swap(start, finish);
	if (start == finish) {
		_Changed();
		return;
	}
	DeleteText(start, finish);
	// Places behind the removed range move back by its length, and places inside it fall to its
	// start. After deleting 3 to 7, offset 9 becomes 5, 5 becomes 3 and 2 stays.
	auto shift = [&](int32 offset) {
		if (offset >= finish)
			return offset - (finish - start);
		return std::min(offset, start);
	};
	fSelStart = shift(fSelStart);
	fSelEnd = shift(fSelEnd);
	fAnchor = shift(fAnchor);
	_Changed();
}


// Changes the bytes only. The callers here check the offset, apply the byte limit, move the
// selection and end with _Changed.
void
BTextView::InsertText(const char* text, int32 length, int32 offset)
{
	fText.insert(size_t(offset), text, size_t(length));
}


void
BTextView::DeleteText(int32 fromOffset, int32 toOffset)
{
	fText.erase(size_t(fromOffset), size_t(toOffset - fromOffset));
}


// #pragma mark - selection


void
BTextView::Select(int32 startOffset, int32 endOffset)
{
	startOffset = _CharStart(std::clamp(startOffset, 0, TextLength()));
	endOffset = _CharStart(std::clamp(endOffset, 0, TextLength()));
	if (endOffset < startOffset)
		std::swap(startOffset, endOffset);
	// Returns without touching the anchor, which may be the far end if the selection was dragged
	// backwards.
	if (startOffset == fSelStart && endOffset == fSelEnd)
		return;
	fSelStart = startOffset;
	fSelEnd = endOffset;
	fAnchor = startOffset;
	ScrollToOffset(fSelEnd);
	Invalidate();
}


void
BTextView::SelectAll()
{
	Select(0, TextLength());
}


void
BTextView::GetSelection(int32* start, int32* end) const
{
	if (start != NULL)
		*start = fSelStart;
	if (end != NULL)
		*end = fSelEnd;
}


void
BTextView::Cut()
{
	if (!fEditable) {
		Copy();
		return;
	}
	Copy();
	Delete();
}


void
BTextView::Copy()
{
	// With nothing selected the clipboard keeps what it holds.
	if (fSelStart == fSelEnd || !fSelectable)
		return;
	BMessage data;
	data.AddData(kClipboardType, B_MIME_TYPE, fText.data() + fSelStart,
		fSelEnd - fSelStart);
	BPrivate::Display::Current()->SetClipboard(data);
}


void
BTextView::Paste()
{
	if (!fEditable)
		return;
	BMessage data;
	if (BPrivate::Display::Current()->GetClipboard(&data) != B_OK)
		return;
	const void* text = NULL;
	ssize_t size = 0;
	if (data.FindData(kClipboardType, B_MIME_TYPE, &text, &size) != B_OK
		|| size <= 0) {
		return;
	}
	// The found bytes belong to data, which lives until this method returns; _ReplaceSelection
	// copies them into fText before that.
	_ReplaceSelection(static_cast<const char*>(text), int32(size));
}


// #pragma mark - settings


void
BTextView::MakeEditable(bool editable)
{
	if (editable == fEditable)
		return;
	fEditable = editable;
	Invalidate();
}


bool
BTextView::IsEditable() const
{
	return fEditable;
}


void
BTextView::MakeSelectable(bool selectable)
{
	if (selectable == fSelectable)
		return;
	fSelectable = selectable;
	Invalidate();
}


bool
BTextView::IsSelectable() const
{
	return fSelectable;
}


void
BTextView::SetWordWrap(bool wrap)
{
	if (wrap == fWrap)
		return;
	fWrap = wrap;
	// ScrollToOffset does nothing while lines wrap, so a scroll left from the unwrapped text has
	// to be dropped here.
	fScrollX = 0;
	_Changed();
}


bool
BTextView::DoesWordWrap() const
{
	return fWrap;
}


void
BTextView::SetMaxBytes(int32 max)
{
	// A negative limit counts as 0. Text already too long is cut at once, at a character's start:
	// a limit of 2 on "aé", 3 bytes long, leaves only "a".
	fMaxBytes = std::max<int32>(0, max);
	if (TextLength() > fMaxBytes)
		Delete(fMaxBytes, TextLength());
}


int32
BTextView::MaxBytes() const
{
	return fMaxBytes;
}


void
BTextView::SetAlignment(alignment flag)
{
	if (flag == fAlignment)
		return;
	fAlignment = flag;
	Invalidate();
}


alignment
BTextView::Alignment() const
{
	return fAlignment;
}


void
BTextView::SetTextRect(BRect rect)
{
	fTextRect = rect;
	_Changed();
}


BRect
BTextView::TextRect() const
{
	return fTextRect;
}


void
BTextView::SetFont(const BFont* font, uint32 mask)
{
	BView::SetFont(font, mask);
	font_height height;
	GetFontHeight(&height);
	// Both are rounded up so that baselines and line tops fall on whole pixels when the text
	// rectangle's top does. An ascent of 11.2, descent of 3.1 and leading of 0.4 give 12 and 15.
	// The new font also changes the edges, hence _Changed.
	fAscent = std::ceil(height.ascent);
	fLineHeight = std::ceil(height.ascent + height.descent + height.leading);
	_Changed();
}


void
BTextView::SetFontAndColor(const BFont* font, uint32 mode,
	const rgb_color* color)
{
	if (font != NULL)
		SetFont(font, mode);
	// The colour applies to the whole text, as Draw takes the view's high colour for every line.
	if (color != NULL) {
		SetHighColor(*color);
		Invalidate();
	}
}


// #pragma mark - lines and places


int32
BTextView::CountLines() const
{
	return int32(fLines.size());
}


int32
BTextView::CurrentLine() const
{
	return _LineOf(fSelEnd);
}


float
BTextView::LineHeight(int32) const
{
	return fLineHeight;
}


float
BTextView::TextHeight(int32 startLine, int32 endLine) const
{
	startLine = std::clamp(startLine, 0, CountLines() - 1);
	endLine = std::clamp(endLine, 0, CountLines() - 1);
	if (endLine < startLine)
		return 0;
	return fLineHeight * float(endLine - startLine + 1);
}


int32
BTextView::OffsetAt(BPoint point) const
{
	if (fLines.empty())
		return 0;
	int32 lineIndex = int32(std::floor((point.y - fTextRect.top)
		/ std::max(fLineHeight, 1.0f)));
	lineIndex = std::clamp(lineIndex, 0, CountLines() - 1);
	const Line& line = fLines[size_t(lineIndex)];
	return _OffsetInLine(line, point.x - _LineLeft(line));
}


BPoint
BTextView::PointAt(int32 offset, float* height) const
{
	offset = _CharStart(std::clamp(offset, 0, TextLength()));
	const int32 lineIndex = _LineOf(offset);
	const Line& line = fLines[size_t(lineIndex)];
	if (height != NULL)
		*height = fLineHeight;
	// The point is the top of the line at the character's left edge. An offset where a line was
	// wrapped gives the start of the later line, as _LineOf decides.
	return BPoint(_LineLeft(line) + _OffsetX(line, offset),
		_LineTop(lineIndex));
}


void
BTextView::ScrollToOffset(int32 offset)
{
	// Only a line that does not wrap can run past the text rectangle.
	if (fWrap || fLines.empty())
		return;
	const Line& line = fLines[size_t(_LineOf(offset))];
	const float x = _OffsetX(line, _CharStart(std::clamp(offset, 0,
		TextLength())));
	const float visible = fTextRect.Width();
	float scroll = fScrollX;
	// Scrolls by the least that brings x into sight. With 200 visible and no scroll, x = 250
	// scrolls to 50; a later x of 30 scrolls back to 30.
	if (x - scroll > visible)
		scroll = x - visible;
	else if (x < scroll)
		scroll = x;
	// Never scroll further than the longest line needs.
	float widest = 0;
	for (const Line& each : fLines)
		widest = std::max(widest, each.width);
	scroll = std::clamp(scroll, 0.0f, std::max(0.0f, widest - visible));
	scroll = std::floor(scroll);
	if (scroll != fScrollX) {
		fScrollX = scroll;
		Invalidate();
	}
}


void
BTextView::ScrollToSelection()
{
	ScrollToOffset(fSelEnd);
}


// #pragma mark - private


int32
BTextView::_CharStart(int32 offset) const
{
	// Steps back to the first byte of the character that offset lies in. The end of the text is a
	// valid place and is returned as it is, without reading a byte there.
	while (offset > 0 && offset < TextLength()
		&& is_continuation(fText[size_t(offset)])) {
		offset--;
	}
	return offset;
}


int32
BTextView::_NextChar(int32 offset) const
{
	if (offset >= TextLength())
		return TextLength();
	offset++;
	while (offset < TextLength() && is_continuation(fText[size_t(offset)]))
		offset++;
	return offset;
}


int32
BTextView::_PreviousChar(int32 offset) const
{
	if (offset <= 0)
		return 0;
	offset--;
	while (offset > 0 && is_continuation(fText[size_t(offset)]))
		offset--;
	return offset;
}


// Works together with _WordEnd on a double click. In "ab cd", offset 1 gives 0 to 2, and so does
// offset 2, where _WordEnd stops at once on the space. Between two spaces both return the offset
// itself, and the selection is empty.
int32
BTextView::_WordStart(int32 offset) const
{
	while (offset > 0 && is_word_byte(fText[size_t(offset - 1)]))
		offset--;
	return _CharStart(offset);
}


int32
BTextView::_WordEnd(int32 offset) const
{
	while (offset < TextLength() && is_word_byte(fText[size_t(offset)]))
		offset++;
	return offset;
}


void
BTextView::_Layout()
{
	fLines.clear();
	// The + 1 turns the rectangle's width into a count of pixels. The minimum keeps a collapsed or
	// invalid rectangle from giving a width of zero or less.
	const float maxWidth = std::max(1.0f, fTextRect.Width() + 1);
	BFont font;
	GetFont(&font);
	const int32 length = TextLength();
	// One entry more than there are bytes, so that the offset at the end of the text has an edge
	// too.
	fEdges.assign(size_t(length) + 1, 0.0f);

	int32 paragraph = 0;
	while (true) {
		const char* found = static_cast<const char*>(std::memchr(
			fText.data() + paragraph, '\n', size_t(length - paragraph)));
		const int32 end = found != NULL
			? int32(found - fText.data()) : length;
		const int32 count = end - paragraph;
		// The paragraph's edges end at its '\n', where the next one's
		// begin after it.
		const float* edges = fEdges.data() + paragraph;
		// Edges are measured from the paragraph's own start, so a difference of two is a width
		// only when both lie in the same paragraph.
		BPrivate::FontEngine::GetEdges(font, fText.data() + paragraph,
			count, fEdges.data() + paragraph);

		int32 start = 0;
		// The body runs at least once, so an empty paragraph still gets its line.
		do {
			int32 stop = count;
			if (fWrap && edges[size_t(count)] - edges[size_t(start)]
					> maxWidth) {
				// The longest run of characters that fits, broken after
				// its last space when it has one.
				int32 fit = start;
				for (int32 i = start + 1; i <= count; i++) {
					if (i < count && is_continuation(fText[size_t(paragraph + i)]))
						continue;
					if (edges[size_t(i)] - edges[size_t(start)] > maxWidth)
						break;
					fit = i;
				}
				// Not even one character fits. One is taken whole all the same, since otherwise
				// start would not advance and the loop would not end.
				if (fit == start) {
					fit = start + 1;
					while (fit < count
						&& is_continuation(fText[size_t(paragraph + fit)])) {
						fit++;
					}
				}
				stop = fit;
				// The space stays at the end of the line it closes. If six bytes of "one two" fit,
				// the search back from 6 finds the space at index 3 and stops at 4, giving the
				// lines "one " and "two".
				for (int32 i = fit; i > start; i--) {
					if (fText[size_t(paragraph + i - 1)] == ' ') {
						stop = i;
						break;
					}
				}
			}
			// A wrapped line ends at the offset where the next one starts. Before a '\n' the line
			// ends at that byte, and the next starts one further on.
			Line line;
			line.start = paragraph + start;
			line.end = paragraph + stop;
			line.width = edges[size_t(stop)] - edges[size_t(start)];
			fLines.push_back(line);
			start = stop;
		} while (start < count);

		if (found == NULL)
			break;
		paragraph = end + 1;
	}
}


int32
BTextView::_LineOf(int32 offset) const
{
	// The last line that starts at or before offset.
	const auto after = std::upper_bound(fLines.begin(), fLines.end(), offset,
		[](int32 value, const Line& line) { return value < line.start; });
	return after == fLines.begin() ? 0 : int32(after - fLines.begin() - 1);
}


float
BTextView::_LineLeft(const Line& line) const
{
	float left = fTextRect.left;
	const float room = fTextRect.Width() + 1 - line.width;
	if (fAlignment == B_ALIGN_CENTER && room > 0)
		left += std::floor(room / 2);
	else if (fAlignment == B_ALIGN_RIGHT && room > 0)
		left += room;
	if (!fWrap)
		left -= fScrollX;
	return left;
}


float
BTextView::_OffsetX(const Line& line, int32 offset) const
{
	// Clamped, so an offset outside the line gives the line's left or right end. The result is
	// counted from the line's start; callers add _LineLeft to get a place in the view.
	offset = std::clamp(offset, line.start, line.end);
	return fEdges[size_t(offset)] - fEdges[size_t(line.start)];
}


int32
BTextView::_OffsetInLine(const Line& line, float x) const
{
	const int32 count = line.end - line.start;
	if (count <= 0 || x <= 0)
		return line.start;
	// The character boundary nearest to x.
	int32 best = 0;
	// Starts with the distance to the line's start. With boundaries at 0, 8 and 16, x = 11 is 11,
	// 3 and 5 away and picks the second. On a tie, as with x = 12, the earlier boundary stays.
	// Offsets inside a character are passed over.
	float bestDistance = x;
	for (int32 i = 1; i <= count; i++) {
		if (i < count && is_continuation(fText[size_t(line.start + i)]))
			continue;
		const float distance = std::fabs(_OffsetX(line, line.start + i) - x);
		if (distance < bestDistance) {
			best = i;
			bestDistance = distance;
		}
	}
	return line.start + best;
}


float
BTextView::_LineTop(int32 lineIndex) const
{
	return fTextRect.top + fLineHeight * float(lineIndex);
}


void
BTextView::_Changed()
{
	// The layout comes first because ScrollToOffset reads fLines and fEdges. The caller must
	// already have set the selection to offsets of the new text.
	_Layout();
	ScrollToOffset(fSelEnd);
	Invalidate();
}


void
BTextView::_SetCaret(int32 offset, bool extend)
{
	offset = _CharStart(std::clamp(offset, 0, TextLength()));
	if (!extend)
		fAnchor = offset;
	// The moving end may pass the anchor: with the anchor at 5 and offset 2 the selection is 2 to
	// 5. KeyDown then sees that fSelStart is not the anchor and goes on moving that end.
	const int32 start = std::min(fAnchor, offset);
	const int32 end = std::max(fAnchor, offset);
	const bool changed = start != fSelStart || end != fSelEnd;
	fSelStart = start;
	fSelEnd = end;
	// The moving end is the one kept in sight.
	ScrollToOffset(offset);
	if (changed || _ShowsCaret())
		Invalidate();
}


void
BTextView::_ReplaceSelection(const char* text, int32 length)
{
	// NULL leaves the selection in place, whereas a length of 0 or less deletes it and inserts
	// nothing.
	if (text == NULL)
		return;
	length = int32(strnlen(text, size_t(std::max(length, 0))));
	if (fSelStart != fSelEnd)
		DeleteText(fSelStart, fSelEnd);
	// The selected bytes are gone already, so _FitLength must not count them as room again. With a
	// limit of 10 and 4 of 10 bytes replaced, the room is 4; the old selection would make it 8.
	fSelEnd = fSelStart;
	length = _FitLength(text, length);
	if (length > 0)
		InsertText(text, length, fSelStart);
	fSelStart = fSelEnd = fAnchor = fSelStart + length;
	_Changed();
}


int32
BTextView::_FitLength(const char* text, int32 length) const
{
	const int32 room = std::max<int32>(0,
		fMaxBytes - (TextLength() - (fSelEnd - fSelStart)));
	if (length <= room)
		return length;
	// Whole characters only.
	int32 fit = room;
	// text[fit] is the first byte left out; if it continues a character, that character would be
	// cut. With room for 2 bytes of "aé", the byte at 2 continues é, so fit drops to 1 and only
	// "a" is taken.
	while (fit > 0 && is_continuation(text[fit]))
		fit--;
	return fit;
}


void
BTextView::_HandleControlKey(char letter)
{
	switch (letter) {
		case 'a':
			SelectAll();
			_ClaimPrimarySelection();
			break;
		case 'c':
			Copy();
			break;
		case 'x':
			Cut();
			break;
		case 'v':
			Paste();
			break;
	}
}


// Text the user selected is the desktop's primary selection, as other
// programs of a Linux desktop make it.
void
BTextView::_ClaimPrimarySelection()
{
	// An empty selection, as after a plain click, does not replace the primary selection of
	// another program.
	if (fSelStart == fSelEnd || !fSelectable)
		return;
	BPrivate::Display::Current()->SetPrimarySelection(
		fText.substr(size_t(fSelStart), size_t(fSelEnd - fSelStart)));
}


// A middle click puts the primary selection where it was clicked.
void
BTextView::_PastePrimarySelection(BPoint where)
{
	if (!fEditable)
		return;
	std::string text;
	if (BPrivate::Display::Current()->GetPrimarySelection(&text) != B_OK
		|| text.empty()) {
		return;
	}
	if (!IsFocus())
		MakeFocus(true);
	// Placing the caret first collapses any selection, so the text is inserted at the click and
	// replaces nothing.
	_SetCaret(OffsetAt(where), false);
	_ReplaceSelection(text.data(), int32(text.size()));
}


// A read-only view has no caret, though Draw still shows its selection. Caret and selection
// exclude each other.
bool
BTextView::_ShowsCaret() const
{
	return fEditable && fSelStart == fSelEnd && IsFocus()
		&& Window() != NULL && Window()->IsActive();
}
