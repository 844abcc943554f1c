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

#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "FormatChecksum.h"
#include "RdefSampleResources.h"
#include "common/TestSupport.h"

using namespace pelko_test;

namespace {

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
	const std::vector<SampleResource> list = SampleResources();
	const std::string input = fDir.Join("all.rsrc");
	WriteSampleResources(input, list);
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
	WriteSampleResources(input, {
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
	WriteSampleResources(input, {
		{ 'PNG ', 101, "BEOS:ICON", png, "" },
		{ 'BBMP', 5, "../logo", bitmap, "" },
		{ 'RAWT', 6, "logo", bitmap, "" },
		{ 'RAWT', 7, "small", small, "" },
		{ 'CSTR', 8, "text", std::string(5000, 't') + '\0', "" },
		{ 'CSTR', 9, "at limit", std::string(
			TRdefDecompiler::kLookedAtWhole - 1, 'l') + '\0', "" },
		{ 'CSTR', 10, "past limit", std::string(
			TRdefDecompiler::kLookedAtWhole, 'p') + '\0', "" } });

	ASSERT_EQ(mkdir(fDir.Join("defs").c_str(), 0755), 0);
	const std::string output = fDir.Join("defs/pictures.rdef");
	TRdefDecompiler decompiler;
	decompiler.SetImportFolder(fDir.Join("pictures"));
	ASSERT_EQ(decompiler.Decompile(input, output), B_OK);

	const std::vector<std::string> written = statements(ReadFile(output));
	ASSERT_EQ(written.size(), 7u);
	EXPECT_EQ(written[0], "resource png_icon import \"../pictures/BEOS_ICON.png\"");
	EXPECT_EQ(written[1],
		"resource(5, \"../logo\") #'BBMP' import \"../pictures/_._logo\"");
	EXPECT_EQ(written[2], "resource(6, \"logo\") import \"../pictures/logo\"");
	EXPECT_EQ(written[3].substr(0, 28), "resource(7, \"small\")\n\t$\"7373");
	EXPECT_EQ(written[4].substr(0, 22), "resource(8, \"text\") \"t");
	EXPECT_EQ(written[5].substr(0, 27), "resource(9, \"at limit\") \"ll");
	EXPECT_EQ(written[6], "resource(10, \"past limit\") #'CSTR' import "
		"\"../pictures/past limit\"");
	EXPECT_EQ(EntriesOf(fDir.Join("pictures")), (std::vector<std::string>{
		"BEOS_ICON.png", "_._logo", "logo", "past limit" }));
	EXPECT_EQ(ReadFile(fDir.Join("pictures/BEOS_ICON.png")), png);
	EXPECT_EQ(ReadFile(fDir.Join("pictures/_._logo")), bitmap);
}


TEST_F(TRdefDecompilerTest, FailuresNameTheirFileAndLeaveTheOutput)
{
	const std::string input = fDir.Join("app.rsrc");
	WriteSampleResources(input, { { 'RAWT', 1, "", "\x01", "" } });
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
