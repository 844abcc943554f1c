// A window's pixels shown through a renderer of the window's own, at the
// window's full size in pixels. Where SDL itself counts in units and draws
// at the desktop's scale (Wayland at a scale above 1), its window surface
// holds only a pixel a unit and would blow the picture up; a texture of
// the image's own pixels, drawn over the whole window, keeps it sharp.
// The display's thread alone uses it.
#ifndef _PELKO_SDL_RENDERED_SURFACE_H
#define _PELKO_SDL_RENDERED_SURFACE_H

#include <Rect.h>
#include <SupportDefs.h>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace BPrivate {

class SurfaceImage;

class SdlRenderedSurface {
public:
	// Nothing shows when SDL has no renderer for the window (InitCheck).
	explicit				SdlRenderedSurface(SDL_Window* window);
							~SdlRenderedSurface();
							SdlRenderedSurface(const SdlRenderedSurface&)
								= delete;
			SdlRenderedSurface& operator=(const SdlRenderedSurface&) = delete;

			status_t		InitCheck();

	// Takes the image's dirty pixels (all of them when the image's size
	// changed); called with the image guarded.
			void			Take(const SurfaceImage& image, BRect dirty);
	// Puts the picture on the window.
			void			Show();

private:
			SDL_Window*		fWindow;
			SDL_Renderer*	fRenderer = nullptr;
			SDL_Texture*	fTexture = nullptr;
			int32			fWidth = 0;
			int32			fHeight = 0;
};

}	// namespace BPrivate

#endif	// _PELKO_SDL_RENDERED_SURFACE_H
