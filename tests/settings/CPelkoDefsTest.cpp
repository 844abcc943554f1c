/*
 * Pins the catalog file names by language and the application signature; slots from 2 up to
 * gcLLMFileCount must be null.
 */
#include "settings/CPelkoDefs.h"

#include <gtest/gtest.h>

namespace {

TEST(CPelkoDefsTest, CatalogFileNamesByLanguage)
{
	EXPECT_STREQ(LLM_FNAMES[LANG_JAPANESE], "");
	EXPECT_STREQ(LLM_FNAMES[LANG_ENGLISH], "CPelko_Eng.llm");
	for (int32 lang = 2; lang < gcLLMFileCount; lang++)
		EXPECT_EQ(LLM_FNAMES[lang], nullptr) << lang;
}


TEST(CPelkoDefsTest, Signature)
{
	EXPECT_STREQ(gcSignature, "application/x-vnd.KOVANI-MippletonPelko");
}

}	// namespace
