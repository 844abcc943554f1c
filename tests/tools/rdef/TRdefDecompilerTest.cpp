// What the decompiler writes for each kind of resource: the built-in
// types where code, ID, name and size are theirs, strings, numbers and
// messages where the bytes are exactly what they compile to, raw data for
// the rest; and how it fails. That these statements compile back to the
// same resources is the round trip's business (RdefRoundTripTest).

#include "TRdefDecompiler.h"

#include <File.h>
#include <Message.h>
#include <Resources.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "FormatChecksum.h"
#include "common/TestSupport.h"

using namespace pelko_test;

namespace {

struct Resource {
	type_code		type;
	int32			id;
	std::string		name;
	std::string		data;
	// What the decompiler writes, without the ";" that ends it.
	std::string		statement;
};


std::string
flattened(const BMessage& message)
{
	std::string bytes(size_t(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	return bytes;
}


std::string
le32(uint32 value)
{
	std::string bytes(4, '\0');
	for (int i = 0; i < 4; i++)
		bytes[i] = char(value >> (8 * i));
	return bytes;
}


std::string
bits_of(const void* data, size_t size)
{
	return std::string(static_cast<const char*>(data), size);
}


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
	for (size_t i = 0; i < bytes.size(); i++) {
		if (i % 32 == 0)
			text += (bytes.size() > 32 ? "\n\t$\"" : "$\"");
		text += kDigits[uint8(bytes[i]) >> 4];
		text += kDigits[uint8(bytes[i]) & 0xf];
		if (i % 32 == 31 || i + 1 == bytes.size())
			text += "\"";
	}
	return text;
}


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
	message.AddInt64("w", int64(1) << 40);
	message.AddBool("b", true);
	message.AddFloat("f", 0.5f);
	message.AddDouble("d", 0.25);
	message.AddPoint("p", BPoint(1, 2));
	message.AddRect("r", BRect(0, 0, 17, 15));
	message.AddData("raw", B_RAW_TYPE, "\x01\x02", 2);
	message.AddData("code", 'ABCD', "\x03", 1);
	message.AddData("mime", B_MIME_STRING_TYPE, "a/b", 4, false);
	message.AddMessage("inner", &inner);
	return flattened(message);
}


const char* const kSampleMessageText =
	"message('abcd')\n"
	"{\n"
	"\t\"s\" = \"text\",\n"
	"\t\"n\" = -1,\n"
	"\t\"n\" = 2,\n"
	"\tint16 \"h\" = 7,\n"
	"\tint8 \"c\" = -8,\n"
	"\tint64 \"w\" = 1099511627776,\n"
	"\t\"b\" = true,\n"
	"\t\"f\" = 0.5,\n"
	"\tdouble \"d\" = 0.25,\n"
	"\t\"p\" = point { x = 1.0, y = 2.0 },\n"
	"\t\"r\" = rect { left = 0.0, top = 0.0, right = 17.0, bottom = 15.0 },\n"
	"\t\"raw\" = $\"0102\",\n"
	"\t#'ABCD' \"code\" = $\"03\",\n"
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
	bytes[padding] = 'x';
	return bytes;
}


std::vector<Resource>
resources()
{
	const float half = 1.5f;
	const float nan = std::nanf("");
	const double tenth = 0.1;
	const float point[] = { 1, 2 };
	const float rect[] = { 0, 0, 31, 31.5f };
	std::string largeIcon(1024, '\0');
	for (size_t i = 0; i < largeIcon.size(); i++)
		largeIcon[i] = char(i % 251);
	const std::string hundred = largeIcon.substr(0, 100);
	const std::string stray = message_with_stray_padding();
	const std::string sample = sample_message();
	const std::string versionWithStray = [] {
		std::string record = version_record("x", "");
		record[20 + 10] = 'z';
		return record;
	}();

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
		{ 'ULLG', 1, "", std::string(8, '\xff'),
			"resource(1) (uint64) 18446744073709551615" },
		{ 'LLNG', 1, "", std::string(7, '\0') + "\x80",
			"resource(1) (int64) -9223372036854775808" },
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
		{ 'RAWT', 9, "", "", "resource(9) $\"\"" },
		{ 'RAWT', 10, "big", hundred, "resource(10, \"big\")"
			+ hex_lines(hundred) },
		{ 'RAWT', -7, "na\"me\x01", "\x00", "resource(-7, \"na\\\"me\\x01\") "
			"$\"\"" },
		{ 0x01020304, 1, "", "\x01", "resource(1) #0x01020304 $\"01\"" },
	};
}


void
write_resources(const std::string& path, const std::vector<Resource>& list)
{
	BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
	BResources resources(&file, true);
	for (const Resource& resource : list) {
		ASSERT_EQ(resources.AddResource(resource.type, resource.id,
			resource.data.data(), resource.data.size(),
			resource.name.c_str()), B_OK) << resource.statement;
	}
	ASSERT_EQ(resources.Sync(), B_OK);
}


// The statements of a definition, each without its ";\n\n".
std::vector<std::string>
statements(const std::string& text)
{
	std::vector<std::string> list;
	size_t start = 0;
	for (size_t end; (end = text.find(";\n\n", start)) != std::string::npos;
			start = end + 3) {
		list.push_back(text.substr(start, end - start));
	}
	EXPECT_EQ(start, text.size()) << "text after the last statement";
	return list;
}


class TRdefDecompilerTest : public ::testing::Test {
protected:
	std::string Decompile(const std::string& input, status_t expected = B_OK)
	{
		const std::string output = fDir.Join("out.rdef");
		TRdefDecompiler decompiler;
		decompiler.SetWarningHook([this](const std::string& warning) {
			fWarnings.push_back(warning);
		});
		EXPECT_EQ(decompiler.Decompile(input, output), expected);
		fFailedPath = decompiler.FailedPath();
		return expected == B_OK ? ReadFile(output) : "";
	}

	ScopedTempDir				fDir;
	std::vector<std::string>	fWarnings;
	std::string					fFailedPath;
};

}	// namespace


TEST_F(TRdefDecompilerTest, EachResourceInTheFormThatSpellsIt)
{
	const std::vector<Resource> list = resources();
	const std::string input = fDir.Join("all.rsrc");
	write_resources(input, list);
	const std::vector<std::string> written = statements(Decompile(input));
	ASSERT_EQ(written.size(), list.size());
	for (size_t i = 0; i < list.size(); i++)
		EXPECT_EQ(written[i], list[i].statement);
	EXPECT_TRUE(fWarnings.empty());
}


// The original platform's reader finds the first of two resources with one
// type and ID; the definition holds that one alone.
TEST_F(TRdefDecompilerTest, ATypeAndIDThatOccurTwiceAreWrittenOnce)
{
	const std::string input = fDir.Join("twice.rsrc");
	write_resources(input, {
		{ 'RAWT', 1, "first", "\x01", "" },
		{ 'RAWT', 2, "second", "\x02", "" },
		{ 'RAWT', 3, "third", "\x03", "" } });

	// The second's ID becomes the first's: 2 to 1, then the checksum
	// made right again.
	std::string bytes = ReadFile(input);
	const size_t start = 4;
	uint32 infoOffset;
	uint32 infoSize;
	memcpy(&infoOffset, bytes.data() + start + 0x44 + 30 * 4, 4);
	memcpy(&infoSize, bytes.data() + start + 0x44 + 31 * 4, 4);
	const size_t second = bytes.find("second", start + infoOffset);
	ASSERT_NE(second, std::string::npos);
	// ID, index, name size, then the name.
	const size_t id = second - 2 - 4 - 4;
	ASSERT_EQ(bytes[id], '\2');
	bytes[id] = '\1';
	const size_t checksum = start + infoOffset + infoSize - 8;
	const uint32 sum = BPrivate::format_checksum(
		reinterpret_cast<const uint8*>(bytes.data()) + start + infoOffset,
		checksum - start - infoOffset);
	memcpy(bytes.data() + checksum, &sum, 4);
	WriteFile(input, bytes);

	const std::vector<std::string> written = statements(Decompile(input));
	EXPECT_EQ(written, (std::vector<std::string>{
		"resource(1, \"first\") $\"01\"", "resource(3, \"third\") $\"03\"" }));
	ASSERT_EQ(fWarnings.size(), 1u);
	EXPECT_NE(fWarnings[0].find("'RAWT' 1 occurs more than once"),
		std::string::npos) << fWarnings[0];
}


TEST_F(TRdefDecompilerTest, LargeRawDataIsImportedFromFiles)
{
	const std::string png = "\x89PNG\r\n\x1a\n" + std::string(5000, 'p');
	const std::string bitmap(TRdefDecompiler::kImportAbove + 1, 'b');
	const std::string small(TRdefDecompiler::kImportAbove, 's');
	const std::string input = fDir.Join("pictures.rsrc");
	write_resources(input, {
		{ 'PNG ', 101, "BEOS:ICON", png, "" },
		{ 'BBMP', 5, "../logo", bitmap, "" },
		{ 'RAWT', 6, "logo", bitmap, "" },
		{ 'RAWT', 7, "small", small, "" },
		{ 'CSTR', 8, "text", std::string(5000, 't') + '\0', "" } });

	ASSERT_EQ(mkdir(fDir.Join("defs").c_str(), 0755), 0);
	const std::string output = fDir.Join("defs/pictures.rdef");
	TRdefDecompiler decompiler;
	decompiler.SetImportFolder(fDir.Join("pictures"));
	ASSERT_EQ(decompiler.Decompile(input, output), B_OK);

	const std::vector<std::string> written = statements(ReadFile(output));
	ASSERT_EQ(written.size(), 5u);
	EXPECT_EQ(written[0], "resource png_icon import \"../pictures/BEOS_ICON.png\"");
	EXPECT_EQ(written[1],
		"resource(5, \"../logo\") #'BBMP' import \"../pictures/_._logo\"");
	EXPECT_EQ(written[2], "resource(6, \"logo\") import \"../pictures/logo\"");
	EXPECT_EQ(written[3].substr(0, 28), "resource(7, \"small\")\n\t$\"7373");
	EXPECT_EQ(written[4].substr(0, 22), "resource(8, \"text\") \"t");
	EXPECT_EQ(EntriesOf(fDir.Join("pictures")), (std::vector<std::string>{
		"BEOS_ICON.png", "_._logo", "logo" }));
	EXPECT_EQ(ReadFile(fDir.Join("pictures/BEOS_ICON.png")), png);
	EXPECT_EQ(ReadFile(fDir.Join("pictures/_._logo")), bitmap);
}


TEST_F(TRdefDecompilerTest, FailuresNameTheirFileAndLeaveTheOutput)
{
	const std::string input = fDir.Join("app.rsrc");
	write_resources(input, { { 'RAWT', 1, "", "\x01", "" } });
	const std::string output = fDir.Join("out.rdef");
	WriteFile(output, "old definition");

	WriteFile(fDir.Join("picture.png"), "not resources");
	Decompile(fDir.Join("picture.png"), B_BAD_DATA);
	EXPECT_EQ(fFailedPath, fDir.Join("picture.png"));
	Decompile(fDir.Join("missing.rsrc"), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(fFailedPath, fDir.Join("missing.rsrc"));

	TRdefDecompiler decompiler;
	EXPECT_EQ(decompiler.Decompile(input, input), B_NOT_ALLOWED);
	EXPECT_EQ(decompiler.FailedPath(), input);

	// The import folder cannot be made where a file stands.
	decompiler.SetImportFolder(fDir.Join("picture.png") + "/sub");
	EXPECT_EQ(decompiler.Decompile(input, output), B_NOT_A_DIRECTORY);
	EXPECT_EQ(decompiler.FailedPath(), fDir.Join("picture.png") + "/sub");

	EXPECT_EQ(ReadFile(output), "old definition");
	EXPECT_EQ(ReadFile(input).substr(0, 2), "RS");
}
