#include "Display.h"

#include <cstdio>
#include <mutex>

#include "AbsentDisplay.h"

namespace BPrivate {

namespace {

std::mutex sDisplayLock;
// Never destroyed: window threads may still talk to the display while the
// program's static objects are torn down.
Display* sDisplay = nullptr;
Display::Maker sMaker = nullptr;


std::unique_ptr<Display>
make_absent_display()
{
	// A program that shows windows must choose where; one that did not is
	// told once, and its windows fail instead of showing nowhere.
	std::fprintf(stderr, "no display was installed: windows cannot be "
		"shown\n");
	return std::make_unique<AbsentDisplay>();
}

}	// namespace


Display::~Display() = default;


int32
Display::Scale()
{
	return 1;
}


std::vector<BRect>
Display::ScreenFrames()
{
	return { ScreenFrame() };
}


void
Display::AnswerDrop(surface_id, int64, bool)
{
	// A display that hands drops over without waiting has no one to tell.
}


status_t
Display::SetPrimarySelection(const std::string&)
{
	return B_NOT_SUPPORTED;
}


status_t
Display::GetPrimarySelection(std::string*)
{
	return B_NOT_SUPPORTED;
}


Display*
Display::Current()
{
	Maker maker = nullptr;
	{
		std::lock_guard<std::mutex> lock(sDisplayLock);
		if (sDisplay != nullptr)
			return sDisplay;
		maker = sMaker;
	}
	return CurrentOr(maker != nullptr ? maker : &make_absent_display);
}


Display*
Display::CurrentOr(Maker maker)
{
	std::lock_guard<std::mutex> lock(sDisplayLock);
	if (sDisplay == nullptr && maker != nullptr)
		sDisplay = maker().release();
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


void
Display::SetMaker(Maker maker)
{
	std::lock_guard<std::mutex> lock(sDisplayLock);
	sMaker = maker;
}

}	// namespace BPrivate
