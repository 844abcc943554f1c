// The kit's text engine behind BFont and BView: pango over fontconfig.
// Windows measure and draw text on their own threads; the engine takes
// one lock around all of it (see FontEngine.cpp for why).
#ifndef _PELKO_FONT_ENGINE_H
#define _PELKO_FONT_ENGINE_H

// As cairo declares it: its header is the drawing code's, not every user's.
typedef struct _cairo cairo_t;

#include <Font.h>
#include <SupportDefs.h>

namespace BPrivate {

// A text longer than kPieceBytes is laid out in pieces, one after the
// other on the line, each at most that long and cut where no character
// leans on the one before (after a space where there is one near), so
// that a text of any length costs layouts in proportion to its length and
// memory in proportion to a piece. Measuring and drawing cut alike.
class FontEngine {
public:
	static	const int32		kPieceBytes = 4096;

	// length < 0: up to the terminating NUL.
	static	float			StringWidth(const BFont& font, const char* text,
								int32 length);
	static	void			GetHeight(const BFont& font, font_height* height);
	// The height as pango's metrics of the whole context count it, the
	// sample text of its language laid out in every font it takes: what
	// GetHeight gives without laying anything out. For the tests.
	static	void			GetLaidOutHeight(const BFont& font,
								font_height* height);
	// How far the ink of text reaches from its baseline: top above it
	// (negative), bottom below it.
	static	void			GetInkExtent(const BFont& font, const char* text,
								int32 length, float* top, float* bottom);
	// Where each byte offset of text lies on its line: edges gets
	// length + 1 values, the x of the character that begins there (an
	// offset inside a character gets its character's x, the end offset
	// the whole width). One layout per piece, each read once; a piece's
	// first offset gets the x where the piece begins.
	static	void			GetEdges(const BFont& font, const char* text,
								int32 length, float* edges);
	// Where the piece that begins at start ends (length at the latest).
	static	int32			PieceEnd(const char* text, int32 start,
								int32 length);
	// The calls that laid out text or read a layout's lines, runs or
	// places so far, by every thread: what text work is counted in.
	static	uint64			CountLayoutCalls();
	// Draws text with its baseline starting at (x, y) in the context's
	// current source, piece by piece; returns the advance. A caller that
	// knows where the pieces lie draws only those in sight.
	static	float			DrawString(cairo_t* context, const BFont& font,
								const char* text, int32 length, double x,
								double y);
	// Makes the text objects and loads the fonts of the kit's plain and
	// bold faces for Latin and Japanese text, as the first window needs
	// them; the work FontPreparation does on a thread of its own.
	static	void			Prepare();
	// Whether fontconfig knows a font of that family.
	static	bool			HasFamily(const char* family);
};

}	// namespace BPrivate

#endif	// _PELKO_FONT_ENGINE_H
