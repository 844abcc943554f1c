// Editable UTF-8 text: a caret, a selection made with the mouse or with
// Shift and the arrow keys, the clipboard (Command+X/C/V through the
// window, Control+X/C/V typed into the view), text composed by an input
// method (any number of bytes a key) and lines broken at '\n' and, with
// word wrap, at the right edge of the text rectangle. Offsets are byte
// offsets into the UTF-8 text; every offset the view takes is moved back
// to the start of the character it falls into, so a character is never
// split.
//
// The text rectangle is where the text is laid out, in the view's
// coordinates. Without word wrap a line that is wider than the rectangle
// scrolls sideways to keep the caret in sight (the one-line fields of
// BTextControl).
//
// Cut, Copy and Paste work on the display's clipboard, which holds the
// text as "text/plain" data.
#ifndef _TEXT_VIEW_H
#define _TEXT_VIEW_H

#include <string>
#include <vector>

#include <View.h>

class BTextView : public BView {
public:
							BTextView(BRect frame, const char* name,
								BRect textRect, uint32 resizingMode,
								uint32 flags);
	virtual					~BTextView();

	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit,
								const BMessage* dragMessage);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			MakeFocus(bool focusState = true);
	virtual	void			WindowActivated(bool state);
	virtual	void			FrameResized(float width, float height);
	// B_CUT, B_COPY, B_PASTE and B_SELECT_ALL act on the view.
	virtual	void			MessageReceived(BMessage* message);

	// The whole text; the selection becomes an empty caret at the end.
			void			SetText(const char* text);
			void			SetText(const char* text, int32 length);
			const char*		Text() const;
			int32			TextLength() const;
	// Copies at most length bytes from offset into buffer and ends them
	// with a NUL; buffer holds length + 1 bytes.
			void			GetText(int32 offset, int32 length,
								char* buffer) const;
			uchar			ByteAt(int32 offset) const;

	// At the selection (replacing it), or at offset.
			void			Insert(const char* text);
			void			Insert(const char* text, int32 length);
			void			Insert(int32 offset, const char* text,
								int32 length);
	// The selection, or the bytes from start up to finish.
			void			Delete();
			void			Delete(int32 start, int32 finish);

	virtual	void			Select(int32 startOffset, int32 endOffset);
			void			SelectAll();
			void			GetSelection(int32* start, int32* end) const;

			void			Cut();
			void			Copy();
			void			Paste();

			void			MakeEditable(bool editable = true);
			bool			IsEditable() const;
			void			MakeSelectable(bool selectable = true);
			bool			IsSelectable() const;
			void			SetWordWrap(bool wrap);
			bool			DoesWordWrap() const;
	// Typing and pasting stop at this many bytes (whole characters).
			void			SetMaxBytes(int32 max);
			int32			MaxBytes() const;
			void			SetAlignment(alignment flag);
			alignment		Alignment() const;

			void			SetTextRect(BRect rect);
			BRect			TextRect() const;

	virtual	void			SetFont(const BFont* font,
								uint32 mask = B_FONT_ALL);
			void			SetFontAndColor(const BFont* font,
								uint32 mode = B_FONT_ALL,
								const rgb_color* color = NULL);

	// Lines as laid out in the text rectangle.
			int32			CountLines() const;
			int32			CurrentLine() const;
			float			LineHeight(int32 lineNumber = 0) const;
	// The height of the lines from startLine to endLine, both included.
			float			TextHeight(int32 startLine, int32 endLine) const;

	// The offset nearest to a point, and the point (top of the line) of
	// an offset, in the view's coordinates.
			int32			OffsetAt(BPoint point) const;
			BPoint			PointAt(int32 offset, float* height = NULL) const;
			void			ScrollToOffset(int32 offset);
			void			ScrollToSelection();

protected:
	// Hooks every change of the text goes through.
	virtual	void			InsertText(const char* text, int32 length,
								int32 offset);
	virtual	void			DeleteText(int32 fromOffset, int32 toOffset);

private:
	struct Line {
		int32			start;		// first byte
		int32			end;		// past the last byte, before any '\n'
		float			width;
	};

			int32			_CharStart(int32 offset) const;
			int32			_NextChar(int32 offset) const;
			int32			_PreviousChar(int32 offset) const;
			int32			_WordStart(int32 offset) const;
			int32			_WordEnd(int32 offset) const;
			void			_Layout();
			void			_DrawLine(const Line& line, float left,
								float baseline, BRect updateRect);
			int32			_LineOf(int32 offset) const;
			float			_LineLeft(const Line& line) const;
			float			_OffsetX(const Line& line, int32 offset) const;
			int32			_OffsetInLine(const Line& line, float x) const;
			float			_LineTop(int32 lineIndex) const;
			void			_Changed();
			void			_SetCaret(int32 offset, bool extend);
			void			_ReplaceSelection(const char* text,
								int32 length);
			int32			_FitLength(const char* text, int32 length) const;
			void			_HandleControlKey(char letter);
			bool			_ShowsCaret() const;
			void			_ClaimPrimarySelection();
			void			_PastePrimarySelection(BPoint where);

			std::string		fText;
			std::vector<Line> fLines;
	// The x of every byte offset from the start of its paragraph, laid
	// out once with the lines: places are read here, never measured anew.
			std::vector<float> fEdges;
			BRect			fTextRect;
			int32			fSelStart;
			int32			fSelEnd;
			int32			fAnchor;		// the fixed end of a selection
			float			fScrollX;
			float			fLineHeight;
			float			fAscent;
			int32			fMaxBytes;
			alignment		fAlignment;
			bool			fEditable;
			bool			fSelectable;
			bool			fWrap;
			bool			fTracking;
};

#endif	// _TEXT_VIEW_H
