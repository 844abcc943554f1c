// Loading catalogs in a program whose resources are missing (this test
// program carries none): the fixed alerts, and an empty catalog.
#include "lang/TCPelkoLLM.h"

#include "settings/CPelkoDefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "lang/CatalogTestSupport.h"
#include "lib/AlertTestSupport.h"

using namespace pelko_test;


TEST(TLLMWithoutResourcesTest, JapaneseFailureIsReportedAndTheCatalogIsEmpty)
{
	TCPelkoLLM llm;
	bool loaded = true;
	const AlertSeen alert = AnswerAlert([&] {
		loaded = llm.Load(kBuildDir.c_str(), LLM_FNAMES, LANG_JAPANESE);
	});

	EXPECT_FALSE(loaded);
	ASSERT_TRUE(alert.shown);
	EXPECT_EQ(alert.text, "\n\n日本語メッセージがロードできません。\n"
		"実行ファイルが壊れている可能性があります。");
	EXPECT_EQ(alert.buttons, std::vector<std::string>{"ＯＫ"});
	EXPECT_STREQ(llm.Msg(kMsgRangeIDTitle), "");
	EXPECT_STREQ(llm.Msg(kMsgAlertHead), "  ");
	EXPECT_STREQ(llm.Msg(kMsgCright), gcCrightPrfx);
}


TEST(TLLMWithoutResourcesTest, EnglishFileStillLoads)
{
	TCPelkoLLM llm;
	EXPECT_TRUE(llm.Load(kBuildDir.c_str(), LLM_FNAMES, LANG_ENGLISH));
	EXPECT_STREQ(llm.Msg(kMsgRangeIDTitle), "Renumber IDs");
}
