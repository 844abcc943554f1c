#include "SdlRenderedSurface.h"

#include <SDL.h>

#include <Errors.h>

#include "SurfaceImage.h"

namespace BPrivate {

SdlRenderedSurface::SdlRenderedSurface(SDL_Window* window)
	:
	fWindow(window)
{
}


SdlRenderedSurface::~SdlRenderedSurface()
{
	if (fTexture != nullptr)
		SDL_DestroyTexture(fTexture);
	if (fRenderer != nullptr)
		SDL_DestroyRenderer(fRenderer);
}


status_t
SdlRenderedSurface::InitCheck()
{
	// Made once the window has the size it first shows at: SDL makes the
	// window's drawable with the renderer, and does not follow every
	// change of size made before the window is on the screen.
	if (fRenderer == nullptr && fWindow != nullptr)
		fRenderer = SDL_CreateRenderer(fWindow, -1, 0);
	return fRenderer != nullptr ? B_OK : B_ERROR;
}


void
SdlRenderedSurface::Take(const SurfaceImage& image, BRect dirty)
{
	if (InitCheck() != B_OK)
		return;
	if (image.Width() != fWidth || image.Height() != fHeight) {
		if (fTexture != nullptr)
			SDL_DestroyTexture(fTexture);
		fTexture = SDL_CreateTexture(fRenderer, SDL_PIXELFORMAT_RGB888,
			SDL_TEXTUREACCESS_STREAMING, image.Width(), image.Height());
		fWidth = fTexture != nullptr ? image.Width() : 0;
		fHeight = fTexture != nullptr ? image.Height() : 0;
		dirty = BRect(0, 0, image.Width() - 1, image.Height() - 1);
	}
	if (fTexture == nullptr || !dirty.IsValid())
		return;
	SDL_Rect rect;
	rect.x = int(dirty.left);
	rect.y = int(dirty.top);
	rect.w = int(dirty.right) - rect.x + 1;
	rect.h = int(dirty.bottom) - rect.y + 1;
	const uint32* pixels = image.Bits() + size_t(rect.y) * size_t(image.Width())
		+ size_t(rect.x);
	SDL_UpdateTexture(fTexture, &rect, pixels, image.Width() * 4);
}


void
SdlRenderedSurface::Show()
{
	if (fRenderer == nullptr || fTexture == nullptr)
		return;
	// The whole window as it is now: the renderer learns of a new size
	// only from an event that may come after this frame.
	SDL_RenderSetViewport(fRenderer, nullptr);
	SDL_RenderCopy(fRenderer, fTexture, nullptr, nullptr);
	SDL_RenderPresent(fRenderer);
}

}	// namespace BPrivate
