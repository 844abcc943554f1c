// Every test program that shows windows shows them on the headless display,
// unless it installs another display before the first window (the desktop
// tests do). Linked as an object, so that no program that links it can
// lose the choice.
#include <HeadlessDisplay.h>

namespace {

const bool kHeadlessChosen = [] {
	BPrivate::Display::SetMaker(&BPrivate::HeadlessDisplay::Make);
	return true;
}();

}	// namespace
