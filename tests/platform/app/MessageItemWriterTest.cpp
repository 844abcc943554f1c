// A message written straight in its flattened form as an item of another:
// the same bytes as a message built field by field and added, and the same
// refusals.
#include <MessageItemWriter.h>

#include <Message.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using BPrivate::MessageItemWriter;

namespace {

std::vector<char>
Flatten(const BMessage& message)
{
	std::vector<char> bytes(size_t(message.FlattenedSize()));
	EXPECT_EQ(B_OK, message.Flatten(bytes.data(), ssize_t(bytes.size())));
	return bytes;
}


struct Record {
	const char* label;
	uint32 what;
	int32 id;
	std::string path;
	std::string name;
	std::string idName;
};


void
PrintTo(const Record& record, std::ostream* out)
{
	*out << record.label;
}


class MessageItemWriterBytes : public testing::TestWithParam<Record> {
};


// Strings whose padded item stays within one-byte sizes, goes past them
// and lies right at the edge, names up to the longest there is.
const Record kRecords[] = {
	{ "Short", 0, 7, "/home/user/a.png", "icon", "rzRI" },
	{ "Empty", 'cprj', -1, "", "", "rzRI" },
	{ "EdgeOfMini", 0, INT32_MAX, std::string(243, 'p'), "n", "rzRI" },
	{ "PastMini", 0, INT32_MIN, std::string(244, 'p'), "n", "rzRI" },
	{ "Long", 'abcd', 42, std::string(5000, 'q'), std::string(300, 'r'),
		std::string(255, 'i') },
	{ "EmptyName", 0, 1, "/x", "y", "" },
};


TEST_P(MessageItemWriterBytes, MatchesAMessageBuiltAndAdded)
{
	const Record& record = GetParam();
	BMessage built(record.what);
	ASSERT_EQ(B_OK, built.AddInt32(record.idName.c_str(), record.id));
	ASSERT_EQ(B_OK, built.AddString("rxRf", record.path.c_str()));
	ASSERT_EQ(B_OK, built.AddString("rxRN", record.name.c_str()));

	// Twice over, into a parent that has other fields: the second item
	// comes from a writer used again.
	BMessage expected('prnt');
	ASSERT_EQ(B_OK, expected.AddString("before", "x"));
	BMessage written('prnt');
	ASSERT_EQ(B_OK, written.AddString("before", "x"));
	MessageItemWriter writer(1234);
	for (int round = 0; round < 2; round++) {
		ASSERT_EQ(B_OK, expected.AddMessage("rxSI", &built));
		writer.Reset(record.what);
		ASSERT_EQ(B_OK, writer.AddInt32(record.idName.c_str(), record.id));
		ASSERT_EQ(B_OK, writer.AddString("rxRf", record.path.c_str()));
		ASSERT_EQ(B_OK, writer.AddString("rxRN",
			std::string_view(record.name)));
		ASSERT_EQ(B_OK, writer.AddTo(&written, "rxSI"));
	}
	EXPECT_EQ(Flatten(expected), Flatten(written));

	// What was written reads back as a message.
	BMessage found;
	ASSERT_EQ(B_OK, written.FindMessage("rxSI", 1, &found));
	EXPECT_EQ(record.what, found.what);
	const char* path = nullptr;
	ASSERT_EQ(B_OK, found.FindString("rxRf", &path));
	EXPECT_EQ(record.path, path);
	BMessage outer;
	ASSERT_EQ(B_OK, outer.AddMessage("inner", &written));
	BMessage read;
	const std::vector<char> bytes = Flatten(outer);
	EXPECT_EQ(B_OK, read.Unflatten(bytes.data()));
}


INSTANTIATE_TEST_SUITE_P(Records, MessageItemWriterBytes,
	testing::ValuesIn(kRecords),
	[](const testing::TestParamInfo<Record>& info) {
		return std::string(info.param.label);
	});


TEST(MessageItemWriter, RefusesWhatAMessageWouldAndKeepsWhatItHas)
{
	MessageItemWriter writer;
	ASSERT_EQ(B_OK, writer.AddString("kept", "yes"));
	EXPECT_EQ(B_BAD_VALUE, writer.AddInt32(nullptr, 1));
	EXPECT_EQ(B_BAD_VALUE, writer.AddInt32(std::string(256, 'n').c_str(),
		1));
	EXPECT_EQ(B_BAD_VALUE, writer.AddString("null",
		static_cast<const char*>(nullptr)));
	EXPECT_EQ(B_BAD_VALUE, writer.AddInt32("kept", 2));

	BMessage expected;
	ASSERT_EQ(B_OK, expected.AddString("kept", "yes"));
	BMessage parent;
	ASSERT_EQ(B_OK, parent.AddInt32("number", 1));
	EXPECT_EQ(B_BAD_TYPE, writer.AddTo(&parent, "number"));
	EXPECT_EQ(B_BAD_VALUE, writer.AddTo(&parent, nullptr));
	EXPECT_EQ(B_BAD_VALUE, writer.AddTo(nullptr, "item"));
	EXPECT_EQ(1, parent.CountNames(B_ANY_TYPE));

	ASSERT_EQ(B_OK, writer.AddTo(&parent, "item"));
	BMessage wanted;
	ASSERT_EQ(B_OK, wanted.AddInt32("number", 1));
	ASSERT_EQ(B_OK, wanted.AddMessage("item", &expected));
	EXPECT_EQ(Flatten(wanted), Flatten(parent));
}

}	// namespace
