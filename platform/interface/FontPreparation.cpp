#include <FontPreparation.h>

#include <system_error>

#include "FontEngine.h"


namespace BPrivate {

FontPreparation::FontPreparation()
{
	try {
		fThread = std::thread(FontEngine::Prepare);
	} catch (const std::system_error&) {
		// No thread to spare: the first window finds the fonts itself.
	}
}


FontPreparation::~FontPreparation()
{
	if (fThread.joinable())
		fThread.join();
}

}	// namespace BPrivate
