#include "Display.h"

#include <mutex>

#include "HeadlessDisplay.h"

namespace BPrivate {

namespace {

std::mutex sDisplayLock;
// Never destroyed: window threads may still talk to the display while the
// program's static objects are torn down.
Display* sDisplay = nullptr;

}	// namespace


Display::~Display() = default;


Display*
Display::Current()
{
	std::lock_guard<std::mutex> lock(sDisplayLock);
	if (sDisplay == nullptr)
		sDisplay = new HeadlessDisplay();
	return sDisplay;
}


status_t
Display::Install(std::unique_ptr<Display> display)
{
	if (!display)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(sDisplayLock);
	if (sDisplay != nullptr)
		return B_NOT_ALLOWED;
	sDisplay = display.release();
	return B_OK;
}

}	// namespace BPrivate
