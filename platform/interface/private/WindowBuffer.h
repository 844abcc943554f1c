// The image a window draws its views into: one cairo image surface with
// its drawing context, sized to the window's content.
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

	// A new image of that size (white); false when cairo could not make
	// one, which leaves the buffer empty.
			bool			SetSize(int32 width, int32 height);
			int32			Width() const { return fWidth; }
			int32			Height() const { return fHeight; }

	// NULL while the buffer is empty.
			cairo_t*		Context() const { return fContext; }
	// The pixels as the display takes them; finishes cairo's drawing.
			FrameImage		Image();

private:
			void			_Release();

			cairo_surface_t* fSurface = nullptr;
			cairo_t*		fContext = nullptr;
			int32			fWidth = 0;
			int32			fHeight = 0;
};

}	// namespace BPrivate

#endif	// _PELKO_WINDOW_BUFFER_H
