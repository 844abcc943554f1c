// What the desktop display publishes for the desktop tests and the
// benchmarks, and the waits on it: the surfaces shown, the frames put on
// the screen, the surface that holds the pointer. The display's thread
// publishes; any thread waits.
#ifndef _PELKO_SDL_DISPLAY_PROBE_H
#define _PELKO_SDL_DISPLAY_PROBE_H

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include <Display.h>
#include <SupportDefs.h>

namespace BPrivate {

class SdlDisplayProbe {
public:
	// sync waits until the display has done all it was asked so far, the
	// desktop has had every request that made, and every frame presented
	// so far is on the screen.
	explicit				SdlDisplayProbe(std::function<void()> sync);

	// --- The display's thread ---
			void			PublishSurface(surface_id id, uint64 x11Window);
			void			PublishShown(surface_id id, bool shown);
			void			PublishFrameShown(surface_id id);
			void			PublishGone(surface_id id);
	// 0 while no surface holds the pointer, or while the hold waits for
	// another client to let it go.
			void			PublishCapture(surface_id id);
			void			PublishDriver(const std::string& name);

	// --- The tests; timeouts in microseconds ---
			void			Sync();
	// Until the surface has put count frames on the screen in all; false
	// when it has not in time or is gone.
			bool			WaitForFrames(surface_id id, int32 count,
								bigtime_t timeout);
	// Until a surface holds the pointer, and which; 0 when none did.
			surface_id		WaitForCapture(bigtime_t timeout);
	// Until no surface holds the pointer (once a release asked for has
	// been carried out); false when one still does.
			bool			WaitForRelease(bigtime_t timeout);
	// Until the surface is hidden or gone; false when it still shows.
			bool			WaitForHidden(surface_id id, bigtime_t timeout);
	// The X11 window that shows the surface; 0 when unknown or not on X11.
			uint64			X11Window(surface_id id);
	// SDL's name of the desktop in use ("x11", "wayland").
			std::string		DriverName();

private:
	struct Surface {
		uint64		x11Window = 0;
		bool		shown = false;
		int32		framesShown = 0;
	};

			std::function<void()> fSync;
			std::mutex		fLock;
			std::condition_variable fChanged;
			std::map<surface_id, Surface> fSurfaces;
			surface_id		fCapture = 0;
			std::string		fDriver;
};

}	// namespace BPrivate

#endif	// _PELKO_SDL_DISPLAY_PROBE_H
