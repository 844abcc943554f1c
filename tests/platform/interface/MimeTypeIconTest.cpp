// BMimeType::GetIcon: the running application's own signature is the only
// type with icons, which come from its resources.
#include <MimeType.h>

#include <gtest/gtest.h>

#include <vector>

#include <Application.h>
#include <Bitmap.h>
#include <InterfaceDefs.h>

#include <IconData.h>

TEST(MimeTypeIconTest, OnlyTheApplicationsOwnSignatureHasAnIcon)
{
	BBitmap icon(BRect(0, 0, 31, 31), B_CMAP8);
	BMimeType unset;
	EXPECT_EQ(unset.GetIcon(&icon, B_LARGE_ICON), B_NO_INIT);
	BMimeType other("text/html");
	EXPECT_EQ(other.GetIcon(&icon, B_LARGE_ICON), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(other.GetIcon(NULL, B_LARGE_ICON), B_BAD_VALUE);
	EXPECT_EQ(other.GetIcon(&icon, B_MINI_ICON), B_BAD_VALUE)
		<< "a mini icon is 16 x 16";

	// This test program carries no resources: its own signature has no
	// icon either.
	BApplication app("application/x-vnd.pelko-mimetypetest");
	BMimeType own("application/x-vnd.pelko-mimetypetest");
	EXPECT_EQ(own.GetIcon(&icon, B_LARGE_ICON), B_ENTRY_NOT_FOUND);
}


TEST(MimeTypeIconTest, IconDataFillsTheBitmapInItsColourSpace)
{
	// A mini icon: index 0 (black) above, 63 (white) below, transparent
	// (255) in the last column.
	std::vector<uint8> data(16 * 16, 0);
	for (int32 y = 8; y < 16; y++) {
		for (int32 x = 0; x < 16; x++)
			data[size_t(y * 16 + x)] = x == 15 ? 255 : 63;
	}
	BBitmap indexed(BRect(0, 0, 15, 15), B_CMAP8);
	ASSERT_EQ(BPrivate::copy_icon_data(data.data(), data.size(), B_MINI_ICON,
		&indexed), B_OK);
	const uint8* bits = static_cast<const uint8*>(indexed.Bits());
	EXPECT_EQ(bits[0], 0);
	EXPECT_EQ(bits[9 * indexed.BytesPerRow() + 3], 63);
	EXPECT_EQ(bits[9 * indexed.BytesPerRow() + 15], 255);

	BBitmap rgba(BRect(0, 0, 15, 15), B_RGBA32);
	ASSERT_EQ(BPrivate::copy_icon_data(data.data(), data.size(), B_MINI_ICON,
		&rgba), B_OK);
	const uint8* pixel = static_cast<const uint8*>(rgba.Bits())
		+ 9 * rgba.BytesPerRow() + 3 * 4;
	EXPECT_EQ(pixel[2], system_colors()->color_list[63].red);
	EXPECT_EQ(pixel[3], 255);
	const uint8* clear = static_cast<const uint8*>(rgba.Bits())
		+ 9 * rgba.BytesPerRow() + 15 * 4;
	EXPECT_EQ(clear[3], 0) << "the transparent index stays transparent";

	EXPECT_EQ(BPrivate::copy_icon_data(data.data(), data.size() - 1,
		B_MINI_ICON, &indexed), B_ERROR);
	EXPECT_EQ(BPrivate::copy_icon_data(data.data(), data.size(),
		B_LARGE_ICON, &indexed), B_BAD_VALUE);
}
