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

// Compares the heading and the rights line, which a TCPelkoLLM puts together from other catalog
// texts, with whole expected strings. Load with two empty names picks the built-in Japanese
// catalog, and load_english reads the file from the build folder. The tests load real catalogs, an
// empty one and one with very long names. The last one switches between the two languages while
// three threads read.
const std::string kJapaneseHead = "★ みっぷるとんぺるこぉ ★";
const std::string kEnglishHead = "★ Mippleton Pelko ★";


// ASSERT_TRUE needs a function that returns void, and when it fails it leaves only this helper:
// the calling test goes on.
void
load_english(TCPelkoLLM& llm)
{
	ASSERT_TRUE(llm.Load(kBuildDir.c_str(), "CPelko_Eng.llm"));
}

}	// namespace


TEST(TCPelkoLLMTest, ComposesHeadingAndRightsLineFromTheCatalogLoaded)
{
	TCPelkoLLM llm;
	EXPECT_STREQ(llm.Msg(kMsgAlertHead), "");
	EXPECT_STREQ(llm.Msg(kMsgCright), "");

	ASSERT_TRUE(llm.Load("", ""));
	EXPECT_EQ(llm.Msg(kMsgAlertHead), kJapaneseHead);
	EXPECT_EQ(llm.Msg(kMsgCright), std::string(gcCrightPrfx) + "ＫＯＶＡＮＩ");

	load_english(llm);
	EXPECT_EQ(llm.Msg(kMsgAlertHead), kEnglishHead);
	EXPECT_EQ(llm.Msg(kMsgCright), std::string(gcCrightPrfx) + "KOVANI");
}


TEST(TCPelkoLLMTest, NumbersOutsideTheCatalogAndTheComposedOnesAreEmpty)
{
	TCPelkoLLM llm;
	ASSERT_TRUE(llm.Load("", ""));
	for (int id : {kMsgUntitled + 1, kMsgCright + 1, 1000, -1, -int(kMsgCright)})
		EXPECT_STREQ(llm.Msg(id), "") << id;
	EXPECT_STREQ(llm.Msg(kMsgUntitled), "（無題）");
}


TEST(TCPelkoLLMTest, CatalogWithoutTextsComposesFromEmptyTexts)
{
	ScopedTempDir dir;
	WriteCatalogFile(dir.Join("empty.llm"), BMessage());
	TCPelkoLLM llm;
	EXPECT_TRUE(llm.Load(dir.Path().c_str(), "empty.llm"));
	// The heading is decoration, space, name, space, decoration, so three empty texts leave just
	// the two spaces.
	EXPECT_STREQ(llm.Msg(kMsgAlertHead), "  ");
	EXPECT_STREQ(llm.Msg(kMsgCright), gcCrightPrfx);
}


TEST(TCPelkoLLMTest, LongNamesAreNeverCut)
{
	// Far beyond the 128 bytes the composed texts once had.
	std::string longName;
	// The character takes three bytes in UTF-8, so the name comes to 300 bytes.
	for (int i = 0; i < 100; i++)
		longName += "ぺ";
	// Filling every number up to kMsgUntitled keeps a text's place equal to its id; three places
	// are then replaced.
	std::vector<std::string> texts = NumberedTexts(kMsgUntitled + 1);
	texts[kMsgAppName] = longName;
	texts[kMsgMaker] = longName + "社";
	texts[kMsgDecoration] = "☆☆";

	ScopedTempDir dir;
	WriteCatalogFile(dir.Join("long.llm"), MakeCatalog(texts));
	TCPelkoLLM llm;
	ASSERT_TRUE(llm.Load(dir.Path().c_str(), "long.llm"));
	EXPECT_EQ(llm.Msg(kMsgAlertHead), "☆☆ " + longName + " ☆☆");
	EXPECT_EQ(llm.Msg(kMsgCright), gcCrightPrfx + longName + "社");
}


TEST(TCPelkoLLMTest, ReadersSeeOneWholeCatalogWhileLanguagesSwitch)
{
	TCPelkoLLM llm;
	// Loaded before the readers start, since the empty texts of an unloaded catalog would count as
	// mixed.
	ASSERT_TRUE(llm.Load("", ""));

	std::atomic<bool> done(false);
	std::atomic<int> mixed(0);
	std::vector<std::thread> readers;
	for (int r = 0; r < 3; r++) {
		readers.emplace_back([&] {
			while (!done.load()) {
				// Texts read before a switch stay readable after it.
				const char* head = llm.Msg(kMsgAlertHead);
				const char* title = llm.Msg(kMsgRangeIDTitle);
				// Copied only after the second Msg call, so a switch can fall between getting the
				// pointer and reading its bytes.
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
	// Set after the last load; once the readers are joined, the count is final.
	done = true;
	for (std::thread& reader : readers)
		reader.join();
	EXPECT_EQ(mixed.load(), 0);
}
