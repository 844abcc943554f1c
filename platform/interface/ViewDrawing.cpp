/*
 * Turns a view's drawing calls into cairo calls on its window's buffer. An object lives for a
 * short stretch of drawing: construction saves the shared context, clips it to what the view shows
 * and moves the origin to the view's, and destruction restores it and, outside an update, reports
 * the drawn area to the window. In between, a caller sets a colour or pattern, then fills or
 * strokes the path it has built; text and bitmaps bring their own source. Colours, modes and pen
 * size are read from the view's state.
 */
#include "ViewDrawing.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <View.h>
#include <Window.h>

#include "FontEngine.h"
#include <TextInkProbe.h>
#include "WindowBuffer.h"

namespace BPrivate {

namespace {

bool
same_pattern(const ::pattern& a, const ::pattern& b)
{
	return std::memcmp(a.data, b.data, sizeof(a.data)) == 0;
}


// Cairo's ARGB32 wants colours already multiplied by alpha. Adding 127 before the division rounds
// to the nearest value: red 3 at alpha 128 gives (384 + 127) / 255 = 2, where plain division would
// give 1.
uint32
premultiplied(uint32 alpha, uint32 red, uint32 green, uint32 blue)
{
	if (alpha == 255)
		return 0xff000000 | (red << 16) | (green << 8) | blue;
	if (alpha == 0)
		return 0;
	red = (red * alpha + 127) / 255;
	green = (green * alpha + 127) / 255;
	blue = (blue * alpha + 127) / 255;
	return (alpha << 24) | (red << 16) | (green << 8) | blue;
}


// The bitmap as a cairo image. Transparent pixels (the transparent index,
// the transparent magic colour, alpha 0) are kept transparent unless the
// mode copies, which paints them in the low colour; only the alpha mode
// with pixel alpha uses the alpha channel in between.
cairo_surface_t*
bitmap_surface(const BBitmap* bitmap, drawing_mode mode,
	source_alpha sourceAlpha, rgb_color low)
{
	// Bounds are inclusive, so 0 to 31 gives 31 + 1 = 32 pixels.
	const int32 width = bitmap->Bounds().IntegerWidth() + 1;
	const int32 height = bitmap->Bounds().IntegerHeight() + 1;
	cairo_surface_t* surface = cairo_image_surface_create(
		CAIRO_FORMAT_ARGB32, width, height);
	// Cairo reports failure through an error surface instead of NULL. The caller gets NULL and
	// owns any other result.
	if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
		cairo_surface_destroy(surface);
		return nullptr;
	}
	cairo_surface_flush(surface);
	uint8* target = cairo_image_surface_get_data(surface);
	const int32 stride = cairo_image_surface_get_stride(surface);
	// Copying here means every mode except these two, so B_OP_ADD or B_OP_INVERT also paint
	// transparent pixels in the low colour.
	const bool copy = mode != B_OP_OVER && mode != B_OP_ALPHA;
	const bool blend = mode == B_OP_ALPHA && sourceAlpha == B_PIXEL_ALPHA;
	const uint32 lowPixel = premultiplied(255, low.red, low.green, low.blue);
	const color_map* map = system_colors();
	const color_space colorSpace = bitmap->ColorSpace();
	const uint8* bits = static_cast<const uint8*>(bitmap->Bits());

	for (int32 y = 0; y < height; y++) {
		const uint8* row = bits + size_t(y) * size_t(bitmap->BytesPerRow());
		uint32* out = reinterpret_cast<uint32*>(target + size_t(y) * stride);
		for (int32 x = 0; x < width; x++) {
			uint32 alpha = 255;
			uint32 red = 0;
			uint32 green = 0;
			uint32 blue = 0;
			bool transparent = false;
			if (colorSpace == B_CMAP8) {
				const uint8 index = row[x];
				transparent = index == B_TRANSPARENT_MAGIC_CMAP8;
				const rgb_color& color = map->color_list[index];
				red = color.red;
				green = color.green;
				blue = color.blue;
			} else if (colorSpace == B_RGB32 || colorSpace == B_RGBA32) {
				const uint8* pixel = row + size_t(x) * 4;
				blue = pixel[0];
				green = pixel[1];
				red = pixel[2];
				const uint32 rgb = (red << 16) | (green << 8) | blue;
				if (colorSpace == B_RGBA32) {
					alpha = pixel[3];
					transparent = alpha == 0
						|| rgb == B_TRANSPARENT_MAGIC_RGBA32;
				} else
					transparent = rgb == B_TRANSPARENT_MAGIC_RGBA32;
			} else if (colorSpace == B_GRAY8) {
				red = green = blue = row[x];
			}
			if (transparent)
				out[x] = copy ? lowPixel : 0;
			else if (blend)
				out[x] = premultiplied(alpha, red, green, blue);
			else
				out[x] = premultiplied(255, red, green, blue);
		}
	}
	// Cairo must be told that the pixels were written behind its back, or it may go on using stale
	// contents.
	cairo_surface_mark_dirty(surface);
	return surface;
}

}	// namespace


// Each early return leaves the context unset, which the destructor takes as nothing to undo. The
// drawing methods here don't test it, so they need a view that is attached, shown and at least
// partly visible.
ViewDrawing::ViewDrawing(const BView* view)
	:
	fView(view)
{
	if (view == nullptr || view->fWindow == nullptr)
		return;
	BWindow* window = view->fWindow;
	if (window->fBuffer == nullptr || window->fBuffer->Context() == nullptr
		|| view->IsHidden(nullptr)) {
		return;
	}
	BRect visible = view->_VisibleInWindow();
	if (window->fInUpdate)
		visible = visible & window->fUpdateRect;
	if (!visible.IsValid())
		return;

	fWindow = window;
	fVisible = visible;
	fContext = window->fBuffer->Context();
	cairo_save(fContext);
	// A clip can only shrink, so one left on the shared context would cut this view's drawing. The
	// matrix is reset too, because the visible rectangle is in window coordinates; the view's
	// origin is applied only after clipping.
	cairo_reset_clip(fContext);
	cairo_identity_matrix(fContext);
	cairo_new_path(fContext);
	cairo_rectangle(fContext, visible.left, visible.top,
		visible.Width() + 1, visible.Height() + 1);
	cairo_clip(fContext);
	const BPoint origin = view->_OriginInWindow();
	cairo_translate(fContext, origin.x, origin.y);
	cairo_set_line_width(fContext, std::max(view->fState.penSize, 1.0f));
	cairo_set_line_cap(fContext, CAIRO_LINE_CAP_SQUARE);
	cairo_set_line_join(fContext, CAIRO_LINE_JOIN_MITER);
	_ApplyOperator();
}


ViewDrawing::~ViewDrawing()
{
	if (fContext == nullptr)
		return;
	// The path isn't part of what cairo saves and restores, so it is dropped by hand to keep it
	// out of the next drawing.
	cairo_new_path(fContext);
	cairo_restore(fContext);
	if (!fWindow->fInUpdate)
		fWindow->_Drawn(fVisible);
}


void
ViewDrawing::SetPattern(const ::pattern& p)
{
	const BView::State& state = fView->fState;
	if (same_pattern(p, B_SOLID_HIGH)) {
		_SetColor(state.high, false);
		return;
	}
	if (same_pattern(p, B_SOLID_LOW)) {
		_SetColor(state.low, false);
		return;
	}

	// An 8 x 8 tile; the low colour's pixels stay empty in B_OP_OVER.
	cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
		8, 8);
	cairo_surface_flush(tile);
	uint8* data = cairo_image_surface_get_data(tile);
	const int32 stride = cairo_image_surface_get_stride(tile);
	const bool over = state.mode == B_OP_OVER;
	auto pixel = [](const rgb_color& color) {
		return premultiplied(255, color.red, color.green, color.blue);
	};
	for (int32 y = 0; y < 8; y++) {
		uint32* row = reinterpret_cast<uint32*>(data + y * stride);
		for (int32 x = 0; x < 8; x++) {
			// The top bit is the leftmost pixel: x = 2 tests 0x20.
			const bool high = (p.data[y] & (0x80 >> x)) != 0;
			row[x] = high ? pixel(state.high) : (over ? 0 : pixel(state.low));
		}
	}
	cairo_surface_mark_dirty(tile);
	cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
	// The tile is anchored to the coordinate system in force when it becomes the source, so after
	// the constructor's translation it repeats from the view's 0, 0 and moves along with scrolled
	// content.
	cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
	cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
	cairo_set_source(fContext, source);
	// The context holds its own reference to the pattern, and the pattern one to the tile, so both
	// can be released here.
	cairo_pattern_destroy(source);
	cairo_surface_destroy(tile);
}


void
ViewDrawing::SetTextColor()
{
	_SetColor(fView->fState.high, true);
}


void
ViewDrawing::Fill(bool smooth)
{
	cairo_set_antialias(fContext,
		smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
	cairo_fill(fContext);
}


void
ViewDrawing::Stroke(bool smooth)
{
	cairo_set_antialias(fContext,
		smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
	cairo_stroke(fContext);
}


// Pixel row y spans y to y + 1 in cairo's coordinates, so the baseline goes to the row's lower
// edge: 10 becomes 11. The advance is returned for the caller; the view's pen isn't moved here.
float
ViewDrawing::DrawString(const BFont& font, const char* text, int32 length,
	BPoint where)
{
	SetTextColor();
	const float advance = FontEngine::DrawString(fContext, font, text, length,
		where.x, where.y + 1);
	if (TextInkProbe::IsRunning()) {
		TextInkProbe::Drew(fView, fContext, font, text, length, where.x,
			where.y + 1, fView->_VisibleInWindow());
	}
	return advance;
}


void
ViewDrawing::DrawBitmap(const BBitmap* bitmap, BRect source, BRect dest)
{
	const BView::State& state = fView->fState;
	cairo_surface_t* image = bitmap_surface(bitmap, state.mode,
		state.sourceAlpha, state.low);
	if (image == nullptr)
		return;
	// Inclusive sizes need the + 1 on both sides: a source of 0 to 15 drawn into 0 to 31 scales by
	// 32 / 16 = 2.
	const double scaleX = (dest.Width() + 1) / (source.Width() + 1);
	const double scaleY = (dest.Height() + 1) / (source.Height() + 1);
	cairo_save(fContext);
	// Transparency is already in the image's pixels, so the mode's operator is set aside until the
	// restore below.
	cairo_set_operator(fContext, CAIRO_OPERATOR_OVER);
	cairo_rectangle(fContext, dest.left, dest.top, dest.Width() + 1,
		dest.Height() + 1);
	// Painting covers the whole clip, so this keeps the bitmap's parts outside the source
	// rectangle from showing. It has to come before the scaling, as dest is in view coordinates.
	cairo_clip(fContext);
	cairo_translate(fContext, dest.left, dest.top);
	cairo_scale(fContext, scaleX, scaleY);
	cairo_set_source_surface(fContext, image, -source.left, -source.top);
	// The original copied pixels one for one; a screen of several pixels
	// a unit gets a smooth picture instead of blocks.
	double deviceScale = 1.0;
	double deviceScaleY = 1.0;
	cairo_surface_get_device_scale(cairo_get_target(fContext), &deviceScale,
		&deviceScaleY);
	// The filter belongs to the source pattern, so it can only be set once the image is the
	// source.
	cairo_pattern_set_filter(cairo_get_source(fContext),
		deviceScale > 1.0 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
	if (state.mode == B_OP_ALPHA && state.sourceAlpha == B_CONSTANT_ALPHA)
		cairo_paint_with_alpha(fContext, state.high.alpha / 255.0);
	else
		cairo_paint(fContext);
	cairo_restore(fContext);
	cairo_surface_destroy(image);
}


void
ViewDrawing::_SetColor(rgb_color color, bool forText)
{
	const drawing_mode mode = fView->fState.mode;
	double alpha = 1.0;
	if (mode == B_OP_ALPHA)
		alpha = color.alpha / 255.0;
	else if (mode == B_OP_BLEND)
		alpha = 0.5;
	// White under the difference operator gives 255 minus what is there: 200 becomes 55. Text
	// skips this and the erase case and keeps its own colour.
	if (mode == B_OP_INVERT && !forText) {
		cairo_set_source_rgb(fContext, 1.0, 1.0, 1.0);
		return;
	}
	if (mode == B_OP_ERASE && !forText)
		color = fView->fState.low;
	cairo_set_source_rgba(fContext, color.red / 255.0, color.green / 255.0,
		color.blue / 255.0, alpha);
}


void
ViewDrawing::_ApplyOperator()
{
	cairo_operator_t op = CAIRO_OPERATOR_OVER;
	switch (fView->fState.mode) {
		case B_OP_INVERT:
		case B_OP_SUBTRACT:
			op = CAIRO_OPERATOR_DIFFERENCE;
			break;
		case B_OP_ADD:
			op = CAIRO_OPERATOR_ADD;
			break;
		case B_OP_MIN:
			op = CAIRO_OPERATOR_DARKEN;
			break;
		case B_OP_MAX:
			op = CAIRO_OPERATOR_LIGHTEN;
			break;
		// Modes not listed paint over the buffer; B_OP_ALPHA and B_OP_BLEND get their effect from
		// the alpha that _SetColor puts in the source.
		default:
			break;
	}
	cairo_set_operator(fContext, op);
}

}	// namespace BPrivate
