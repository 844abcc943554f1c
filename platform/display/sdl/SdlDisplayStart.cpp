#include "SdlDisplay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

#include <SDL.h>

#include <OS.h>

#include "AppIcon.h"
#include "DesktopScale.h"
#include "MessagePoster.h"
#include "NativeDesktop.h"
#include "SdlPointerHold.h"
#include "SdlRenderedSurface.h"
#include "UriList.h"
#include "X11Monitor.h"

namespace BPrivate {

namespace {

// A variable of the environment that is set and not empty, else nullptr.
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


std::shared_future<std::string> sStart;


// A program that ends while SDL is still starting must not tear the X
// library down under it: the end waits for the start (the display's
// thread then waits for events, touching nothing). The display itself is
// never destroyed (see Display.cpp).
void
wait_for_start_at_exit(std::shared_future<std::string> start)
{
	sStart = std::move(start);
	std::atexit([] { sStart.wait(); });
}

}	// namespace


status_t
SdlDisplay::Open(std::unique_ptr<SdlDisplay>* display, std::string* reason)
{
	if (display == nullptr)
		return B_BAD_VALUE;
	std::unique_ptr<SdlDisplay> opened(new SdlDisplay());
	// The launcher's startup notification is the program's alone: the
	// programs it starts in turn start notifications of their own.
	if (const char* startup = environment("DESKTOP_STARTUP_ID")) {
		opened->fStartupID = startup;
		unsetenv("DESKTOP_STARTUP_ID");
	}
	opened->fPoster = std::make_unique<MessagePoster>();
	// Before any thread of the display's uses the X library.
	X11Monitor::PrepareThreads();
	std::future<std::string> failure = opened->fOpened.get_future();
	opened->fThread = std::thread(&SdlDisplay::_Run, opened.get());
	// Where the windows may be made while SDL starts, Open answers at once;
	// a failure of SDL's own comes later and ends the program (_GiveUp).
	opened->fEarly = opened->_ReadX11Server();
	opened->fScaleChosen.set_value(opened->fEarly);
	if (opened->fEarly) {
		wait_for_start_at_exit(failure.share());
		*display = std::move(opened);
		return B_OK;
	}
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


void
SdlDisplay::_Run()
{
	const std::string failure = _Initialize();
	fOpened.set_value(failure);
	if (!failure.empty()) {
		if (fEarlyAnswered)
			_GiveUp(failure);
		return;
	}
	_Loop();
	_Shutdown();
}


// The X server answers: the scale, the screen and the windows need not
// wait for SDL (see X11Monitor.h). Not where the user chose SDL's driver,
// nor on Wayland, whose scale only SDL can tell.
bool
SdlDisplay::_ReadX11Server()
{
	if (environment("SDL_VIDEODRIVER") != nullptr
		|| environment("DISPLAY") == nullptr) {
		return false;
	}
	X11Monitor monitor;
	if (!monitor.Read() || !monitor.IsSingle())
		return false;
	fScale = DesktopScale::Chosen(environment("GDK_SCALE"),
		monitor.Resources().c_str());
	fUnits = DesktopUnits(fScale);
	fEarlyScreen = fUnits.ToFrame(monitor.Left(), monitor.Top(),
		monitor.Width(), monitor.Height());
	fProbe.PublishDriver("x11");
	return true;
}


// Open has answered already, and the program builds its windows on a
// display that cannot show them: it ends as it would have when Open
// failed, with the reason on standard error. Nothing is written yet.
void
SdlDisplay::_GiveUp(const std::string& failure)
{
	std::fprintf(stderr, "%s: %s\n", program_invocation_short_name,
		failure.c_str());
	std::fflush(stderr);
	std::_Exit(1);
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
	// Open has decided by now whether it read the X server itself; it
	// answers at once when it did, and a failure is then told here.
	fEarlyAnswered = fScaleChosen.get_future().get();
	if (!failure.empty()) {
		// What SDL set up on the way goes again.
		SDL_Quit();
		return failure;
	}
	const char* driver = SDL_GetCurrentVideoDriver();
	if (fEarlyAnswered && (driver == nullptr
			|| std::strcmp(driver, "x11") != 0)) {
		SDL_Quit();
		return "cannot open the display: SDL did not start on the X server";
	}
	fTimeBase = system_time() - bigtime_t(SDL_GetTicks64()) * 1000;
	if (!fCommands.Start()) {
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return "cannot open the display: SDL has no room for its events";
	}

	// On X11 the windows' pixels go straight to the server; a renderer
	// would first start OpenGL, which costs more than it saves here.
	if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
		SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
		// The held pointer's events come from a thread of the hold's own
		// and are handled in turn with the commands.
		fNative = std::make_unique<NativeDesktop>(
			[this](const NativeDesktop::PointerEvent& event) {
				fCommands.Queue([this, event] { _NativePointer(event); });
			});
		SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
	}
	fHold = std::make_unique<SdlPointerHold>(fNative.get());
	fProbe.PublishDriver(driver != nullptr ? driver : "");
	if (!fEarlyAnswered)
		_ChooseScale(driver);
	_AcceptDrops();
	SDL_StartTextInput();

	if (AppIcon::Load(&fIconPixels)) {
		fIcon = SDL_CreateRGBSurfaceWithFormatFrom(fIconPixels.data(),
			AppIcon::kSize, AppIcon::kSize, 32, AppIcon::kSize * 4,
			SDL_PIXELFORMAT_ARGB8888);
	}
	return std::string();
}


// On X11 SDL counts in pixels and the display draws at the scale the
// session asks for. On Wayland the compositor tells SDL the output's
// scale and SDL counts in units: the one way to learn the scale is a
// window that asks for the high density, and the pixels then go through
// a renderer (see SdlRenderedSurface.h).
void
SdlDisplay::_ChooseScale(const char* driver)
{
	if (driver != nullptr && std::strcmp(driver, "wayland") == 0) {
		fScale = _WaylandScale();
		fUnits = DesktopUnits(1);
		return;
	}
	// The X resources take a connection of their own: asked for only
	// when GDK_SCALE does not decide.
	const char* gdkScale = environment("GDK_SCALE");
	std::string resources;
	if (DesktopScale::FromGdkScale(gdkScale) == 0)
		NativeDesktop::ResourceText(&resources);
	fScale = DesktopScale::Chosen(gdkScale, resources.c_str());
	fUnits = DesktopUnits(fScale);
}


int32
SdlDisplay::_WaylandScale()
{
	SDL_Window* probe = SDL_CreateWindow("", 0, 0, 64, 64,
		SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
	if (probe == nullptr)
		return 1;
	int width = 0;
	int height = 0;
	int pixels = 0;
	SDL_GetWindowSize(probe, &width, &height);
	SDL_GetWindowSizeInPixels(probe, &pixels, &height);
	const int32 scale = width > 0 ? DesktopScale::Chosen(nullptr, nullptr,
		int32((pixels + width / 2) / width)) : 1;
	// Without a renderer the window surface's one pixel a unit is all
	// there is: the compositor then scales the windows up itself.
	const bool rendered = scale > 1
		&& SdlRenderedSurface(probe).InitCheck() == B_OK;
	SDL_DestroyWindow(probe);
	return rendered ? scale : 1;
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
	fDrops.SetHostname(UriList::Hostname());
	SDL_EventState(SDL_DROPTEXT, SDL_ENABLE);
	SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
	SDL_EventState(SDL_DROPBEGIN, SDL_DISABLE);
	SDL_EventState(SDL_DROPCOMPLETE, SDL_DISABLE);
}

}	// namespace BPrivate
