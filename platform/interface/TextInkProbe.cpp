#include <TextInkProbe.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <ScrollView.h>
#include <TextView.h>
#include <View.h>
#include <Window.h>

#include "FontEngine.h"

namespace BPrivate {

namespace {

std::atomic<bool> sRunning{false};
std::mutex sLock;
std::vector<TextInk> sFound;


// The box of the pixels of image that carry ink; invalid when none does.
BRect
ink_box(cairo_surface_t* image)
{
	cairo_surface_flush(image);
	const uint8* data = cairo_image_surface_get_data(image);
	const int32 width = cairo_image_surface_get_width(image);
	const int32 height = cairo_image_surface_get_height(image);
	const int32 stride = cairo_image_surface_get_stride(image);
	BRect box;
	for (int32 y = 0; y < height; y++) {
		const uint32* row = reinterpret_cast<const uint32*>(data
			+ size_t(y) * size_t(stride));
		for (int32 x = 0; x < width; x++) {
			if (int(row[x] >> 24) < TextInkProbe::kInkAlpha)
				continue;
			if (!box.IsValid())
				box = BRect(x, y, x, y);
			box.left = std::min(box.left, float(x));
			box.right = std::max(box.right, float(x));
			box.top = std::min(box.top, float(y));
			box.bottom = std::max(box.bottom, float(y));
		}
	}
	return box;
}

}	// namespace


bool
TextInk::Fits() const
{
	return !ink.IsValid() || (frame.Contains(ink.LeftTop())
		&& frame.Contains(ink.RightBottom()));
}


TextInkProbe::TextInkProbe()
{
	std::lock_guard<std::mutex> lock(sLock);
	sFound.clear();
	sRunning = true;
}


TextInkProbe::~TextInkProbe()
{
	sRunning = false;
	std::lock_guard<std::mutex> lock(sLock);
	sFound.clear();
}


std::vector<TextInk>
TextInkProbe::Take()
{
	std::lock_guard<std::mutex> lock(sLock);
	std::vector<TextInk> found;
	found.swap(sFound);
	return found;
}


void
TextInkProbe::Drew(const BView* view, cairo_t* context, const BFont& font,
	const char* text, int32 length, double x, double y, BRect visible)
{
	if (!sRunning || text == nullptr || length == 0 || !visible.IsValid())
		return;
	double scale = 1.0;
	double scaleY = 1.0;
	cairo_surface_get_device_scale(cairo_get_target(context), &scale,
		&scaleY);
	cairo_matrix_t matrix;
	cairo_get_matrix(context, &matrix);

	// Room all round for any text the font can draw from inside the view.
	const float across = font.StringWidth(text, length) + font.Size();
	const float down = 2 * font.Size() + 4;
	const BRect area(std::floor(visible.left - across),
		std::floor(visible.top - down), std::ceil(visible.right + across),
		std::ceil(visible.bottom + down));
	cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
		int((area.Width() + 1) * scale), int((area.Height() + 1) * scale));
	if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
		cairo_surface_destroy(image);
		return;
	}
	cairo_surface_set_device_scale(image, scale, scale);
	cairo_t* scratch = cairo_create(image);
	cairo_translate(scratch, matrix.x0 - area.left, matrix.y0 - area.top);
	cairo_set_source_rgb(scratch, 0, 0, 0);
	FontEngine::DrawString(scratch, font, text, length, x, y);
	cairo_destroy(scratch);
	BRect ink = ink_box(image);
	cairo_surface_destroy(image);
	if (ink.IsValid())
		ink.OffsetBy(float(area.left * scale), float(area.top * scale));

	TextInk found;
	BWindow* window = view->Window();
	found.window = window != nullptr && window->Title() != nullptr
		? window->Title() : "";
	found.view = view->Name() != nullptr ? view->Name() : "";
	const size_t size = length < 0 ? std::strlen(text)
		: strnlen(text, size_t(length));
	found.text.assign(text, size);
	found.frame = BRect(float(visible.left * scale),
		float(visible.top * scale),
		float((visible.right + 1) * scale - 1),
		float((visible.bottom + 1) * scale - 1));
	found.ink = ink;
	const BTextView* field = dynamic_cast<const BTextView*>(view);
	found.scrolls = dynamic_cast<const BScrollView*>(view->Parent()) != nullptr
		|| (field != nullptr && field->IsEditable());
	std::lock_guard<std::mutex> lock(sLock);
	if (sRunning)
		sFound.push_back(std::move(found));
}

}	// namespace BPrivate
