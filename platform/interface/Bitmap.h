// A picture in memory: rows of pixels in one colour space. B_CMAP8 pixels
// are indexes of the system colour map (system_colors()), index 255
// transparent; B_RGB32 and B_RGBA32 pixels are the bytes B, G, R and
// unused or alpha. Rows are padded to 4 bytes.
//
// Views cannot draw into a bitmap here (B_BITMAP_ACCEPTS_VIEWS is taken
// and ignored); the program only draws bitmaps into views.
#ifndef _BITMAP_H
#define _BITMAP_H

#include <memory>

#include <GraphicsDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

class BMessage;

enum {
	B_BITMAP_CLEAR_TO_WHITE = 0x00000001,
	B_BITMAP_ACCEPTS_VIEWS = 0x00000002,
	B_BITMAP_IS_AREA = 0x00000004,
	B_BITMAP_IS_LOCKED = 0x00000008 | B_BITMAP_IS_AREA,
	B_BITMAP_IS_CONTIGUOUS = 0x00000010 | B_BITMAP_IS_LOCKED,
	B_BITMAP_IS_OFFSCREEN = 0x00000020,
	B_BITMAP_WILL_OVERLAY = 0x00000040 | B_BITMAP_IS_OFFSCREEN,
	B_BITMAP_RESERVE_OVERLAY_CHANNEL = 0x00000080,
	B_BITMAP_NO_SERVER_LINK = 0x00000200,
};

#define B_ANY_BYTES_PER_ROW	-1

class BBitmap {
public:
							BBitmap(BRect bounds, uint32 flags,
								color_space colorSpace,
								int32 bytesPerRow = B_ANY_BYTES_PER_ROW,
								screen_id screenID = B_MAIN_SCREEN_ID);
							BBitmap(BRect bounds, color_space colorSpace,
								bool acceptsViews = false,
								bool needsContiguous = false);
							BBitmap(const BBitmap& source);
							BBitmap(const BBitmap* source,
								bool acceptsViews = false,
								bool needsContiguous = false);
	// From an archive as Archive() writes it (and the original wrote it):
	// "_frame", "_cspace", "_bmflags", "_rowbytes" and the pixels in
	// "_data". An archive whose sizes do not add up gives a bitmap whose
	// InitCheck() fails.
	explicit				BBitmap(BMessage* archive);
	virtual					~BBitmap();

			BBitmap&		operator=(const BBitmap& source);

	static	BBitmap*		Instantiate(BMessage* archive);
	virtual	status_t		Archive(BMessage* archive, bool deep = true) const;

	// B_BAD_VALUE for an invalid rectangle or an unsupported colour space
	// or row length; B_NO_MEMORY when the pixels could not be had.
			status_t		InitCheck() const;
			bool			IsValid() const;

			void*			Bits() const;
			int32			BitsLength() const;
			int32			BytesPerRow() const;
			BRect			Bounds() const;
			color_space		ColorSpace() const;
			uint32			Flags() const;

	// Copies length bytes of data, pixels in colorSpace laid out in rows
	// like this bitmap's, into the bitmap from byte offset on, converting
	// them to the bitmap's colour space (B_CMAP8, B_RGB32 and B_RGBA32
	// convert to each other; other pairs must be equal).
			void			SetBits(const void* data, int32 length,
								int32 offset, color_space colorSpace);
			status_t		ImportBits(const BBitmap* bitmap);

	// Pixel rows of a colour space at a width; 0 when it is not supported.
	static	int32			_BytesPerPixel(color_space colorSpace);
	static	int32			_RowLength(color_space colorSpace, int32 width);

private:
			void			_Allocate(BRect bounds, uint32 flags,
								color_space colorSpace, int32 bytesPerRow);

			std::unique_ptr<uint8[]> fBits;
			int32			fBitsLength = 0;
			int32			fBytesPerRow = 0;
			BRect			fBounds;
			color_space		fColorSpace = B_NO_COLOR_SPACE;
			uint32			fFlags = 0;
			status_t		fInitStatus = B_NO_INIT;
};

#endif	// _BITMAP_H
