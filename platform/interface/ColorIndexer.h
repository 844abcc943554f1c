// Finds the B_CMAP8 index of a colour: a colour of the system map gets its
// own index exactly, any other the nearest the map's 15-bit table knows.
#ifndef _PELKO_COLOR_INDEXER_H
#define _PELKO_COLOR_INDEXER_H

#include <SupportDefs.h>

namespace BPrivate {

class ColorIndexer {
public:
	static	uint8			IndexFor(uint8 red, uint8 green, uint8 blue);
};

}	// namespace BPrivate

#endif	// _PELKO_COLOR_INDEXER_H
