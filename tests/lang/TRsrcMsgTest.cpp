// Reading named messages from the program's own resources and from
// catalog files. The test program carries the application's resources.
#include "lang/TRsrcMsg.h"

#include "lang/CPelkoMsgIDs.h"

#include <Entry.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/TestSupport.h"
#include "lang/CatalogTestSupport.h"

using namespace pelko_test;

namespace {

// The tests point a TRsrcMsg at a source, ask it for a named message and read single texts from
// the catalog it fills in. The texts of a catalog lie as repeated strings under "zcLM", so a kMsg
// constant serves directly as the index of its string. SetTo turns the reader to a file, and Unset
// turns it back to the program's resources.
std::string
text_at(const BMessage& catalog, int32 index)
{
	const char* text = nullptr;
	// A missing text becomes a readable word, so a comparison fails with a message and no
	// std::string is built from a null pointer.
	if (catalog.FindString("zcLM", index, &text) != B_OK)
		return "(none)";
	return text;
}

}	// namespace


TEST(TRsrcMsgTest, ReadsTheBuiltInCatalogFromTheResources)
{
	TRsrcMsg reader;
	BMessage catalog;
	ASSERT_TRUE(reader.GetMessage("LLM", &catalog));
	EXPECT_EQ(text_at(catalog, kMsgRangeIDTitle), "ＩＤ整列");
	EXPECT_EQ(text_at(catalog, kMsgUntitled), "（無題）");
}


TEST(TRsrcMsgTest, ResourceOfAnotherNameIsNotFound)
{
	TRsrcMsg reader;
	BMessage catalog;
	EXPECT_FALSE(reader.GetMessage("NoSuchResource", &catalog));
	EXPECT_FALSE(reader.GetMessage(nullptr, &catalog));
}


TEST(TRsrcMsgTest, ReadsTheCatalogOutOfAFileAndGoesBackToTheResources)
{
	TRsrcMsg reader;
	BEntry entry(kBuiltEnglishCatalog.c_str());
	ASSERT_TRUE(entry.Exists()) << "build pelko_resources first";
	EXPECT_TRUE(reader.SetTo(entry));

	BMessage catalog;
	ASSERT_TRUE(reader.GetMessage("LLM", &catalog));
	EXPECT_EQ(text_at(catalog, kMsgRangeIDTitle), "Renumber IDs");

	EXPECT_TRUE(reader.Unset());
	// The catalog still holds the English texts here, so GetMessage must replace them: if it only
	// added to them, this index would still give "Renumber IDs".
	ASSERT_TRUE(reader.GetMessage("LLM", &catalog));
	EXPECT_EQ(text_at(catalog, kMsgRangeIDTitle), "ＩＤ整列");
}


TEST(TRsrcMsgTest, FilesThatHoldNoSuchMessageFail)
{
	ScopedTempDir dir;
	WriteFile(dir.Join("garbage"), "not a flattened message at all");
	WriteFile(dir.Join("empty"), "");
	// The resource form of a catalog is no file form: no outer message.
	BMessage bare = MakeCatalog({"a", "b"});
	BFile bareFile(dir.Join("bare").c_str(),
		B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
	ASSERT_EQ(bare.Flatten(&bareFile), B_OK);
	bareFile.Unset();
	// A pipe nobody writes into is refused at once, not waited on.
	ASSERT_EQ(mkfifo(dir.Join("pipe").c_str(), 0600), 0);

	for (const char* name : {"missing", "garbage", "empty", "bare", "pipe"}) {
		TRsrcMsg reader;
		// The answer of SetTo is left unchecked on purpose: whichever step notices the bad file,
		// GetMessage has to fail.
		reader.SetTo(BEntry(dir.Join(name).c_str()));
		BMessage catalog;
		EXPECT_FALSE(reader.GetMessage("LLM", &catalog)) << name;
	}
}


TEST(TRsrcMsgTest, TruncatedFileFails)
{
	ScopedTempDir dir;
	// One text more than the index kMsgUntitled makes that text the last one, "text 54" of 55.
	WriteCatalogFile(dir.Join("whole"), MakeCatalog(NumberedTexts(kMsgUntitled + 1)));
	const std::string whole = ReadFile(dir.Join("whole"));
	WriteFile(dir.Join("cut"), whole.substr(0, whole.size() / 2));

	TRsrcMsg reader;
	reader.SetTo(BEntry(dir.Join("cut").c_str()));
	BMessage catalog;
	EXPECT_FALSE(reader.GetMessage("LLM", &catalog));

	// The same reader must work again after its failure.
	reader.SetTo(BEntry(dir.Join("whole").c_str()));
	ASSERT_TRUE(reader.GetMessage("LLM", &catalog));
	EXPECT_EQ(text_at(catalog, kMsgUntitled), "text 54");
}
