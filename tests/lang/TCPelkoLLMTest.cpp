// The application's catalog: the composed heading and rights notice line,
// the numbers it answers, and texts read while another thread loads.
#include "lang/TCPelkoLLM.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/TestSupport.h"
#include "lang/CatalogTestSupport.h"

using namespace pelko_test;

namespace {

const std::string kJapaneseHead = "★ みっぷるとんぺるこぉ ★";
const std::string kEnglishHead = "★ Mippleton Pelko ★";


void
load_english(TCPelkoLLM& llm)
{
	ASSERT_TRUE(llm.Load(kBuildDir.c_str(), "CPelko_Eng.llm"));
}

}	// namespace


TEST(TCPelkoLLMTest, ComposesHeadingAndRightsLineFromTheCatalogLoaded)
{
	TCPelkoLLM llm;
	EXPECT_STREQ(llm.Msg(56), "");
	EXPECT_STREQ(llm.Msg(57), "");

	ASSERT_TRUE(llm.Load("", ""));
	EXPECT_EQ(llm.Msg(56), kJapaneseHead);
	EXPECT_EQ(llm.Msg(57), std::string(gcCrightPrfx) + "ＫＯＶＡＮＩ");

	load_english(llm);
	EXPECT_EQ(llm.Msg(56), kEnglishHead);
	EXPECT_EQ(llm.Msg(57), std::string(gcCrightPrfx) + "KOVANI");
}


TEST(TCPelkoLLMTest, NumbersOutsideTheCatalogAndTheComposedOnesAreEmpty)
{
	TCPelkoLLM llm;
	ASSERT_TRUE(llm.Load("", ""));
	for (int id : {55, 58, 1000, -1, -57})
		EXPECT_STREQ(llm.Msg(id), "") << id;
	EXPECT_STREQ(llm.Msg(54), "（無題）");
}


TEST(TCPelkoLLMTest, CatalogWithoutTextsComposesFromEmptyTexts)
{
	ScopedTempDir dir;
	WriteCatalogFile(dir.Join("empty.llm"), BMessage());
	TCPelkoLLM llm;
	EXPECT_TRUE(llm.Load(dir.Path().c_str(), "empty.llm"));
	EXPECT_STREQ(llm.Msg(56), "  ");
	EXPECT_STREQ(llm.Msg(57), gcCrightPrfx);
}


TEST(TCPelkoLLMTest, LongNamesAreNeverCut)
{
	// Far beyond the 128 bytes the composed texts once had.
	std::string longName;
	for (int i = 0; i < 100; i++)
		longName += "ぺ";
	std::vector<std::string> texts = NumberedTexts(55);
	texts[0] = longName;
	texts[1] = longName + "社";
	texts[52] = "☆☆";

	ScopedTempDir dir;
	WriteCatalogFile(dir.Join("long.llm"), MakeCatalog(texts));
	TCPelkoLLM llm;
	ASSERT_TRUE(llm.Load(dir.Path().c_str(), "long.llm"));
	EXPECT_EQ(llm.Msg(56), "☆☆ " + longName + " ☆☆");
	EXPECT_EQ(llm.Msg(57), gcCrightPrfx + longName + "社");
}


TEST(TCPelkoLLMTest, ReadersSeeOneWholeCatalogWhileLanguagesSwitch)
{
	TCPelkoLLM llm;
	ASSERT_TRUE(llm.Load("", ""));

	std::atomic<bool> done(false);
	std::atomic<int> mixed(0);
	std::vector<std::thread> readers;
	for (int r = 0; r < 3; r++) {
		readers.emplace_back([&] {
			while (!done.load()) {
				// Texts read before a switch stay readable after it.
				const char* head = llm.Msg(56);
				const char* title = llm.Msg(3);
				const std::string headText(head);
				if (headText != kJapaneseHead && headText != kEnglishHead)
					mixed++;
				if (strlen(title) == 0)
					mixed++;
			}
		});
	}

	for (int i = 0; i < 200; i++) {
		if (i % 2 == 0)
			load_english(llm);
		else
			EXPECT_TRUE(llm.Load("", ""));
	}
	done = true;
	for (std::thread& reader : readers)
		reader.join();
	EXPECT_EQ(mixed.load(), 0);
}
