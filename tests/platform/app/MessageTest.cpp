// BMessage's fields, specifiers, drop information and replies.
#include <Message.h>

#include <Entry.h>
#include <Messenger.h>
#include <ReplyChannel.h>
#include <String.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8>
Flatten(const BMessage& message)
{
	std::vector<uint8> bytes(size_t(message.FlattenedSize()));
	// EXPECT and not ASSERT, since ASSERT returns without a value and can't be used in a function
	// that returns one.
	EXPECT_EQ(B_OK, message.Flatten(reinterpret_cast<char*>(bytes.data()),
		ssize_t(bytes.size())));
	return bytes;
}


// Records what BMessage hands to the road back to the sender.
class RecordingChannel : public BPrivate::ReplyChannel {
public:
	// Notes the arguments and reports success without sending anything. The reply pointer is kept
	// only to be compared, and the reply itself is reduced to its what code.
	status_t SendReply(const BMessage& reply, const BMessenger& replyTo,
		BMessage* replyToReply, bigtime_t sendTimeout,
		bigtime_t replyTimeout) override
	{
		replies.push_back(reply.what);
		replyToValid = replyTo.IsValid();
		lastReplyToReply = replyToReply;
		lastSendTimeout = sendTimeout;
		lastReplyTimeout = replyTimeout;
		return B_OK;
	}

	// Answers from a field the test can flip, so a test can see whether BMessage asks the channel
	// afresh each time.
	bool IsSourceWaiting() const override { return waiting; }
	BMessenger ReturnAddress() const override { return BMessenger(); }

	std::vector<uint32>	replies;
	// Starts as true so that finding false later proves a call has set it.
	bool				replyToValid = true;
	BMessage*			lastReplyToReply = nullptr;
	bigtime_t			lastSendTimeout = 0;
	bigtime_t			lastReplyTimeout = 0;
	bool				waiting = true;
};

}	// namespace


// #pragma mark - adding and finding


TEST(MessageTest, FindersAndAddersReportTheirErrors)
{
	BMessage message;
	ASSERT_EQ(B_OK, message.AddInt32("int", 1));
	ASSERT_EQ(B_OK, message.AddData("fixed", B_RAW_TYPE, "abcd", 4));
	int32 value;
	const char* string;

	EXPECT_EQ(B_NAME_NOT_FOUND, message.FindInt32("missing", &value));
	EXPECT_EQ(B_BAD_TYPE, message.FindString("int", &string));
	// The field has one item, at index 0, so both 1 and -1 lie outside it. A negative index is
	// reported as a bad index, not as a bad value.
	EXPECT_EQ(B_BAD_INDEX, message.FindInt32("int", 1, &value));
	EXPECT_EQ(B_BAD_INDEX, message.FindInt32("int", -1, &value));
	EXPECT_EQ(B_BAD_VALUE, message.FindInt32(nullptr, &value));

	EXPECT_EQ(B_BAD_TYPE, message.AddString("int", "text"));
	// The field's first item was 4 bytes long, so an item of 3 bytes is refused although name and
	// type match.
	EXPECT_EQ(B_BAD_VALUE, message.AddData("fixed", B_RAW_TYPE, "abc", 3));
	// Here the field is new, and the size is refused because an int32 takes 4 bytes.
	EXPECT_EQ(B_BAD_VALUE, message.AddData("short", B_INT32_TYPE, "abc", 3));
	// The bytes given for a message item must be a flattened message, which "junk" is not.
	EXPECT_EQ(B_BAD_VALUE, message.AddData("msg", B_MESSAGE_TYPE, "junk", 4));
	EXPECT_EQ(B_BAD_VALUE, message.AddData("any", B_ANY_TYPE, "a", 1));
	EXPECT_EQ(B_BAD_VALUE, message.AddData("neg", B_RAW_TYPE, "a", -1));
	EXPECT_EQ(B_BAD_VALUE, message.AddData("none", B_RAW_TYPE, "", 0));
	EXPECT_EQ(B_BAD_VALUE, message.AddInt32(nullptr, 1));
	EXPECT_EQ(B_BAD_VALUE, message.AddString("null", (const char*)nullptr));
	EXPECT_EQ(B_BAD_VALUE, message.AddMessage("null", nullptr));
	// The flattened form stores a name in 255 bytes at most.
	EXPECT_EQ(B_OK, message.AddInt8(std::string(255, 'n').c_str(), 1));
	EXPECT_EQ(B_BAD_VALUE, message.AddInt8(std::string(256, 'n').c_str(), 1));

	// Nothing failed got in.
	EXPECT_EQ(3, message.CountNames(B_ANY_TYPE));
	// The three names are "int", "fixed" and the one of 255 letters. The refused additions to
	// "int" must not have changed its value either.
	EXPECT_EQ(1, message.FindInt32("int"));
}


TEST(MessageTest, FieldsKeepTheOrderOfFirstAddition)
{
	BMessage message;
	ASSERT_EQ(B_OK, message.AddString("b", "1"));
	ASSERT_EQ(B_OK, message.AddInt32("a", 1));
	ASSERT_EQ(B_OK, message.AddString("c", "2"));
	// Joins the existing "b" field as its second item, so there are four additions but only three
	// fields, and "b" keeps its first place.
	ASSERT_EQ(B_OK, message.AddString("b", "3"));

	const char* expected[] = { "b", "a", "c" };
	for (int32 i = 0; i < 3; i++) {
		char* name;
		type_code type;
		ASSERT_EQ(B_OK, message.GetInfo(B_ANY_TYPE, i, &name, &type));
		EXPECT_STREQ(expected[i], name);
	}
	char* name;
	type_code type;
	int32 count;
	// With a type given, the index counts only fields of that type. The strings are "b" and "c",
	// so index 1 is "c" although it stands third overall.
	ASSERT_EQ(B_OK, message.GetInfo(B_STRING_TYPE, 1, &name, &type, &count));
	EXPECT_STREQ("c", name);
	EXPECT_EQ(B_STRING_TYPE, type);
	EXPECT_EQ(1, count);
	// Two errors are told apart: fields of the type exist but fewer than asked for, or no field
	// has the type at all.
	EXPECT_EQ(B_BAD_INDEX, message.GetInfo(B_STRING_TYPE, 2, &name, &type));
	EXPECT_EQ(B_BAD_TYPE, message.GetInfo(B_RECT_TYPE, 0, &name, &type));
	EXPECT_EQ(2, message.CountNames(B_STRING_TYPE));

	ASSERT_EQ(B_OK, message.GetInfo("b", &type, &count));
	EXPECT_EQ(2, count);
	EXPECT_EQ(B_NAME_NOT_FOUND, message.GetInfo("z", &type, &count));
}


TEST(MessageTest, ReplaceChangesOneItemAndKeepsTheOthers)
{
	BMessage message;
	for (const char* text : { "first", "second", "third" })
		ASSERT_EQ(B_OK, message.AddString("s", text));
	ASSERT_EQ(B_OK, message.AddInt32("n", 1));
	ASSERT_EQ(B_OK, message.AddInt32("n", 2));

	// The new text is longer than the old one, so "third" must stay whole behind it. The next call
	// shortens the first item, which tests the opposite move.
	ASSERT_EQ(B_OK, message.ReplaceString("s", 1, "a much longer second"));
	ASSERT_EQ(B_OK, message.ReplaceString("s", 0, BString("1")));
	ASSERT_EQ(B_OK, message.ReplaceInt32("n", 1, 20));
	EXPECT_STREQ("1", message.FindString("s", 0));
	EXPECT_STREQ("a much longer second", message.FindString("s", 1));
	EXPECT_STREQ("third", message.FindString("s", 2));
	EXPECT_EQ(1, message.FindInt32("n", 0));
	EXPECT_EQ(20, message.FindInt32("n", 1));

	EXPECT_EQ(B_BAD_INDEX, message.ReplaceInt32("n", 2, 0));
	EXPECT_EQ(B_BAD_TYPE, message.ReplaceString("n", "x"));
	EXPECT_EQ(B_NAME_NOT_FOUND, message.ReplaceInt32("none", 0));
	// An int32 item is 4 bytes, so 2 bytes can't replace it, just as they couldn't be added.
	EXPECT_EQ(B_BAD_VALUE, message.ReplaceData("n", B_INT32_TYPE, "ab", 2));

	// Replacing an item with itself, as FindData gave it.
	const void* data;
	ssize_t size;
	// The pointer leads into the message's own data, so ReplaceData reads from the field it is
	// changing. It must take the bytes of item 2 before anything it moves can overwrite them.
	ASSERT_EQ(B_OK, message.FindData("s", B_STRING_TYPE, 2, &data, &size));
	ASSERT_EQ(B_OK, message.ReplaceData("s", B_STRING_TYPE, 1, data, size));
	EXPECT_STREQ("third", message.FindString("s", 1));
}


TEST(MessageTest, RemovingTheLastItemRemovesTheField)
{
	BMessage message('keep');
	ASSERT_EQ(B_OK, message.AddInt32("n", 1));
	ASSERT_EQ(B_OK, message.AddInt32("n", 2));
	ASSERT_EQ(B_OK, message.AddString("s", "x"));

	// The items behind the removed one move down, so the 2 that was at index 1 is now found at
	// index 0.
	ASSERT_EQ(B_OK, message.RemoveData("n", 0));
	EXPECT_EQ(2, message.FindInt32("n"));
	ASSERT_EQ(B_OK, message.RemoveData("n"));
	EXPECT_FALSE(message.HasInt32("n"));
	// The failed removal must leave "s" as it was, because the RemoveName below still has to find
	// it.
	EXPECT_EQ(B_BAD_INDEX, message.RemoveData("s", 1));
	EXPECT_EQ(B_NAME_NOT_FOUND, message.RemoveName("n"));
	ASSERT_EQ(B_OK, message.RemoveName("s"));
	EXPECT_TRUE(message.IsEmpty());

	ASSERT_EQ(B_OK, message.AddString("s", "x"));
	ASSERT_EQ(B_OK, message.MakeEmpty());
	EXPECT_TRUE(message.IsEmpty());
	// MakeEmpty drops the fields but not the what code.
	EXPECT_EQ('keep', message.what);
}


TEST(MessageTest, ManyFieldsStayFoundThroughRemovalAndRename)
{
	BMessage message;
	for (int32 i = 0; i < 40; i++)
		ASSERT_EQ(B_OK, message.AddInt32(std::to_string(i).c_str(), i));

	ASSERT_EQ(B_OK, message.RemoveName("5"));
	// A rename onto a name in use is refused and must not merge or replace fields. "6" keeps its
	// name, as the successful rename two lines down relies on it.
	EXPECT_EQ(B_NAME_IN_USE, message.Rename("6", "7"));
	EXPECT_EQ(B_NAME_NOT_FOUND, message.Rename("5", "five"));
	ASSERT_EQ(B_OK, message.Rename("6", "six"));

	EXPECT_FALSE(message.HasInt32("5"));
	EXPECT_FALSE(message.HasInt32("6"));
	EXPECT_EQ(6, message.FindInt32("six"));
	EXPECT_EQ(39, message.FindInt32("39"));
	char* name;
	type_code type;
	// Fields 0 to 4 come first and "5" is gone, so index 5 is the old "6". A renamed field keeps
	// its place in the order.
	ASSERT_EQ(B_OK, message.GetInfo(B_INT32_TYPE, 5, &name, &type));
	EXPECT_STREQ("six", name);

	// Back below the size where a lookup table pays.
	for (int32 i = 9; i < 40; i++)
		ASSERT_EQ(B_OK, message.RemoveName(std::to_string(i).c_str()));
	// After the first removal 39 fields were left. Taking out 9 to 39, which is 31, leaves 8: 0 to
	// 4, "six", 7 and 8.
	EXPECT_EQ(8, message.CountNames(B_ANY_TYPE));
	EXPECT_EQ(8, message.FindInt32("8"));
	EXPECT_EQ(6, message.FindInt32("six"));
	BMessage copy(message);
	EXPECT_EQ(7, copy.FindInt32("7"));
}


TEST(MessageTest, PointersIntoOneFieldSurviveChangesToOthers)
{
	BMessage message;
	ASSERT_EQ(B_OK, message.AddString("kept", "still here"));
	// Taken once and not looked up again. The additions and the removal below must not move or
	// free this field's data, or the last check would read a stale pointer.
	const char* kept = message.FindString("kept");
	for (int32 i = 0; i < 100; i++)
		ASSERT_EQ(B_OK, message.AddInt32(("other" + std::to_string(i)).c_str(),
			i));
	ASSERT_EQ(B_OK, message.RemoveName("other0"));
	EXPECT_STREQ("still here", kept);
}


TEST(MessageTest, ItemsFoundInAFieldCanBeAddedBackToIt)
{
	BMessage message;
	ASSERT_EQ(B_OK, message.AddString("s", "an item long enough to matter"));
	ASSERT_EQ(B_OK, message.AddInt64("n", 64));
	// Each pass finds the newest item, at index i, and adds it to the same field. The source lies
	// in the storage that has to grow, so it must still be readable while the new item is copied.
	for (int32 i = 0; i < 20; i++) {
		ASSERT_EQ(B_OK, message.AddString("s", message.FindString("s", i)));
		const void* data;
		ssize_t size;
		ASSERT_EQ(B_OK, message.FindData("n", B_INT64_TYPE, i, &data, &size));
		ASSERT_EQ(B_OK, message.AddData("n", B_INT64_TYPE, data, size));
	}
	// One item at the start and 20 added make 21, so the last one is at index 20.
	EXPECT_STREQ("an item long enough to matter", message.FindString("s", 20));
	EXPECT_EQ(64, message.FindInt64("n", 20));
}


namespace {

// Compares the text and not the addresses, since a found string lies in the message and not where
// the argument did. It is preferred over the template below when both arguments are C strings.
bool
same(const char* a, const char* b)
{
	return a != nullptr && b != nullptr && strcmp(a, b) == 0;
}


// Compares the what code and the flattened bytes, so two messages with the same fields in a
// different order would count as different.
bool
same(const BMessage& a, const BMessage& b)
{
	return a.what == b.what && Flatten(a) == Flatten(b);
}


// For the value types that have their own ==, such as numbers, points and refs.
template<typename Value>
bool
same(const Value& a, const Value& b)
{
	return a == b;
}


// One type's adder, finders, replacers and presence test, on a field of
// two items, a field of another type and a missing place.
template<typename Arg, typename Place>
void
check_accessors(type_code code, Arg first, Arg second, Place firstFound,
	Place secondFound,
	status_t (BMessage::*add)(const char*, Arg),
	status_t (BMessage::*find)(const char*, Place*) const,
	status_t (BMessage::*findAt)(const char*, int32, Place*) const,
	status_t (BMessage::*replace)(const char*, Arg),
	status_t (BMessage::*replaceAt)(const char*, int32, Arg),
	bool (BMessage::*has)(const char*, int32) const)
{
	// Arg is the type handed to the adder and replacers, Place the type a finder fills in. They
	// differ for some types: a ref goes in as const entry_ref* and comes out as entry_ref.
	BMessage message;
	ASSERT_EQ(B_OK, (message.*add)("f", first));
	ASSERT_EQ(B_OK, (message.*add)("f", second));
	type_code type = 0;
	int32 count = 0;
	ASSERT_EQ(B_OK, message.GetInfo("f", &type, &count));
	EXPECT_EQ(code, type);
	EXPECT_EQ(2, count);

	Place found{};
	ASSERT_EQ(B_OK, (message.*find)("f", &found));
	EXPECT_TRUE(same(found, firstFound));
	ASSERT_EQ(B_OK, (message.*findAt)("f", 1, &found));
	EXPECT_TRUE(same(found, secondFound));
	EXPECT_TRUE((message.*has)("f", 1));
	// With two items the valid indexes are 0 and 1, so 2 is the first one past the end here and in
	// the checks below.
	EXPECT_FALSE((message.*has)("f", 2));

	// Without an index the first item is replaced. With the next call the two items swap: index 0
	// now holds second and index 1 holds first.
	ASSERT_EQ(B_OK, (message.*replace)("f", second));
	ASSERT_EQ(B_OK, (message.*replaceAt)("f", 1, first));
	ASSERT_EQ(B_OK, (message.*findAt)("f", 0, &found));
	EXPECT_TRUE(same(found, secondFound));
	ASSERT_EQ(B_OK, (message.*findAt)("f", 1, &found));
	EXPECT_TRUE(same(found, firstFound));
	EXPECT_EQ(B_BAD_INDEX, (message.*replaceAt)("f", 2, first));
	EXPECT_EQ(B_BAD_INDEX, (message.*findAt)("f", 2, &found));

	// B_RAW_TYPE is none of the types this helper is called with, so every typed call on "raw" has
	// to fail on the type and not on the name.
	ASSERT_EQ(B_OK, message.AddData("raw", B_RAW_TYPE, "x", 1));
	EXPECT_EQ(B_BAD_TYPE, (message.*add)("raw", first));
	EXPECT_EQ(B_BAD_TYPE, (message.*find)("raw", &found));
	EXPECT_EQ(B_BAD_TYPE, (message.*replace)("raw", first));
	EXPECT_FALSE((message.*has)("raw", 0));
	EXPECT_EQ(B_NAME_NOT_FOUND, (message.*find)("none", &found));
	// The item exists, so only the null destination can be the reason for the error.
	EXPECT_EQ(B_BAD_VALUE, (message.*findAt)("f", 0, nullptr));
}

}	// namespace


TEST(MessageTest, EveryTypeIsAddedFoundReplacedAndAskedFor)
{
	using M = BMessage;
	{
		SCOPED_TRACE("rect");
		// The template arguments are spelled out so that each overloaded name, such as FindRect
		// given twice, resolves to the version with or without an index.
		check_accessors<BRect, BRect>(B_RECT_TYPE, BRect(1, 2, 3, 4),
			BRect(5, 6, 7, 8), BRect(1, 2, 3, 4), BRect(5, 6, 7, 8),
			&M::AddRect, &M::FindRect, &M::FindRect, &M::ReplaceRect,
			&M::ReplaceRect, &M::HasRect);
	}
	{
		SCOPED_TRACE("point");
		check_accessors<BPoint, BPoint>(B_POINT_TYPE, BPoint(1, 2),
			BPoint(-3, 4.5f), BPoint(1, 2), BPoint(-3, 4.5f), &M::AddPoint,
			&M::FindPoint, &M::FindPoint, &M::ReplacePoint, &M::ReplacePoint,
			&M::HasPoint);
	}
	{
		SCOPED_TRACE("string");
		check_accessors<const char*, const char*>(B_STRING_TYPE, "one",
			"a longer two", "one", "a longer two", &M::AddString,
			&M::FindString, &M::FindString, &M::ReplaceString,
			&M::ReplaceString, &M::HasString);
		// The same field type through the BString overloads. The second text is not ASCII, so its
		// length in bytes differs from its length in characters.
		check_accessors<const BString&, BString>(B_STRING_TYPE, BString("1"),
			BString("ぺるこ"), BString("1"), BString("ぺるこ"), &M::AddString,
			&M::FindString, &M::FindString, &M::ReplaceString,
			&M::ReplaceString, &M::HasString);
	}
	{
		SCOPED_TRACE("integers");
		check_accessors<int8, int8>(B_INT8_TYPE, -8, 8, -8, 8, &M::AddInt8,
			&M::FindInt8, &M::FindInt8, &M::ReplaceInt8, &M::ReplaceInt8,
			&M::HasInt8);
		check_accessors<int16, int16>(B_INT16_TYPE, -16, 1600, -16, 1600,
			&M::AddInt16, &M::FindInt16, &M::FindInt16, &M::ReplaceInt16,
			&M::ReplaceInt16, &M::HasInt16);
		check_accessors<int32, int32>(B_INT32_TYPE, -32, 320000, -32, 320000,
			&M::AddInt32, &M::FindInt32, &M::FindInt32, &M::ReplaceInt32,
			&M::ReplaceInt32, &M::HasInt32);
		// 1ll << 40 doesn't fit in 32 bits, so an accessor that cut the value down would be
		// caught.
		check_accessors<int64, int64>(B_INT64_TYPE, -64, 1ll << 40, -64,
			1ll << 40, &M::AddInt64, &M::FindInt64, &M::FindInt64,
			&M::ReplaceInt64, &M::ReplaceInt64, &M::HasInt64);
	}
	{
		SCOPED_TRACE("bool, float, double");
		check_accessors<bool, bool>(B_BOOL_TYPE, true, false, true, false,
			&M::AddBool, &M::FindBool, &M::FindBool, &M::ReplaceBool,
			&M::ReplaceBool, &M::HasBool);
		check_accessors<float, float>(B_FLOAT_TYPE, 1.5f, -2.25f, 1.5f,
			-2.25f, &M::AddFloat, &M::FindFloat, &M::FindFloat,
			&M::ReplaceFloat, &M::ReplaceFloat, &M::HasFloat);
		check_accessors<double, double>(B_DOUBLE_TYPE, 1.5, -1e100, 1.5,
			-1e100, &M::AddDouble, &M::FindDouble, &M::FindDouble,
			&M::ReplaceDouble, &M::ReplaceDouble, &M::HasDouble);
	}
	{
		SCOPED_TRACE("pointer");
		int a = 0;
		int b = 0;
		// Only the addresses are stored and compared. The two variables just provide two different
		// ones.
		check_accessors<const void*, void*>(B_POINTER_TYPE, &a, &b,
			(void*)&a, (void*)&b, &M::AddPointer, &M::FindPointer,
			&M::FindPointer, &M::ReplacePointer, &M::ReplacePointer,
			&M::HasPointer);
	}
	{
		SCOPED_TRACE("ref");
		// The names have different lengths, so swapping the refs also changes the size of both
		// items.
		const entry_ref first(3, 4, "first");
		const entry_ref second(5, 6, "second name");
		check_accessors<const entry_ref*, entry_ref>(B_REF_TYPE, &first,
			&second, first, second, &M::AddRef, &M::FindRef, &M::FindRef,
			&M::ReplaceRef, &M::ReplaceRef, &M::HasRef);
	}
	{
		SCOPED_TRACE("message");
		// One message has a field and the other has none, so the items differ in size as well as
		// in their what codes.
		BMessage first('frst');
		first.AddInt32("n", 1);
		const BMessage second('scnd');
		check_accessors<const BMessage*, BMessage>(B_MESSAGE_TYPE, &first,
			&second, first, second, &M::AddMessage, &M::FindMessage,
			&M::FindMessage, &M::ReplaceMessage, &M::ReplaceMessage,
			&M::HasMessage);
	}
}


TEST(MessageTest, ValueFindersGiveZeroValuesWhenMissing)
{
	BMessage message;
	// An invalid rectangle stands for "not found", since a finder that returns its value directly
	// has no status to report.
	EXPECT_FALSE(message.FindRect("r").IsValid());
	EXPECT_EQ(B_ORIGIN, message.FindPoint("p"));
	EXPECT_EQ(nullptr, message.FindString("s"));
	EXPECT_EQ(0, message.FindInt32("i"));
	EXPECT_EQ(0, message.FindInt64("i"));
	EXPECT_FALSE(message.FindBool("b"));
	EXPECT_EQ(0.0, message.FindDouble("d"));

	// The finder with a status must leave the caller's variable alone on failure, so a default set
	// beforehand survives.
	int32 untouched = 77;
	EXPECT_NE(B_OK, message.FindInt32("i", &untouched));
	EXPECT_EQ(77, untouched);
}


TEST(MessageTest, StringsComeBackAsBStrings)
{
	BMessage message;
	ASSERT_EQ(B_OK, message.AddString("s", BString("みっぷる")));
	BString string;
	ASSERT_EQ(B_OK, message.FindString("s", &string));
	EXPECT_STREQ("みっぷる", string.String());
	EXPECT_TRUE(message.HasString("s"));
	// The index defaults to 0 in the call above. The field has one item, so index 1 is absent.
	EXPECT_FALSE(message.HasString("s", 1));
	EXPECT_TRUE(message.HasData("s", B_ANY_TYPE));
}


TEST(MessageTest, RefsKeepDeviceFolderAndName)
{
	BMessage message;
	// The folder number needs more than 32 bits, so a flattened form that shortened it would give
	// back a different ref.
	entry_ref ref(2049, 123456789012345ll, "file name.png");
	ASSERT_EQ(B_OK, message.AddRef("refs", &ref));
	// A ref that was never set is a legal item and must come back equal to an unset one, not as an
	// error.
	entry_ref unset;
	ASSERT_EQ(B_OK, message.AddRef("refs", &unset));

	BMessage read;
	std::vector<uint8> bytes = Flatten(message);
	ASSERT_EQ(B_OK, read.Unflatten(reinterpret_cast<const char*>(bytes.data()),
		ssize_t(bytes.size())));
	entry_ref found;
	ASSERT_EQ(B_OK, read.FindRef("refs", &found));
	EXPECT_EQ(ref, found);
	ASSERT_EQ(B_OK, read.FindRef("refs", 1, &found));
	EXPECT_EQ(unset, found);

	ASSERT_EQ(B_OK, message.ReplaceRef("refs", 1, &ref));
	ASSERT_EQ(B_OK, message.FindRef("refs", 1, &found));
	EXPECT_EQ(ref, found);
	EXPECT_EQ(B_BAD_VALUE, message.AddRef("refs", nullptr));
}


TEST(MessageTest, NestedMessagesAreCopiesAndNestOnlySoDeep)
{
	BMessage inner('in  ');
	ASSERT_EQ(B_OK, inner.AddString("x", "1"));
	BMessage outer;
	ASSERT_EQ(B_OK, outer.AddMessage("m", &inner));
	// Changed only after it was added. The outer message must still give "1", which shows that
	// AddMessage took a copy.
	ASSERT_EQ(B_OK, inner.ReplaceString("x", "changed later"));

	BMessage found;
	ASSERT_EQ(B_OK, outer.FindMessage("m", &found));
	EXPECT_EQ('in  ', found.what);
	EXPECT_STREQ("1", found.FindString("x"));
	// The later text arrives only when the message is handed over again.
	ASSERT_EQ(B_OK, outer.ReplaceMessage("m", &inner));
	ASSERT_EQ(B_OK, outer.FindMessage("m", &found));
	EXPECT_STREQ("changed later", found.FindString("x"));

	// 64 levels below the top can be read back; one more could not.
	BMessage chain;
	// Each pass puts the chain into a new message, so one pass gives one level below the top and
	// 64 passes give 64. Wrapping the result once more would make 65, which AddMessage refuses.
	for (int level = 0; level < 64; level++) {
		BMessage wrapper;
		ASSERT_EQ(B_OK, wrapper.AddMessage("m", &chain)) << level;
		chain = wrapper;
	}
	BMessage tooDeep;
	EXPECT_EQ(B_BAD_VALUE, tooDeep.AddMessage("m", &chain));
	std::vector<uint8> bytes = Flatten(chain);
	// Reading back the deepest chain that can be built shows that the limits for adding and for
	// reading agree.
	EXPECT_EQ(B_OK, found.Unflatten(reinterpret_cast<const char*>(bytes.data()),
		ssize_t(bytes.size())));
}


TEST(MessageTest, CopiesAreIndependent)
{
	BMessage original('orig');
	ASSERT_EQ(B_OK, original.AddString("s", "a"));
	BMessage copy(original);
	ASSERT_EQ(B_OK, copy.ReplaceString("s", "b"));
	EXPECT_STREQ("a", original.FindString("s"));

	BMessage assigned;
	assigned = original;
	// Makes the next line an assignment of the message to itself, which must not clear the fields
	// before they are copied.
	const BMessage& alias = assigned;
	assigned = alias;
	EXPECT_EQ(Flatten(original), Flatten(assigned));
	// Changing the source afterwards must not show in the assigned message, so the two can't share
	// changes to their fields.
	ASSERT_EQ(B_OK, original.AddInt32("n", 1));
	EXPECT_FALSE(assigned.HasInt32("n"));
}


TEST(MessageTest, SystemMessagesAreUnderscoreAndCapitals)
{
	EXPECT_TRUE(BMessage(B_QUIT_REQUESTED).IsSystem());
	EXPECT_TRUE(BMessage(B_KEY_DOWN).IsSystem());
	// The underscore alone is not enough: the small letters after it make this an ordinary code.
	EXPECT_FALSE(BMessage('_abc').IsSystem());
	EXPECT_FALSE(BMessage(B_SIMPLE_DATA).IsSystem());
}


TEST(MessageTest, PrintToStreamShowsWhatFieldsAndValues)
{
	BMessage inner('innr');
	ASSERT_EQ(B_OK, inner.AddBool("flag", true));
	BMessage message('abcd');
	ASSERT_EQ(B_OK, message.AddString("name", "value"));
	ASSERT_EQ(B_OK, message.AddInt32("count", 42));
	ASSERT_EQ(B_OK, message.AddMessage("nested", &inner));

	// The message prints to standard output, so the output is captured up to the next call and
	// then searched. Only pieces of text are looked for, which leaves the layout free to change.
	testing::internal::CaptureStdout();
	message.PrintToStream();
	std::string output = testing::internal::GetCapturedStdout();
	for (const char* expected : { "'abcd'", "name", "'CSTR'", "\"value\"",
			"count", "42", "'innr'", "flag", "true" }) {
		EXPECT_NE(std::string::npos, output.find(expected)) << expected;
	}
}


// #pragma mark - specifiers


TEST(MessageTest, TheLastSpecifierIsCurrentAndPopMovesBack)
{
	BMessage message(B_GET_PROPERTY);
	int32 index;
	EXPECT_FALSE(message.HasSpecifiers());
	EXPECT_EQ(B_BAD_SCRIPT_SYNTAX, message.GetCurrentSpecifier(&index));

	// Four specifiers of different kinds: the arguments after the property choose between direct,
	// index, range and name.
	ASSERT_EQ(B_OK, message.AddSpecifier("Label"));
	ASSERT_EQ(B_OK, message.AddSpecifier("View", 2));
	ASSERT_EQ(B_OK, message.AddSpecifier("Range", 3, 4));
	ASSERT_EQ(B_OK, message.AddSpecifier("Window", "Main"));
	EXPECT_TRUE(message.HasSpecifiers());

	struct Expected {
		int32		what;
		const char*	property;
	};
	// In reverse order of addition, since the specifier added last is the current one and each pop
	// goes back to the one before.
	const Expected expected[] = {
		{ B_NAME_SPECIFIER, "Window" }, { B_RANGE_SPECIFIER, "Range" },
		{ B_INDEX_SPECIFIER, "View" }, { B_DIRECT_SPECIFIER, "Label" },
	};
	for (int32 i = 0; i < 4; i++) {
		BMessage specifier;
		int32 what;
		const char* property;
		ASSERT_EQ(B_OK, message.GetCurrentSpecifier(&index, &specifier,
			&what, &property));
		// Four specifiers have the indexes 0 to 3, so the passes see 3, 2, 1 and 0.
		EXPECT_EQ(3 - i, index);
		EXPECT_EQ(expected[i].what, what);
		EXPECT_EQ(uint32(what), specifier.what);
		EXPECT_STREQ(expected[i].property, property);
		EXPECT_STREQ(expected[i].property, specifier.FindString("property"));
		ASSERT_EQ(B_OK, message.PopSpecifier());
	}
	// After the fourth pop none is current, although the message still holds them all. A further
	// pop is refused as well.
	EXPECT_EQ(B_BAD_SCRIPT_SYNTAX, message.GetCurrentSpecifier(&index));
	EXPECT_EQ(B_BAD_VALUE, message.PopSpecifier());

	BMessage specifier;
	// Popping only moves the current position. The specifiers stay in the "specifiers" field in
	// the order they were added, so index 1 is still "View".
	ASSERT_EQ(B_OK, message.FindMessage("specifiers", 1, &specifier));
	EXPECT_EQ(2, specifier.FindInt32("index"));
	ASSERT_EQ(B_OK, message.FindMessage("specifiers", 2, &specifier));
	// From AddSpecifier("Range", 3, 4): the second number is the one stored as "range".
	EXPECT_EQ(4, specifier.FindInt32("range"));
	ASSERT_EQ(B_OK, message.FindMessage("specifiers", 3, &specifier));
	EXPECT_STREQ("Main", specifier.FindString("name"));
}


TEST(MessageTest, FlatteningKeepsTheScriptingState)
{
	BMessage message(B_SET_PROPERTY);
	ASSERT_EQ(B_OK, message.AddSpecifier("Label"));
	ASSERT_EQ(B_OK, message.AddSpecifier("View", 1));
	std::vector<uint8> bytes = Flatten(message);
	// The plain message at the end of this test has 0x01 in the same byte. The difference, 0x08,
	// is what marks a message with scripting state.
	EXPECT_EQ(0x09, bytes[16]);

	BMessage read;
	ASSERT_EQ(B_OK, read.Unflatten(reinterpret_cast<const char*>(bytes.data()),
		ssize_t(bytes.size())));
	EXPECT_TRUE(read.HasSpecifiers());
	int32 index;
	const char* property;
	// Null is allowed for the parts the caller doesn't need.
	ASSERT_EQ(B_OK, read.GetCurrentSpecifier(&index, nullptr, nullptr,
		&property));
	// "View" was added second, so the current position after reading back is 1, the same as before
	// flattening.
	EXPECT_EQ(1, index);
	EXPECT_STREQ("View", property);

	// A field named "specifiers" alone does not make a scripting message.
	BMessage plain;
	BMessage specifier(B_DIRECT_SPECIFIER);
	ASSERT_EQ(B_OK, plain.AddMessage("specifiers", &specifier));
	EXPECT_FALSE(plain.HasSpecifiers());
	EXPECT_EQ(0x01, Flatten(plain)[16]);
}


// #pragma mark - delivery


TEST(MessageTest, DropInformationIsSetByTheKitAndCopied)
{
	BMessage message(B_SIMPLE_DATA);
	EXPECT_FALSE(message.WasDropped());
	EXPECT_FALSE(message.IsSourceRemote());

	message._SetDropInfo(BPoint(10, 20), true);
	// Copied after the drop was recorded, so the copy must carry both the point and the remote
	// mark.
	BMessage copy(message);
	for (const BMessage* dropped : { &message, &copy }) {
		EXPECT_TRUE(dropped->WasDropped());
		EXPECT_TRUE(dropped->IsSourceRemote());
		// Starts away from the origin, so the check below shows that DropPoint writes the offset
		// and doesn't just leave it.
		BPoint offset(5, 5);
		EXPECT_EQ(BPoint(10, 20), dropped->DropPoint(&offset));
		EXPECT_EQ(B_ORIGIN, offset);
	}
}


TEST(MessageTest, WithoutAChannelNoReplyCanBeSent)
{
	BMessage message('ask ');
	BMessage reply(B_REPLY);
	BMessage answer;
	// Every form of SendReply has to report the missing channel, including those that would wait
	// for an answer, which must return and not block.
	EXPECT_EQ(B_BAD_REPLY, message.SendReply(B_REPLY));
	EXPECT_EQ(B_BAD_REPLY, message.SendReply(&reply));
	EXPECT_EQ(B_BAD_REPLY, message.SendReply(&reply, BMessenger()));
	EXPECT_EQ(B_BAD_REPLY, message.SendReply(B_REPLY, &answer));
	EXPECT_EQ(B_BAD_REPLY, message.SendReply(&reply, &answer));
	EXPECT_FALSE(message.IsSourceWaiting());
	EXPECT_FALSE(message.ReturnAddress().IsValid());
	EXPECT_EQ(nullptr, message.Previous());
}


TEST(MessageTest, RepliesGoThroughTheChannelWhichCopiesDoNotCarry)
{
	// Shared with the message, so the test can read what was recorded and change the channel's
	// answers while the message uses it.
	auto channel = std::make_shared<RecordingChannel>();
	BMessage message('ask ');
	message._SetReplyChannel(channel);
	EXPECT_EQ(channel, message._ReplyChannel());
	EXPECT_TRUE(message.IsSourceWaiting());
	// The message must ask the channel each time. An answer remembered from the check above would
	// still be true.
	channel->waiting = false;
	EXPECT_FALSE(message.IsSourceWaiting());

	BMessage reply('rep1');
	BMessage answer;
	ASSERT_EQ(B_OK, message.SendReply('cmd1'));
	// No handler was named for answers to this reply, so the channel gets a messenger that is not
	// valid.
	EXPECT_FALSE(channel->replyToValid);
	// The cast picks the overload that takes a handler, because a bare nullptr could also mean the
	// message for the answer.
	ASSERT_EQ(B_OK, message.SendReply(&reply, (BHandler*)nullptr, 100));
	EXPECT_EQ(100, channel->lastSendTimeout);
	// Different numbers for the two timeouts, so passing them on in the wrong order would show.
	ASSERT_EQ(B_OK, message.SendReply(&reply, &answer, 200, 300));
	EXPECT_EQ(&answer, channel->lastReplyToReply);
	EXPECT_EQ(200, channel->lastSendTimeout);
	EXPECT_EQ(300, channel->lastReplyTimeout);
	ASSERT_EQ(B_OK, message.SendReply('cmd2', &answer));
	// Refused before it gets to the channel, so the list below holds only the four replies that
	// were sent.
	EXPECT_EQ(B_BAD_VALUE, message.SendReply((BMessage*)nullptr));
	EXPECT_EQ((std::vector<uint32>{ 'cmd1', 'rep1', 'rep1', 'cmd2' }),
		channel->replies);

	BMessage copy(message);
	BMessage assigned;
	// This message has a channel of its own before the assignment, so the check below shows that
	// assigning takes it away and doesn't merely fail to copy one.
	assigned._SetReplyChannel(channel);
	assigned = message;
	for (BMessage* other : { &copy, &assigned }) {
		EXPECT_EQ(nullptr, other->_ReplyChannel());
		EXPECT_EQ(B_BAD_REPLY, other->SendReply(B_REPLY));
	}
	// Still four: the two refused replies from the copies never reached the channel.
	EXPECT_EQ(4u, channel->replies.size());
}


TEST(MessageTest, ReplyMarkIsKeptByCopies)
{
	BMessage message(B_REPLY);
	EXPECT_FALSE(message.IsReply());
	message._SetIsReply(true);
	// Unlike the channel, this mark belongs to what a copy takes over.
	EXPECT_TRUE(BMessage(message).IsReply());
}
