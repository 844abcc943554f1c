#include "SdlDisplay.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <future>

#include <SDL.h>

#include <AppDefs.h>
#include <OS.h>
#include <TypeConstants.h>
#include <UTF8.h>

#include "AppIcon.h"
#include "KeyMap.h"
#include "MessagePoster.h"
#include "NativeDesktop.h"
#include "SdlKeyboard.h"
#include "UriList.h"

namespace BPrivate {

namespace {

// The mouse buttons as the original numbers them.
const uint32 kPrimaryButton = 0x01;
const uint32 kSecondaryButton = 0x02;
const uint32 kTertiaryButton = 0x04;

// Where a frame shows before the window has drawn it, and where a window
// made larger by hand has not drawn yet.
const uint32 kUndrawnRGB = 0xffffff;

const char* const kTextType = "text/plain";


uint32
button_bit(uint8 sdlButton)
{
	switch (sdlButton) {
		case SDL_BUTTON_LEFT:
			return kPrimaryButton;
		case SDL_BUTTON_RIGHT:
			return kSecondaryButton;
		case SDL_BUTTON_MIDDLE:
			return kTertiaryButton;
		case SDL_BUTTON_X1:
			return 0x08;
		case SDL_BUTTON_X2:
			return 0x10;
		default:
			return 0;
	}
}


// SDL's bit of one of its buttons; 0 past the bits.
uint32
sdl_bit(int32 sdlButton)
{
	return sdlButton >= 1 && sdlButton <= 32 ? SDL_BUTTON(sdlButton) : 0;
}


// SDL's bit of a button in the server's numbering, as SDL numbers them
// (the extra buttons after the wheel's); 0 for the wheel.
uint32
sdl_bit_of_x(int32 button)
{
	if (button >= 1 && button <= 3)
		return sdl_bit(button);
	if (button >= 8)
		return sdl_bit(button - 8 + SDL_BUTTON_X1);
	return 0;
}


uint32
buttons_from_mask(uint32 mask)
{
	uint32 buttons = 0;
	for (uint8 button = SDL_BUTTON_LEFT; button <= SDL_BUTTON_X2; button++) {
		if ((mask & SDL_BUTTON(button)) != 0)
			buttons |= button_bit(button);
	}
	return buttons;
}


// The text SDL has for the key just taken from the queue, if it comes
// next: the desktop reports a key's text as an event of its own.
bool
take_text_of_key(std::string* text)
{
	SDL_Event next;
	if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT,
			SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT) {
		return false;
	}
	SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
	*text = next.text.text;
	return true;
}


const char*
environment(const char* name)
{
	const char* value = std::getenv(name);
	return value != nullptr && value[0] != '\0' ? value : nullptr;
}


// Opens SDL's video on the desktop the session names, and nothing else:
// left to itself SDL would also try the console's graphics devices. A
// driver the user chose with SDL_VIDEODRIVER is taken as it is.
std::string
init_video()
{
	if (environment("SDL_VIDEODRIVER") != nullptr) {
		if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
			return std::string();
		return std::string("cannot open the display: ") + SDL_GetError();
	}
	struct Desktop {
		const char*	variable;
		const char*	driver;
	};
	const Desktop desktops[] = {
		{ "DISPLAY", "x11" },
		{ "WAYLAND_DISPLAY", "wayland" },
	};
	std::string reason;
	for (const Desktop& desktop : desktops) {
		const char* name = environment(desktop.variable);
		if (name == nullptr)
			continue;
		SDL_SetHint(SDL_HINT_VIDEODRIVER, desktop.driver);
		if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
			return std::string();
		if (reason.empty()) {
			reason = std::string("cannot open the display ") + name + " ("
				+ SDL_GetError() + ")";
		}
	}
	if (reason.empty())
		reason = "no desktop to show windows on (DISPLAY is not set)";
	return reason;
}

}	// namespace



struct SdlDisplay::Surface {
	surface_id		id = 0;
	SurfaceOptions	options;

	// Under fLock: the display's copy of the window's pixels, the part
	// not yet on the screen, the frames put on it and, for the tests,
	// whether it shows.
	std::vector<uint32> pixels;
	int32			width = 0;
	int32			height = 0;
	BRect			dirty;
	int32			framesShown = 0;
	bool			shown = false;
	uint64			x11Window = 0;
	// Nothing goes to the screen before the window's first frame, so that
	// the first frame shown is one the window drew.
	bool			presented = false;

	// The display's thread alone.
	SDL_Window*		window = nullptr;
	uint32			windowID = 0;
	BRect			frame;		// as the window knows it
	bool			visible = false;

	// The image follows the frame's size; new pixels are white until the
	// window presents them.
	void FitImage(BRect newFrame)
	{
		const int32 newWidth = std::max<int32>(1,
			newFrame.IntegerWidth() + 1);
		const int32 newHeight = std::max<int32>(1,
			newFrame.IntegerHeight() + 1);
		if (newWidth == width && newHeight == height)
			return;
		std::vector<uint32> fitted(size_t(newWidth) * size_t(newHeight),
			kUndrawnRGB);
		for (int32 y = 0; y < std::min(height, newHeight); y++) {
			std::copy_n(pixels.begin() + size_t(y) * size_t(width),
				std::min(width, newWidth),
				fitted.begin() + size_t(y) * size_t(newWidth));
		}
		pixels.swap(fitted);
		width = newWidth;
		height = newHeight;
		dirty = BRect(0, 0, width - 1, height - 1);
	}

	bool Popup() const { return options.popup; }
	bool TakesFocus() const { return !options.popup && !options.avoidFocus; }
};


SdlDisplay::SdlDisplay()
	:
	fWakePending(false),
	fWakeEvent(0),
	fQuitting(false),
	fNextID(1),
	fCaptureShown(0),
	fActive(0),
	fCapture(0),
	fPressed(0),
	fHover(0),
	fButtons(0),
	fGrabPending(false),
	fSdlButtons(0),
	fSdlPressWindow(0),
	fHasButtonPoint(false),
	fButtonWindow(0),
	fOwedReleases(0),
	fModState(0),
	fFocusLost(false),
	fComposing(false),
	fTimeBase(0),
	fIcon(nullptr),
	fDropWindow(0),
	fDropping(false),
	fOwnsClipboard(false)
{
}


status_t
SdlDisplay::Open(std::unique_ptr<SdlDisplay>* display, std::string* reason)
{
	if (display == nullptr)
		return B_BAD_VALUE;
	std::unique_ptr<SdlDisplay> opened(new SdlDisplay());
	opened->fPoster = std::make_unique<MessagePoster>();
	std::promise<std::string> result;
	std::future<std::string> failure = result.get_future();
	opened->fThread = std::thread(&SdlDisplay::_Run, opened.get(), &result);
	std::string why = failure.get();
	if (!why.empty()) {
		opened->fThread.join();
		if (reason != nullptr)
			*reason = why;
		return B_ERROR;
	}
	*display = std::move(opened);
	return B_OK;
}


SdlDisplay::~SdlDisplay()
{
	if (fThread.joinable()) {
		_Queue([this] { fQuitting = true; });
		fThread.join();
	}
}


SdlDisplay*
SdlDisplay::Get()
{
	return dynamic_cast<SdlDisplay*>(Display::Current());
}


// #pragma mark - Display


surface_id
SdlDisplay::CreateSurface(const SurfaceOptions& options)
{
	return _Call<surface_id>([&] { return _CreateSurface(options); });
}


void
SdlDisplay::DestroySurface(surface_id id)
{
	_Queue([this, id] { _DestroySurface(id); });
}


void
SdlDisplay::SetVisible(surface_id id, bool visible)
{
	_Queue([this, id, visible] { _SetVisible(id, visible); });
}


void
SdlDisplay::SetFrame(surface_id id, BRect frame)
{
	{
		// At once: the window presents its new size right after this
		// call, before the display's thread gets to the command.
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fSurfaces.find(id);
		if (found == fSurfaces.end())
			return;
		found->second->FitImage(frame);
	}
	_Queue([this, id, frame] { _SetFrame(id, frame); });
}


void
SdlDisplay::SetTitle(surface_id id, const char* title)
{
	std::string copy = title != nullptr ? title : "";
	_Queue([this, id, copy] {
		if (Surface* surface = _Find(id))
			SDL_SetWindowTitle(surface->window, copy.c_str());
	});
}


void
SdlDisplay::Activate(surface_id id)
{
	_Queue([this, id] { _Activate(id); });
}


void
SdlDisplay::Present(surface_id id, const FrameImage& image, BRect dirty)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fSurfaces.find(id);
		if (found == fSurfaces.end() || image.bits == nullptr)
			return;
		Surface* surface = found->second.get();
		const int32 left = std::max<int32>(0, int32(dirty.left));
		const int32 top = std::max<int32>(0, int32(dirty.top));
		const int32 right = std::min<int32>({ int32(dirty.right),
			image.width - 1, surface->width - 1 });
		const int32 bottom = std::min<int32>({ int32(dirty.bottom),
			image.height - 1, surface->height - 1 });
		if (left > right || top > bottom)
			return;
		for (int32 y = top; y <= bottom; y++) {
			const uint32* source = (const uint32*)(image.bits
				+ size_t(y) * size_t(image.bytesPerRow)) + left;
			uint32* target = surface->pixels.data()
				+ size_t(y) * size_t(surface->width) + left;
			for (int32 x = left; x <= right; x++)
				*target++ = *source++ & 0x00ffffff;
		}
		const BRect copied(left, top, right, bottom);
		surface->presented = true;
		surface->dirty = surface->dirty.IsValid()
			? (surface->dirty | copied) : copied;
	}
	_Wake();
}


void
SdlDisplay::SetPointerCapture(surface_id id)
{
	_Queue([this, id] { _SetCapture(id); });
}


BRect
SdlDisplay::ScreenFrame()
{
	return _Call<BRect>([] {
		SDL_Rect bounds;
		if (SDL_GetDisplayBounds(0, &bounds) != 0)
			return BRect();
		return BRect(bounds.x, bounds.y, bounds.x + bounds.w - 1,
			bounds.y + bounds.h - 1);
	});
}


uint32
SdlDisplay::Modifiers()
{
	return _Call<uint32>([] {
		// What the desktop has told so far, not what the queue still holds.
		SDL_PumpEvents();
		return SdlKeyboard::Modifiers(uint16(SDL_GetModState()));
	});
}


void
SdlDisplay::GetPointer(BPoint* where, uint32* buttons)
{
	struct Pointer {
		BPoint	where;
		uint32	buttons;
	};
	const Pointer pointer = _Call<Pointer>([this] {
		for (const auto& [id, surface] : fSurfaces) {
			int32 x = 0;
			int32 y = 0;
			uint32 buttons = 0;
			if (surface->window != nullptr && NativeDesktop::QueryPointer(
					surface->window, &x, &y, &buttons)) {
				return Pointer{ BPoint(x, y), buttons };
			}
		}
		int x = 0;
		int y = 0;
		const uint32 mask = SDL_GetGlobalMouseState(&x, &y);
		return Pointer{ BPoint(x, y), buttons_from_mask(mask) };
	});
	if (where != nullptr)
		*where = pointer.where;
	if (buttons != nullptr)
		*buttons = pointer.buttons;
}


status_t
SdlDisplay::SetClipboard(const BMessage& data)
{
	return _Call<status_t>([&] { return _SetClipboard(data); });
}


status_t
SdlDisplay::GetClipboard(BMessage* data)
{
	if (data == nullptr)
		return B_BAD_VALUE;
	return _Call<status_t>([&] { return _GetClipboard(data); });
}


// #pragma mark - For the tests


void
SdlDisplay::Sync()
{
	// Everything asked before has run by the time this does; what it
	// asked of the server has reached it when the server answers.
	_Call<bool>([this] {
		_Flush();
		for (const auto& [id, surface] : fSurfaces) {
			if (NativeDesktop::SyncServer(surface->window))
				break;
		}
		return true;
	});
}


bool
SdlDisplay::WaitForFrames(surface_id id, int32 count, bigtime_t timeout)
{
	std::unique_lock<std::mutex> lock(fLock);
	bool gone = false;
	const bool shown = fFramesShown.wait_for(lock,
		std::chrono::microseconds(timeout), [&] {
			auto found = fSurfaces.find(id);
			gone = found == fSurfaces.end();
			return gone || found->second->framesShown >= count;
		});
	return shown && !gone;
}


surface_id
SdlDisplay::WaitForCapture(bigtime_t timeout)
{
	std::unique_lock<std::mutex> lock(fLock);
	fStateChanged.wait_for(lock, std::chrono::microseconds(timeout),
		[this] { return fCaptureShown != 0; });
	return fCaptureShown;
}


bool
SdlDisplay::WaitForRelease(bigtime_t timeout)
{
	// A release asked for must have been carried out: while a hold is
	// still being taken, nothing is shown as held either.
	Sync();
	std::unique_lock<std::mutex> lock(fLock);
	return fStateChanged.wait_for(lock, std::chrono::microseconds(timeout),
		[this] { return fCaptureShown == 0; });
}


bool
SdlDisplay::WaitForHidden(surface_id id, bigtime_t timeout)
{
	std::unique_lock<std::mutex> lock(fLock);
	return fStateChanged.wait_for(lock, std::chrono::microseconds(timeout),
		[&] {
			auto found = fSurfaces.find(id);
			return found == fSurfaces.end() || !found->second->shown;
		});
}


uint64
SdlDisplay::X11Window(surface_id id)
{
	std::lock_guard<std::mutex> lock(fLock);
	auto found = fSurfaces.find(id);
	return found != fSurfaces.end() ? found->second->x11Window : 0;
}


std::string
SdlDisplay::DriverName()
{
	return _Call<std::string>([] {
		const char* name = SDL_GetCurrentVideoDriver();
		return std::string(name != nullptr ? name : "");
	});
}


// #pragma mark - The display's thread


void
SdlDisplay::_Run(std::promise<std::string>* opened)
{
	fThreadID = std::this_thread::get_id();
	const std::string failure = _Initialize();
	opened->set_value(failure);
	if (!failure.empty())
		return;
	_Loop();
	_Shutdown();
}


std::string
SdlDisplay::_Initialize()
{
	// The program is a desktop program, not a game: it leaves signals,
	// the screen saver and the compositor alone, and lives on after its
	// last window closes.
	SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
	SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
	SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
	SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
	SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
	SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
	// The desktop already holds the pointer for the window pressed until
	// the release; SDL's own hold would, when it lets go, also let go of
	// the pointer an open menu holds.
	SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
	const std::string failure = init_video();
	if (!failure.empty()) {
		// What SDL set up on the way goes again.
		SDL_Quit();
		return failure;
	}
	fTimeBase = system_time() - bigtime_t(SDL_GetTicks64()) * 1000;

	// On X11 the windows' pixels go straight to the server; a renderer
	// would first start OpenGL, which costs more than it saves here.
	const char* driver = SDL_GetCurrentVideoDriver();
	if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
		SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
		// The held pointer's events come from a thread of the hold's own
		// and are handled in turn with the commands.
		fNative = std::make_unique<NativeDesktop>(
			[this](const NativeDesktop::PointerEvent& event) {
				_Queue([this, event] { _NativePointer(event); });
			});
		SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
	}

	fWakeEvent = SDL_RegisterEvents(1);
	if (fWakeEvent == uint32(-1)) {
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return "cannot open the display: SDL has no room for its events";
	}
	_AcceptDrops();
	SDL_StartTextInput();

	if (AppIcon::Load(&fIconPixels)) {
		fIcon = SDL_CreateRGBSurfaceWithFormatFrom(fIconPixels.data(),
			AppIcon::kSize, AppIcon::kSize, 32, AppIcon::kSize * 4,
			SDL_PIXELFORMAT_ARGB8888);
	}
	return std::string();
}


void
SdlDisplay::_AcceptDrops()
{
	if (fNative == nullptr) {
		SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
		SDL_EventState(SDL_DROPBEGIN, SDL_ENABLE);
		SDL_EventState(SDL_DROPCOMPLETE, SDL_ENABLE);
		return;
	}
	// On X11 the files come from the list as the other program sent it
	// (see NativeDesktop::DroppedList), not from SDL's reading of it. SDL
	// still speaks the protocol while one kind of drop event is on: its
	// text events stay on, which keeps the windows taking drops, and a
	// list too long for SDL's queue floods nothing.
	fHostname = UriList::Hostname();
	SDL_EventState(SDL_DROPTEXT, SDL_ENABLE);
	SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
	SDL_EventState(SDL_DROPBEGIN, SDL_DISABLE);
	SDL_EventState(SDL_DROPCOMPLETE, SDL_DISABLE);
}


void
SdlDisplay::_Loop()
{
	while (!fQuitting) {
		SDL_Event event;
		if (SDL_WaitEvent(&event) != 0) {
			_HandleEvent(event);
			while (SDL_PollEvent(&event) != 0)
				_HandleEvent(event);
		}
		_CheckFocusLost();
		_RunCommands();
		_Flush();
		// Another client held the pointer when it was asked for; SDL's
		// own hold for a press ends with the release it reports.
		if (fGrabPending && _HoldPointer())
			_ShowCapture();
	}
}


void
SdlDisplay::_Shutdown()
{
	std::vector<surface_id> ids;
	for (auto& [id, surface] : fSurfaces)
		ids.push_back(id);
	for (surface_id id : ids)
		_DestroySurface(id);
	fNative.reset();
	if (fIcon != nullptr)
		SDL_FreeSurface(fIcon);
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	SDL_Quit();
}


// #pragma mark - Commands


void
SdlDisplay::_Queue(Command command)
{
	{
		std::lock_guard<std::mutex> lock(fCommandLock);
		fCommands.push_back(std::move(command));
	}
	_Wake();
}


void
SdlDisplay::_Wake()
{
	// One wake-up event in SDL's queue is enough; the thread clears the
	// flag before it takes the commands, so none is left behind.
	if (fWakePending.exchange(true))
		return;
	SDL_Event wake;
	std::memset(&wake, 0, sizeof(wake));
	wake.type = fWakeEvent;
	if (SDL_PushEvent(&wake) < 0) {
		// A full queue wakes the thread anyway.
		fWakePending = false;
	}
}


template<typename Result>
Result
SdlDisplay::_Call(std::function<Result()> task)
{
	if (std::this_thread::get_id() == fThreadID)
		return task();
	std::packaged_task<Result()> packaged(std::move(task));
	std::future<Result> result = packaged.get_future();
	_Queue([&packaged] { packaged(); });
	return result.get();
}


void
SdlDisplay::_RunCommands()
{
	fWakePending = false;
	// What a command had queued while it ran (the held pointer's last
	// events, say) runs before SDL's next events.
	for (;;) {
		std::deque<Command> commands;
		{
			std::lock_guard<std::mutex> lock(fCommandLock);
			commands.swap(fCommands);
		}
		if (commands.empty())
			break;
		for (Command& command : commands)
			command();
	}
}


// #pragma mark - Frames


void
SdlDisplay::_Flush()
{
	for (auto& [id, surface] : fSurfaces) {
		if (surface->visible)
			_FlushSurface(surface.get());
	}
}


void
SdlDisplay::_FlushSurface(Surface* surface)
{
	SDL_Surface* screen = SDL_GetWindowSurface(surface->window);
	SDL_Rect rect;
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (!surface->dirty.IsValid() || !surface->presented)
			return;
		if (screen == nullptr) {
			// Tried again with the next frame.
			return;
		}
		const BRect bounds(0, 0, std::min(surface->width, screen->w) - 1,
			std::min(surface->height, screen->h) - 1);
		const BRect dirty = surface->dirty & bounds;
		surface->dirty = BRect();
		if (!dirty.IsValid())
			return;
		rect.x = int(dirty.left);
		rect.y = int(dirty.top);
		rect.w = int(dirty.right) - rect.x + 1;
		rect.h = int(dirty.bottom) - rect.y + 1;
		if (SDL_MUSTLOCK(screen))
			SDL_LockSurface(screen);
		const uint32* source = surface->pixels.data()
			+ size_t(rect.y) * size_t(surface->width) + size_t(rect.x);
		uint8* target = static_cast<uint8*>(screen->pixels)
			+ size_t(rect.y) * size_t(screen->pitch)
			+ size_t(rect.x) * screen->format->BytesPerPixel;
		SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_RGB888, source,
			surface->width * 4, screen->format->format, target,
			screen->pitch);
		if (SDL_MUSTLOCK(screen))
			SDL_UnlockSurface(screen);
	}
	// Sends the pixels and waits for the server to have them, so that a
	// frame counted as shown is on the screen.
	SDL_UpdateWindowSurfaceRects(surface->window, &rect, 1);
	{
		std::lock_guard<std::mutex> lock(fLock);
		surface->framesShown++;
	}
	fFramesShown.notify_all();
}


void
SdlDisplay::_MarkAllDirty(Surface* surface)
{
	std::lock_guard<std::mutex> lock(fLock);
	surface->dirty = BRect(0, 0, surface->width - 1, surface->height - 1);
}


// #pragma mark - Events


void
SdlDisplay::_HandleEvent(SDL_Event& event)
{
	switch (event.type) {
		case SDL_WINDOWEVENT:
			_WindowEvent(event.window);
			break;
		case SDL_MOUSEMOTION:
			_MouseMoved(event.motion);
			break;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
			_MouseButton(event.button);
			break;
		case SDL_MOUSEWHEEL:
			_MouseWheel(event.wheel);
			break;
		case SDL_KEYDOWN:
			_KeyDown(event.key);
			break;
		case SDL_KEYUP:
			_KeyUp(event.key);
			break;
		case SDL_TEXTINPUT:
			_TextInput(event.text);
			break;
		case SDL_TEXTEDITING:
			// While the input method composes, the keys are its own.
			fComposing = event.edit.text[0] != '\0';
			break;
		case SDL_DROPBEGIN:
			fDropping = true;
			fDropWindow = event.drop.windowID;
			fDropRefs.clear();
			break;
		case SDL_DROPFILE:
			_DropFile(event.drop.windowID, event.drop.file);
			break;
		case SDL_DROPTEXT:
			SDL_free(event.drop.file);
			break;
		case SDL_DROPCOMPLETE:
			_DropComplete(event.drop.windowID);
			break;
		case SDL_SYSWMEVENT:
			_NativeEvent(event.syswm.msg);
			break;
		default:
			// The wake-up event, SDL_QUIT (the program quits through its
			// windows) and what the kit has no message for.
			break;
	}
}


void
SdlDisplay::_WindowEvent(const SDL_WindowEvent& event)
{
	Surface* surface = _FindByWindowID(event.windowID);
	if (surface == nullptr)
		return;
	switch (event.event) {
		case SDL_WINDOWEVENT_EXPOSED:
			_MarkAllDirty(surface);
			break;

		case SDL_WINDOWEVENT_MOVED:
		{
			const BPoint where(event.data1, event.data2);
			if (where == surface->frame.LeftTop())
				break;
			// Moved by the user or the window manager: the window learns
			// its new place.
			surface->frame.OffsetTo(where);
			BMessage moved(B_WINDOW_MOVED);
			moved.AddInt64("when", _When(event.timestamp));
			moved.AddPoint("where", where);
			_Post(surface, false, moved);
			break;
		}

		case SDL_WINDOWEVENT_SIZE_CHANGED:
		{
			const float width = float(event.data1 - 1);
			const float height = float(event.data2 - 1);
			_MarkAllDirty(surface);
			if (width == surface->frame.Width()
				&& height == surface->frame.Height()) {
				break;
			}
			surface->frame.right = surface->frame.left + width;
			surface->frame.bottom = surface->frame.top + height;
			BMessage resized(B_WINDOW_RESIZED);
			resized.AddInt64("when", _When(event.timestamp));
			resized.AddFloat("width", width);
			resized.AddFloat("height", height);
			_Post(surface, false, resized);
			break;
		}

		case SDL_WINDOWEVENT_CLOSE:
			_Post(surface, false, BMessage(B_QUIT_REQUESTED));
			break;

		case SDL_WINDOWEVENT_TAKE_FOCUS:
			if (surface->TakesFocus()) {
				Surface* modal = _TopModal();
				_Focus(modal != nullptr ? modal : surface);
			}
			break;

		case SDL_WINDOWEVENT_FOCUS_GAINED:
			// Popups never become active; without a window manager SDL
			// hands them the focus when they appear, which changes
			// nothing for the program.
			if (!surface->TakesFocus() || surface->id == fActive)
				break;
			if (_BlockedByModal(surface))
				_Activate(_TopModal()->id);
			else {
				_Raise(surface);
				_SetActive(surface->id);
			}
			break;

		case SDL_WINDOWEVENT_FOCUS_LOST:
			// Decided once the events at hand are handled: the focus may
			// only move to another window of the program.
			if (surface->id == fActive)
				fFocusLost = true;
			break;

		case SDL_WINDOWEVENT_LEAVE:
		{
			int x = 0;
			int y = 0;
			SDL_GetGlobalMouseState(&x, &y);
			_PointerLeft(surface, BPoint(x, y), _When(event.timestamp));
			break;
		}

		default:
			break;
	}
}


void
SdlDisplay::_CheckFocusLost()
{
	if (!fFocusLost)
		return;
	fFocusLost = false;
	// The focus went to another program.
	if (SDL_GetKeyboardFocus() == nullptr && fActive != 0)
		_SetActive(0);
}


void
SdlDisplay::_MouseMoved(const SDL_MouseMotionEvent& event)
{
	if (event.which == SDL_TOUCH_MOUSEID)
		return;
	_PointerMoved(_FindByWindowID(event.windowID),
		_ScreenPoint(event.windowID, event.x, event.y),
		_When(event.timestamp));
}


void
SdlDisplay::_MouseButton(const SDL_MouseButtonEvent& event)
{
	// The server's point belongs to this report alone.
	const bool hasButtonPoint = fHasButtonPoint;
	fHasButtonPoint = false;
	// SDL reports a button only when its own state of it changes.
	const uint32 sdlButton = sdl_bit(event.button);
	if (event.type == SDL_MOUSEBUTTONDOWN) {
		fSdlButtons |= sdlButton;
		fSdlPressWindow = event.windowID;
	} else {
		fSdlButtons &= ~sdlButton;
		if ((fOwedReleases & sdlButton) != 0) {
			// One the held pointer had and passed on already.
			fOwedReleases &= ~sdlButton;
			return;
		}
	}
	if (event.which == SDL_TOUCH_MOUSEID)
		return;
	const uint32 button = button_bit(event.button);
	if (button == 0)
		return;
	Surface* under = _FindByWindowID(event.windowID);
	BPoint screen = _ScreenPoint(event.windowID, event.x, event.y);
	if (hasButtonPoint) {
		screen = fButtonPoint;
		if (Surface* server = _FindByX11Window(fButtonWindow))
			under = server;
	}
	_PointerButton(under, screen, button,
		event.type == SDL_MOUSEBUTTONDOWN, _When(event.timestamp));
}


void
SdlDisplay::_MouseWheel(const SDL_MouseWheelEvent& event)
{
	if (event.which == SDL_TOUCH_MOUSEID)
		return;
	float dx = event.preciseX;
	float dy = event.preciseY;
	if (event.direction == SDL_MOUSEWHEEL_FLIPPED) {
		dx = -dx;
		dy = -dy;
	}
	// SDL counts upwards, the original downwards.
	_PointerWheel(_FindByWindowID(event.windowID), dx, -dy,
		_When(event.timestamp));
}


void
SdlDisplay::_NativeEvent(const SDL_SysWMmsg* message)
{
	if (fNative == nullptr)
		return;
	int32 x = 0;
	int32 y = 0;
	uint64 buttonWindow = 0;
	if (NativeDesktop::ButtonPoint(message, &buttonWindow, &x, &y)) {
		fHasButtonPoint = true;
		fButtonWindow = buttonWindow;
		fButtonPoint = BPoint(x, y);
		return;
	}
	uint64 window = 0;
	std::string list;
	// The held pointer's events come another way (see NativeDesktop.h).
	if (NativeDesktop::DroppedList(message, &window, &list))
		_NativeDrop(_FindByX11Window(window), list);
}


void
SdlDisplay::_NativeDrop(Surface* target, const std::string& list)
{
	if (target == nullptr)
		return;
	std::vector<entry_ref> refs;
	for (const std::string& path : UriList::LocalPaths(list, fHostname)) {
		entry_ref ref;
		if (get_ref_for_path(path.c_str(), &ref) == B_OK)
			refs.push_back(ref);
	}
	// Where the pointer is now is where the user let the files go.
	int32 x = 0;
	int32 y = 0;
	uint32 buttons = 0;
	if (!NativeDesktop::QueryPointer(target->window, &x, &y, &buttons)) {
		int globalX = 0;
		int globalY = 0;
		SDL_GetGlobalMouseState(&globalX, &globalY);
		x = globalX;
		y = globalY;
	}
	_PostDrop(target, refs, BPoint(x, y));
}


void
SdlDisplay::_NativePointer(const NativeDesktop::PointerEvent& event)
{
	const BPoint screen(event.x, event.y);
	const bigtime_t when = event.when;
	if (event.kind == NativeDesktop::PointerEvent::kReleased)
		_HandBackRelease(event);
	// While a surface holds the pointer it gets all of them. Those the
	// server sent before the hold ended go where SDL would have sent
	// them; a release goes only to the surface pressed.
	Surface* under = nullptr;
	if (fCapture == 0 && event.kind != NativeDesktop::PointerEvent::kReleased)
		under = _SurfaceAt(screen);
	if (event.kind == NativeDesktop::PointerEvent::kMoved) {
		_PointerMoved(under, screen, when);
		return;
	}
	const bool pressed = event.kind == NativeDesktop::PointerEvent::kPressed;
	// The server's numbering; the wheel is buttons 4 to 7, a step a press.
	switch (event.button) {
		case 1:
			_PointerButton(under, screen, kPrimaryButton, pressed, when);
			break;
		case 2:
			_PointerButton(under, screen, kTertiaryButton, pressed, when);
			break;
		case 3:
			_PointerButton(under, screen, kSecondaryButton, pressed, when);
			break;
		case 4:
		case 5:
			if (pressed)
				_PointerWheel(under, 0, event.button == 4 ? -1 : 1, when);
			break;
		case 6:
		case 7:
			if (pressed)
				_PointerWheel(under, event.button == 6 ? -1 : 1, 0, when);
			break;
		default:
			break;
	}
}


void
SdlDisplay::_HandBackRelease(const NativeDesktop::PointerEvent& release)
{
	// Of a press SDL reported: SDL must read the release too, or it
	// ignores that button's next press. Its report of it is not passed
	// on; this one is, where the pointer really was.
	const uint32 sdlButton = sdl_bit_of_x(release.button);
	if (sdlButton == 0 || (fSdlButtons & sdlButton) == 0
		|| (fOwedReleases & sdlButton) != 0) {
		return;
	}
	Surface* pressed = _FindByWindowID(fSdlPressWindow);
	if (pressed == nullptr && !fSurfaces.empty())
		pressed = fSurfaces.begin()->second.get();
	if (pressed != nullptr
		&& NativeDesktop::SendRelease(pressed->window, release)) {
		fOwedReleases |= sdlButton;
	}
}


void
SdlDisplay::_PointerMoved(Surface* under, BPoint screen, bigtime_t when)
{
	Surface* target = nullptr;
	if (fCapture != 0)
		target = _Find(fCapture);
	else if (fPressed != 0)
		target = _Find(fPressed);
	else
		target = under;
	Surface* left = _Find(fHover);
	if (left != nullptr && left != target)
		_PostMouse(left, B_MOUSE_MOVED, screen, 0, when);
	fHover = target != nullptr ? target->id : 0;
	if (target != nullptr)
		_PostMouse(target, B_MOUSE_MOVED, screen, 0, when);
}


void
SdlDisplay::_PointerLeft(Surface* surface, BPoint screen, bigtime_t when)
{
	// The window the pointer left hears of it once more, so that its
	// views see the pointer go; a pressed or holding surface hears of
	// every move anyway.
	if (fHover != surface->id || fPressed != 0 || fCapture != 0)
		return;
	_PostMouse(surface, B_MOUSE_MOVED, screen, 0, when);
	fHover = 0;
}


void
SdlDisplay::_PointerButton(Surface* under, BPoint screen, uint32 button,
	bool pressed, bigtime_t when)
{
	if (!pressed) {
		fButtons &= ~button;
		Surface* target = nullptr;
		if (fCapture != 0)
			target = _Find(fCapture);
		else if (fPressed != 0)
			target = _Find(fPressed);
		else
			target = under;
		if (fButtons == 0)
			fPressed = 0;
		if (target != nullptr)
			_PostMouse(target, B_MOUSE_UP, screen, 0, when);
		return;
	}

	Surface* target = nullptr;
	if (fCapture != 0)
		target = _Find(fCapture);
	else if (fPressed != 0)
		target = _Find(fPressed);
	else if (under != nullptr && _BlockedByModal(under)) {
		// As a window manager does: the modal window comes forward.
		_Activate(_TopModal()->id);
	} else
		target = under;
	if (target == nullptr)
		return;
	fButtons |= button;
	fPressed = target->id;
	if (target->TakesFocus())
		_Activate(target->id);
	const int32 clicks = fClicks.Press(screen, fButtons, when);
	_PostMouse(target, B_MOUSE_DOWN, screen, clicks, when);
}


void
SdlDisplay::_PointerWheel(Surface* under, float dx, float dy, bigtime_t when)
{
	Surface* target = fCapture != 0 ? _Find(fCapture) : under;
	if (target == nullptr || (fCapture == 0 && _BlockedByModal(target)))
		return;
	BMessage wheel(B_MOUSE_WHEEL_CHANGED);
	wheel.AddInt64("when", when);
	wheel.AddFloat("be:wheel_delta_x", dx);
	wheel.AddFloat("be:wheel_delta_y", dy);
	wheel.AddInt32("modifiers", int32(_HeldModifiers()));
	_Post(target, false, wheel);
}


void
SdlDisplay::_KeyDown(const SDL_KeyboardEvent& event)
{
	fModState = event.keysym.mod;
	// Text that follows is the input method's and comes on its own.
	if (fComposing || SdlKeyboard::IsModifier(event.keysym.scancode))
		return;
	std::string text;
	const SdlKeyboard::Key key = SdlKeyboard::Translate(event.keysym);
	const uint32 modifiers = SdlKeyboard::Modifiers(event.keysym.mod);
	const bigtime_t when = _When(event.timestamp);
	const bool command = (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0;
	const bool typed = take_text_of_key(&text);
	Surface* target = _KeyTarget(event.windowID);
	if (target == nullptr)
		return;

	std::string bytes;
	int32 rawChar = key.rawChar;
	if (key.special)
		bytes.assign(1, char(key.rawChar));
	else if (command)
		bytes = SdlKeyboard::CommandBytes(key, modifiers, text);
	else if (typed) {
		// The key's character; anything more it typed follows as text.
		const int32 length = utf8_char_length(text.c_str());
		bytes = text.substr(0, size_t(length));
		text.erase(0, size_t(length));
		if (rawChar == 0)
			rawChar = uint8(bytes[0]);
	}
	if (bytes.empty()) {
		// A dead key or one the input method took: its character, if
		// any, comes as text of its own.
		return;
	}
	_PostKey(target, B_KEY_DOWN, key.key, rawChar, bytes, modifiers, when);
	fKeysDown[int32(event.keysym.scancode)] = { key.key, rawChar, bytes };
	if (!command && !text.empty())
		_PostText(target, text.c_str(), when);
}


void
SdlDisplay::_KeyUp(const SDL_KeyboardEvent& event)
{
	fModState = event.keysym.mod;
	auto found = fKeysDown.find(int32(event.keysym.scancode));
	if (found == fKeysDown.end())
		return;
	const KeyDown down = found->second;
	fKeysDown.erase(found);
	Surface* target = _KeyTarget(event.windowID);
	if (target == nullptr)
		return;
	_PostKey(target, B_KEY_UP, down.key, down.rawChar, down.bytes,
		SdlKeyboard::Modifiers(event.keysym.mod), _When(event.timestamp));
}


void
SdlDisplay::_TextInput(const SDL_TextInputEvent& event)
{
	fComposing = false;
	Surface* target = _KeyTarget(event.windowID);
	if (target != nullptr)
		_PostText(target, event.text, _When(event.timestamp));
}


void
SdlDisplay::_DropFile(uint32 windowID, char* file)
{
	if (!fDropping) {
		fDropping = true;
		fDropWindow = windowID;
		fDropRefs.clear();
	}
	entry_ref ref;
	if (file != nullptr && get_ref_for_path(file, &ref) == B_OK)
		fDropRefs.push_back(ref);
	SDL_free(file);
}


void
SdlDisplay::_DropComplete(uint32 windowID)
{
	if (!fDropping)
		return;
	fDropping = false;
	std::vector<entry_ref> refs;
	refs.swap(fDropRefs);

	// Where the pointer is now is where the user let the files go.
	int x = 0;
	int y = 0;
	SDL_GetGlobalMouseState(&x, &y);
	const BPoint where(x, y);
	Surface* target = _FindByWindowID(windowID != 0 ? windowID : fDropWindow);
	if (target == nullptr)
		target = _SurfaceAt(where);
	if (target != nullptr)
		_PostDrop(target, refs, where);
}


void
SdlDisplay::_PostDrop(Surface* target, const std::vector<entry_ref>& refs,
	BPoint where)
{
	if (refs.empty() || _BlockedByModal(target))
		return;
	BMessage drop(B_SIMPLE_DATA);
	for (const entry_ref& ref : refs)
		drop.AddRef("refs", &ref);
	drop._SetDropInfo(where, true);
	_Post(target, false, drop);
}


// #pragma mark - Window management


surface_id
SdlDisplay::_CreateSurface(const SurfaceOptions& options)
{
	auto surface = std::make_unique<Surface>();
	surface->options = options;
	surface->frame = options.frame;
	surface->FitImage(options.frame);

	uint32 flags = SDL_WINDOW_HIDDEN;
	if (options.popup) {
		flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU
			| SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
	} else if (options.resizable)
		flags |= SDL_WINDOW_RESIZABLE;
	// Window managers keep dialogs above the program's windows.
	if (options.modal)
		SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
	surface->window = SDL_CreateWindow(options.title.c_str(),
		int(options.frame.left), int(options.frame.top), surface->width,
		surface->height, flags);
	if (options.modal)
		SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
	if (surface->window == nullptr)
		return B_ERROR;
	if (fIcon != nullptr)
		SDL_SetWindowIcon(surface->window, fIcon);
	surface->windowID = SDL_GetWindowID(surface->window);
	surface->x11Window = NativeDesktop::X11Window(surface->window);

	std::lock_guard<std::mutex> lock(fLock);
	surface->id = fNextID++;
	const surface_id id = surface->id;
	fByWindowID[surface->windowID] = id;
	fStack.push_back(id);
	fSurfaces[id] = std::move(surface);
	return id;
}


void
SdlDisplay::_DestroySurface(surface_id id)
{
	Surface* surface = _Find(id);
	if (surface == nullptr)
		return;
	if (surface->visible)
		_SetVisible(id, false);
	SDL_Window* window = surface->window;
	fByWindowID.erase(surface->windowID);
	fStack.erase(std::remove(fStack.begin(), fStack.end(), id), fStack.end());
	if (fCapture == id)
		_SetCapture(0);
	if (fPressed == id)
		fPressed = 0;
	if (fHover == id)
		fHover = 0;
	{
		std::lock_guard<std::mutex> lock(fLock);
		fSurfaces.erase(id);
	}
	fFramesShown.notify_all();
	fStateChanged.notify_all();
	SDL_DestroyWindow(window);
}


void
SdlDisplay::_SetVisible(surface_id id, bool visible)
{
	Surface* surface = _Find(id);
	if (surface == nullptr || surface->visible == visible)
		return;
	surface->visible = visible;
	if (!visible) {
		SDL_HideWindow(surface->window);
		if (fCapture == id)
			_SetCapture(0);
		if (fPressed == id)
			fPressed = 0;
		if (fActive == id)
			_ActivateTopmost();
		else if (Surface* active = _Find(fActive))
			_Focus(active);
		// Told once the pointer a hidden menu held is let go, so that the
		// next click is the desktop's again.
		_ShowShown(surface);
		return;
	}
	_ShowShown(surface);

	Surface* previous = _Find(fActive);
	if (surface->options.modal && previous != nullptr)
		SDL_SetWindowModalFor(surface->window, previous->window);
	SDL_ShowWindow(surface->window);
	_MarkAllDirty(surface);
	_Raise(surface);
	if (surface->TakesFocus())
		_Activate(id);
	else if (previous != nullptr) {
		// A popup leaves the keyboard focus where it was (SDL hands it
		// the focus when no window manager runs).
		_Focus(previous);
	}
}


void
SdlDisplay::_SetFrame(surface_id id, BRect frame)
{
	Surface* surface = _Find(id);
	if (surface == nullptr)
		return;
	const BRect old = surface->frame;
	surface->frame = frame;
	if (frame.LeftTop() != old.LeftTop())
		SDL_SetWindowPosition(surface->window, int(frame.left),
			int(frame.top));
	if (frame.Width() != old.Width() || frame.Height() != old.Height()) {
		SDL_SetWindowSize(surface->window,
			std::max<int>(1, frame.IntegerWidth() + 1),
			std::max<int>(1, frame.IntegerHeight() + 1));
	}
}


void
SdlDisplay::_Activate(surface_id id)
{
	Surface* surface = _Find(id);
	if (surface == nullptr || !surface->visible)
		return;
	_Raise(surface);
	if (!surface->TakesFocus())
		return;
	// The modal window keeps its place above the program's windows and
	// the keyboard.
	if (Surface* modal = _TopModal(); modal != nullptr && modal != surface)
		surface = modal;
	_Raise(surface);
	_Focus(surface);
	_SetActive(surface->id);
}


void
SdlDisplay::_SetActive(surface_id id)
{
	if (id == fActive)
		return;
	auto tell = [this](surface_id which, bool active) {
		Surface* surface = _Find(which);
		if (surface == nullptr)
			return;
		BMessage message(B_WINDOW_ACTIVATED);
		message.AddInt64("when", system_time());
		message.AddBool("active", active);
		_Post(surface, false, message);
	};
	tell(fActive, false);
	fActive = id;
	tell(fActive, true);
}


void
SdlDisplay::_ActivateTopmost()
{
	for (surface_id id : fStack) {
		Surface* surface = _Find(id);
		if (id != fActive && surface->visible && surface->TakesFocus()) {
			_Activate(id);
			return;
		}
	}
	_SetActive(0);
}


void
SdlDisplay::_Raise(Surface* surface)
{
	auto found = std::find(fStack.begin(), fStack.end(), surface->id);
	if (found != fStack.end())
		std::rotate(fStack.begin(), found, found + 1);
	SDL_RaiseWindow(surface->window);
	// Popups lie above every window, whatever was raised last.
	if (!surface->Popup()) {
		for (surface_id id : fStack) {
			Surface* popup = _Find(id);
			if (popup->visible && popup->Popup())
				SDL_RaiseWindow(popup->window);
		}
	}
}


void
SdlDisplay::_Focus(Surface* surface)
{
	if (surface->visible && surface->TakesFocus())
		SDL_SetWindowInputFocus(surface->window);
}


void
SdlDisplay::_SetCapture(surface_id id)
{
	Surface* previous = _Find(fCapture);
	Surface* surface = _Find(id);
	if (surface == previous)
		return;
	// The whole desktop's pointer, so that a click outside the program
	// reaches the surface too.
	if (previous != nullptr) {
		if (fNative != nullptr)
			fNative->UngrabPointer();
		else
			SDL_CaptureMouse(SDL_FALSE);
	}
	fCapture = surface != nullptr ? surface->id : 0;
	fGrabPending = false;
	if (surface != nullptr && fNative != nullptr)
		_HoldPointer();
	else if (surface != nullptr)
		SDL_CaptureMouse(SDL_TRUE);
	_ShowCapture();
}


void
SdlDisplay::_ShowShown(Surface* surface)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		surface->shown = surface->visible;
	}
	fStateChanged.notify_all();
}


bool
SdlDisplay::_HoldPointer()
{
	Surface* surface = _Find(fCapture);
	if (surface == nullptr) {
		fGrabPending = false;
		return false;
	}
	// Should the server refuse, the surface still gets every move over
	// the program's own windows: nothing more to do. While another
	// client holds the pointer, it is asked for again after the next
	// events.
	fGrabPending = fNative->GrabPointer(surface->window) == B_BUSY;
	return !fGrabPending;
}


void
SdlDisplay::_ShowCapture()
{
	// Told once the server holds the pointer, or let go of it.
	{
		std::lock_guard<std::mutex> lock(fLock);
		fCaptureShown = fGrabPending ? 0 : fCapture;
	}
	fStateChanged.notify_all();
}


// #pragma mark - Lookups


SdlDisplay::Surface*
SdlDisplay::_Find(surface_id id)
{
	auto found = fSurfaces.find(id);
	return found != fSurfaces.end() ? found->second.get() : nullptr;
}


SdlDisplay::Surface*
SdlDisplay::_FindByWindowID(uint32 windowID)
{
	auto found = fByWindowID.find(windowID);
	return found != fByWindowID.end() ? _Find(found->second) : nullptr;
}


SdlDisplay::Surface*
SdlDisplay::_FindByX11Window(uint64 window)
{
	if (window == 0)
		return nullptr;
	for (auto& [id, surface] : fSurfaces) {
		if (surface->x11Window == window)
			return surface.get();
	}
	return nullptr;
}


SdlDisplay::Surface*
SdlDisplay::_SurfaceAt(BPoint screen)
{
	for (int pass = 0; pass < 2; pass++) {
		const bool popups = pass == 0;
		for (surface_id id : fStack) {
			Surface* surface = _Find(id);
			if (!surface->visible || surface->Popup() != popups)
				continue;
			int width = 0;
			int height = 0;
			SDL_GetWindowSize(surface->window, &width, &height);
			const BPoint origin = _Origin(surface);
			if (BRect(origin.x, origin.y, origin.x + width - 1,
					origin.y + height - 1).Contains(screen)) {
				return surface;
			}
		}
	}
	return nullptr;
}


SdlDisplay::Surface*
SdlDisplay::_TopModal()
{
	for (surface_id id : fStack) {
		Surface* surface = _Find(id);
		if (surface->visible && surface->options.modal && !surface->Popup())
			return surface;
	}
	return nullptr;
}


SdlDisplay::Surface*
SdlDisplay::_KeyTarget(uint32 windowID)
{
	for (surface_id id : fStack) {
		Surface* surface = _Find(id);
		if (surface->visible && surface->Popup())
			return surface;
	}
	if (Surface* modal = _TopModal())
		return modal;
	if (Surface* active = _Find(fActive))
		return active;
	return _FindByWindowID(windowID);
}


bool
SdlDisplay::_BlockedByModal(Surface* surface)
{
	Surface* modal = _TopModal();
	return modal != nullptr && modal != surface && !surface->Popup();
}


BPoint
SdlDisplay::_ScreenPoint(uint32 windowID, int32 x, int32 y)
{
	SDL_Window* window = SDL_GetWindowFromID(windowID);
	if (window == nullptr) {
		int globalX = 0;
		int globalY = 0;
		SDL_GetGlobalMouseState(&globalX, &globalY);
		return BPoint(globalX, globalY);
	}
	int left = 0;
	int top = 0;
	SDL_GetWindowPosition(window, &left, &top);
	return BPoint(left + x, top + y);
}


BPoint
SdlDisplay::_Origin(Surface* surface)
{
	int left = 0;
	int top = 0;
	SDL_GetWindowPosition(surface->window, &left, &top);
	return BPoint(left, top);
}


bigtime_t
SdlDisplay::_When(uint32 timestamp) const
{
	return fTimeBase + bigtime_t(timestamp) * 1000;
}


uint32
SdlDisplay::_HeldModifiers() const
{
	return SdlKeyboard::Modifiers(fModState);
}


// #pragma mark - Messages


void
SdlDisplay::_Post(Surface* surface, bool toFocus, BMessage message)
{
	fPoster->Post(toFocus ? surface->options.focus : surface->options.window,
		std::move(message));
}


void
SdlDisplay::_PostMouse(Surface* surface, uint32 what, BPoint screen,
	int32 clicks, bigtime_t when)
{
	const BPoint where = screen - _Origin(surface);
	const uint32 modifiers = _HeldModifiers();
	BMessage message(what);
	message.AddInt64("when", when);
	message.AddPoint("where", where);
	message.AddInt32("buttons", int32(fButtons));
	message.AddInt32("modifiers", int32(modifiers));
	if (what == B_MOUSE_DOWN)
		message.AddInt32("clicks", clicks);
	if (surface->options.mouseHistory) {
		message.AddInt64("be:serial", surface->options.mouseHistory->Record(
			what, where, fButtons, modifiers));
	}
	_Post(surface, false, message);
}


void
SdlDisplay::_PostKey(Surface* surface, uint32 what, int32 key,
	int32 rawChar, const std::string& bytes, uint32 modifiers,
	bigtime_t when)
{
	BMessage message(what);
	message.AddInt64("when", when);
	message.AddInt32("modifiers", int32(modifiers));
	message.AddInt32("key", key);
	message.AddInt32("raw_char", rawChar);
	message.AddString("bytes", bytes.c_str());
	for (char byte : bytes)
		message.AddInt8("byte", int8(byte));
	_Post(surface, true, message);
}


void
SdlDisplay::_PostText(Surface* surface, const char* text, bigtime_t when)
{
	const uint32 modifiers = _HeldModifiers();
	while (*text != '\0') {
		const int32 length = utf8_char_length(text);
		const std::string bytes(text, size_t(length));
		// A character a key of the US layout types reads as that key.
		int32 key = 0;
		char rawChar = 0;
		bool shifted = false;
		if (length != 1 || !KeyMap::KeyFor(text[0], &key, &rawChar, &shifted)) {
			key = 0;
			rawChar = text[0];
		}
		_PostKey(surface, B_KEY_DOWN, key, uint8(rawChar), bytes, modifiers,
			when);
		_PostKey(surface, B_KEY_UP, key, uint8(rawChar), bytes, modifiers,
			when);
		text += length;
	}
}


// #pragma mark - The clipboard


status_t
SdlDisplay::_SetClipboard(const BMessage& data)
{
	const void* bytes = nullptr;
	ssize_t size = 0;
	std::string text;
	if (data.FindData(kTextType, B_MIME_TYPE, &bytes, &size) == B_OK
		&& size > 0) {
		text.assign(static_cast<const char*>(bytes), size_t(size));
	}
	if (SDL_SetClipboardText(text.c_str()) != 0)
		return B_ERROR;
	// SDL may leave the claim on the selection in its output buffer; a
	// question to the server sends it, so that the text is the desktop's
	// before this returns.
	SDL_HasClipboardText();
	// Other programs see the text; this one gets back all it put there
	// for as long as the text is still its own.
	fClipboard = data;
	fClipboardText = text;
	fOwnsClipboard = true;
	return B_OK;
}


status_t
SdlDisplay::_GetClipboard(BMessage* data)
{
	char* copied = SDL_GetClipboardText();
	const std::string text = copied != nullptr ? copied : "";
	SDL_free(copied);
	if (fOwnsClipboard && text == fClipboardText) {
		*data = fClipboard;
		return B_OK;
	}
	fOwnsClipboard = false;
	*data = BMessage();
	if (!text.empty())
		return data->AddData(kTextType, B_MIME_TYPE, text.data(),
			ssize_t(text.size()));
	return B_OK;
}

}	// namespace BPrivate
