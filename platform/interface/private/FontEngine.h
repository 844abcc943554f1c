// The kit's text engine behind BFont and BView: pango over fontconfig.
// Windows measure and draw text on their own threads; the engine takes
// one lock around all of it (see FontEngine.cpp for why).
#ifndef _PELKO_FONT_ENGINE_H
#define _PELKO_FONT_ENGINE_H

#include <cairo.h>

#include <Font.h>
#include <SupportDefs.h>

namespace BPrivate {

class FontEngine {
public:
	// length < 0: up to the terminating NUL.
	static	float			StringWidth(const BFont& font, const char* text,
								int32 length);
	static	void			GetHeight(const BFont& font, font_height* height);
	// How far the ink of text reaches from its baseline: top above it
	// (negative), bottom below it.
	static	void			GetInkExtent(const BFont& font, const char* text,
								int32 length, float* top, float* bottom);
	// Where each byte offset of text lies on its line: edges gets
	// length + 1 values, the x of the character that begins there (an
	// offset inside a character gets its character's x, the end offset
	// the whole width). One layout for all, where StringWidth of every
	// prefix would lay the text out once per character.
	static	void			GetEdges(const BFont& font, const char* text,
								int32 length, float* edges);
	// Draws text with its baseline starting at (x, y) in the context's
	// current source; returns the advance.
	static	float			DrawString(cairo_t* context, const BFont& font,
								const char* text, int32 length, double x,
								double y);
	// Whether fontconfig knows a font of that family.
	static	bool			HasFamily(const char* family);
};

}	// namespace BPrivate

#endif	// _PELKO_FONT_ENGINE_H
