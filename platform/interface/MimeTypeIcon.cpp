// BMimeType::GetIcon. The icon is a bitmap of this kit and comes from the
// application's own resources (the app kit), which is why the type lives
// in this kit rather than in storage, where the original keeps it: the
// storage kit includes nothing from the kits above it.
#include <MimeType.h>

#include <cstring>

#include <Application.h>
#include <Bitmap.h>
#include <Resources.h>
#include <TypeConstants.h>

#include "IconData.h"

namespace {

// The icon resources every application carries: colour-map indexes, one
// byte a pixel, rows top to bottom.
const type_code kLargeIconType = 'ICON';
const type_code kMiniIconType = 'MICN';
const int32 kIconResourceID = 101;

}	// namespace


namespace BPrivate {

status_t
copy_icon_data(const void* data, size_t length, icon_size which,
	BBitmap* icon)
{
	if (icon == nullptr || icon->InitCheck() != B_OK
		|| (which != B_LARGE_ICON && which != B_MINI_ICON)) {
		return B_BAD_VALUE;
	}
	const int32 size = int32(which);
	const BRect bounds = icon->Bounds();
	if (bounds.IntegerWidth() + 1 != size || bounds.IntegerHeight() + 1 != size)
		return B_BAD_VALUE;
	if (data == nullptr || length != size_t(size * size))
		return B_ERROR;

	// Row by row: rows of bitmaps are padded to 4 bytes.
	const int32 rowLength = BBitmap::_RowLength(B_CMAP8, size);
	uint8 rows[32 * 32];
	for (int32 y = 0; y < size; y++) {
		std::memcpy(rows + y * rowLength,
			static_cast<const uint8*>(data) + y * size, size_t(size));
	}
	if (icon->ColorSpace() == B_CMAP8 && icon->BytesPerRow() == rowLength)
		std::memcpy(icon->Bits(), rows, size_t(rowLength * size));
	else
		icon->SetBits(rows, rowLength * size, 0, B_CMAP8);
	return B_OK;
}

}	// namespace BPrivate


status_t
BMimeType::GetIcon(BBitmap* icon, icon_size which) const
{
	if (fStatus != B_OK)
		return B_NO_INIT;
	if (icon == nullptr || icon->InitCheck() != B_OK
		|| (which != B_LARGE_ICON && which != B_MINI_ICON)) {
		return B_BAD_VALUE;
	}
	const BRect bounds = icon->Bounds();
	const int32 size = int32(which);
	if (bounds.IntegerWidth() + 1 != size || bounds.IntegerHeight() + 1 != size)
		return B_BAD_VALUE;

	// The file-type database knows only the running application.
	if (be_app == nullptr || !(*this == be_app->Signature()))
		return B_ENTRY_NOT_FOUND;
	BResources* resources = BApplication::AppResources();
	if (resources == nullptr)
		return B_ENTRY_NOT_FOUND;
	size_t length = 0;
	const void* data = resources->LoadResource(which == B_LARGE_ICON
		? kLargeIconType : kMiniIconType, kIconResourceID, &length);
	if (data == nullptr)
		return B_ENTRY_NOT_FOUND;
	const status_t status = BPrivate::copy_icon_data(data, length, which,
		icon);
	// A damaged icon resource is no icon.
	return status == B_ERROR ? B_ENTRY_NOT_FOUND : status;
}
