// A message item's fields read where they lie: what FindMessage and the
// finder on its result answer, for every case a finder tells apart.
#include <MessageItemReader.h>

#include <Message.h>

#include <gtest/gtest.h>

#include <string>

using BPrivate::MessageItemReader;

namespace {

class MessageItemReaderTest : public testing::Test {
protected:
	void SetUp() override
	{
		BMessage record('srcr');
		ASSERT_EQ(B_OK, record.AddInt32("id", 17));
		ASSERT_EQ(B_OK, record.AddInt32("ids", -4));
		ASSERT_EQ(B_OK, record.AddInt32("ids", 9));
		ASSERT_EQ(B_OK, record.AddString("path", "/home/a.png"));
		ASSERT_EQ(B_OK, record.AddString("paths", std::string(300, 'p')
			.c_str()));
		ASSERT_EQ(B_OK, record.AddString("paths", "second"));
		ASSERT_EQ(B_OK, record.AddData("unended", B_STRING_TYPE, "ab", 2,
			false));
		ASSERT_EQ(B_OK, fParent.AddMessage("rxSI", &record));
		ASSERT_EQ(B_OK, fParent.FindMessage("rxSI", &fBuilt));
		ASSERT_EQ(B_OK, fParent.FindData("rxSI", B_MESSAGE_TYPE, &fData,
			&fSize));
	}

	BMessage fParent;
	BMessage fBuilt;
	const void* fData = nullptr;
	ssize_t fSize = 0;
};


const char* const kNames[] = { "id", "ids", "path", "paths", "unended",
	"missing", nullptr };


TEST_F(MessageItemReaderTest, FindsWhatTheMessageFinds)
{
	const MessageItemReader record(fData, size_t(fSize));
	ASSERT_EQ(B_OK, record.InitCheck());
	EXPECT_EQ(fBuilt.what, record.What());
	for (const char* name : kNames) {
		SCOPED_TRACE(name != nullptr ? name : "(null)");
		int32 expected = 0;
		int32 found = 0;
		const status_t intStatus = fBuilt.FindInt32(name, &expected);
		EXPECT_EQ(intStatus, record.FindInt32(name, &found));
		EXPECT_EQ(expected, found);

		const char* expectedText = nullptr;
		const char* foundText = nullptr;
		const status_t textStatus = fBuilt.FindString(name, &expectedText);
		EXPECT_EQ(textStatus, record.FindString(name, &foundText));
		EXPECT_EQ(expectedText != nullptr, foundText != nullptr);
		if (expectedText != nullptr && foundText != nullptr) {
			EXPECT_STREQ(expectedText, foundText);
		}
	}
}


TEST_F(MessageItemReaderTest, RefusesWhatIsNoMessage)
{
	const MessageItemReader none(nullptr, 0);
	EXPECT_NE(B_OK, none.InitCheck());
	std::string bytes(static_cast<const char*>(fData), size_t(fSize));
	bytes[0] ^= 1;
	const MessageItemReader damaged(bytes.data(), bytes.size());
	EXPECT_EQ(B_BAD_DATA, damaged.InitCheck());
	int32 value = 0;
	EXPECT_EQ(B_BAD_DATA, damaged.FindInt32("id", &value));
}

}	// namespace
