/*
 * Tests a byte string class: building, searching, replacing, comparing and handing over text.
 * Lengths and offsets count bytes, so UTF-8 characters take several. Out-of-range offsets and
 * lengths are mostly clipped or ignored, while searches answer with a status code. Many tests keep
 * changing one string, so each expectation depends on the calls before it.
 */
#include <String.h>

#include <gtest/gtest.h>

#include <cstring>

TEST(StringTest, NullAndEmptyInputsGiveAnEmptyStringNeverNull)
{
	BString fromNull(nullptr);
	EXPECT_STREQ(fromNull.String(), "");
	EXPECT_EQ(fromNull.Length(), 0);

	BString text("abc");
	text.SetTo(nullptr);
	EXPECT_STREQ(text.String(), "");
	// Each call returns the string itself, which allows the chain; the cast picks the const char*
	// overload.
	text.Append(nullptr).Prepend(nullptr).Insert(static_cast<const char*>(
		nullptr), 0);
	EXPECT_STREQ(text.String(), "");
	EXPECT_EQ(text.FindFirst(static_cast<const char*>(nullptr)), B_BAD_VALUE);
	EXPECT_TRUE(text == static_cast<const char*>(nullptr));
}


TEST(StringTest, MaxLengthCopiesAtMostThatManyBytes)
{
	EXPECT_STREQ(BString("abcdef", 3).String(), "abc");
	EXPECT_STREQ(BString("ab", 10).String(), "ab");
	// A negative length copies nothing; it does not mean "no limit".
	EXPECT_STREQ(BString("ab", -1).String(), "");
	BString text;
	text.Append("xyz", 2);
	EXPECT_STREQ(text.String(), "xy");
}


TEST(StringTest, BuildsTextWithAppendPrependInsertAndStreaming)
{
	BString text("middle");
	text.Prepend("[").Append("]");
	text.Insert("--", 1);
	text += '!';
	EXPECT_STREQ(text.String(), "[--middle]!");

	BString numbers;
	// Floats are written with two decimals, so 1.5 becomes 1.50.
	numbers << "n=" << int32(-5) << ' ' << uint32(7) << ' '
		<< int64(-9000000000LL) << ' ' << 1.5f;
	EXPECT_STREQ(numbers.String(), "n=-5 7 -9000000000 1.50");

	// An insert past the end appends; a negative position cuts the front
	// of the inserted text.
	BString edge("ab");
	edge.Insert("XY", 99);
	// The -2 cuts "12" off the front, and the remaining "3" goes in at 0.
	edge.Insert("123", -2);
	EXPECT_STREQ(edge.String(), "3abXY");
}


TEST(StringTest, RemovalsTakeOutTheRightParts)
{
	BString text("one two one two one");
	text.RemoveFirst("one ");
	EXPECT_STREQ(text.String(), "two one two one");
	text.RemoveLast(" one");
	EXPECT_STREQ(text.String(), "two one two");
	text.RemoveAll("two");
	EXPECT_STREQ(text.String(), " one ");
	// The first call leaves "one "; the second asks for 100 bytes at 3 and takes the one that is
	// there.
	text.Remove(0, 1).Remove(3, 100);
	EXPECT_STREQ(text.String(), "one");
	// An offset past the end or before the start removes nothing.
	text.Remove(5, 1).Remove(-1, 2);
	EXPECT_STREQ(text.String(), "one");
	text.Truncate(1);
	EXPECT_STREQ(text.String(), "o");
	text.Truncate(10);
	EXPECT_STREQ(text.String(), "o");

	BString set("a-b_c-d");
	// Each character counts by itself; the sequence "-_" never occurs in the text.
	set.RemoveSet("-_");
	EXPECT_STREQ(set.String(), "abcd");
}


TEST(StringTest, FindsFirstAndLastOccurrences)
{
	BString text("abcabcABC");
	EXPECT_EQ(text.FindFirst("bc"), 1);
	EXPECT_EQ(text.FindFirst("bc", 2), 4);
	EXPECT_EQ(text.FindFirst("zz"), B_ERROR);
	EXPECT_EQ(text.FindFirst("bc", -1), B_ERROR);
	EXPECT_EQ(text.FindFirst('c'), 2);
	EXPECT_EQ(text.FindLast("bc"), 4);
	// A match must end at or before the offset.
	EXPECT_EQ(text.FindLast("bc", 5), 1);
	EXPECT_EQ(text.FindLast("bc", 6), 4);
	EXPECT_EQ(text.FindLast('a'), 3);
	// The same rule for one character: the a at 3 ends at 4, past the offset, so the one at 0 is
	// found.
	EXPECT_EQ(text.FindLast('a', 3), 0);
	EXPECT_EQ(text.IFindFirst("ABC", 1), 3);
	EXPECT_EQ(text.IFindLast("abc"), 6);
	EXPECT_EQ(text.FindFirst("abcabcABCx"), B_ERROR);
}


TEST(StringTest, ReplacesWithoutLoopingOnItsOwnOutput)
{
	BString text("a.b.c");
	// The search must go on behind the inserted text, or the new dots would match again without
	// end.
	text.ReplaceAll(".", "..");
	EXPECT_STREQ(text.String(), "a..b..c");
	text.ReplaceFirst("..", "/");
	EXPECT_STREQ(text.String(), "a/b..c");
	text.ReplaceLast("..", "");
	EXPECT_STREQ(text.String(), "a/bc");
	text.ReplaceAll('/', ':');
	EXPECT_STREQ(text.String(), "a:bc");

	BString limited("xxxx");
	// At most 2 replacements from offset 1: the x at 0 is skipped, those at 1 and 2 change, the
	// last stays.
	limited.Replace("x", "y", 2, 1);
	EXPECT_STREQ(limited.String(), "xyyx");

	BString caseless("Foo foo FOO");
	caseless.IReplaceAll("foo", "bar");
	EXPECT_STREQ(caseless.String(), "bar bar bar");

	// Replacing with a part of itself must not read freed memory.
	BString self("abcabc");
	// Each b turns into the six original bytes, giving a + abcabc + c twice, 16 bytes in all.
	self.ReplaceAll("b", self.String());
	EXPECT_STREQ(self.String(), "aabcabccaabcabcc");
}


TEST(StringTest, ComparesLikeStrcmpAndIgnoresAsciiCaseWhenAsked)
{
	BString b("b");
	EXPECT_TRUE(b > "a");
	EXPECT_TRUE(b < "c");
	EXPECT_TRUE("a" < b);
	EXPECT_TRUE(b == BString("b"));
	EXPECT_TRUE(b != "B");
	EXPECT_EQ(BString("Hello").ICompare("hELLO"), 0);
	// Only the first 3 bytes count, so d against z is never compared.
	EXPECT_EQ(BString("abcd").Compare("abcz", 3), 0);
	EXPECT_LT(BString("abc").Compare("abd"), 0);
	// UTF-8 sorts by bytes, after ASCII.
	EXPECT_TRUE(BString("z") < "\xe3\x81\x82");
}


TEST(StringTest, CopiesAndMovesSubstrings)
{
	BString text("hello world");
	BString part;
	text.CopyInto(part, 6, 5);
	EXPECT_STREQ(part.String(), "world");
	text.CopyInto(part, 8, 100);
	EXPECT_STREQ(part.String(), "rld");

	char buffer[8];
	memset(buffer, 'X', sizeof(buffer));
	// Copying to a plain buffer adds no terminating zero: the X after the five bytes stays, and
	// callers must end the text themselves.
	text.CopyInto(buffer, 0, 5);
	EXPECT_EQ(memcmp(buffer, "helloXXX", 8), 0);

	BString moved;
	text.MoveInto(moved, 0, 6);
	EXPECT_STREQ(moved.String(), "hello ");
	EXPECT_STREQ(text.String(), "world");
}


TEST(StringTest, LockBufferLetsCallersWriteInPlace)
{
	BString text("ab");
	char* buffer = text.LockBuffer(10);
	EXPECT_STREQ(buffer, "ab");
	strcpy(buffer, "longer");
	// Without a length, the new one is found from the terminating zero that strcpy wrote.
	text.UnlockBuffer();
	EXPECT_STREQ(text.String(), "longer");
	EXPECT_EQ(text.Length(), 6);

	buffer = text.LockBuffer(0);
	buffer[2] = 'X';
	// An explicit length cuts the text: "loXger" becomes "loX".
	text.UnlockBuffer(3);
	EXPECT_STREQ(text.String(), "loX");
}


TEST(StringTest, HandlesUtf8AsBytesAndCountsCharacters)
{
	BString text("\xe5\xae\x9f\xe8\xa1\x8c");	// two Japanese characters
	EXPECT_EQ(text.Length(), 6);
	EXPECT_EQ(text.CountChars(), 2);
	// Only ASCII letters change case; altering other bytes would break the UTF-8 sequences.
	text.ToUpper();
	EXPECT_STREQ(text.String(), "\xe5\xae\x9f\xe8\xa1\x8c");
	EXPECT_EQ(text.ByteAt(0), '\xe5');
	// Index 6 is the length and -1 lies before the start; both answer 0.
	EXPECT_EQ(text.ByteAt(6), 0);
	EXPECT_EQ(text.ByteAt(-1), 0);

	BString words("hello big WORLD");
	// The rest of each word is lowered as well, so WORLD becomes World.
	words.CapitalizeEachWord();
	EXPECT_STREQ(words.String(), "Hello Big World");
}


TEST(StringTest, CopiesAreIndependentAndMovesLeaveTheSourceEmpty)
{
	BString original("data");
	BString copy(original);
	copy << "!";
	EXPECT_STREQ(original.String(), "data");

	BString moved(std::move(copy));
	EXPECT_STREQ(moved.String(), "data!");
	// Reading a moved-from string is intended here: the class leaves it empty, not merely
	// unspecified.
	EXPECT_STREQ(copy.String(), "");

	BString adopted;
	// Adopt takes the contents over, leaving its argument empty just as a move does.
	adopted.Adopt(moved);
	EXPECT_STREQ(adopted.String(), "data!");
	EXPECT_STREQ(moved.String(), "");
}
