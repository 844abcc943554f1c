/*
 * Turns what a user does into key and mouse events for the headless display, and reads windows and
 * pixels back from it. Input methods return without waiting for the program, so a test calls
 * WaitUntilIdle between an injection and a check of its effect. Window queries look the BLooper
 * pointer up afresh in the display's list through _Find, so they tell the state at the time of the
 * call. Points and frames are in screen or window units; they are multiplied by the display's
 * scale only where an image is read or written.
 */
#include "common/headless/HeadlessDriver.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>

#include <unistd.h>

#include <cairo.h>

#include <AppDefs.h>
#include <Errors.h>
#include <KeyMap.h>
#include <Looper.h>
#include <Messenger.h>
#include <OS.h>
#include <SurfaceImage.h>
#include <UTF8.h>

using BPrivate::HeadlessDisplay;
using BPrivate::SurfaceImage;
using BPrivate::surface_id;

namespace pelko_test {

namespace {

// How long a sync round trip may take before the window counts as stuck
// (a test then fails instead of hanging).
constexpr bigtime_t kSyncTimeout = 20000000;
// Enough rounds for any chain of messages a window posts to itself.
constexpr int32 kMaxSyncRounds = 1000;

// ScreenPixelAt and SaveScreenPNG both use this colour where no surface lies, so a pixel read and
// a saved picture agree.
const uint32 kDesktopRGB = 0x336698;


// The pixels must be packed without gaps between rows: each is one 32-bit value whose top byte
// cairo ignores in this format, so a row of 100 pixels takes 400 bytes.
status_t
write_png(const std::vector<uint32>& pixels, int32 width, int32 height,
	const char* path)
{
	if (path == nullptr || width <= 0 || height <= 0)
		return B_BAD_VALUE;
	// cairo reads the pixels in place; it never writes them here.
	cairo_surface_t* surface = cairo_image_surface_create_for_data(
		(unsigned char*)pixels.data(), CAIRO_FORMAT_RGB24, width, height,
		width * 4);
	// Written beside the file and renamed into place, so that a reader
	// (or another writer of the same name) never sees half an image.
	const std::string partial = std::string(path) + ".part-"
		+ std::to_string(getpid()) + "-" + std::to_string(find_thread(NULL));
	cairo_status_t status = cairo_surface_write_to_png(surface,
		partial.c_str());
	cairo_surface_destroy(surface);
	if (status == CAIRO_STATUS_SUCCESS
		&& std::rename(partial.c_str(), path) == 0) {
		return B_OK;
	}
	// Saved at once, because the removal below may overwrite errno. It has a meaning only when
	// cairo succeeded and the rename was what failed.
	const int renameError = errno;
	std::remove(partial.c_str());
	if (status == CAIRO_STATUS_SUCCESS)
		return be_status_from_errno(renameError);
	return status == CAIRO_STATUS_WRITE_ERROR ? B_IO_ERROR : B_ERROR;
}


// The image's pixels, copied out while the display holds it.
bool
copy_image(HeadlessDisplay& display, surface_id id,
	std::vector<uint32>* pixels, int32* width, int32* height)
{
	return display.ReadImage(id, [&](const SurfaceImage& image) {
		pixels->assign(image.Bits(),
			image.Bits() + size_t(image.Width()) * size_t(image.Height()));
		*width = image.Width();
		*height = image.Height();
	});
}

}	// namespace


HeadlessDriver::HeadlessDriver(HeadlessDisplay& display)
	:
	fDisplay(display)
{
}


HeadlessDriver*
HeadlessDriver::Get()
{
	HeadlessDisplay* display = HeadlessDisplay::Get();
	if (display == nullptr)
		return nullptr;
	// One driver a display, kept for the program's life: a test holds on
	// to the pointer across displays.
	static std::mutex lock;
	// The vector may move its elements as it grows; the drivers are allocated separately, so
	// pointers handed out earlier stay valid.
	static std::vector<std::unique_ptr<HeadlessDriver>> drivers;
	// Held over both the search and the insertion, so that two threads cannot each add a driver
	// for the same display.
	std::lock_guard<std::mutex> locker(lock);
	for (const std::unique_ptr<HeadlessDriver>& driver : drivers) {
		if (&driver->fDisplay == display)
			return driver.get();
	}
	drivers.push_back(std::make_unique<HeadlessDriver>(*display));
	return drivers.back().get();
}


// #pragma mark - The mouse and the keyboard


void
HeadlessDriver::Click(BPoint where, uint32 buttons, int32 clicks,
	uint32 modifiers)
{
	MouseDown(where, buttons, clicks, modifiers);
	MouseUp(where, buttons, modifiers);
}


void
HeadlessDriver::TypeKey(const KeyEvent& event)
{
	KeyDown(event);
	KeyUp(event);
}


bool
HeadlessDriver::TypeChar(char c, uint32 modifiers)
{
	int32 key = 0;
	char rawChar = 0;
	bool shifted = false;
	if (!BPrivate::KeyMap::KeyFor(c, &key, &rawChar, &shifted))
		return false;

	KeyEvent event;
	event.key = key;
	event.rawChar = uint8(rawChar);
	// The kHeldModifiers marker is replaced by the real keys first: adding Shift to the marker
	// would spoil it, and the tests for Control and Shift below need true bits.
	event.modifiers = _EventModifiers(modifiers);
	if (shifted)
		event.modifiers |= B_SHIFT_KEY;

	// Control is tested before Shift, so Control with the C key gives 'c' - 'a' + 1 = 3 whether or
	// not Shift is down. Shift alone turns 'c' into 'C'. Keys that are not letters send the
	// character asked for, whatever the modifiers.
	char typed = c;
	const bool letter = std::isalpha(uint8(rawChar)) != 0;
	if (letter && (event.modifiers & B_CONTROL_KEY) != 0)
		typed = char(rawChar - 'a' + 1);
	else if (letter && (event.modifiers & B_SHIFT_KEY) != 0)
		typed = char(std::toupper(uint8(rawChar)));
	event.bytes.assign(1, typed);
	TypeKey(event);
	return true;
}


// Stops at the first character no key types; the ones before it have already been sent when this
// returns false.
bool
HeadlessDriver::TypeText(const char* text, uint32 modifiers)
{
	if (text == nullptr)
		return false;
	for (const char* c = text; *c != '\0'; c++) {
		if (!TypeChar(*c, modifiers))
			return false;
	}
	return true;
}


void
HeadlessDriver::TypeFunctionKey(int32 number, uint32 modifiers)
{
	KeyEvent event;
	// Relies on the key codes of F1 to F12 being consecutive: 5 gives kKeyF1 + 4. Numbers out of
	// range go to the nearest end, so 0 types F1 and 15 types F12.
	event.key = BPrivate::kKeyF1 + std::clamp<int32>(number, 1, 12) - 1;
	event.rawChar = B_FUNCTION_KEY;
	event.bytes.assign(1, char(B_FUNCTION_KEY));
	event.modifiers = modifiers;
	TypeKey(event);
}


void
HeadlessDriver::InputText(const char* utf8)
{
	if (utf8 == nullptr)
		return;
	while (*utf8 != '\0') {
		// One event carries a whole character: "é" is sent once, with the bytes C3 A9 and rawChar
		// 0xC3, and the pointer then moves on by two.
		const int32 length = BPrivate::utf8_char_length(utf8);
		KeyEvent event;
		event.key = 0;
		event.rawChar = uint8(utf8[0]);
		event.bytes.assign(utf8, size_t(length));
		TypeKey(event);
		utf8 += length;
	}
}


// #pragma mark - Reading the windows


BLooper*
HeadlessDriver::FindWindow(const char* title)
{
	if (title == nullptr)
		return nullptr;
	BLooper* hidden = nullptr;
	// The list runs from the topmost window down, so the first visible match is the answer. A
	// hidden match is only remembered, since a visible one may still follow.
	for (const WindowState& window : fDisplay.Windows()) {
		if (window.title != title || window.looper == nullptr)
			continue;
		if (window.visible)
			return window.looper;
		if (hidden == nullptr)
			hidden = window.looper;
	}
	return hidden;
}


BLooper*
HeadlessDriver::WaitForWindow(const char* title, bigtime_t timeout)
{
	if (title == nullptr)
		return nullptr;
	BLooper* found = nullptr;
	// Unlike FindWindow this also accepts the window's name, and it ignores hidden windows. The
	// check that ends the wait also sets found, so it stays null when the time runs out.
	fDisplay.WaitForWindows([&](const std::vector<WindowState>& windows) {
		for (const WindowState& window : windows) {
			if (window.visible && window.looper != nullptr
				&& (window.title == title || window.name == title)) {
				found = window.looper;
				return true;
			}
		}
		return false;
	}, timeout);
	return found;
}


bool
HeadlessDriver::WaitUntilIdle(BLooper* window)
{
	WindowState state;
	if (!_Find(window, &state))
		return false;
	// A sync message queues behind what the window already has. Handling that may have posted
	// more, in which case the reply says it is not idle and another round goes in behind the new
	// messages.
	for (int32 round = 0; round < kMaxSyncRounds; round++) {
		BMessage sync(BPrivate::kDisplaySyncMessage);
		BMessage reply;
		// The reply's code is checked as well, because a send can succeed and still bring back
		// B_NO_REPLY when the window goes away before answering.
		if (state.messenger.SendMessage(&sync, &reply, B_INFINITE_TIMEOUT,
				kSyncTimeout) != B_OK || reply.what != B_REPLY) {
			return false;
		}
		bool idle = true;
		reply.FindBool("idle", &idle);
		if (idle)
			return true;
	}
	return true;
}


void
HeadlessDriver::WaitUntilAllIdle()
{
	for (const WindowState& window : fDisplay.Windows()) {
		// A window hidden after it was once shown is still waited for; one never shown is passed
		// over.
		if (window.everShown && window.looper != nullptr)
			WaitUntilIdle(window.looper);
	}
}


BLooper*
HeadlessDriver::ActiveWindow()
{
	for (const WindowState& window : fDisplay.Windows()) {
		if (window.active)
			return window.looper;
	}
	return nullptr;
}


bool
HeadlessDriver::IsVisible(BLooper* window)
{
	WindowState state;
	return _Find(window, &state) && state.visible;
}


BRect
HeadlessDriver::FrameOf(BLooper* window)
{
	WindowState state;
	return _Find(window, &state) ? state.frame : BRect();
}


std::string
HeadlessDriver::TitleOf(BLooper* window)
{
	WindowState state;
	return _Find(window, &state) ? state.title : std::string();
}


int32
HeadlessDriver::CountVisibleWindows()
{
	int32 count = 0;
	for (const WindowState& window : fDisplay.Windows()) {
		// Menus and other popups are not counted, so opening one leaves the number unchanged.
		if (window.visible && !window.popup)
			count++;
	}
	return count;
}


bool
HeadlessDriver::PixelAt(BLooper* window, BPoint where, uint32* rgb)
{
	// The fraction is dropped before scaling: at scale 2 the point (10.7, 5.2) reads image pixel
	// (20, 10).
	const int32 scale = fDisplay.Scale();
	return ImagePixelAt(window, int32(where.x) * scale,
		int32(where.y) * scale, rgb);
}


bool
HeadlessDriver::ScreenPixelAt(BPoint where, uint32* rgb)
{
	const BRect screen = fDisplay.ScreenFrame();
	// A BRect's right and bottom are inclusive: a screen 800 wide has right 799, so 799.5 is still
	// on it and 800 is not.
	if (rgb == nullptr || where.x < 0 || where.y < 0
		|| where.x >= screen.right + 1 || where.y >= screen.bottom + 1) {
		return false;
	}
	const surface_id id = fDisplay.SurfaceAt(where);
	BRect frame;
	for (const WindowState& window : fDisplay.Windows()) {
		if (window.id == id)
			frame = window.frame;
	}
	const int32 scale = fDisplay.Scale();
	// Two answers are kept apart: shown tells whether a surface's image could be read, inside
	// whether the pixel lies within that image.
	bool inside = false;
	const bool shown = fDisplay.ReadImage(id, [&](const SurfaceImage& image) {
		inside = image.PixelAt(int32(where.x - frame.left) * scale,
			int32(where.y - frame.top) * scale, rgb);
	});
	if (!shown) {
		*rgb = kDesktopRGB;
		return true;
	}
	return inside;
}


bool
HeadlessDriver::ImagePixelAt(BLooper* window, int32 x, int32 y, uint32* rgb)
{
	WindowState state;
	bool inside = false;
	// ReadImage succeeds even when the point lies outside the image, so inside must hold too.
	return _Find(window, &state)
		&& fDisplay.ReadImage(state.id, [&](const SurfaceImage& image) {
			inside = image.PixelAt(x, y, rgb);
		})
		&& inside;
}


status_t
HeadlessDriver::SaveWindowPNG(BLooper* window, const char* path)
{
	WindowState state;
	std::vector<uint32> pixels;
	int32 width = 0;
	int32 height = 0;
	if (!_Find(window, &state)
		|| !copy_image(fDisplay, state.id, &pixels, &width, &height)) {
		return B_BAD_VALUE;
	}
	return write_png(pixels, width, height, path);
}


status_t
HeadlessDriver::SaveScreenPNG(const char* path)
{
	const int32 scale = fDisplay.Scale();
	const BRect screenFrame = fDisplay.ScreenFrame();
	// IntegerWidth is one less than the number of units: a frame from 0 to 799 at scale 2 gives
	// (799 + 1) * 2 = 1600 pixels.
	const int32 width = (screenFrame.IntegerWidth() + 1) * scale;
	const int32 height = (screenFrame.IntegerHeight() + 1) * scale;
	std::vector<uint32> screen(size_t(width) * size_t(height), kDesktopRGB);
	// Bottom to top, so that the topmost surface ends up in front.
	const std::vector<WindowState> windows = fDisplay.Windows();
	for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
		if (!it->visible)
			continue;
		const int32 left = int32(it->frame.left) * scale;
		const int32 top = int32(it->frame.top) * scale;
		fDisplay.ReadImage(it->id, [&](const SurfaceImage& image) {
			for (int32 y = 0; y < image.Height(); y++) {
				const int32 screenY = top + y;
				// Surfaces may reach over the screen's edges, and only the part on it is copied:
				// with left at -10, columns 0 to 9 are dropped and column 10 lands at 0.
				if (screenY < 0 || screenY >= height)
					continue;
				const uint32* row = image.Bits()
					+ size_t(y) * size_t(image.Width());
				for (int32 x = 0; x < image.Width(); x++) {
					const int32 screenX = left + x;
					if (screenX < 0 || screenX >= width)
						continue;
					screen[size_t(screenY) * size_t(width) + size_t(screenX)]
						= row[x];
				}
			}
		});
	}
	return write_png(screen, width, height, path);
}


// #pragma mark - private


bool
HeadlessDriver::_Find(BLooper* window, WindowState* state)
{
	// The pointer is only compared, never followed, so a caller may ask about a window that may
	// already have closed.
	if (window == nullptr)
		return false;
	for (WindowState& candidate : fDisplay.Windows()) {
		if (candidate.looper == window) {
			*state = std::move(candidate);
			return true;
		}
	}
	return false;
}


uint32
HeadlessDriver::_EventModifiers(uint32 modifiers)
{
	return modifiers == kHeldModifiers ? fDisplay.Modifiers() : modifiers;
}

}	// namespace pelko_test
