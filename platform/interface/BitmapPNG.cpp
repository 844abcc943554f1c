/*
 * Writes a bitmap as a PNG of a requested size, in steps that each feed the next: the pixels
 * become a cairo surface, cairo scales that surface, and its PNG encoder streams the result into a
 * replacement file. The picture is finished before the file is begun, so a drawing failure never
 * touches the path. Surfaces are held by a smart pointer, which releases them on every return.
 */
#include "BitmapPNG.h"

#include <Bitmap.h>
#include <File.h>
#include <FileReplacement.h>

#include <cairo.h>

#include <memory>

namespace BPrivate {

namespace {

struct SurfaceDeleter {
	void operator()(cairo_surface_t* surface) const
	{
		cairo_surface_destroy(surface);
	}
};

typedef std::unique_ptr<cairo_surface_t, SurfaceDeleter> Surface;


// The bitmap in cairo's own form: premultiplied alpha, native words.
Surface
premultiplied(const BBitmap& bitmap)
{
	const BRect bounds = bitmap.Bounds();
	BBitmap rgba(bounds, B_RGBA32);
	// SetBits() does the colour conversion, so the loop below has to deal with B_RGBA32 only.
	rgba.SetBits(bitmap.Bits(), bitmap.BitsLength(), 0, bitmap.ColorSpace());
	const int width = bounds.IntegerWidth() + 1;
	const int height = bounds.IntegerHeight() + 1;
	Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width,
		height));
	// cairo reports failure through a surface in an error state, not a null pointer, so the status
	// has to be asked. The error surface is released on return like any other.
	if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
		return nullptr;
	// cairo requires this flush before its pixel memory is accessed directly, and the call to mark
	// it dirty once the pixels have been changed.
	cairo_surface_flush(surface.get());
	uint8* to = cairo_image_surface_get_data(surface.get());
	const int toStride = cairo_image_surface_get_stride(surface.get());
	const uint8* from = static_cast<const uint8*>(rgba.Bits());
	for (int y = 0; y < height; y++) {
		// Both sides are addressed through their own row lengths, as cairo chooses its stride
		// itself.
		const uint8* in = from + y * rgba.BytesPerRow();
		uint32* out = reinterpret_cast<uint32*>(to + y * toStride);
		for (int x = 0; x < width; x++, in += 4) {
			const uint32 alpha = in[3];
			// Colours are scaled by alpha and rounded down: red 200 at alpha 128 becomes 25600 /
			// 255 = 100. Alpha 255 leaves them unchanged and alpha 0 makes them black.
			const uint32 red = in[2] * alpha / 255;
			const uint32 green = in[1] * alpha / 255;
			const uint32 blue = in[0] * alpha / 255;
			out[x] = alpha << 24 | red << 16 | green << 8 | blue;
		}
	}
	cairo_surface_mark_dirty(surface.get());
	return surface;
}


Surface
scaled(cairo_surface_t* source, int width, int height)
{
	Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width,
		height));
	if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
		return nullptr;
	cairo_t* cr = cairo_create(surface.get());
	// The factors map the source's whole size onto the target: a source 32 pixels wide drawn at 48
	// is scaled by 1.5. Width and height are scaled separately, so the proportions follow the
	// caller's numbers.
	cairo_scale(cr, double(width) / cairo_image_surface_get_width(source),
		double(height) / cairo_image_surface_get_height(source));
	cairo_set_source_surface(cr, source, 0, 0);
	// The pattern belongs to the context and must not be destroyed here.
	cairo_pattern_t* pattern = cairo_get_source(cr);
	// Smooth at every size without the ringing of the wider filters around
	// the hard edges of a small icon; the edge pixels are not faded into
	// nothing.
	cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
	cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
	cairo_paint(cr);
	// A cairo context keeps its first error, so one check covers all the drawing above. It has to
	// be read before the context is destroyed.
	const cairo_status_t status = cairo_status(cr);
	cairo_destroy(cr);
	if (status != CAIRO_STATUS_SUCCESS)
		return nullptr;
	cairo_surface_flush(surface.get());
	return surface;
}


struct StreamTarget {
	BFile*		file;
	status_t	status;
};


cairo_status_t
write_to_file(void* closure, const unsigned char* data, unsigned int length)
{
	StreamTarget* target = static_cast<StreamTarget*>(closure);
	const ssize_t written = target->file->Write(data, length);
	if (written == ssize_t(length))
		return CAIRO_STATUS_SUCCESS;
	// cairo's own status cannot carry a system error, so the reason is kept in the target for
	// Save() to return. A write that is merely short has no error code and becomes B_IO_ERROR.
	target->status = written < 0 ? status_t(written) : B_IO_ERROR;
	return CAIRO_STATUS_WRITE_ERROR;
}

}	// namespace


status_t
BitmapPNG::Save(const BBitmap& bitmap, int32 width, int32 height,
	const char* path)
{
	if (bitmap.InitCheck() != B_OK || width <= 0 || height <= 0
		|| path == nullptr) {
		return B_BAD_VALUE;
	}
	Surface source = premultiplied(bitmap);
	Surface picture = source ? scaled(source.get(), width, height) : nullptr;
	if (!picture)
		return B_NO_MEMORY;

	FileReplacement replacement;
	status_t status = replacement.Begin(path);
	if (status != B_OK)
		return status;
	StreamTarget target = { &replacement.File(), B_OK };
	if (cairo_surface_write_to_png_stream(picture.get(), write_to_file,
			&target) != CAIRO_STATUS_SUCCESS) {
		replacement.Abort();
		// The target still holds B_OK when the encoder failed without a failed write; B_ERROR
		// stands in then.
		return target.status != B_OK ? target.status : B_ERROR;
	}
	return replacement.Commit();
}

}	// namespace BPrivate
