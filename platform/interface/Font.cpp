/*
 * Holds a font's properties and keeps style name and face in step, whichever of the two is set.
 * Measuring goes to FontEngine, and TruncateString builds on it by searching for the longest
 * shortened text that fits. The three default fonts are constants, and the global pointers to them
 * supply the values for a default or null construction.
 */
#include <Font.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <String.h>

#include "FontEngine.h"

// Constructs the kit's three fonts at compile time, so that they are
// ready before any other static object of the program runs.
struct BPrivate_FontDefaults {
	// The constructor used here is private; BFont names this struct as a friend so that the
	// constants below can reach it.
	static constexpr BFont Make(const char* family, const char* style,
		float size, uint16 face)
	{
		return BFont(family, style, size, face);
	}
};

namespace {

// constinit makes the build fail if the font would need code at startup, which would bring back a
// dependence on the order of static objects.
constinit const BFont sPlainFont = BPrivate_FontDefaults::Make(
	"DejaVu Sans", "Book", 12.0f, B_REGULAR_FACE);
constinit const BFont sBoldFont = BPrivate_FontDefaults::Make(
	"DejaVu Sans", "Bold", 12.0f, B_BOLD_FACE);
constinit const BFont sFixedFont = BPrivate_FontDefaults::Make(
	"DejaVu Sans Mono", "Book", 12.0f, B_REGULAR_FACE);

const char* const kEllipsis = "\xE2\x80\xA6";


void
copy_name(char* target, const char* source, size_t size)
{
	// snprintf cuts a name that is too long and still terminates it, so the fixed arrays stay
	// valid strings.
	std::snprintf(target, size, "%s", source != nullptr ? source : "");
}


uint16
face_for_style(const char* style)
{
	uint16 face = 0;
	if (strcasestr(style, "bold") != nullptr)
		face |= B_BOLD_FACE;
	if (strcasestr(style, "italic") != nullptr
		|| strcasestr(style, "oblique") != nullptr) {
		face |= B_ITALIC_FACE;
	}
	// A style that names neither weight nor slant, such as "Book", counts as regular, so the face
	// is not 0.
	return face != 0 ? face : uint16(B_REGULAR_FACE);
}


const char*
style_for_face(uint16 face)
{
	// Only these two bits choose the name; others, such as B_UNDERSCORE_FACE, have no style of
	// their own.
	const bool bold = (face & B_BOLD_FACE) != 0;
	const bool italic = (face & B_ITALIC_FACE) != 0;
	if (bold && italic)
		return "Bold Oblique";
	if (bold)
		return "Bold";
	if (italic)
		return "Oblique";
	return "Book";
}


// The byte offsets at which the UTF-8 characters of text begin, and its
// length at the end.
std::vector<int32>
character_starts(const char* text, int32 length)
{
	std::vector<int32> starts;
	for (int32 i = 0; i < length; i++) {
		// UTF-8 continuation bytes have 10 as their top bits, and any other byte begins a
		// character. A one-byte character followed by a two-byte one gives 0, 1 and, with the
		// length, 3.
		if ((uint8(text[i]) & 0xc0) != 0x80)
			starts.push_back(i);
	}
	starts.push_back(length);
	return starts;
}

}	// namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;


BFont::BFont()
	:
	BFont(*be_plain_font)
{
}


BFont::BFont(const BFont* font)
	:
	BFont(font != nullptr ? *font : *be_plain_font)
{
}


status_t
BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
	if (family != nullptr && family[0] != '\0') {
		// The family is checked before anything is written, so a failure leaves the style alone
		// too. A null or empty argument keeps that part of the font.
		if (!BPrivate::FontEngine::HasFamily(family))
			return B_NAME_NOT_FOUND;
		copy_name(fFamily, family, sizeof(fFamily));
	}
	if (style != nullptr && style[0] != '\0') {
		copy_name(fStyle, style, sizeof(fStyle));
		// This replaces the whole face: bits such as B_UNDERSCORE_FACE set earlier are lost.
		fFace = face_for_style(fStyle);
	}
	return B_OK;
}


status_t
BFont::SetFamilyAndFace(const font_family family, uint16 face)
{
	status_t status = SetFamilyAndStyle(family, nullptr);
	if (status != B_OK)
		return status;
	SetFace(face);
	return B_OK;
}


void
BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
	if (family != nullptr)
		copy_name(*family, fFamily, sizeof(font_family));
	if (style != nullptr)
		copy_name(*style, fStyle, sizeof(font_style));
}


void
BFont::SetSize(float size)
{
	// Pango cannot lay out text at sizes of zero or less.
	if (size > 0.0f)
		fSize = size;
}


void
BFont::SetFace(uint16 face)
{
	if (face == 0)
		face = B_REGULAR_FACE;
	fFace = face;
	copy_name(fStyle, style_for_face(face), sizeof(fStyle));
}


float
BFont::StringWidth(const char* string) const
{
	// A length of -1 measures up to the terminating null.
	return BPrivate::FontEngine::StringWidth(*this, string, -1);
}


float
BFont::StringWidth(const char* string, int32 length) const
{
	return BPrivate::FontEngine::StringWidth(*this, string, length);
}


void
BFont::GetStringWidths(const char* stringArray[], const int32 lengthArray[],
	int32 numStrings, float widthArray[]) const
{
	for (int32 i = 0; i < numStrings; i++)
		widthArray[i] = StringWidth(stringArray[i], lengthArray[i]);
}


void
BFont::GetHeight(font_height* height) const
{
	BPrivate::FontEngine::GetHeight(*this, height);
}


void
BFont::TruncateString(BString* inOut, uint32 mode, float width) const
{
	if (inOut == nullptr || StringWidth(inOut->String()) <= width)
		return;

	const std::string text(inOut->String(), size_t(inOut->Length()));
	const std::vector<int32> starts = character_starts(text.c_str(),
		int32(text.size()));
	// The last entry is the end of the text, not a character.
	const int32 characters = int32(starts.size()) - 1;

	// The string with `kept` characters left, cut the way mode says.
	auto shortened = [&](int32 kept) {
		std::string result;
		if (mode == B_TRUNCATE_BEGINNING) {
			result = kEllipsis + text.substr(size_t(starts[characters - kept]));
		} else if (mode == B_TRUNCATE_MIDDLE || mode == B_TRUNCATE_SMART) {
			// The head gets the odd character: keeping 5 leaves 3 in front of the ellipsis and 2
			// behind it.
			const int32 head = (kept + 1) / 2;
			const int32 tail = kept - head;
			result = text.substr(0, size_t(starts[head])) + kEllipsis
				+ text.substr(size_t(starts[characters - tail]));
		} else
			result = text.substr(0, size_t(starts[kept])) + kEllipsis;
		return result;
	};

	// The longest that fits; widths grow with the characters kept.
	int32 low = 0;
	// The whole text is already known to be too wide, so at least one character must go.
	int32 high = characters - 1;
	while (low < high) {
		// Rounding up keeps the search moving: with low 3 and high 4 it tries 4, while rounding
		// down would try 3 and could repeat forever.
		const int32 middle = (low + high + 1) / 2;
		if (StringWidth(shortened(middle).c_str()) <= width)
			low = middle;
		else
			high = middle - 1;
	}
	std::string result = shortened(low);
	// The search does not measure the case of no characters kept, so the bare ellipsis is checked
	// here; if even that is too wide, the result is empty.
	if (low == 0 && StringWidth(result.c_str()) > width)
		result.clear();
	inOut->SetTo(result.c_str());
}


bool
BFont::operator==(const BFont& other) const
{
	return std::strcmp(fFamily, other.fFamily) == 0
		&& std::strcmp(fStyle, other.fStyle) == 0 && fSize == other.fSize
		&& fFace == other.fFace && fShear == other.fShear
		&& fRotation == other.fRotation && fSpacing == other.fSpacing
		&& fEncoding == other.fEncoding && fFlags == other.fFlags;
}


void
BFont::PrintToStream() const
{
	std::printf("BFont { %s, %s, %.1f, face 0x%x }\n", fFamily, fStyle,
		double(fSize), unsigned(fFace));
}


void
BFont::_Description(char* buffer, size_t size) const
{
	// These are the properties from which FontEngine builds its pango description. A property that
	// comes to affect layout must be added here, or fonts that differ in it would share a cache
	// entry.
	std::snprintf(buffer, size, "%s|%s|%u|%.3f", fFamily, fStyle,
		unsigned(fFace), double(fSize));
}
