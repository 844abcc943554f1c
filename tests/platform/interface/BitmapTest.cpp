// BBitmap: layout of the pixels, conversions between the colour spaces,
// archives (ours and the original's), and damaged archives.
#include <Bitmap.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <File.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Resources.h>

#include "common/TestSupport.h"

// Each row is rounded up to a multiple of four bytes, and the length is that times the rows. A
// frame includes its last pixel, so 0 to 17 is 18 pixels: 18 bytes become 20, and 16 rows make
// 320. Where the frame starts makes no difference: 10 to 12 is 3 pixels, padded to 4.
TEST(BitmapTest, RowsArePaddedToFourBytes)
{
	struct Case {
		BRect		bounds;
		color_space	space;
		int32		bytesPerRow;
		int32		length;
	};
	const Case cases[] = {
		{ BRect(0, 0, 17, 15), B_CMAP8, 20, 320 },
		{ BRect(0, 0, 17, 15), B_RGBA32, 72, 1152 },
		{ BRect(0, 0, 31, 31), B_CMAP8, 32, 1024 },
		{ BRect(0, 0, 0, 0), B_RGB32, 4, 4 },
		{ BRect(10, 10, 12, 11), B_GRAY8, 4, 8 },
	};
	for (const Case& test : cases) {
		BBitmap bitmap(test.bounds, test.space);
		ASSERT_EQ(bitmap.InitCheck(), B_OK);
		EXPECT_EQ(bitmap.BytesPerRow(), test.bytesPerRow);
		EXPECT_EQ(bitmap.BitsLength(), test.length);
		EXPECT_EQ(bitmap.Bounds(), test.bounds);
		EXPECT_EQ(bitmap.ColorSpace(), test.space);
		EXPECT_NE(bitmap.Bits(), nullptr);
	}
	EXPECT_NE(BBitmap(BRect(), B_RGB32).InitCheck(), B_OK);
	EXPECT_NE(BBitmap(BRect(0, 0, 9, 9), B_NO_COLOR_SPACE).InitCheck(), B_OK);
	// Ten pixels of four bytes need 40 bytes a row, and only 8 are given.
	EXPECT_NE(BBitmap(BRect(0, 0, 9, 9), 0, B_RGB32, 8).InitCheck(), B_OK)
		<< "a row shorter than its pixels";
	// About 4,000,000,000,000 bytes, far more than a 32 bit length can hold.
	EXPECT_NE(BBitmap(BRect(0, 0, 1e6, 1e6), B_RGB32).InitCheck(), B_OK);
}


// The bytes of a pixel run blue, green, red, alpha, so 0, 0, 255, 255 is opaque red and four zeros
// are transparent.
TEST(BitmapTest, SetBitsConvertsBetweenColourMapAndTrueColour)
{
	// Pure red, a grey of the map, and transparent, as B_RGBA32 pixels.
	const uint8 rgba[] = {
		0, 0, 255, 255,
		0, 0, 0, 0,
		255, 255, 255, 255,
	};
	BBitmap mapped(BRect(0, 0, 2, 0), B_CMAP8);
	mapped.SetBits(rgba, sizeof(rgba), 0, B_RGBA32);
	// Points into the bitmap's own pixels, so it also shows what the later SetBits calls write.
	const uint8* indexes = static_cast<const uint8*>(mapped.Bits());
	const color_map* map = system_colors();
	EXPECT_EQ(map->color_list[indexes[0]], make_color(255, 0, 0));
	EXPECT_EQ(indexes[1], B_TRANSPARENT_MAGIC_CMAP8);
	EXPECT_EQ(map->color_list[indexes[2]], make_color(255, 255, 255));

	BBitmap back(BRect(0, 0, 2, 0), B_RGBA32);
	// The length is 4 for three pixels, as it counts the padding byte at the row's end.
	back.SetBits(mapped.Bits(), mapped.BitsLength(), 0, B_CMAP8);
	const uint8* pixels = static_cast<const uint8*>(back.Bits());
	EXPECT_EQ(std::memcmp(pixels, rgba, 4), 0);
	EXPECT_EQ(pixels[7], 0) << "transparent stays transparent";

	// The same colour space copies bytes, from the offset on.
	const uint8 two[] = { 7, 9 };
	// Starting at byte 1, the 7 lands on the second pixel and the 9 on the third; the first keeps
	// its colour.
	mapped.SetBits(two, 2, 1, B_CMAP8);
	EXPECT_EQ(indexes[1], 7);
	EXPECT_EQ(indexes[2], 9);
	// The offset is the very end of the pixels, leaving room for neither byte; the call has only
	// to return.
	mapped.SetBits(two, 2, mapped.BitsLength(), B_CMAP8);
}


// Two rows of 16 bytes are filled with multiples of 7, up to 217, so no two bytes are alike and a
// shifted or swapped one shows.
TEST(BitmapTest, ArchiveRoundTrip)
{
	BBitmap bitmap(BRect(0, 0, 3, 1), B_RGBA32);
	for (int32 i = 0; i < bitmap.BitsLength(); i++)
		static_cast<uint8*>(bitmap.Bits())[i] = uint8(i * 7);

	BMessage archive;
	ASSERT_EQ(bitmap.Archive(&archive), B_OK);
	EXPECT_STREQ(archive.FindString("class"), "BBitmap");
	EXPECT_EQ(archive.FindInt32("_cspace"), int32(B_RGBA32));
	EXPECT_EQ(archive.FindInt32("_rowbytes"), 16);

	BBitmap* copy = BBitmap::Instantiate(&archive);
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->Bounds(), bitmap.Bounds());
	EXPECT_EQ(std::memcmp(copy->Bits(), bitmap.Bits(),
		size_t(bitmap.BitsLength())), 0);
	// The caller owns what Instantiate returns.
	delete copy;
}


// Most archives here are a good one with a single field spoiled, so a refusal can be put down to
// that field.
TEST(BitmapTest, DamagedArchivesGiveNoBitmap)
{
	BBitmap bitmap(BRect(0, 0, 9, 9), B_CMAP8);
	BMessage good;
	ASSERT_EQ(bitmap.Archive(&good), B_OK);

	// Ten rows of 12 bytes need 120, and this holds 10.
	BMessage shortData(good);
	const char few[10] = {};
	shortData.RemoveName("_data");
	shortData.AddData("_data", B_RAW_TYPE, few, sizeof(few));
	BMessage hugeFrame(good);
	hugeFrame.ReplaceRect("_frame", BRect(0, 0, 100000, 100000));
	BMessage shortRows(good);
	// Three bytes can't hold a row of ten pixels.
	shortRows.ReplaceInt32("_rowbytes", 3);
	BMessage otherClass(good);
	otherClass.ReplaceString("class", "BView");
	BMessage noSpace;
	noSpace.AddRect("_frame", BRect(0, 0, 9, 9));

	int32 index = 0;
	for (BMessage* archive : { &shortData, &hugeFrame, &shortRows,
			&otherClass, &noSpace }) {
		EXPECT_EQ(BBitmap::Instantiate(archive), nullptr) << index++;
	}
	EXPECT_EQ(BBitmap::Instantiate(nullptr), nullptr);
}


TEST(BitmapTest, ReadsTheOriginalsArchivedBitmaps)
{
	const std::string path = pelko_test::TestDataPath("r5-app.rsrc");
	if (path.empty())
		GTEST_SKIP() << pelko_test::WhyNoTestData();
	BFile file(path.c_str(), B_READ_ONLY);
	BResources resources(&file);
	ASSERT_EQ(resources.InitCheck(), B_OK);
	size_t size = 0;
	// The data stays the property of the resources, so it is not freed here.
	const void* data = resources.LoadResource('BBMP', 0, &size);
	ASSERT_NE(data, nullptr);
	BMessage archive;
	ASSERT_EQ(archive.Unflatten(static_cast<const char*>(data)), B_OK);

	BBitmap* bitmap = BBitmap::Instantiate(&archive);
	ASSERT_NE(bitmap, nullptr);
	EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 17, 15));
	EXPECT_EQ(bitmap->ColorSpace(), B_RGBA32);
	EXPECT_EQ(bitmap->BytesPerRow(), 72);
	EXPECT_EQ(bitmap->Flags(), 1u);

	// Archived again, it gives the same message.
	BMessage again;
	ASSERT_EQ(bitmap->Archive(&again), B_OK);
	EXPECT_EQ(again.FlattenedSize(), archive.FlattenedSize());
	delete bitmap;
}
