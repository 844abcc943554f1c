/*
 * Builds a fixed set of resources, each with its bytes and the statement expected for it, and
 * writes such a set to a resource file. SampleResources() puts its rows together from small
 * helpers: some lay out little-endian numbers, a version record or flattened messages, and
 * hex_lines() spells bytes the way raw data is expected in the text. Several rows stand beside one
 * that narrowly misses the same form and is expected as raw data. WriteSampleResources() takes its
 * list as an argument, so a test can pass these samples or rows of its own.
 */
#include "RdefSampleResources.h"

#include <File.h>
#include <Message.h>
#include <Resources.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace pelko_test {

namespace {

// The buffer is sized by FlattenedSize() before the message fills it. A failed Flatten() is
// reported but does not stop the test, so the bytes come back either way.
std::string
flattened(const BMessage& message)
{
	std::string bytes(size_t(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	return bytes;
}


// Lowest byte first whatever the host's order: 14 gives 0E 00 00 00, as the second 'APPF' row
// spells it.
std::string
le32(uint32 value)
{
	std::string bytes(4, '\0');
	for (int i = 0; i < 4; i++)
		bytes[i] = char(value >> (8 * i));
	return bytes;
}


// Copies a value as it lies in memory, so unlike le32() the bytes follow the host's order. The NaN
// row expects 0000C07F, which is 0x7FC00000 on a little-endian host.
std::string
bits_of(const void* data, size_t size)
{
	return std::string(static_cast<const char*>(data), size);
}


// Five numbers of 4 bytes, then text fields of 64 and 256 bytes: 340 in all. The fields start as
// zeros and only the characters are copied, so a text has to be shorter than its field to end in a
// NUL.
std::string
version_record(const char* shortInfo, const char* longInfo)
{
	std::string record = le32(1) + le32(2) + le32(3) + le32(5) + le32(7);
	std::string shortField(64, '\0');
	std::string longField(256, '\0');
	memcpy(shortField.data(), shortInfo, strlen(shortInfo));
	memcpy(longField.data(), longInfo, strlen(longInfo));
	return record + shortField + longField;
}


// The same bytes written as hex lines of 32 bytes, each on a line of its
// own after the statement's start.
std::string
hex_lines(const std::string& bytes)
{
	static const char kDigits[] = "0123456789ABCDEF";
	std::string text;
	// With more than 32 bytes each chunk starts a new line; 32 or fewer follow the statement
	// directly. 100 bytes make lines of 32, 32, 32 and 4. No bytes give an empty text, without
	// even the quotes.
	for (size_t i = 0; i < bytes.size(); i++) {
		if (i % 32 == 0)
			text += (bytes.size() > 32 ? "\n\t$\"" : "$\"");
		// The cast comes before the shift, since a negative char would give a negative index.
		text += kDigits[uint8(bytes[i]) >> 4];
		text += kDigits[uint8(bytes[i]) & 0xf];
		if (i % 32 == 31 || i + 1 == bytes.size())
			text += "\"";
	}
	return text;
}


// The fields are added in the order kSampleMessageText lists them, so the two have to change
// together. "n" is added twice to give one field two items, which the text writes as two lines.
std::string
sample_message()
{
	BMessage inner('innr');
	inner.AddString("x", "y");
	BMessage message('abcd');
	message.AddString("s", "text");
	message.AddInt32("n", -1);
	message.AddInt32("n", 2);
	message.AddInt16("h", 7);
	message.AddInt8("c", -8);
	message.AddInt64("w", -3);
	message.AddBool("b", true);
	message.AddFloat("f", 0.5f);
	message.AddDouble("d", 0.25);
	message.AddPoint("p", BPoint(1, 2));
	message.AddRect("r", BRect(0, 0, 17, 15));
	// The false at the end marks the items as variable in size. "fixed" leaves it out and so is
	// fixed in size; its bytes 01 02 are expected as a uint16, 1 + 2 * 256 = 513.
	message.AddData("raw", B_RAW_TYPE, "\x01\x02", 2, false);
	message.AddData("code", 'ABCD', "\x03", 1, false);
	message.AddData("fixed", 'WXYZ', "\x01\x02", 2);
	message.AddData("color", B_RGB_COLOR_TYPE, "\x01\x02\x03\x04", 4, false);
	message.AddData("mime", B_MIME_STRING_TYPE, "a/b", 4, false);
	message.AddMessage("inner", &inner);
	return flattened(message);
}


// A bare -1 stands for an int32 and a bare 0.5 for a float, so the other widths carry a type name.
// The last field of each message has no comma after it.
const char* const kSampleMessageText =
	"message('abcd')\n"
	"{\n"
	"\t\"s\" = \"text\",\n"
	"\t\"n\" = -1,\n"
	"\t\"n\" = 2,\n"
	"\tint16 \"h\" = 7,\n"
	"\tint8 \"c\" = -8,\n"
	"\tint64 \"w\" = -3,\n"
	"\t\"b\" = true,\n"
	"\t\"f\" = 0.5,\n"
	"\tdouble \"d\" = 0.25,\n"
	"\t\"p\" = point { x = 1.0, y = 2.0 },\n"
	"\t\"r\" = rect { left = 0.0, top = 0.0, right = 17.0, bottom = 15.0 },\n"
	"\t\"raw\" = $\"0102\",\n"
	"\t#'ABCD' \"code\" = $\"03\",\n"
	"\t#'WXYZ' uint16 \"fixed\" = 513,\n"
	"\t\"color\" = rgb_color { red = 1, green = 2, blue = 3, alpha = 4 },\n"
	"\t#'MIMS' \"mime\" = \"a/b\",\n"
	"\t\"inner\" = message('innr')\n"
	"\t{\n"
	"\t\t\"x\" = \"y\"\n"
	"\t}\n"
	"}";


// The message the original platform wrote, with stray bytes in the
// padding of a string: our flattened form differs, so it stays raw.
std::string
message_with_stray_padding()
{
	BMessage message;
	message.AddString("s", "a");
	std::string bytes = flattened(message);
	// The string's item: size 2, "a\0", then padding to 8.
	const size_t padding = bytes.find(std::string("a\0", 2)) + 2;
	// The item's size still says 2, so this byte lies outside the string.
	bytes[padding] = 'x';
	return bytes;
}


}	// namespace


std::vector<SampleResource>
SampleResources()
{
	const float half = 1.5f;
	const float nan = std::nanf("");
	const double tenth = 0.1;
	const float point[] = { 1, 2 };
	const float rect[] = { 0, 0, 31, 31.5f };
	// 1024 bytes make 32 hex lines. As the values repeat after 251 bytes, each line starts on a
	// different one, and a lost or swapped line shows.
	std::string largeIcon(1024, '\0');
	for (size_t i = 0; i < largeIcon.size(); i++)
		largeIcon[i] = char(i % 251);
	const std::string hundred = largeIcon.substr(0, 100);
	const std::string stray = message_with_stray_padding();
	const std::string sample = sample_message();
	// Items of three bytes back to back, as an archived bitmap keeps its
	// pixels: the compiler stores raw data item by item.
	const std::string fixedRaw = [] {
		BMessage message;
		message.AddData("pixels", B_RAW_TYPE, "\x01\x02\x03", 3);
		return flattened(message);
	}();
	const std::string versionWithStray = [] {
		std::string record = version_record("x", "");
		// The numbers take 20 bytes, "x" is at 20 and its NUL at 21. Byte 30 lies behind that NUL,
		// where short_info = "x" could not express it, so raw data is expected.
		record[20 + 10] = 'z';
		return record;
	}();

	// No two rows share both type and ID, because a definition holds such a pair only once. Data
	// with a NUL inside or at its end is given with a length, since a plain literal stops at the
	// first NUL; the "\x00" of 'RAWT' -7 is therefore empty data, written as $"".
	return {
		{ 'MIMS', 1, "BEOS:APP_SIG", std::string("application/x-vnd.A\0", 20),
			"resource app_signature \"application/x-vnd.A\"" },
		{ 'MIMS', 2, "BEOS:TYPE", std::string("app/x\0", 6),
			"resource(2, \"BEOS:TYPE\") #'MIMS' \"app/x\"" },
		{ 'CSTR', 1, "SYS:NAME", std::string("Name\0", 5),
			"resource app_name_catalog_entry \"Name\"" },
		{ 'CSTR', 5, "", std::string("hello\n\"you\"\0", 12),
			"resource(5) \"hello\\n\\\"you\\\"\"" },
		{ 'CSTR', 6, "list", std::string("a\0b\0\0", 5),
			"resource(6, \"list\") #'CSTR' array {\n\t\"a\",\n\t\"b\",\n\t\"\"\n}" },
		{ 'MIMS', 7, "", std::string("a\0b\0", 4),
			"resource(7) #'MIMS' array {\n\t\"a\",\n\t\"b\"\n}" },
		{ 'CSTR', 8, "", "no nul", "resource(8) #'CSTR' $\"6E6F206E756C\"" },
		{ 'CSTR', 9, "", std::string("\xff\0", 2),
			"resource(9) #'CSTR' $\"FF00\"" },
		{ 'APPF', 1, "BEOS:APP_FLAGS", le32(1),
			"resource app_flags B_MULTIPLE_LAUNCH" },
		{ 'APPF', 2, "", le32(14),
			"resource(2) #'APPF' $\"0E000000\"" },
		{ 'APPV', 1, "BEOS:APP_VERSION", version_record("Short", "Long \"one\""),
			"resource app_version {\n\tmajor = 1,\n\tmiddle = 2,\n\tminor = 3,\n"
			"\tvariety = B_APPV_FINAL,\n\tinternal = 7,\n"
			"\tshort_info = \"Short\",\n\tlong_info = \"Long \\\"one\\\"\"\n}" },
		{ 'APPV', 2, "BEOS:APP_VERSION", versionWithStray,
			"resource(2, \"BEOS:APP_VERSION\") #'APPV'"
				+ hex_lines(versionWithStray) },
		{ 'ICON', 101, "BEOS:L:STD_ICON", largeIcon,
			"resource large_icon" + hex_lines(largeIcon) },
		{ 'ICON', 102, "BEOS:L:STD_ICON", hundred,
			"resource(102, \"BEOS:L:STD_ICON\") #'ICON'" + hex_lines(hundred) },
		{ 'PNG ', 101, "BEOS:ICON", "\x89PNG",
			"resource png_icon $\"89504E47\"" },
		{ 'LONG', 1, "", le32(uint32(-5)), "resource(1) -5" },
		{ 'LONG', 2, "", "abc", "resource(2) #'LONG' $\"616263\"" },
		{ 'SHRT', 1, "", "\xfe\xff", "resource(1) (int16) -2" },
		{ 'UBYT', 1, "", "\xff", "resource(1) (uint8) 255" },
		{ 'ULLG', 1, "", std::string(1, '\x07') + std::string(7, '\0'),
			"resource(1) (uint64) 7" },
		{ 'LLNG', 1, "", "\xfe" + std::string(7, '\xff'),
			"resource(1) (int64) -2" },
		{ 'LLNG', 2, "", std::string(7, '\0') + "\x80",
			"resource(2) (int64) -9223372036854775808" },
		{ 'OFFT', 1, "", std::string(4, '\xff') + std::string(4, '\0'),
			"resource(1) (off_t) 4294967295" },
		{ 'TIME', 1, "", le32(uint32(-1)), "resource(1) (time_t) -1" },
		{ 'BOOL', 1, "", std::string(1, '\1'), "resource(1) true" },
		{ 'BOOL', 2, "", "\x02", "resource(2) #'BOOL' $\"02\"" },
		{ 'FLOT', 1, "", bits_of(&half, 4), "resource(1) 1.5" },
		{ 'FLOT', 2, "", bits_of(&nan, 4),
			"resource(2) #'FLOT' $\"0000C07F\"" },
		{ 'DBLE', 1, "", bits_of(&tenth, 8), "resource(1) (double) 0.1" },
		{ 'BPNT', 1, "", bits_of(point, 8),
			"resource point { x = 1.0, y = 2.0 }" },
		{ 'RECT', 1, "", bits_of(rect, 16),
			"resource rect { left = 0.0, top = 0.0, right = 31.0, "
			"bottom = 31.5 }" },
		{ 'RGBC', 1, "", "\x01\x02\x03\xff",
			"resource rgb_color { red = 1, green = 2, blue = 3, alpha = 255 }" },
		{ 'MSGG', 1, "BEOS:FILE_TYPES", flattened(BMessage()),
			"resource file_types message" },
		{ 'MSGG', 3, "m", sample,
			"resource(3, \"m\") " + std::string(kSampleMessageText) },
		{ 'BBMP', 4, "", flattened(BMessage('what')),
			"resource(4) #'BBMP' message('what')" },
		{ 'MSGG', 5, "", stray, "resource(5) #'MSGG'" + hex_lines(stray) },
		{ 'MSGG', 6, "", fixedRaw, "resource(6) #'MSGG'" + hex_lines(fixedRaw) },
		{ 'RAWT', 9, "", "", "resource(9) $\"\"" },
		{ 'RAWT', 10, "big", hundred, "resource(10, \"big\")"
			+ hex_lines(hundred) },
		{ 'RAWT', -7, "na\"me\x01", "\x00", "resource(-7, \"na\\\"me\\x01\") "
			"$\"\"" },
		{ 0x01020304, 1, "", "\x01", "resource(1) #0x01020304 $\"01\"" },
	};
}


// A failed ASSERT_EQ leaves only this function: the caller goes on, though the test counts as
// failed. The row's statement is printed to tell which resource it was.
void
WriteSampleResources(const std::string& path,
	const std::vector<SampleResource>& list)
{
	BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
	BResources resources(&file, true);
	for (const SampleResource& resource : list) {
		ASSERT_EQ(resources.AddResource(resource.type, resource.id,
			resource.data.data(), resource.data.size(),
			resource.name.c_str()), B_OK) << resource.statement;
	}
	ASSERT_EQ(resources.Sync(), B_OK);
}

}	// namespace pelko_test
