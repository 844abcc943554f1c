#include "SurfaceImage.h"

#include <algorithm>

namespace BPrivate {

void
SurfaceImage::Fit(BRect frame)
{
	const int32 width = std::max<int32>(1, frame.IntegerWidth() + 1);
	const int32 height = std::max<int32>(1, frame.IntegerHeight() + 1);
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
	const int32 left = std::max<int32>(0, int32(dirty.left));
	const int32 top = std::max<int32>(0, int32(dirty.top));
	const int32 right = std::min<int32>({ int32(dirty.right),
		image.width - 1, fWidth - 1 });
	const int32 bottom = std::min<int32>({ int32(dirty.bottom),
		image.height - 1, fHeight - 1 });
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
	fDirty = BRect();
	return dirty.IsValid() ? dirty : BRect();
}

}	// namespace BPrivate
