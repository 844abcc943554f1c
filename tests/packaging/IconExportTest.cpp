// The icons the install puts into the icon theme: the program's own icon
// resources, exact where the size is the one they were drawn at, scaled
// smoothly where it is not.
#include "common/TestSupport.h"

#include <Bitmap.h>
#include <File.h>
#include <Resources.h>
#include <TypeConstants.h>

#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

using namespace pelko_test;

namespace {

const std::string kIcons = PELKO_BINARY_DIR "/lib/packaging/icons/hicolor/";


// 0xAARRGGBB pixels of a PNG file, unpremultiplied for opaque and clear
// pixels alike; empty when it cannot be read.
std::vector<uint32_t>
png_pixels(const std::string& path, int* side)
{
	std::vector<uint32_t> pixels;
	cairo_surface_t* surface = cairo_image_surface_create_from_png(
		path.c_str());
	if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
		const int width = cairo_image_surface_get_width(surface);
		*side = width;
		const int stride = cairo_image_surface_get_stride(surface);
		const unsigned char* data = cairo_image_surface_get_data(surface);
		for (int y = 0; y < cairo_image_surface_get_height(surface); y++) {
			const uint32_t* row = reinterpret_cast<const uint32_t*>(
				data + y * stride);
			pixels.insert(pixels.end(), row, row + width);
		}
	}
	cairo_surface_destroy(surface);
	return pixels;
}


// The icon resource as 0xAARRGGBB pixels, clear pixels as 0.
std::vector<uint32_t>
icon_pixels(type_code type, int side)
{
	BFile file(PELKO_APP_RSRC, B_READ_ONLY);
	BResources resources(&file);
	size_t size = 0;
	const void* data = resources.LoadResource(type, 101, &size);
	EXPECT_EQ(size, size_t(side * side));
	if (data == nullptr || size != size_t(side * side))
		return {};
	BBitmap cmap(BRect(0, 0, side - 1, side - 1), B_CMAP8);
	for (int row = 0; row < side; row++) {
		cmap.SetBits(static_cast<const uint8*>(data) + row * side, side,
			row * cmap.BytesPerRow(), B_CMAP8);
	}
	BBitmap rgba(cmap.Bounds(), B_RGBA32);
	rgba.SetBits(cmap.Bits(), cmap.BitsLength(), 0, B_CMAP8);
	std::vector<uint32_t> pixels;
	for (int y = 0; y < side; y++) {
		const uint8* in = static_cast<const uint8*>(rgba.Bits())
			+ y * rgba.BytesPerRow();
		for (int x = 0; x < side; x++, in += 4) {
			pixels.push_back(in[3] == 0 ? 0 : uint32_t(in[3]) << 24
				| uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0]);
		}
	}
	return pixels;
}


std::string
icon_file(int side)
{
	const std::string size = std::to_string(side) + "x" + std::to_string(side);
	return kIcons + size + "/apps/mippleton-pelko.png";
}

}	// namespace


TEST(IconExportTest, TheDrawnSizesAreTheIconsThemselves)
{
	struct Case {
		type_code	type;
		int			side;
	};
	for (const Case& c : {Case{B_MINI_ICON_TYPE, 16},
			Case{B_LARGE_ICON_TYPE, 32}}) {
		SCOPED_TRACE(c.side);
		int side = 0;
		const std::vector<uint32_t> exported = png_pixels(icon_file(c.side),
			&side);
		EXPECT_EQ(side, c.side);
		const std::vector<uint32_t> icon = icon_pixels(c.type, c.side);
		ASSERT_FALSE(icon.empty());
		EXPECT_EQ(exported, icon);
	}
}


// Pixel pictures stay sharp in whole pixels only: every other size shows
// the drawn icon that fills it best at a whole factor, each icon pixel a
// square of screen pixels, centred on a clear ground.
TEST(IconExportTest, EveryOtherSizeIsADrawnIconInWholePixels)
{
	struct Case {
		int			side;
		type_code	type;
		int			drawnSide;
		int			factor;
	};
	const Case cases[] = {
		{ 22, B_MINI_ICON_TYPE, 16, 1 },
		{ 24, B_MINI_ICON_TYPE, 16, 1 },
		{ 48, B_MINI_ICON_TYPE, 16, 3 },
		{ 64, B_LARGE_ICON_TYPE, 32, 2 },
		{ 128, B_LARGE_ICON_TYPE, 32, 4 },
		{ 256, B_LARGE_ICON_TYPE, 32, 8 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.side);
		const std::vector<uint32_t> icon = icon_pixels(c.type, c.drawnSide);
		ASSERT_FALSE(icon.empty());
		int side = 0;
		const std::vector<uint32_t> exported = png_pixels(icon_file(c.side),
			&side);
		ASSERT_EQ(side, c.side);
		const int margin = (c.side - c.drawnSide * c.factor) / 2;
		int wrong = 0;
		for (int y = 0; y < side; y++) {
			for (int x = 0; x < side; x++) {
				const int iconX = (x - margin) / c.factor;
				const int iconY = (y - margin) / c.factor;
				const bool inside = x >= margin && y >= margin
					&& iconX < c.drawnSide && iconY < c.drawnSide;
				const uint32_t expected = inside
					? icon[size_t(iconY * c.drawnSide + iconX)] : 0;
				const uint32_t shown = exported[size_t(y * side + x)];
				// A clear pixel's colour does not count.
				if ((shown >> 24 == 0 ? 0 : shown) != expected)
					wrong++;
			}
		}
		EXPECT_EQ(wrong, 0) << "pixels that are not the icon's own";
	}
}
