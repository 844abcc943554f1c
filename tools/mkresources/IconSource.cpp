/*
 * Parses an icon drawn as text into colour-map indexes. Lines set the size and fill the legend
 * until "pixels" appears; after that each line is a row whose characters are looked up in the
 * legend. The last check ensures that the number of pixels is width times height.
 */
#include "IconSource.h"

#include "SourceFile.h"
#include "SystemColorMap.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

const int kMaxSide = 256;


// The index of an exact colour of the map; the transparent slot never
// counts as a colour.
int
index_of_color(int red, int green, int blue, int* nearest)
{
	int best = 0;
	// A negative distance means no candidate yet; on equal distances the lower index stays.
	long bestDistance = -1;
	for (int i = 0; i < 256; i++) {
		if (i == BPrivate::kTransparentIndex)
			continue;
		const uint8* color = BPrivate::kSystemColorMap[i];
		long distance = (color[0] - red) * (color[0] - red)
			+ (color[1] - green) * (color[1] - green)
			+ (color[2] - blue) * (color[2] - blue);
		if (bestDistance < 0 || distance < bestDistance) {
			best = i;
			bestDistance = distance;
		}
	}
	*nearest = best;
	// Only distance 0 is an exact match; otherwise the result is -1, and nearest still serves the
	// caller's hint.
	return bestDistance == 0 ? best : -1;
}


uint8
parse_color(const SourceFile& source, const SourceFile::Line& line,
	const std::string& text)
{
	if (text == "transparent")
		return BPrivate::kTransparentIndex;
	char* end = nullptr;
	// A text of the wrong length or without '#' leaves end null, so the next test catches it
	// together with a stray character, as in "#12345G". "#FF8000" splits into 255, 128 and 0.
	unsigned long rgb = text.size() == 7 && text[0] == '#'
		? strtoul(text.c_str() + 1, &end, 16) : 0;
	if (end == nullptr || *end != '\0')
		source.Fail(line, "a colour #RRGGBB or \"transparent\" expected");
	int nearest;
	int index = index_of_color(int(rgb >> 16 & 0xff), int(rgb >> 8 & 0xff),
		int(rgb & 0xff), &nearest);
	if (index < 0) {
		const uint8* color = BPrivate::kSystemColorMap[nearest];
		char hint[64];
		snprintf(hint, sizeof(hint), " (nearest: #%02X%02X%02X)", color[0],
			color[1], color[2]);
		source.Fail(line, "colour " + text + " is not in the colour map"
			+ hint);
	}
	return uint8(index);
}

}	// namespace


IconSource::IconSource(const std::string& path)
{
	SourceFile source(path);
	std::map<char, uint8> legend;
	bool inPixels = false;
	for (const SourceFile::Line& line : source.Lines()) {
		if (inPixels) {
			if (int(line.text.size()) != fWidth) {
				source.Fail(line, "a row of " + std::to_string(fWidth)
					+ " pixels expected");
			}
			// Tested before the row is added: in a 16 x 16 icon, the 17th row finds 256 pixels
			// already there and fails.
			if (int(fPixels.size()) >= fWidth * fHeight)
				source.Fail(line, "more rows than the size says");
			for (char c : line.text) {
				auto color = legend.find(c);
				if (color == legend.end()) {
					source.Fail(line, std::string("character '") + c
						+ "' is not in the legend");
				}
				fPixels.push_back(color->second);
			}
			continue;
		}

		std::string rest;
		std::string keyword = SourceFile::FirstWord(line.text, &rest);
		if (keyword == "size") {
			if (sscanf(rest.c_str(), "%d %d", &fWidth, &fHeight) != 2
				|| fWidth < 1 || fHeight < 1 || fWidth > kMaxSide
				|| fHeight > kMaxSide) {
				source.Fail(line, "size WIDTH HEIGHT expected");
			}
		} else if (keyword == "color") {
			std::string value;
			std::string character = SourceFile::FirstWord(rest, &value);
			// A row starting with '#' would be dropped as a comment, and blanks at its ends would
			// be trimmed, so neither can stand for a pixel.
			if (character.size() != 1 || character[0] == '#'
				|| character[0] <= ' ' || character[0] > '~') {
				source.Fail(line, "color CHARACTER VALUE expected");
			}
			if (legend.count(character[0]) != 0)
				source.Fail(line, "character '" + character + "' given twice");
			legend[character[0]] = parse_color(source, line, value);
		} else if (keyword == "pixels" && rest.empty()) {
			// The width stays 0 until a size line is read, and the row checks depend on it.
			if (fWidth == 0)
				source.Fail(line, "the size must come before the pixels");
			inPixels = true;
		} else {
			source.Fail(line, "size, color or pixels expected");
		}
	}
	// Catches a file without a "pixels" line and a picture with too few rows; surplus rows have
	// failed above.
	if (!inPixels || int(fPixels.size()) != fWidth * fHeight) {
		source.Fail("the picture must have " + std::to_string(fHeight)
			+ " rows");
	}
}
