/*
 * Gets from SDL the X11 connection, window and events beneath it, turning away whatever SDL
 * reports as another subsystem, and prepares blank client messages that callers send themselves.
 */
#include "X11Access.h"

#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
namespace BPrivate {

const char* const kRenamedDropSteps[4] = {
	"_PELKO_XDND_ENTER",
	"_PELKO_XDND_POSITION",
	"_PELKO_XDND_LEAVE",
	"_PELKO_XDND_DROP",
};


bool
x11_window(SDL_Window* window, Display** display, Window* xWindow)
{
	if (window == nullptr)
		return false;
	SDL_SysWMinfo info;
	// SDL checks this version to learn which layout of info the caller was built with; left unset,
	// the query below fails.
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(window, &info)
		|| info.subsystem != SDL_SYSWM_X11) {
		return false;
	}
	*display = info.info.x11.display;
	*xWindow = info.info.x11.window;
	return true;
}


const XEvent*
x11_event(const SDL_SysWMmsg* message)
{
	if (message == nullptr || message->subsystem != SDL_SYSWM_X11)
		return nullptr;
	// Points into SDL's message, so it must not be kept longer than that message lives.
	return &message->msg.x11.event;
}


XEvent
client_message(Display* display, Window window, Atom type, int format)
{
	XEvent event;
	std::memset(&event, 0, sizeof(event));
	event.xclient.type = ClientMessage;
	event.xclient.display = display;
	event.xclient.window = window;
	event.xclient.message_type = type;
	event.xclient.format = format;
	return event;
}

}	// namespace BPrivate
#endif
