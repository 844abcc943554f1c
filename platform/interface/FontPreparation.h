// Fontconfig reads its configuration and caches, and pango finds the fonts
// of the kit's faces, the first time text is measured: work of tens of
// milliseconds that the first window would otherwise do while it is built.
// A program makes one of these before it opens the display, so that the
// fonts are ready on a thread of their own while the display starts; the
// object waits for that thread when it goes. Text measured meanwhile
// simply waits for the fonts.
#ifndef _PELKO_FONT_PREPARATION_H
#define _PELKO_FONT_PREPARATION_H

#include <thread>

namespace BPrivate {

class FontPreparation {
public:
							FontPreparation();
							~FontPreparation();

							FontPreparation(const FontPreparation&) = delete;
			FontPreparation& operator=(const FontPreparation&) = delete;

private:
			std::thread		fThread;
};

}	// namespace BPrivate

#endif	// _PELKO_FONT_PREPARATION_H
