/*
 * Holds a window's pixels in one vector and tracks a single rectangle of change. Fit sizes the
 * buffer, Copy merges each copied part into fDirty, and TakeDirty hands that out and clears it.
 * Fit has to come before Copy, because an image of size zero takes no pixels.
 */
#include "SurfaceImage.h"

#include <algorithm>

namespace BPrivate {

void
SurfaceImage::SetScale(int32 scale)
{
	fScale = std::max<int32>(1, scale);
}


void
SurfaceImage::Fit(BRect frame)
{
	const int32 width = std::max<int32>(1, frame.IntegerWidth() + 1) * fScale;
	const int32 height = std::max<int32>(1, frame.IntegerHeight() + 1)
		* fScale;
	// A window that only moved ends here, with its pixels and fDirty untouched.
	if (width == fWidth && height == fHeight)
		return;
	std::vector<uint32> fitted(size_t(width) * size_t(height), kUndrawnRGB);
	for (int32 y = 0; y < std::min(fHeight, height); y++) {
		std::copy_n(fPixels.begin() + size_t(y) * size_t(fWidth),
			std::min(fWidth, width),
			fitted.begin() + size_t(y) * size_t(width));
	}
	fPixels.swap(fitted);
	fWidth = width;
	fHeight = height;
	MarkAllDirty();
}


BRect
SurfaceImage::Copy(const FrameImage& image, BRect dirty)
{
	if (image.bits == nullptr || !dirty.IsValid())
		return BRect();
	// Every pixel of each unit the rectangle touches; the window's own
	// rectangles lie within its bounds, anything else is cut to the image.
	const auto pixel = [this](float unit, int64 within) {
		// Clamping while still a float keeps a huge coordinate from overflowing the integer; one
		// unit past either edge is enough for the cuts below.
		const int64 limit = within / fScale + 1;
		return int64(std::clamp<float>(unit, -1.0f, float(limit))) * fScale;
	};
	const int32 left = int32(std::max<int64>(0, pixel(dirty.left, fWidth)));
	const int32 top = int32(std::max<int64>(0, pixel(dirty.top, fHeight)));
	// The right edge is the last pixel of its unit: at scale 2, unit 3 covers pixels 6 and 7.
	const int32 right = int32(std::min<int64>({
		pixel(dirty.right, fWidth) + fScale - 1, image.width - 1,
		fWidth - 1 }));
	const int32 bottom = int32(std::min<int64>({
		pixel(dirty.bottom, fHeight) + fScale - 1, image.height - 1,
		fHeight - 1 }));
	if (left > right || top > bottom)
		return BRect();
	for (int32 y = top; y <= bottom; y++) {
		const uint32* source = reinterpret_cast<const uint32*>(image.bits
			+ size_t(y) * size_t(image.bytesPerRow)) + left;
		uint32* target = fPixels.data() + size_t(y) * size_t(fWidth) + left;
		for (int32 x = left; x <= right; x++)
			*target++ = *source++ & 0x00ffffff;
	}
	const BRect copied(left, top, right, bottom);
	fPresented = true;
	fDirty = fDirty.IsValid() ? (fDirty | copied) : copied;
	return copied;
}


bool
SurfaceImage::PixelAt(int32 x, int32 y, uint32* rgb) const
{
	if (rgb == nullptr || x < 0 || y < 0 || x >= fWidth || y >= fHeight)
		return false;
	*rgb = fPixels[size_t(y) * size_t(fWidth) + size_t(x)];
	return true;
}


void
SurfaceImage::MarkAllDirty()
{
	fDirty = BRect(0, 0, fWidth - 1, fHeight - 1);
}


BRect
SurfaceImage::TakeDirty(BRect within)
{
	const BRect dirty = fDirty.IsValid() ? (fDirty & within) : BRect();
	// Everything is cleared, including changes outside within, which are not reported later.
	fDirty = BRect();
	return dirty.IsValid() ? dirty : BRect();
}

}	// namespace BPrivate
