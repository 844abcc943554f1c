/*
 * Owns the cairo image a window draws into and the context for drawing on it. SetSize replaces
 * both when the size or scale changes, and Image lends out the pixels uncopied, so its bits are
 * good only until the next replacement.
 */
#include "WindowBuffer.h"

#include <cstdint>

namespace BPrivate {

WindowBuffer::~WindowBuffer()
{
	_Release();
}


bool
WindowBuffer::SetSize(int32 width, int32 height, int32 scale)
{
	if (width == fWidth && height == fHeight && scale == fScale
		&& fContext != nullptr) {
		return true;
	}
	_Release();
	// The 64-bit product cannot wrap, and the quarter leaves room for four bytes a pixel: 300 wide
	// at scale 2 makes 600 pixels, 2400 bytes.
	if (width <= 0 || height <= 0 || scale <= 0
		|| int64(width) * scale > INT32_MAX / 4
		|| int64(height) * scale > INT32_MAX / 4) {
		return false;
	}
	fSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width * scale,
		height * scale);
	if (cairo_surface_status(fSurface) != CAIRO_STATUS_SUCCESS) {
		_Release();
		return false;
	}
	cairo_surface_set_device_scale(fSurface, scale, scale);
	fContext = cairo_create(fSurface);
	cairo_set_source_rgb(fContext, 1.0, 1.0, 1.0);
	cairo_paint(fContext);
	fWidth = width;
	fHeight = height;
	fScale = scale;
	return true;
}


FrameImage
WindowBuffer::Image()
{
	FrameImage image;
	if (fSurface == nullptr)
		return image;
	cairo_surface_flush(fSurface);
	image.bits = cairo_image_surface_get_data(fSurface);
	image.width = fWidth * fScale;
	image.height = fHeight * fScale;
	image.bytesPerRow = cairo_image_surface_get_stride(fSurface);
	return image;
}


void
WindowBuffer::_Release()
{
	if (fContext != nullptr)
		cairo_destroy(fContext);
	if (fSurface != nullptr)
		cairo_surface_destroy(fSurface);
	fContext = nullptr;
	fSurface = nullptr;
	fWidth = 0;
	fHeight = 0;
	fScale = 1;
}

}	// namespace BPrivate
