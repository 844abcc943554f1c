// A font: family, style, size and face. Sizes are pixels, as the original's
// points were on its 72 dpi screen. Text is laid out by pango with
// fontconfig's fallback, so Japanese text finds the installed CJK font.
// A BFont is a plain value; measuring with it is safe from any thread.
#ifndef _FONT_H
#define _FONT_H

#include <SupportDefs.h>

class BString;

#define B_FONT_FAMILY_LENGTH	63
#define B_FONT_STYLE_LENGTH		63
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

// Which properties SetFont takes from the given font.
enum {
	B_FONT_FAMILY_AND_STYLE = 0x00000001,
	B_FONT_SIZE = 0x00000002,
	B_FONT_SHEAR = 0x00000004,
	B_FONT_ROTATION = 0x00000008,
	B_FONT_SPACING = 0x00000010,
	B_FONT_ENCODING = 0x00000020,
	B_FONT_FACE = 0x00000040,
	B_FONT_FLAGS = 0x00000080,
	B_FONT_ALL = 0x000000ff,
};

enum {
	B_ITALIC_FACE = 0x0001,
	B_UNDERSCORE_FACE = 0x0002,
	B_NEGATIVE_FACE = 0x0004,
	B_OUTLINED_FACE = 0x0008,
	B_STRIKEOUT_FACE = 0x0010,
	B_BOLD_FACE = 0x0020,
	B_REGULAR_FACE = 0x0040,
};

enum {
	B_CHAR_SPACING = 0,
	B_STRING_SPACING = 1,
	B_BITMAP_SPACING = 2,
	B_FIXED_SPACING = 3,
};

enum {
	B_UNICODE_UTF8 = 0,
};

// Where TruncateString cuts a string that is too wide.
enum {
	B_TRUNCATE_END = 0,
	B_TRUNCATE_BEGINNING = 1,
	B_TRUNCATE_MIDDLE = 2,
	B_TRUNCATE_SMART = 3,
};

struct font_height {
	float	ascent;
	float	descent;
	float	leading;
};

struct escapement_delta {
	float	nonspace;
	float	space;
};

class BFont {
public:
	// A copy of be_plain_font.
							BFont();
							BFont(const BFont& font) = default;
							BFont(const BFont* font);
			BFont&			operator=(const BFont& font) = default;

	// B_NAME_NOT_FOUND when fontconfig knows no such family; the font
	// then stays as it was.
			status_t		SetFamilyAndStyle(const font_family family,
								const font_style style);
			status_t		SetFamilyAndFace(const font_family family,
								uint16 face);
			void			GetFamilyAndStyle(font_family* family,
								font_style* style) const;

			void			SetSize(float size);
			float			Size() const { return fSize; }
	// The face follows the style and the other way round: B_BOLD_FACE is
	// the style "Bold".
			void			SetFace(uint16 face);
			uint16			Face() const { return fFace; }
			void			SetShear(float shear) { fShear = shear; }
			float			Shear() const { return fShear; }
			void			SetRotation(float rotation)
								{ fRotation = rotation; }
			float			Rotation() const { return fRotation; }
			void			SetSpacing(uint8 spacing) { fSpacing = spacing; }
			uint8			Spacing() const { return fSpacing; }
			void			SetEncoding(uint8 encoding)
								{ fEncoding = encoding; }
			uint8			Encoding() const { return fEncoding; }
			void			SetFlags(uint32 flags) { fFlags = flags; }
			uint32			Flags() const { return fFlags; }

	// The width of UTF-8 text laid out on one line, in pixels.
			float			StringWidth(const char* string) const;
			float			StringWidth(const char* string,
								int32 length) const;
			void			GetStringWidths(const char* stringArray[],
								const int32 lengthArray[], int32 numStrings,
								float widthArray[]) const;
			void			GetHeight(font_height* height) const;

	// Shortens inOut (at whole characters, marked with an ellipsis) until
	// it fits in width.
			void			TruncateString(BString* inOut, uint32 mode,
								float width) const;

			bool			operator==(const BFont& other) const;
			bool			operator!=(const BFont& other) const
								{ return !(*this == other); }

			void			PrintToStream() const;

	// A key that names this font exactly (family, style, face, size); the
	// text engine caches by it.
			void			_Description(char* buffer, size_t size) const;

private:
	friend struct BPrivate_FontDefaults;

	constexpr				BFont(const char* family, const char* style,
								float size, uint16 face)
								:
								fFamily(), fStyle(), fSize(size),
								fShear(90.0f), fRotation(0.0f),
								fFlags(0), fFace(face),
								fSpacing(B_BITMAP_SPACING),
								fEncoding(B_UNICODE_UTF8)
							{
								for (int i = 0; family[i] != '\0'
										&& i < B_FONT_FAMILY_LENGTH; i++)
									fFamily[i] = family[i];
								for (int i = 0; style[i] != '\0'
										&& i < B_FONT_STYLE_LENGTH; i++)
									fStyle[i] = style[i];
							}

			font_family		fFamily;
			font_style		fStyle;
			float			fSize;
			float			fShear;
			float			fRotation;
			uint32			fFlags;
			uint16			fFace;
			uint8			fSpacing;
			uint8			fEncoding;
};

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

#endif	// _FONT_H
