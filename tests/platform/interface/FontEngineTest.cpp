// The text engine's line heights: each is the height pango's metrics of
// the context give, the Japanese face's figures among them, although the
// engine lays no sample text out for it.
#include "FontEngine.h"

#include <Font.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Families of every kind the installed fonts offer: sans, serif, fixed,
// the Japanese faces, and families whose own faces hold no kana, whose
// lines the Japanese face makes taller. Those not installed are passed
// over; the first two are always there.
const char* const kFamilies[] = { "DejaVu Sans", "VL Gothic",
	"DejaVu Serif", "DejaVu Sans Mono", "VL PGothic", "Nimbus Sans",
	"Nimbus Roman", "URW Gothic", "C059", "Liberation Sans" };

const uint16 kFaces[] = { B_REGULAR_FACE, B_BOLD_FACE, B_ITALIC_FACE,
	B_BOLD_FACE | B_ITALIC_FACE };

// The kit's size, those fitted labels shrink to, and a spread beyond.
const float kSizes[] = { 5.0f, 6.5f, 8.0f, 9.0f, 10.0f, 11.0f, 11.5f, 12.0f,
	13.0f, 14.0f, 16.0f, 18.0f, 24.0f, 36.0f };


std::vector<std::string>
installed_families()
{
	std::vector<std::string> families;
	for (const char* family : kFamilies) {
		if (BPrivate::FontEngine::HasFamily(family))
			families.push_back(family);
	}
	return families;
}

}	// namespace


TEST(FontEngineTest, LineHeightsArePangosOwnForEveryFamilyFaceAndSize)
{
	const std::vector<std::string> families = installed_families();
	ASSERT_GE(families.size(), 2u) << "DejaVu Sans and VL Gothic";
	for (const std::string& family : families) {
		for (uint16 face : kFaces) {
			for (float size : kSizes) {
				BFont font(be_plain_font);
				ASSERT_EQ(font.SetFamilyAndFace(family.c_str(), face), B_OK);
				font.SetSize(size);
				font_height height;
				font_height laidOut;
				BPrivate::FontEngine::GetHeight(font, &height);
				BPrivate::FontEngine::GetLaidOutHeight(font, &laidOut);
				SCOPED_TRACE(family + " face " + std::to_string(face)
					+ " size " + std::to_string(size));
				EXPECT_EQ(height.ascent, laidOut.ascent);
				EXPECT_EQ(height.descent, laidOut.descent);
				EXPECT_EQ(height.leading, laidOut.leading);
			}
		}
	}
}
