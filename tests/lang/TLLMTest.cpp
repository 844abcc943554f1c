// Loading catalogs: the built-in one from the program's resources (the
// test program carries them), catalog files, the fall-back to the
// built-in catalog, and the texts of earlier catalogs staying valid.
#include "lang/TLLM.h"

#include "lang/CPelkoMsgIDs.h"

#include "settings/CPelkoDefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "lang/CatalogTestSupport.h"
#include "lib/AlertTestSupport.h"

using namespace pelko_test;

namespace {

// Loads catalogs by folder and file name, or by a table of names and a language number, and then
// asks for kMsgRangeIDTitle. That text differs between the built-in Japanese catalog and the
// English file, so it tells which of the two is in use. The return value of Load is checked apart
// from it, because a load that answers false still leaves the built-in catalog readable.
const char kJapanese3[] = "ＩＤ整列";
const char kEnglish3[] = "Renumber IDs";


// Records what the composing hook saw of the catalog it runs after.
class RecordingLLM : public TLLM {
public:
	// Reads a text through Msg while the load is still under way, so fSeen3 shows whether the new
	// catalog is already in place when the hook runs. The base class's answer is passed on
	// unchanged.
	bool GenerateRelativeMsg() override
	{
		fCalls++;
		fSeen3 = Msg(kMsgRangeIDTitle);
		return TLLM::GenerateRelativeMsg();
	}

	int			fCalls = 0;
	std::string	fSeen3;
};

}	// namespace


TEST(TLLMTest, EmptyUntilLoaded)
{
	TLLM llm;
	// The casts give all elements the type int, as a braced list in a range-based for needs one
	// common type.
	for (int id : {int(kMsgAppName), int(kMsgRangeIDTitle), int(kMsgUntitled),
			-1, 1000})
		EXPECT_STREQ(llm.Msg(id), "") << id;
}


TEST(TLLMTest, WithoutAFileNameTheBuiltInCatalogIsRead)
{
	struct Case { const char* dir; const char* fname; };
	const std::string dir = kBuildDir;
	// A missing folder or a missing file name is enough to get the built-in catalog, be it empty
	// or null, and Load still answers true.
	for (Case c : {Case{"", ""}, Case{"", "CPelko_Eng.llm"},
			Case{dir.c_str(), ""}, Case{dir.c_str(), nullptr},
			Case{nullptr, nullptr}}) {
		TLLM llm;
		EXPECT_TRUE(llm.Load(c.dir, c.fname));
		// A null pointer must not be streamed as text, so the failure message puts other words in
		// its place.
		EXPECT_STREQ(llm.Msg(kMsgRangeIDTitle), kJapanese3)
			<< (c.dir ? c.dir : "(null)") << " " << (c.fname ? c.fname : "");
	}
}


TEST(TLLMTest, ReadsTheCatalogFile)
{
	// The folder is given with and without its closing slash, and both must lead to the same file.
	const std::string dirWithoutSlash = kBuildDir.substr(0,
		kBuildDir.size() - 1);
	for (const std::string& dir : {kBuildDir, dirWithoutSlash}) {
		TLLM llm;
		EXPECT_TRUE(llm.Load(dir.c_str(), "CPelko_Eng.llm")) << dir;
		EXPECT_STREQ(llm.Msg(kMsgRangeIDTitle), kEnglish3) << dir;
	}

	TLLM llm;
	EXPECT_TRUE(llm.Load("/nowhere/", kBuiltEnglishCatalog.c_str()))
		<< "a whole path ignores the folder";
	EXPECT_STREQ(llm.Msg(kMsgRangeIDTitle), kEnglish3);
}


TEST(TLLMTest, UnreadableFileFallsBackToTheBuiltInCatalog)
{
	ScopedTempDir dir;
	WriteFile(dir.Join("garbage.llm"), "garbage");
	// A well-formed flattened message that lacks the field "LLM", unlike the garbage file, which
	// is no message at all.
	BMessage noLLM;
	noLLM.AddString("other", "field");
	BFile file(dir.Join("nollm.llm").c_str(),
		B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
	noLLM.Flatten(&file);
	file.Unset();

	for (const char* name : {"missing.llm", "garbage.llm", "nollm.llm"}) {
		TLLM llm;
		// English is loaded first, so the Japanese text afterwards proves that the failed load
		// replaced the catalog and did not keep the earlier one.
		ASSERT_TRUE(llm.Load(kBuildDir.c_str(), "CPelko_Eng.llm"));
		EXPECT_FALSE(llm.Load((dir.Path() + "/").c_str(), name)) << name;
		EXPECT_STREQ(llm.Msg(kMsgRangeIDTitle), kJapanese3) << name;
	}
}


TEST(TLLMTest, CatalogWithoutTextsOrWithFewLoadsWithEmptyGaps)
{
	ScopedTempDir dir;
	WriteCatalogFile(dir.Join("notexts.llm"), BMessage('none'));
	const int shortCount = 10;
	WriteCatalogFile(dir.Join("short.llm"),
		MakeCatalog(NumberedTexts(shortCount)));

	TLLM llm;
	EXPECT_TRUE(llm.Load(dir.Path().c_str(), "notexts.llm"));
	for (int id = 0; id <= kMsgUntitled; id++)
		EXPECT_STREQ(llm.Msg(id), "") << id;

	EXPECT_TRUE(llm.Load(dir.Path().c_str(), "short.llm"));
	// Ten texts have the ids 0 to 9, so "text 9" is the last one and id 10 is the first gap.
	EXPECT_STREQ(llm.Msg(shortCount - 1), "text 9");
	EXPECT_STREQ(llm.Msg(shortCount), "");
	EXPECT_STREQ(llm.Msg(-1), "");
}


TEST(TLLMTest, TextsOfEarlierCatalogsStayValid)
{
	TLLM llm;
	ASSERT_TRUE(llm.Load("", ""));
	// Only the pointer is kept, not a copy; it is read again after two more loads have replaced
	// the catalog it came from.
	const char* japanese = llm.Msg(kMsgRangeIDTitle);

	ASSERT_TRUE(llm.Load(kBuildDir.c_str(), "CPelko_Eng.llm"));
	const char* english = llm.Msg(kMsgRangeIDTitle);
	ASSERT_TRUE(llm.Load("", ""));

	EXPECT_STREQ(japanese, kJapanese3);
	EXPECT_STREQ(english, kEnglish3);
	EXPECT_STREQ(llm.Msg(kMsgRangeIDTitle), kJapanese3);
}


TEST(TLLMTest, ComposingRunsAfterEveryLoadOnTheNewCatalog)
{
	RecordingLLM llm;
	llm.Load(kBuildDir.c_str(), "CPelko_Eng.llm");
	EXPECT_EQ(llm.fSeen3, kEnglish3);
	// This file is missing, so the built-in catalog steps in, and the hook must run for it as
	// well: two loads, two calls.
	llm.Load("/nowhere/", "missing.llm");
	EXPECT_EQ(llm.fSeen3, kJapanese3);
	EXPECT_EQ(llm.fCalls, 2);
}


TEST(TLLMTest, EveryLanguageWithoutAFileGetsTheBuiltInCatalog)
{
	// A folder holding an English catalog: only language 1 reads it.
	for (int32 lang : {0, 2, 31, 32, -1, 1000, int32(0x80000000)}) {
		TLLM llm;
		// Having no file is no failure for these languages, so Load answers true. The list
		// includes negative numbers down to int32(0x80000000), the lowest int32.
		EXPECT_TRUE(llm.Load(kBuildDir.c_str(), LLM_FNAMES, lang)) << lang;
		EXPECT_STREQ(llm.Msg(kMsgRangeIDTitle), kJapanese3) << lang;
	}

	TLLM llm;
	EXPECT_TRUE(llm.Load(kBuildDir.c_str(), LLM_FNAMES, LANG_ENGLISH));
	EXPECT_STREQ(llm.Msg(kMsgRangeIDTitle), kEnglish3);

	EXPECT_TRUE(llm.Load(kBuildDir.c_str(), nullptr, 0, LANG_ENGLISH))
		<< "no table: no file for any language";
	EXPECT_STREQ(llm.Msg(kMsgRangeIDTitle), kJapanese3);
}


TEST(TLLMTest, ProgramStartedByABareNameUsesTheBuiltInCatalogQuietly)
{
	TLLM llm;
	// Nothing here answers an alert, and an alert would block this thread, so reaching the checks
	// also shows that none came up.
	EXPECT_TRUE(llm.Load("", LLM_FNAMES, LANG_ENGLISH));
	EXPECT_STREQ(llm.Msg(kMsgRangeIDTitle), kJapanese3);
}


TEST(TLLMTest, MissingEnglishFileIsReportedWithItsPath)
{
	ScopedTempDir dir;
	const std::string folder = dir.Path() + "/";
	TLLM llm;
	// Starts as true, so that false can only come from Load. AnswerAlert joins the thread that
	// sets it before it returns, so it can be read without a lock.
	bool loaded = true;
	const AlertSeen alert = AnswerAlert([&] {
		loaded = llm.Load(folder.c_str(), LLM_FNAMES, LANG_ENGLISH);
	});

	EXPECT_FALSE(loaded);
	ASSERT_TRUE(alert.shown);
	// The folder already ends with a slash, so the file name follows it directly.
	EXPECT_EQ(alert.text, "\n\nCould not load the language file:\n" + folder
		+ "CPelko_Eng.llm");
	EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
	EXPECT_STREQ(llm.Msg(kMsgRangeIDTitle), kJapanese3);
}
