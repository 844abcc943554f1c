// A message item's fields read where they lie: what FindMessage and the
// finder on its result answer, for every case a finder tells apart.
#include <MessageItemReader.h>

#include <FormatChecksum.h>
#include <Message.h>
#include <TypeConstants.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using BPrivate::MessageItemReader;

namespace {

// Holds one record in two views: fBuilt, read out as a message of its own, and fData with fSize,
// the flattened bytes as they lie in fParent. The tests use fBuilt as the yardstick for a reader
// over the bytes.
class MessageItemReaderTest : public testing::Test {
protected:
	void SetUp() override
	{
		BMessage record('srcr');
		ASSERT_EQ(B_OK, record.AddInt32("id", 17));
		ASSERT_EQ(B_OK, record.AddInt32("ids", -4));
		ASSERT_EQ(B_OK, record.AddInt32("ids", 9));
		ASSERT_EQ(B_OK, record.AddString("path", "/home/a.png"));
		// With its NUL, length word and padding this item takes 312 bytes, more than a one-byte
		// size can state, so the field is in the full form while the short ones stay mini.
		ASSERT_EQ(B_OK, record.AddString("paths", std::string(300, 'p')
			.c_str()));
		ASSERT_EQ(B_OK, record.AddString("paths", "second"));
		// Two bytes without a NUL: the field has the string type, yet finding it as a string has
		// to fail.
		ASSERT_EQ(B_OK, record.AddData("unended", B_STRING_TYPE, "ab", 2,
			false));
		ASSERT_EQ(B_OK, fParent.AddMessage("rxSI", &record));
		ASSERT_EQ(B_OK, fParent.FindMessage("rxSI", &fBuilt));
		// fData points into fParent's own storage, so fParent must stay unchanged while a reader
		// uses it.
		ASSERT_EQ(B_OK, fParent.FindData("rxSI", B_MESSAGE_TYPE, &fData,
			&fSize));
	}

	BMessage fParent;
	BMessage fBuilt;
	const void* fData = nullptr;
	ssize_t fSize = 0;
};


// Each name is asked for both as int32 and as string, so wrong types are covered along with absent
// and null names.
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
		// Compared after failures too: both values start at 0 and must still agree.
		EXPECT_EQ(expected, found);

		const char* expectedText = nullptr;
		const char* foundText = nullptr;
		const status_t textStatus = fBuilt.FindString(name, &expectedText);
		EXPECT_EQ(textStatus, record.FindString(name, &foundText));
		// The texts lie in different buffers, so the pointers can only be compared for being null.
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
	// Turns the leading '1' of the magic into '0'; the size stays right.
	bytes[0] ^= 1;
	const MessageItemReader damaged(bytes.data(), bytes.size());
	EXPECT_EQ(B_BAD_DATA, damaged.InitCheck());
	int32 value = 0;
	// The finder reports the failed check, not a missing name.
	EXPECT_EQ(B_BAD_DATA, damaged.FindInt32("id", &value));
}



// A field without items stands in the form like any other; a message read
// from it leaves it out, so the field after it of the same name is the one
// found.
TEST(MessageItemReader, PassesOverAFieldWithoutItems)
{
	BMessage record;
	ASSERT_EQ(B_OK, record.AddInt32("id", 5));
	std::vector<uint8> bytes(size_t(record.FlattenedSize()));
	ASSERT_EQ(B_OK, record.Flatten(reinterpret_cast<char*>(bytes.data()),
		ssize_t(bytes.size())));
	// Valid, mini sizes, B_STRING_TYPE, no items, no bytes, "id".
	const uint8 empty[] = { 0x03, 'R', 'T', 'S', 'C', 0, 0, 2, 'i', 'd' };
	// Offset 17 is just past the header, so the empty field comes before the int32 "id" and the
	// message grows from 31 to 41 bytes.
	bytes.insert(bytes.begin() + 17, std::begin(empty), std::end(empty));
	const uint32 size = uint32(bytes.size());
	for (int i = 0; i < 4; i++)
		bytes[8 + i] = uint8(size >> (8 * i));
	// The sum covers the nine header bytes from the size word through the flags, so the new size
	// must be in place first.
	const uint32 checksum = BPrivate::format_checksum(bytes.data() + 8, 17 - 8);
	for (int i = 0; i < 4; i++)
		bytes[4 + i] = uint8(checksum >> (8 * i));

	BMessage parent;
	// Added as raw data because a BMessage passed to AddMessage would no longer have the empty
	// field.
	ASSERT_EQ(B_OK, parent.AddData("rxSI", B_MESSAGE_TYPE, bytes.data(),
		ssize_t(bytes.size()), false));
	BMessage built;
	ASSERT_EQ(B_OK, parent.FindMessage("rxSI", &built));
	const void* data = nullptr;
	ssize_t found = 0;
	ASSERT_EQ(B_OK, parent.FindData("rxSI", B_MESSAGE_TYPE, &data, &found));
	const MessageItemReader reader(data, size_t(found));
	int32 expected = 0;
	int32 value = 0;
	ASSERT_EQ(B_OK, built.FindInt32("id", &expected));
	// Stopping at the first "id" would meet the string type and miss the 5 behind it.
	EXPECT_EQ(B_OK, reader.FindInt32("id", &value));
	EXPECT_EQ(expected, value);
}

}	// namespace
