// The tokens a decompiled definition is written in: each must read back
// as exactly the value it was written from.

#include "TRdefLiteral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The literal includes its quotes, as it stands in a definition.
struct StringCase {
	std::string	bytes;
	std::string	literal;
};

}	// namespace


// Control characters, quotes and backslashes are escaped, and whole UTF-8 characters stay as they
// are. C0 AF is an overlong form, ED A0 80 a surrogate and F4 90 80 80 lies above U+10FFFF, so
// each of their bytes is escaped by itself.
TEST(TRdefLiteralTest, StringsEscapeWhatIsNotPlainText)
{
	const StringCase cases[] = {
		{ "plain text", "\"plain text\"" },
		{ "", "\"\"" },
		{ "say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\"" },
		{ "\b\f\n\r\t\v", "\"\\b\\f\\n\\r\\t\\v\"" },
		{ "\x01\x1f\x7f", "\"\\x01\\x1F\\x7F\"" },
		// A hex escape takes two digits: the letter after it stays a
		// letter.
		{ "\x01" "AB", "\"\\x01AB\"" },
		{ "みっぷる", "\"みっぷる\"" },
		{ "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\"" },
		// Bytes that are no whole UTF-8 character.
		{ "\xff", "\"\\xFF\"" },
		{ "a\xe3\x81", "\"a\\xE3\\x81\"" },
		{ "\xc0\xaf", "\"\\xC0\\xAF\"" },
		{ "\xed\xa0\x80", "\"\\xED\\xA0\\x80\"" },
		{ "\xf4\x90\x80\x80", "\"\\xF4\\x90\\x80\\x80\"" },
		{ "\x80", "\"\\x80\"" },
	};
	for (const StringCase& test : cases) {
		SCOPED_TRACE(test.literal);
		EXPECT_EQ(TRdefLiteral::String(test.bytes), test.literal);
	}
}


TEST(TRdefLiteralTest, TextIsWellFormedUtf8WithoutNul)
{
	EXPECT_TRUE(TRdefLiteral::IsText("abc みっぷる"));
	EXPECT_TRUE(TRdefLiteral::IsText(""));
	// The length keeps the NUL in the string; without it the string would be "a", which is text.
	EXPECT_FALSE(TRdefLiteral::IsText(std::string("a\0b", 3)));
	EXPECT_FALSE(TRdefLiteral::IsText("\xe3\x81"));
	// C1 BF is an overlong form of 0x7F and the next, ED BF BF, a surrogate: both have the shape
	// of UTF-8 but are not well formed.
	EXPECT_FALSE(TRdefLiteral::IsText("\xc1\xbf"));
	EXPECT_FALSE(TRdefLiteral::IsText("\xed\xbf\xbf"));
}


TEST(TRdefLiteralTest, CodesAreFourCharactersWherePrintable)
{
	EXPECT_EQ(TRdefLiteral::Code('RAWT'), "'RAWT'");
	EXPECT_EQ(TRdefLiteral::Code('PNG '), "'PNG '");
	EXPECT_EQ(TRdefLiteral::Code(0x01020304), "0x01020304");
	EXPECT_EQ(TRdefLiteral::Code(0), "0x00000000");
	// A quote or a backslash would end or escape the code.
	EXPECT_EQ(TRdefLiteral::Code('a\'bc'), "0x61276263");
	EXPECT_EQ(TRdefLiteral::Code('a\\bc'), "0x615C6263");
	// One unprintable character is enough to turn the whole code into a number.
	EXPECT_EQ(TRdefLiteral::Code('ab~\x7f'), "0x61627E7F");
}


TEST(TRdefLiteralTest, FloatsAreShortAndExact)
{
	struct FloatCase {
		float		value;
		const char*	literal;
	};
	// The shortest digits that read back are enough: floats near 123456792 lie 8 apart, so
	// 1.2345679e+08, which is 123456790, still rounds to it.
	const FloatCase cases[] = {
		{ 1.5f, "1.5" }, { 3.0f, "3.0" }, { 0.1f, "0.1" }, { -2.25f, "-2.25" },
		{ 0.0f, "0.0" }, { 1e30f, "1.0e+30" }, { 17.0f, "17.0" },
		{ 123456792.0f, "1.2345679e+08" },
		{ std::numeric_limits<float>::denorm_min(), "1.0e-45" },
	};
	for (const FloatCase& test : cases) {
		std::string text;
		ASSERT_TRUE(TRdefLiteral::Float(test.value, &text)) << test.literal;
		EXPECT_EQ(text, test.literal);
	}

	// Whatever the bits, the compiler's reading gives them back.
	uint32 bits = 0x2f4b13a7;
	// The start value is fixed and uint32 wraps around, so each run tries the same bit patterns.
	for (int i = 0; i < 20000; i++) {
		bits = bits * 1664525u + 1013904223u;
		float value;
		memcpy(&value, &bits, sizeof(value));
		std::string text;
		// Infinities, NaNs and negative zero have no literal and are skipped here;
		// NoLiteralForWhatHasNone covers them.
		if (!TRdefLiteral::Float(value, &text))
			continue;
		ASSERT_NE(text.find('.'), std::string::npos) << text;
		const float back = float(strtod(text.c_str(), nullptr));
		// Comparing bits is stricter than ==, which takes 0.0 and -0.0 as equal.
		ASSERT_EQ(memcmp(&back, &value, sizeof(value)), 0) << text;
	}
}


TEST(TRdefLiteralTest, DoublesAreExact)
{
	std::string text;
	ASSERT_TRUE(TRdefLiteral::Double(0.1, &text));
	EXPECT_EQ(text, "0.1");
	ASSERT_TRUE(TRdefLiteral::Double(1.0 / 3, &text));
	EXPECT_EQ(strtod(text.c_str(), nullptr), 1.0 / 3);
	ASSERT_TRUE(TRdefLiteral::Double(1e300, &text));
	EXPECT_EQ(text, "1.0e+300");
}


TEST(TRdefLiteralTest, NoLiteralForWhatHasNone)
{
	// A failed call must leave the text alone, so the value set here has to survive all five.
	std::string text = "kept";
	for (float value : { std::numeric_limits<float>::infinity(),
			-std::numeric_limits<float>::infinity(),
			std::numeric_limits<float>::quiet_NaN(), -0.0f }) {
		EXPECT_FALSE(TRdefLiteral::Float(value, &text)) << value;
	}
	EXPECT_FALSE(TRdefLiteral::Double(std::nan(""), &text));
	EXPECT_EQ(text, "kept");
}


TEST(TRdefLiteralTest, RawIsUpperCaseHex)
{
	const uint8 bytes[] = { 0x00, 0x12, 0xff, 0xab };
	EXPECT_EQ(TRdefLiteral::Raw(bytes, sizeof(bytes)), "$\"0012FFAB\"");
	// No bytes still give the quotes, so empty data has a literal too.
	EXPECT_EQ(TRdefLiteral::Raw(bytes, 0), "$\"\"");
}
