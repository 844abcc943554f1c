#include <TextInkProbe.h>

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>

#include <ScrollView.h>
#include <TextView.h>
#include <View.h>

#include "FontEngine.h"

namespace BPrivate {

namespace {

std::atomic<bool> sRunning{false};
std::mutex sLock;
std::vector<TextInk> sFound;

// The scratch images, in pixels; enough for any view of a window on the
// screen, with room round it.
const int kScratchWidth = 2600;
const int kScratchHeight = 2000;


// One scratch image and its context for each scale, made at first use and
// kept: a context that cairo took back would go to the next window that
// makes one, on another thread, which the thread sanitizer cannot follow
// into cairo.
struct Scratch {
	cairo_surface_t*	image = nullptr;
	cairo_t*			context = nullptr;
};


// The caller holds sLock.
Scratch*
scratch_for(double scale)
{
	static std::map<double, Scratch>* sScratches
		= new std::map<double, Scratch>;
	Scratch& scratch = (*sScratches)[scale];
	if (scratch.context == nullptr) {
		scratch.image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
			kScratchWidth, kScratchHeight);
		cairo_surface_set_device_scale(scratch.image, scale, scale);
		scratch.context = cairo_create(scratch.image);
	}
	if (cairo_status(scratch.context) != CAIRO_STATUS_SUCCESS)
		return nullptr;
	return &scratch;
}


// The box of the pixels of image within width x height at its left-top
// that carry ink; invalid when none does. Its millions of reads of the
// probe's own image, under the probe's lock, would crowd out of the thread
// sanitizer's history what it needs to judge the windows' real accesses.
__attribute__((no_sanitize("thread"))) BRect
ink_box(cairo_surface_t* image, int32 width, int32 height)
{
	cairo_surface_flush(image);
	const uint8* data = cairo_image_surface_get_data(image);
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


bool
TextInkProbe::IsRunning()
{
	return sRunning;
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
	const int32 width = std::min(kScratchWidth,
		int32((area.Width() + 1) * scale));
	const int32 height = std::min(kScratchHeight,
		int32((area.Height() + 1) * scale));

	std::lock_guard<std::mutex> lock(sLock);
	Scratch* scratch = scratch_for(scale);
	if (scratch == nullptr || !sRunning)
		return;
	// Only the area's part of the image is drawn, cleared and read: what
	// an earlier string left beyond it is never seen.
	cairo_t* drawing = scratch->context;
	cairo_identity_matrix(drawing);
	cairo_reset_clip(drawing);
	cairo_rectangle(drawing, 0, 0, width / scale, height / scale);
	cairo_clip(drawing);
	cairo_set_operator(drawing, CAIRO_OPERATOR_CLEAR);
	cairo_paint(drawing);
	cairo_set_operator(drawing, CAIRO_OPERATOR_OVER);
	cairo_translate(drawing, matrix.x0 - area.left, matrix.y0 - area.top);
	cairo_set_source_rgb(drawing, 0, 0, 0);
	FontEngine::DrawString(drawing, font, text, length, x, y);
	BRect ink = ink_box(scratch->image, width, height);
	if (ink.IsValid())
		ink.OffsetBy(float(area.left * scale), float(area.top * scale));

	TextInk found;
	found.view = view->Name() != nullptr ? view->Name() : "";
	const BView* root = view;
	while (root->Parent() != nullptr)
		root = root->Parent();
	found.root = root->Name() != nullptr ? root->Name() : "";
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
	sFound.push_back(std::move(found));
}

}	// namespace BPrivate
