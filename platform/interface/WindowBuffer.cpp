#include "WindowBuffer.h"

namespace BPrivate {

WindowBuffer::~WindowBuffer()
{
	_Release();
}


bool
WindowBuffer::SetSize(int32 width, int32 height)
{
	if (width == fWidth && height == fHeight && fContext != nullptr)
		return true;
	_Release();
	if (width <= 0 || height <= 0)
		return false;
	fSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
	if (cairo_surface_status(fSurface) != CAIRO_STATUS_SUCCESS) {
		_Release();
		return false;
	}
	fContext = cairo_create(fSurface);
	cairo_set_source_rgb(fContext, 1.0, 1.0, 1.0);
	cairo_paint(fContext);
	fWidth = width;
	fHeight = height;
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
	image.width = fWidth;
	image.height = fHeight;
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
}

}	// namespace BPrivate
