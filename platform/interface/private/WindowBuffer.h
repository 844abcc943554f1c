// The image a window draws its views into: one cairo image surface with
// its drawing context, sized to the window's content. Views draw in the
// window's units; the surface holds the display's scale of pixels a unit
// each way (cairo's device scale), so that text and lines come out sharp
// on a high-density screen.
#ifndef _PELKO_WINDOW_BUFFER_H
#define _PELKO_WINDOW_BUFFER_H

#include <cairo.h>

#include <Display.h>
#include <SupportDefs.h>

namespace BPrivate {

class WindowBuffer {
public:
							WindowBuffer() = default;
							~WindowBuffer();
							WindowBuffer(const WindowBuffer&) = delete;
			WindowBuffer&	operator=(const WindowBuffer&) = delete;

	// A new image of that size in units (white), scale pixels a unit;
	// false when cairo could not make one, which leaves the buffer empty.
			bool			SetSize(int32 width, int32 height,
								int32 scale = 1);
			int32			Width() const { return fWidth; }
			int32			Height() const { return fHeight; }
			int32			Scale() const { return fScale; }

	// NULL while the buffer is empty.
			cairo_t*		Context() const { return fContext; }
	// The pixels as the display takes them (Scale() a unit); finishes
	// cairo's drawing.
			FrameImage		Image();

private:
			void			_Release();

			cairo_surface_t* fSurface = nullptr;
			cairo_t*		fContext = nullptr;
			int32			fWidth = 0;
			int32			fHeight = 0;
			int32			fScale = 1;
};

}	// namespace BPrivate

#endif	// _PELKO_WINDOW_BUFFER_H
