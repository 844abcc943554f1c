// An icon drawn as text: a legend that gives each character a colour of
// the system colour map (or transparency), then the picture, one character
// per pixel, rows from top to bottom:
//     size 16 16
//     color . transparent
//     color k #000000
//     pixels
//     ....kkkk........
//     ...
// A colour must be one the colour map holds exactly, so that the icon
// shows what its source says. Legend characters are printable and neither
// blank nor '#', which starts a comment line.
#ifndef MKRESOURCES_ICON_SOURCE_H
#define MKRESOURCES_ICON_SOURCE_H

#include <SupportDefs.h>

#include <string>
#include <vector>

class IconSource {
public:
	// Reads and checks the file; throws SourceFile::Error.
	explicit			IconSource(const std::string& path);

	int					Width() const { return fWidth; }
	int					Height() const { return fHeight; }
	// One colour-map index per pixel, rows top to bottom.
	const std::vector<uint8>& Pixels() const { return fPixels; }

private:
	int					fWidth = 0;
	int					fHeight = 0;
	std::vector<uint8>	fPixels;
};

#endif	// MKRESOURCES_ICON_SOURCE_H
