// A display's own copy of a window's pixels: it follows the surface's
// size, takes the changed part of each frame the window presents, and
// keeps the part not yet on the screen. Pixels are 0x00RRGGBB, rows one
// image width apart. Frames and the dirty part a window presents are in
// units, the rest in pixels: a unit is Scale() pixels each way. Not
// locked: its display guards it.
#ifndef _PELKO_SURFACE_IMAGE_H
#define _PELKO_SURFACE_IMAGE_H

#include <vector>

#include <Rect.h>
#include <SupportDefs.h>

#include "Display.h"

namespace BPrivate {

class SurfaceImage {
public:
	// Where a frame shows before the window has drawn it, and where a
	// window made larger has not drawn yet.
	static constexpr uint32	kUndrawnRGB = 0xffffff;

	// Pixels a unit, each way (at least 1); set before the first Fit.
			void			SetScale(int32 scale);
			int32			Scale() const { return fScale; }

	// The size of frame (at least one unit each way), keeping the pixels
	// both sizes share; all of it counts as changed.
			void			Fit(BRect frame);
	// Copies the part dirty (surface units, inclusive) of image that
	// lies in both; the pixels copied, invalid when none.
			BRect			Copy(const FrameImage& image, BRect dirty);

			int32			Width() const { return fWidth; }
			int32			Height() const { return fHeight; }
			const uint32*	Bits() const { return fPixels.data(); }
	// False outside the image.
			bool			PixelAt(int32 x, int32 y, uint32* rgb) const;
	// Whether the window presented any frame yet.
			bool			Presented() const { return fPresented; }

	// The part changed since it was last taken, within the image.
			BRect			Dirty() const { return fDirty; }
			void			MarkAllDirty();
			BRect			TakeDirty(BRect within);

private:
			std::vector<uint32> fPixels;
			int32			fWidth = 0;
			int32			fHeight = 0;
			int32			fScale = 1;
			BRect			fDirty;
			bool			fPresented = false;
};

}	// namespace BPrivate

#endif	// _PELKO_SURFACE_IMAGE_H
