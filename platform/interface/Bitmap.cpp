/*
 * Holds a picture's pixels together with their bounds, colour space and row length, and copies,
 * archives and converts them. Constructors that are given sizes, directly or in an archive, go
 * through _Allocate(), while copies go through operator=. Both leave their outcome in fInitStatus,
 * so callers ask InitCheck() before they touch the pixels. SetBits() converts by turning a source
 * pixel into one 32-bit word, alpha in the top byte, and writing that word in the bitmap's own
 * form. ImportBits() is SetBits() applied to a whole bitmap of equal size.
 */
#include <Bitmap.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <InterfaceDefs.h>
#include <Message.h>

#include "ColorIndexer.h"

namespace {

// Far beyond any picture of the program; guards against archives that
// ask for absurd amounts of memory.
constexpr int64 kMaxBitsLength = int64(256) * 1024 * 1024;


bool
is_rgb32(color_space colorSpace)
{
	return colorSpace == B_RGB32 || colorSpace == B_RGBA32;
}


uint32
read_rgb32(const uint8* pixel, color_space colorSpace)
{
	// The fourth byte of B_RGB32 is unused and may hold anything, so such pixels count as opaque.
	// Only B_RGBA32 supplies a real alpha.
	const uint32 alpha = colorSpace == B_RGBA32 ? pixel[3] : 255;
	return (alpha << 24) | (uint32(pixel[2]) << 16) | (uint32(pixel[1]) << 8)
		| pixel[0];
}


void
write_rgb32(uint8* pixel, uint32 argb)
{
	pixel[0] = uint8(argb);
	pixel[1] = uint8(argb >> 8);
	pixel[2] = uint8(argb >> 16);
	pixel[3] = uint8(argb >> 24);
}


uint8
index_for(uint32 argb)
{
	// The colour comparison leaves alpha out, because a B_RGB32 pixel in the magic colour arrives
	// here with alpha 255 and must still become transparent. Partly transparent pixels lose their
	// alpha and get the index of their plain colour.
	if ((argb >> 24) == 0 || (argb & 0x00ffffff) == B_TRANSPARENT_MAGIC_RGBA32)
		return B_TRANSPARENT_MAGIC_CMAP8;
	const uint32 red = (argb >> 16) & 0xff;
	const uint32 green = (argb >> 8) & 0xff;
	const uint32 blue = argb & 0xff;
	return BPrivate::ColorIndexer::IndexFor(uint8(red), uint8(green),
		uint8(blue));
}


uint32
argb_for(uint8 index)
{
	const rgb_color& color = system_colors()->color_list[index];
	// Index 255 becomes the magic colour and not its entry in the colour list, so that index_for()
	// can turn it back into index 255.
	if (index == B_TRANSPARENT_MAGIC_CMAP8)
		return B_TRANSPARENT_MAGIC_RGBA32;
	return (uint32(color.alpha) << 24) | (uint32(color.red) << 16)
		| (uint32(color.green) << 8) | color.blue;
}

}	// namespace


BBitmap::BBitmap(BRect bounds, uint32 flags, color_space colorSpace,
	int32 bytesPerRow, screen_id)
{
	_Allocate(bounds, flags, colorSpace, bytesPerRow);
}


BBitmap::BBitmap(BRect bounds, color_space colorSpace, bool acceptsViews,
	bool needsContiguous)
{
	uint32 flags = 0;
	if (acceptsViews)
		flags |= B_BITMAP_ACCEPTS_VIEWS;
	if (needsContiguous)
		flags |= B_BITMAP_IS_CONTIGUOUS;
	_Allocate(bounds, flags, colorSpace, B_ANY_BYTES_PER_ROW);
}


BBitmap::BBitmap(const BBitmap& source)
{
	*this = source;
}


BBitmap::BBitmap(const BBitmap* source, bool acceptsViews,
	bool needsContiguous)
{
	// Without a source the bitmap keeps its empty defaults, with no pixels and length 0, and
	// reports B_BAD_VALUE.
	if (source == nullptr) {
		fInitStatus = B_BAD_VALUE;
		return;
	}
	*this = *source;
	if (acceptsViews)
		fFlags |= B_BITMAP_ACCEPTS_VIEWS;
	if (needsContiguous)
		fFlags |= B_BITMAP_IS_CONTIGUOUS;
}


BBitmap::BBitmap(BMessage* archive)
{
	// Set first so that the early returns below, before _Allocate() has run, leave a bitmap that
	// reports failure.
	fInitStatus = B_BAD_VALUE;
	if (archive == nullptr)
		return;
	BRect frame;
	int32 colorSpace = 0;
	int32 flags = 0;
	int32 bytesPerRow = B_ANY_BYTES_PER_ROW;
	if (archive->FindRect("_frame", &frame) != B_OK
		|| archive->FindInt32("_cspace", &colorSpace) != B_OK)
		return;
	// Flags and row length may be absent: the defaults then stand, no flags and the smallest row
	// that fits the width.
	archive->FindInt32("_bmflags", &flags);
	archive->FindInt32("_rowbytes", &bytesPerRow);
	_Allocate(frame, uint32(flags), color_space(colorSpace), bytesPerRow);
	if (fInitStatus != B_OK)
		return;

	const void* data = nullptr;
	ssize_t size = 0;
	// An archive without pixel data still gives a valid bitmap, filled as _Allocate() left it.
	// Data longer than the bitmap is accepted and its tail ignored.
	if (archive->FindData("_data", B_RAW_TYPE, &data, &size) == B_OK) {
		if (size < fBitsLength) {
			// Pixels missing: better no picture than a torn one.
			fBits.reset();
			fBitsLength = 0;
			fInitStatus = B_BAD_DATA;
			return;
		}
		std::memcpy(fBits.get(), data, size_t(fBitsLength));
	}
}


BBitmap::~BBitmap() = default;


BBitmap&
BBitmap::operator=(const BBitmap& source)
{
	// Assigning a bitmap to itself would otherwise free the pixels below before they could be
	// copied.
	if (this == &source)
		return *this;
	fBounds = source.fBounds;
	fColorSpace = source.fColorSpace;
	fFlags = source.fFlags;
	fBytesPerRow = source.fBytesPerRow;
	fBitsLength = source.fBitsLength;
	fInitStatus = source.fInitStatus;
	fBits.reset();
	if (source.fBits) {
		fBits.reset(new(std::nothrow) uint8[size_t(fBitsLength)]);
		// The copy keeps the source's bounds and colour space when memory runs out, but the length
		// drops to 0 so that it never promises bytes that are not there.
		if (!fBits) {
			fBitsLength = 0;
			fInitStatus = B_NO_MEMORY;
		} else
			std::memcpy(fBits.get(), source.fBits.get(), size_t(fBitsLength));
	}
	return *this;
}


BBitmap*
BBitmap::Instantiate(BMessage* archive)
{
	if (archive == nullptr)
		return nullptr;
	const char* className = nullptr;
	// A missing class name is accepted; a different one is refused, as this can only build a plain
	// BBitmap.
	if (archive->FindString("class", &className) == B_OK
		&& std::strcmp(className, "BBitmap") != 0) {
		return nullptr;
	}
	auto bitmap = std::make_unique<BBitmap>(archive);
	if (bitmap->InitCheck() != B_OK)
		return nullptr;
	// The caller owns the bitmap from here on and has to delete it.
	return bitmap.release();
}


status_t
BBitmap::Archive(BMessage* archive, bool) const
{
	if (archive == nullptr)
		return B_BAD_VALUE;
	if (fInitStatus != B_OK)
		return fInitStatus;
	status_t status = archive->AddString("class", "BBitmap");
	// Each field is added only if the one before succeeded, so the first error is the one
	// returned. The message may then already hold the earlier fields.
	if (status == B_OK)
		status = archive->AddRect("_frame", fBounds);
	if (status == B_OK)
		status = archive->AddInt32("_cspace", int32(fColorSpace));
	if (status == B_OK)
		status = archive->AddInt32("_bmflags", int32(fFlags));
	if (status == B_OK)
		status = archive->AddInt32("_rowbytes", fBytesPerRow);
	if (status == B_OK) {
		status = archive->AddData("_data", B_RAW_TYPE, fBits.get(),
			fBitsLength, true);
	}
	return status;
}


status_t
BBitmap::InitCheck() const
{
	return fInitStatus;
}


bool
BBitmap::IsValid() const
{
	return fInitStatus == B_OK;
}


void*
BBitmap::Bits() const
{
	// The bitmap keeps ownership. The pointer is null after a failed initialization and goes stale
	// when another bitmap is assigned to this one.
	return fBits.get();
}


int32
BBitmap::BitsLength() const
{
	return fBitsLength;
}


int32
BBitmap::BytesPerRow() const
{
	return fBytesPerRow;
}


BRect
BBitmap::Bounds() const
{
	return fBounds;
}


color_space
BBitmap::ColorSpace() const
{
	return fColorSpace;
}


uint32
BBitmap::Flags() const
{
	return fFlags;
}


void
BBitmap::SetBits(const void* data, int32 length, int32 offset,
	color_space colorSpace)
{
	if (fInitStatus != B_OK || data == nullptr || length <= 0 || offset < 0
		|| offset >= fBitsLength) {
		return;
	}
	const uint8* source = static_cast<const uint8*>(data);
	// Equal colour spaces are copied as one run of bytes, row padding included, and cut off at the
	// end of the bitmap. With 100 bytes of pixels, offset 90 and length 20, 10 bytes are copied.
	if (colorSpace == fColorSpace) {
		std::memcpy(fBits.get() + offset, source,
			size_t(std::min(length, fBitsLength - offset)));
		return;
	}

	const int32 sourcePixelSize = _BytesPerPixel(colorSpace);
	const int32 targetPixelSize = _BytesPerPixel(fColorSpace);
	const bool convertible = (colorSpace == B_CMAP8 || is_rgb32(colorSpace))
		&& (fColorSpace == B_CMAP8 || is_rgb32(fColorSpace));
	// Convertibility is tested first because an unsupported colour space has pixel size 0, which
	// would make the remainder a division by zero. An offset inside a pixel is refused.
	if (!convertible || offset % targetPixelSize != 0)
		return;

	// The source is laid out in rows of its own colour space at this
	// bitmap's width; both walk pixel by pixel, skipping row padding.
	const int32 width = fBounds.IntegerWidth() + 1;
	// Source rows are taken as padded to 4 bytes, whatever row length this bitmap has. At width 5,
	// B_CMAP8 source rows are 8 bytes and B_RGB32 pixels fill 20.
	const int32 sourceRow = _RowLength(colorSpace, width);
	int32 targetRowStart = offset / fBytesPerRow;
	int32 x = (offset % fBytesPerRow) / targetPixelSize;
	// The source starts at the pixel that offset names.
	int32 sourceAt = -x * sourcePixelSize;
	for (int32 row = targetRowStart; row <= fBounds.IntegerHeight(); row++) {
		for (; x < width; x++) {
			const int32 sourceOffset = sourceAt + x * sourcePixelSize;
			// Short data ends the conversion here; a partial pixel at its end is not read, and the
			// remaining pixels keep their old values.
			if (sourceOffset + sourcePixelSize > length)
				return;
			uint8* target = fBits.get() + row * fBytesPerRow
				+ x * targetPixelSize;
			const uint8* pixel = source + sourceOffset;
			const uint32 argb = colorSpace == B_CMAP8
				? argb_for(*pixel) : read_rgb32(pixel, colorSpace);
			if (fColorSpace == B_CMAP8)
				*target = index_for(argb);
			else
				write_rgb32(target, argb);
		}
		x = 0;
		sourceAt += sourceRow;
	}
}


status_t
BBitmap::ImportBits(const BBitmap* bitmap)
{
	if (bitmap == nullptr || !bitmap->IsValid() || !IsValid())
		return B_BAD_VALUE;
	// Only the sizes have to agree; the two rectangles may have different origins.
	if (bitmap->Bounds().IntegerWidth() != fBounds.IntegerWidth()
		|| bitmap->Bounds().IntegerHeight() != fBounds.IntegerHeight())
		return B_BAD_VALUE;
	SetBits(bitmap->Bits(), bitmap->BitsLength(), 0, bitmap->ColorSpace());
	return B_OK;
}


int32
BBitmap::_BytesPerPixel(color_space colorSpace)
{
	switch (colorSpace) {
		case B_RGB32:
		case B_RGBA32:
		case B_RGB32_BIG:
		case B_RGBA32_BIG:
			return 4;
		case B_RGB24:
		case B_RGB24_BIG:
			return 3;
		case B_RGB16:
		case B_RGB15:
		case B_RGBA15:
		case B_RGB16_BIG:
		case B_RGB15_BIG:
		case B_RGBA15_BIG:
			return 2;
		case B_CMAP8:
		case B_GRAY8:
			return 1;
		default:
			return 0;
	}
}


int32
BBitmap::_RowLength(color_space colorSpace, int32 width)
{
	// Returns 0 for an unusable width as well as for an unsupported colour space, and _Allocate()
	// takes 0 as a refusal.
	if (width <= 0)
		return 0;
	// One bit per pixel has no whole byte size, so rows are counted in 32-pixel groups: 33 pixels
	// give (33 + 31) / 32 = 2 groups, 8 bytes.
	if (colorSpace == B_GRAY1)
		return ((width + 31) / 32) * 4;
	const int32 pixelSize = _BytesPerPixel(colorSpace);
	// Rounds up to a multiple of 4: 5 pixels of 3 bytes are 15, and (15 + 3) / 4 * 4 = 16. A pixel
	// size of 0 gives 0.
	return ((width * pixelSize + 3) / 4) * 4;
}


void
BBitmap::_Allocate(BRect bounds, uint32 flags, color_space colorSpace,
	int32 bytesPerRow)
{
	// The state describes a failed, empty bitmap until the last lines, so any return on the way
	// leaves the object consistent.
	fBounds = bounds;
	fColorSpace = colorSpace;
	fFlags = flags;
	fBits.reset();
	fBitsLength = 0;
	fBytesPerRow = 0;
	fInitStatus = B_BAD_VALUE;

	// Bounds must be whole pixels of a sane size.
	if (!bounds.IsValid() || bounds.Width() > 65535.0f
		|| bounds.Height() > 65535.0f || std::isnan(bounds.Width())) {
		return;
	}
	// A BRect's width is the distance between its edge pixels, so a rectangle from 0 to 31 is 32
	// pixels wide.
	const int32 width = bounds.IntegerWidth() + 1;
	const int32 height = bounds.IntegerHeight() + 1;
	const int32 minimumRow = _RowLength(colorSpace, width);
	if (minimumRow == 0)
		return;
	if (bytesPerRow == B_ANY_BYTES_PER_ROW)
		bytesPerRow = minimumRow;
	if (bytesPerRow < minimumRow)
		return;
	// Computed in 64 bits because the size limits alone allow 65536 rows of 262144 bytes, far more
	// than an int32 holds. Once the length has passed the limit below, it fits fBitsLength.
	const int64 length = int64(bytesPerRow) * height;
	if (length > kMaxBitsLength)
		return;

	fBits.reset(new(std::nothrow) uint8[size_t(length)]);
	if (!fBits) {
		fInitStatus = B_NO_MEMORY;
		return;
	}
	const bool white = (flags & B_BITMAP_CLEAR_TO_WHITE) != 0;
	// Filling with 0xff would make a B_CMAP8 bitmap transparent, since that is index 255. White is
	// looked up instead by its 15-bit colour, five set bits for each of red, green and blue.
	if (white && colorSpace == B_CMAP8) {
		std::memset(fBits.get(), system_colors()->index_map[0x7fff],
			size_t(length));
	} else
		std::memset(fBits.get(), white ? 0xff : 0, size_t(length));
	fBytesPerRow = bytesPerRow;
	fBitsLength = int32(length);
	fInitStatus = B_OK;
}
