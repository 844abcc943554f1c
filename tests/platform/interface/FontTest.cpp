// BFont: the kit's fonts, their metrics, Japanese text through the
// installed CJK font, and measuring from several threads at once.
#include <Font.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include <String.h>

TEST(FontTest, TheKitFontsAreTwelvePixelsAndDiffer)
{
	font_family family;
	font_style style;
	be_plain_font->GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(family, "DejaVu Sans");
	EXPECT_EQ(be_plain_font->Size(), 12.0f);
	EXPECT_EQ(be_bold_font->Size(), 12.0f);
	EXPECT_EQ(be_fixed_font->Size(), 12.0f);
	EXPECT_TRUE((be_bold_font->Face() & B_BOLD_FACE) != 0);
	EXPECT_GT(be_bold_font->StringWidth("Heading"),
		be_plain_font->StringWidth("Heading"));
	// Every character of the fixed font is as wide as every other.
	EXPECT_FLOAT_EQ(be_fixed_font->StringWidth("iiii"),
		be_fixed_font->StringWidth("WWWW"));
	// The same strings as for the fixed font, so the equal widths above come from that font and
	// not from the choice of letters.
	EXPECT_LT(be_plain_font->StringWidth("iiii"),
		be_plain_font->StringWidth("WWWW"));
	EXPECT_EQ(BFont(), *be_plain_font);
}


TEST(FontTest, WidthsFollowTextLengthAndSize)
{
	BFont font;
	EXPECT_EQ(font.StringWidth(""), 0.0f);
	// A null string measures like an empty one, so callers need no check of their own.
	EXPECT_EQ(font.StringWidth(nullptr), 0.0f);
	const float one = font.StringWidth("Resource");
	EXPECT_GT(one, 30.0f);
	EXPECT_LT(one, 70.0f);
	// The length cuts the text after 8 bytes, leaving "Resource".
	EXPECT_FLOAT_EQ(font.StringWidth("Resource file", 8), one);

	font.SetSize(24.0f);
	// Twice the size need not give exactly twice the width, as glyph widths may be rounded at each
	// size; 3 pixels are allowed for that.
	EXPECT_NEAR(font.StringWidth("Resource"), 2 * one, 3.0f);
	font.SetSize(0.0f);
	// The refused size leaves the last good one in place.
	EXPECT_EQ(font.Size(), 24.0f) << "a size of 0 is refused";

	const char* strings[] = { "a", "ab" };
	// One length for each string, in bytes; the widths come back in the same order.
	const int32 lengths[] = { 1, 2 };
	float widths[2];
	be_plain_font->GetStringWidths(strings, lengths, 2, widths);
	EXPECT_LT(widths[0], widths[1]);
}


TEST(FontTest, HeightFitsTheSize)
{
	font_height height;
	be_plain_font->GetHeight(&height);
	EXPECT_GT(height.ascent, height.descent);
	EXPECT_GT(height.descent, 0.0f);
	EXPECT_GE(height.leading, 0.0f);
	// Ascent and descent together give the height of a line without its leading, which for a size
	// of 12 should stay near 12.
	EXPECT_GT(height.ascent + height.descent, 11.0f);
	EXPECT_LT(height.ascent + height.descent, 18.0f);
}


TEST(FontTest, JapaneseTextFindsAFullWidthFont)
{
	// Without a CJK font the characters would be drawn as narrow boxes of
	// their code points; the installed one gives them full width.
	const float width = be_plain_font->StringWidth("日本語のテキスト");
	// The text has eight characters, so the average may lie between 10.5 and 13.5 pixels, a total
	// of 84 to 108.
	EXPECT_NEAR(width / 8, 12.0f, 1.5f);
	EXPECT_NEAR(be_plain_font->StringWidth("・"), 12.0f, 1.5f);
}


TEST(FontTest, FamiliesStylesAndFaces)
{
	BFont font;
	EXPECT_EQ(font.SetFamilyAndStyle("No Such Family Anywhere", "Bold"),
		B_NAME_NOT_FOUND);
	// A failed lookup must leave the font as it was, not half changed.
	EXPECT_EQ(font, *be_plain_font);
	ASSERT_EQ(font.SetFamilyAndStyle("DejaVu Sans Mono", "Bold"), B_OK);
	EXPECT_TRUE((font.Face() & B_BOLD_FACE) != 0);
	// Asking for the regular face picks another style of the same family, here the one named
	// "Book".
	font.SetFace(B_REGULAR_FACE);
	font_style style;
	font.GetFamilyAndStyle(NULL, &style);
	EXPECT_STREQ(style, "Book");
	EXPECT_FLOAT_EQ(font.StringWidth("iiii"),
		be_fixed_font->StringWidth("iiii"));
}


TEST(FontTest, TruncateStringCutsAtCharactersWithAnEllipsis)
{
	const char* text = "/boot/home/Desktop/images/a-very-long-name.png";
	const float limit = 120.0f;
	struct Case {
		uint32		mode;
		const char*	kept;		// what stays of the text
		// True when the kept part must open the result; false when the ellipsis stands before it,
		// so it is found further on.
		bool		atStart;
	};
	const Case cases[] = {
		{ B_TRUNCATE_END, "/boot", true },
		{ B_TRUNCATE_BEGINNING, ".png", false },
		{ B_TRUNCATE_MIDDLE, "/boo", true },
	};
	for (const Case& test : cases) {
		BString string(text);
		be_plain_font->TruncateString(&string, test.mode, limit);
		// The ellipsis counts towards the limit too.
		EXPECT_LE(be_plain_font->StringWidth(string.String()), limit);
		// FindFirst gives a byte offset, or the negative B_ERROR when nothing is found, so the
		// "greater than 0" check below also fails if the kept part is missing.
		EXPECT_NE(string.FindFirst("\xE2\x80\xA6"), B_ERROR) << test.mode;
		if (test.atStart)
			EXPECT_EQ(string.FindFirst(test.kept), 0) << string.String();
		else
			EXPECT_GT(string.FindFirst(test.kept), 0) << string.String();
	}

	BString japanese("画像ファイルの名前がとても長い");
	// Fifteen characters of about 12 pixels need some 180, so 60 leaves room for about four and
	// the ellipsis. Each takes three bytes, and a cut between them would spoil the text.
	be_plain_font->TruncateString(&japanese, B_TRUNCATE_END, 60.0f);
	EXPECT_LE(be_plain_font->StringWidth(japanese.String()), 60.0f);
	EXPECT_EQ(japanese.FindFirst("画像"), 0) << "whole characters stay";

	BString fits("short");
	be_plain_font->TruncateString(&fits, B_TRUNCATE_END, limit);
	// Text that already fits comes back unchanged, with no ellipsis.
	EXPECT_STREQ(fits.String(), "short");
}


TEST(FontTest, MeasuringFromManyThreadsAgrees)
{
	const float expected = be_plain_font->StringWidth("G・実行 Resource");
	std::vector<std::thread> threads;
	// Has its full size before any thread starts, so the slots never move and each thread can
	// write its own without a lock.
	std::vector<float> widths(8, 0.0f);
	for (size_t i = 0; i < widths.size(); i++) {
		// The index is captured by value because the loop goes on changing it; the vector is
		// captured by reference and outlives the threads, which are joined below.
		threads.emplace_back([&widths, i] {
			BFont font(be_plain_font);
			float width = 0;
			// Many rounds make it likely that the threads really measure at the same time.
			for (int round = 0; round < 50; round++)
				width = font.StringWidth("G・実行 Resource");
			font_height height;
			font.GetHeight(&height);
			widths[i] = width;
		});
	}
	// All threads must be done before the widths are read.
	for (std::thread& thread : threads)
		thread.join();
	for (float width : widths)
		EXPECT_FLOAT_EQ(width, expected);
}
