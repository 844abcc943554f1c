#include "X11Monitor.h"

#include <cstdlib>

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#	include <X11/Xlib.h>
#	include <X11/extensions/Xrandr.h>
#endif

namespace BPrivate {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// SDL counts the monitors with XRandR from version 1.3 on, unless told
// not to use it at all.
bool
counts_with_xrandr(Display* display)
{
	const char* hint = std::getenv("SDL_VIDEO_X11_XRANDR");
	if (hint != nullptr)
		return false;
	int event = 0;
	int error = 0;
	int major = 0;
	int minor = 0;
	return XRRQueryExtension(display, &event, &error)
		&& XRRQueryVersion(display, &major, &minor)
		&& (major > 1 || (major == 1 && minor >= 3));
}


XRRScreenResources*
screen_resources(Display* display, int screen)
{
	XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display,
		RootWindow(display, screen));
	if (resources != nullptr && resources->noutput > 0)
		return resources;
	if (resources != nullptr)
		XRRFreeScreenResources(resources);
	return XRRGetScreenResources(display, RootWindow(display, screen));
}


// The size of the crtc's mode as the monitor shows it: turned a quarter
// either way, its width is the height.
bool
mode_size(const XRRScreenResources* resources, const XRRCrtcInfo* crtc,
	int32* width, int32* height)
{
	for (int i = 0; i < resources->nmode; i++) {
		const XRRModeInfo& mode = resources->modes[i];
		if (mode.id != crtc->mode)
			continue;
		const bool turned = (crtc->rotation & (RR_Rotate_90 | RR_Rotate_270))
			!= 0;
		*width = int32(turned ? mode.height : mode.width);
		*height = int32(turned ? mode.width : mode.height);
		return true;
	}
	return false;
}


// Every output SDL takes for a monitor (one with a crtc, not known to be
// disconnected, on any of the server's screens) counts; the bounds are
// the last one's.
bool
counts_one(Display* display, int32* left, int32* top, int32* width,
	int32* height)
{
	int monitors = 0;
	bool sized = false;
	for (int screen = 0; screen < ScreenCount(display); screen++) {
		XRRScreenResources* resources = screen_resources(display, screen);
		if (resources == nullptr)
			continue;
		for (int i = 0; i < resources->noutput; i++) {
			XRROutputInfo* output = XRRGetOutputInfo(display, resources,
				resources->outputs[i]);
			if (output == nullptr)
				continue;
			XRRCrtcInfo* crtc = output->crtc != 0
					&& output->connection != RR_Disconnected
				? XRRGetCrtcInfo(display, resources, output->crtc) : nullptr;
			if (crtc != nullptr) {
				monitors++;
				*left = crtc->x;
				*top = crtc->y;
				sized = mode_size(resources, crtc, width, height);
				XRRFreeCrtcInfo(crtc);
			}
			XRRFreeOutputInfo(output);
		}
		XRRFreeScreenResources(resources);
	}
	return monitors == 1 && sized && *width > 0 && *height > 0;
}

}	// namespace
#endif


bool X11Monitor::sThreadsSafe = false;


void
X11Monitor::PrepareThreads()
{
#if defined(SDL_VIDEO_DRIVER_X11)
	sThreadsSafe = XInitThreads() != 0;
#endif
}


bool
X11Monitor::Read()
{
#if defined(SDL_VIDEO_DRIVER_X11)
	if (!sThreadsSafe)
		return false;
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr)
		return false;
	if (const char* resources = XResourceManagerString(display))
		fResources = resources;
	fSingle = counts_with_xrandr(display)
		&& counts_one(display, &fLeft, &fTop, &fWidth, &fHeight);
	XCloseDisplay(display);
	return true;
#else
	return false;
#endif
}

}	// namespace BPrivate
