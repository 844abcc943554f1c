// Values put into texts from outside the program: only the first
// placeholder is replaced, nothing is ever read as a format.
#include "lib/KOVFillIn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
	const char*	text;
	const char*	placeholder;
	const char*	value;
	const char*	expected;
};

}	// namespace


TEST(KOVFillInTest, ReplacesOnlyTheFirstPlaceholder)
{
	// The fifth row guards against a second pass: its value holds %d and %n, and both come out as
	// typed. The ninth row has a placeholder other than the one asked for, so its text must come
	// back unchanged.
	const Case cases[] = {
		{"S・取り込む画像（ %d 個のファイル）", "%d", "12",
			"S・取り込む画像（ 12 個のファイル）"},
		{"Delete the project \"%s\"?", "%s", "My project",
			"Delete the project \"My project\"?"},
		{"%d%d%d", "%d", "7", "7%d%d"},
		{"%s%s%n", "%s", "x", "x%s%n"},
		{"100% %s %x %n", "%s", "%d%n", "100% %d%n %x %n"},
		{"%d at the start", "%d", "1", "1 at the start"},
		{"at the end %s", "%s", "end", "at the end end"},
		{"no place for it", "%d", "5", "no place for it"},
		{"%s only", "%d", "5", "%s only"},
		{"", "%d", "5", ""},
		{"value %s gone", "%s", "", "value  gone"},
	};
	// Each row streams its text into the failure message, and EXPECT lets the later rows run.
	for (const Case& c : cases)
		EXPECT_STREQ(fill_in_first(c.text, c.placeholder, c.value).String(),
			c.expected) << c.text;
}


TEST(KOVFillInTest, NullArgumentsCountAsEmptyTexts)
{
	EXPECT_STREQ(fill_in_first(nullptr, "%d", "1").String(), "");
	// A null or empty placeholder matches nowhere, so the text comes back whole. A null value
	// removes the placeholder but leaves both spaces around it.
	EXPECT_STREQ(fill_in_first("a %d b", nullptr, "1").String(), "a %d b");
	EXPECT_STREQ(fill_in_first("a %d b", "", "1").String(), "a %d b");
	EXPECT_STREQ(fill_in_first("a %d b", "%d", nullptr).String(), "a  b");
}
