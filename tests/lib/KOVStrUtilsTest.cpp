#include "lib/KOVStrUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Room enough for every result below, and a canary to catch overruns.
struct Buffer {
	char data[64];

	Buffer() { memset(data, '#', sizeof(data)); }
};


struct TrimCase {
	const char* src;
	const char* right;
	const char* left;
	const char* both;
};

const TrimCase kTrimCases[] = {
	{"  x\t", "  x", "x\t", "x"},
	{"", "", "", ""},
	{" \t\n\v\f\r", "", "", ""},
	{"a b", "a b", "a b", "a b"},
	// Bytes of UTF-8 sequences are never white space.
	{"\xe3\x80\x80x\xe3\x80\x80", "\xe3\x80\x80x\xe3\x80\x80",
		"\xe3\x80\x80x\xe3\x80\x80", "\xe3\x80\x80x\xe3\x80\x80"},
};


TEST(KOVStrUtilsTest, TrimFunctionsStripWhiteSpaceAndReturnTheLength)
{
	for (const TrimCase& c : kTrimCases) {
		SCOPED_TRACE(c.src);
		Buffer right, left, both;
		EXPECT_EQ(trimright(right.data, c.src), (int)strlen(c.right));
		EXPECT_STREQ(right.data, c.right);
		EXPECT_EQ(trimleft(left.data, c.src), (int)strlen(c.left));
		EXPECT_STREQ(left.data, c.left);
		EXPECT_EQ(trim(both.data, c.src), (int)strlen(c.both));
		EXPECT_STREQ(both.data, c.both);
	}
}


TEST(KOVStrUtilsTest, TrimWorksInPlace)
{
	char text[] = "  x y \t";
	EXPECT_EQ(trim(text, text), 3);
	EXPECT_STREQ(text, "x y");
}


struct MidCase {
	int start;
	int len;
	const char* result;
};

const MidCase kMidCases[] = {
	{2, 3, "bcd"},
	{2, 0, "bcdef"},
	{5, 9, "ef"},
	{1, 6, "abcdef"},
	{7, 2, ""},		// just past the end
	{3, -1, ""},	// a negative length copies nothing
	{0, 2, ""},		// outside the text
	{8, 1, ""},
};


TEST(KOVStrUtilsTest, MidTakesAPieceByOneBasedPosition)
{
	for (const MidCase& c : kMidCases) {
		SCOPED_TRACE(testing::Message() << c.start << "," << c.len);
		Buffer dst;
		EXPECT_EQ(mid(dst.data, "abcdef", c.start, c.len),
			(int)strlen(c.result));
		EXPECT_STREQ(dst.data, c.result);
	}
}


struct InstrCase {
	const char* s;
	const char* pattern;
	int start;
	int position;
};

const InstrCase kInstrCases[] = {
	{"abcabc", "bc", 3, 5},
	{"abcabc", "bc", 1, 2},
	{"abc", "x", 1, 0},
	{"abc", "", 2, 2},		// an empty pattern is found at start
	{"abc", "c", 4, 0},		// start just past the end
	{"abc", "a", 0, 0},		// start outside the text
	{"abc", "a", 9, 0},
};


TEST(KOVStrUtilsTest, InstrFindsTheOneBasedPosition)
{
	for (const InstrCase& c : kInstrCases) {
		SCOPED_TRACE(testing::Message() << c.s << "/" << c.pattern << "/"
			<< c.start);
		EXPECT_EQ(instr(c.s, c.pattern, c.start), c.position);
	}
}


struct RepstrCase {
	const char* src;
	const char* pattern;
	const char* replacement;
	int start;
	int answer;
	const char* result;		// null: dst untouched
};

const RepstrCase kRepstrCases[] = {
	{"abcabc", "bc", "XYZ", 3, 2, "abcaXYZ"},
	{"abcabc", "ab", "-", 1, 2, "-cabc"},	// an occurrence at position 1
	{"abcabc", "bc", "", 1, 2, "aabc"},
	{"abc", "x", "y", 1, 0, nullptr},
	{"abc", "a", "y", 2, 0, nullptr},
	{"abc", "", "y", 2, 0, nullptr},		// an empty pattern changes nothing
};


TEST(KOVStrUtilsTest, RepstrReplacesOneOccurrence)
{
	for (const RepstrCase& c : kRepstrCases) {
		SCOPED_TRACE(testing::Message() << c.src << "/" << c.pattern);
		Buffer dst;
		strcpy(dst.data, "untouched");
		EXPECT_EQ(repstr(dst.data, c.src, c.pattern, c.replacement, c.start),
			c.answer);
		EXPECT_STREQ(dst.data, c.result != nullptr ? c.result : "untouched");
	}
}


TEST(KOVStrUtilsTest, RepstrWorksInPlaceWithALongerReplacement)
{
	char text[32] = "one two three";
	EXPECT_EQ(repstr(text, text, "two", "twenty-two", 1), 3);
	EXPECT_STREQ(text, "one twenty-two three");
}

// One past the end is still a start: an empty pattern is found there,
// and a start beyond it reads nothing.
TEST(KOVStrUtilsTest, InstrStartsOnePastTheEndButNotBeyond)
{
	const InstrCase cases[] = {
		{"abc", "", 4, 4},
		{"", "", 1, 1},
		{"abc", "", 5, 0},
		{"", "", 2, 0},
	};
	for (const InstrCase& c : cases) {
		SCOPED_TRACE(testing::Message() << c.s << "/" << c.start);
		EXPECT_EQ(instr(c.s, c.pattern, c.start), c.position);
	}
}

}	// namespace
