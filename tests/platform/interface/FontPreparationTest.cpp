// The fonts prepared on a thread of their own while the program goes on:
// this test is a process of its own, so the preparation is the first text
// work and runs while the test measures.
#include <FontPreparation.h>

#include <Font.h>

#include <gtest/gtest.h>

#include <vector>

TEST(FontPreparationTest, TextMeasuredMeanwhileMeasuresAsItDoesAfterwards)
{
	const char* const samples[] = { "Pelko", "みっぷるとんぺるこぉ",
		"Go 取り込む", "W" };
	std::vector<float> meanwhile;
	font_height boldMeanwhile;
	{
		BPrivate::FontPreparation preparation;
		for (const char* sample : samples)
			meanwhile.push_back(be_plain_font->StringWidth(sample));
		be_bold_font->GetHeight(&boldMeanwhile);
	}
	for (size_t i = 0; i < std::size(samples); i++) {
		EXPECT_GT(meanwhile[i], 0.0f) << samples[i];
		EXPECT_FLOAT_EQ(meanwhile[i], be_plain_font->StringWidth(samples[i]))
			<< samples[i];
	}
	font_height bold;
	be_bold_font->GetHeight(&bold);
	EXPECT_FLOAT_EQ(boldMeanwhile.ascent, bold.ascent);
	EXPECT_FLOAT_EQ(boldMeanwhile.descent, bold.descent);
	EXPECT_GT(bold.ascent, 0.0f);
}
