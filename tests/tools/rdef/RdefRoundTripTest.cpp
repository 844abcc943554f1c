// The round trip a user makes with the built rsrc: decompile a file's
// resources into a definition, with or without imported files, compile the
// definition, and get the same resources back: type, ID, name and every
// byte, in the same order. A file of the PowerPC version gives an x86
// file with the same values: numbers, built-in records and messages in
// this platform's order, strings as they are, and data whose layout is not
// known as its very bytes. And the definition pack writes for files
// compiles into the very file pack writes of them.

#include <gtest/gtest.h>

#include <FormatChecksum.h>
#include <Message.h>
#include <Point.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "RdefSampleResources.h"
#include "platform/storage/StoredResources.h"
#include "common/TestSupport.h"
#include "common/ProgramRun.h"
#include "platform/storage/ResourceFileBuilder.h"

using namespace pelko_test;

namespace {

const std::string kAppResources = PELKO_APP_RSRC;


// A file to decompile: its path, made in dir where the test writes it; ""
// when the reference files are absent.
struct Source {
	const char*	label;
	std::function<std::string(const ScopedTempDir& dir)> make;
	// Whether it holds raw data large enough to be imported.
	bool		largeRawData;
};


void
PrintTo(const Source& source, std::ostream* out)
{
	*out << source.label;
}


std::string
reference(const char* name)
{
	return TestDataPath(name);
}


// Pictures and other large data, which the import folder takes.
std::string
make_pictures(const ScopedTempDir& dir)
{
	std::string png = "\x89PNG\r\n\x1a\n";
	for (int i = 0; png.size() < 200 * 1024; i++)
		png += char(i * 7 + i / 256);
	const std::string path = dir.Join("pictures.rsrc");
	WriteSampleResources(path, {
		{ 'PNG ', 101, "BEOS:ICON", png, "" },
		{ 'RAWT', 1, "photo", png.substr(0, 5000), "" },
		{ 'RAWT', 2, "photo", png.substr(0, 4097), "" },
		{ 'BBMP', 3, "", std::string(70000, '\0'), "" },
		{ 'RAWT', 4, "../../escape", std::string(9000, 'e'), "" },
		{ 'CSTR', 5, "long text", std::string(9000, 'x') + '\0', "" },
	});
	return path;
}


// More imports than are committed in one batch, and one large enough to
// be committed on its own.
std::string
make_many(const ScopedTempDir& dir)
{
	std::vector<SampleResource> resources;
	for (int i = 0; i < 150; i++) {
		resources.push_back({ 'RAWT', i, "piece " + std::to_string(i),
			std::string(5000 + i, char('a' + i % 26)), "" });
	}
	resources.push_back({ 'RAWT', 150, "large",
		std::string(9 * 1024 * 1024, 'L'), "" });
	const std::string path = dir.Join("many.rsrc");
	WriteSampleResources(path, resources);
	return path;
}


// What rsrc pack writes, as a user packs pictures.
std::string
make_packed(const ScopedTempDir& dir)
{
	WriteFile(dir.Join("sun.png"), std::string(70000, 's'));
	WriteFile(dir.Join("moon.tar.gz"), "moon");
	const std::string path = dir.Join("packed.rsrc");
	const ProgramOutcome packed = RunRsrc(dir.Path(), { "pack", "--start",
		"10", path, dir.Join("sun.png"), dir.Join("moon.tar.gz") });
	EXPECT_EQ(packed.status, 0) << packed.err;
	return path;
}


const Source kSources[] = {
	{ "R5ResourceFile", [](const ScopedTempDir&) {
		return reference("r5-app.rsrc"); }, true },
	{ "R5Executable", [](const ScopedTempDir&) {
		return reference("r5-app.elf"); }, true },
	{ "HaikuResourceFile", [](const ScopedTempDir&) {
		return reference("haiku-app.rsrc"); }, true },
	{ "TheProgramsOwnResources", [](const ScopedTempDir&) {
		return kAppResources; }, false },
	{ "EveryKindOfResource", [](const ScopedTempDir& dir) {
		const std::string path = dir.Join("samples.rsrc");
		WriteSampleResources(path, SampleResources());
		return path; }, false },
	{ "LargeData", make_pictures, true },
	{ "PackedPictures", make_packed, true },
	{ "ManyImports", make_many, true },
};


class RdefRoundTripTest
	: public ::testing::TestWithParam<std::tuple<Source, bool>> {
};

}	// namespace


TEST_P(RdefRoundTripTest, CompilingTheDecompiledTextGivesTheSameResources)
{
	const Source& source = std::get<0>(GetParam());
	const bool withImports = std::get<1>(GetParam());
	ScopedTempDir dir;
	const std::string input = source.make(dir);
	if (input.empty())
		GTEST_SKIP() << WhyNoTestData();

	const std::string definition = dir.Join("text/app.rdef");
	ASSERT_EQ(mkdir(dir.Join("text").c_str(), 0755), 0);
	std::vector<std::string> decompile = { "decompile", "-o", definition,
		input };
	if (withImports) {
		decompile.insert(decompile.begin() + 1,
			{ "--import-dir", dir.Join("text/files") });
	}
	const ProgramOutcome decompiled = RunRsrc(dir.Path(), decompile);
	ASSERT_EQ(decompiled.status, 0) << decompiled.err;
	EXPECT_EQ(decompiled.err, "");

	const std::string compiledPath = dir.Join("compiled.rsrc");
	const ProgramOutcome compiled = RunRsrc(dir.Path(), { "compile", "-o",
		compiledPath, definition });
	ASSERT_EQ(compiled.status, 0) << compiled.err;

	const std::vector<StoredResource> original = StoredResources(input);
	const std::vector<StoredResource> back = StoredResources(compiledPath);
	ASSERT_EQ(back.size(), original.size());
	for (size_t i = 0; i < original.size(); i++)
		EXPECT_EQ(back[i], original[i]) << "resource " << i;

	// The import folder took the large data, and only then.
	struct stat info;
	const bool imported = stat(dir.Join("text/files").c_str(), &info) == 0;
	EXPECT_EQ(imported, withImports);
	const std::string text = ReadFile(definition);
	EXPECT_EQ(text.find("import \"") != std::string::npos,
		withImports && source.largeRawData);
}


INSTANTIATE_TEST_SUITE_P(Files, RdefRoundTripTest,
	::testing::Combine(::testing::ValuesIn(kSources), ::testing::Bool()),
	[](const ::testing::TestParamInfo<RdefRoundTripTest::ParamType>& info) {
		return std::string(std::get<0>(info.param).label)
			+ (std::get<1>(info.param) ? "WithImports" : "");
	});


namespace {

// A number of size bytes, big-endian.
std::string
big(uint64_t value, size_t size)
{
	std::string bytes(size, '\0');
	for (size_t i = 0; i < size; i++)
		bytes[i] = char(value >> 8 * (size - 1 - i));
	return bytes;
}


template<typename Value>
std::string
host(Value value)
{
	std::string bytes(sizeof(value), '\0');
	memcpy(bytes.data(), &value, sizeof(value));
	return bytes;
}


template<typename Value>
std::string
big_float(Value value)
{
	std::string bytes = host(value);
	return std::string(bytes.rbegin(), bytes.rend());
}


std::string
padded(const std::string& text, size_t size)
{
	return text + std::string(size - text.size(), '\0');
}


// A message as the PowerPC version flattened it: what 'pref', an int32
// "count" 3, a string "label" "hi" (a stray byte in its padding) and a
// point "where" (1.5, -2).
std::string
big_endian_message(bool goodChecksum)
{
	std::string fields;
	fields += std::string("\x0f" "LONG" "\x04\x05" "count", 12) + big(3, 4);
	fields += std::string("\x0b" "CSTR" "\x08\x05" "label", 12) + big(3, 4)
		+ std::string("hi\0\xee", 4);
	fields += std::string("\x0f" "BPNT" "\x08\x05" "where", 12)
		+ big_float(1.5f) + big_float(-2.0f);
	fields += '\0';
	std::string sizeWhatFlags = big(17 + fields.size(), 4) + "pref" + "\x01";
	uint32_t checksum = BPrivate::format_checksum(
		reinterpret_cast<const uint8*>(sizeWhatFlags.data()),
		sizeWhatFlags.size());
	if (!goodChecksum)
		checksum++;
	return "FOB1" + big(checksum, 4) + sizeWhatFlags + fields;
}


std::string
x86_message()
{
	BMessage message('pref');
	message.AddInt32("count", 3);
	message.AddString("label", "hi");
	message.AddPoint("where", BPoint(1.5f, -2.0f));
	std::string flat(size_t(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(flat.data(), ssize_t(flat.size())), B_OK);
	return flat;
}


struct Value {
	uint32_t	type;
	int32_t		id;
	const char*	name;
	// As the PowerPC file stores it, and as the x86 file must.
	std::string	bigEndian;
	std::string	x86;
};


std::vector<Value>
values()
{
	const std::string shortInfo = "1.2.3";
	const std::string longInfo = "Long info";
	const std::string rawBytes("\x01\x02\x03\x04\x05", 5);
	const std::string badMessage = big_endian_message(false);
	return {
		{ 'LONG', 1, "answer", big(0x01020304, 4), host(int32_t(0x01020304)) },
		{ 'LLNG', 2, "", big(0x0102030405060708, 8),
			host(int64_t(0x0102030405060708)) },
		{ 'SHRT', 3, "small", big(0xfffe, 2), host(int16_t(-2)) },
		{ 'ULNG', 4, "", big(0xfffffffe, 4), host(uint32_t(0xfffffffe)) },
		{ 'FLOT', 5, "", big_float(1.25f), host(1.25f) },
		{ 'DBLE', 6, "", big_float(-0.5), host(-0.5) },
		{ 'BOOL', 7, "", "\x01", "\x01" },
		{ 'CSTR', 8, "greeting", std::string("hello\0", 6),
			std::string("hello\0", 6) },
		{ 'MIMS', 1, "BEOS:APP_SIG",
			std::string("application/x-vnd.Old-App\0", 26),
			std::string("application/x-vnd.Old-App\0", 26) },
		{ 'APPF', 1, "BEOS:APP_FLAGS", big(1, 4), host(uint32_t(1)) },
		{ 'APPV', 1, "BEOS:APP_VERSION",
			big(1, 4) + big(2, 4) + big(3, 4) + big(5, 4) + big(7, 4)
				+ padded(shortInfo, 64) + padded(longInfo, 256),
			host(uint32_t(1)) + host(uint32_t(2)) + host(uint32_t(3))
				+ host(uint32_t(5)) + host(uint32_t(7))
				+ padded(shortInfo, 64) + padded(longInfo, 256) },
		{ 'RECT', 1, "", big_float(1.0f) + big_float(2.0f) + big_float(30.5f)
				+ big_float(40.0f),
			host(1.0f) + host(2.0f) + host(30.5f) + host(40.0f) },
		{ 'BPNT', 1, "", big_float(-3.0f) + big_float(4.5f),
			host(-3.0f) + host(4.5f) },
		{ 'RGBC', 1, "", "\x10\x20\x30\xff", "\x10\x20\x30\xff" },
		{ 'MSGG', 9, "prefs", big_endian_message(true), x86_message() },
		// Bytes whose layout is not known, or that are not what their
		// type promises, stay as they are.
		{ 'RAWT', 10, "raw", rawBytes, rawBytes },
		{ 'ABCD', 11, "", big(0x01020304, 4), big(0x01020304, 4) },
		{ 'LONG', 12, "not a number", big(0x0102, 2), big(0x0102, 2) },
		{ 'MSGG', 13, "damaged", badMessage, badMessage },
	};
}


class RdefPowerPcTest : public ::testing::TestWithParam<ResourceFileFormat> {
};

}	// namespace


TEST_P(RdefPowerPcTest, CompilesIntoAnX86FileWithTheSameValues)
{
	ScopedTempDir dir;
	std::vector<StrictResource> table;
	for (const Value& value : values())
		table.push_back({ value.type, value.id, value.name, value.bigEndian });
	const std::string input = dir.Join("old.rsrc");
	WriteFile(input, GetParam().wrap(BuildResourceBlock(table,
		ByteOrder::big)));

	const std::string definition = dir.Join("old.rdef");
	ProgramOutcome outcome = RunRsrc(dir.Path(),
		{ "decompile", "-o", definition, input });
	ASSERT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_EQ(outcome.err, "");
	const std::string compiled = dir.Join("new.rsrc");
	outcome = RunRsrc(dir.Path(), { "compile", "-o", compiled, definition });
	ASSERT_EQ(outcome.status, 0) << outcome.err;

	EXPECT_EQ(ReadFile(compiled).substr(0, 4), std::string("RS\0\0", 4));
	const std::vector<StoredResource> back = StoredResources(compiled);
	const std::vector<Value> expected = values();
	ASSERT_EQ(back.size(), expected.size());
	for (size_t i = 0; i < expected.size(); i++) {
		EXPECT_EQ(back[i], (StoredResource{ expected[i].type, expected[i].id,
			expected[i].name, expected[i].x86 })) << "resource " << i;
	}
	// The values are written as values, not as the bytes they came in.
	const std::string text = ReadFile(definition);
	EXPECT_NE(text.find("resource app_version {"), std::string::npos) << text;
	EXPECT_NE(text.find("message('pref')"), std::string::npos) << text;
}


INSTANTIATE_TEST_SUITE_P(Files, RdefPowerPcTest,
	::testing::Values(kPowerPcFile, kPefFile),
	[](const ::testing::TestParamInfo<ResourceFileFormat>& info) {
		return std::string(info.param.name);
	});


// The definition pack writes instead of the file compiles into exactly
// that file, byte for byte, wherever the files lie from it.
TEST(RdefPackDefinitionTest, CompilesIntoTheFilePackWrites)
{
	ScopedTempDir dir;
	ASSERT_EQ(mkdir(dir.Join("pictures").c_str(), 0755), 0);
	ASSERT_EQ(mkdir(dir.Join("defs").c_str(), 0755), 0);
	const std::vector<std::string> files = { dir.Join("pictures/sun.png"),
		dir.Join("pictures/moon.tar.gz"), dir.Join("pictures/say \"hi\" \\.jpg"),
		dir.Join("README") };
	for (const std::string& file : files)
		WriteFile(file, file + std::string(5000, 'x'));

	std::vector<std::string> pack = { "pack", "--start", "7", "--type",
		"PICT" };
	std::vector<std::string> packed = pack;
	packed.push_back(dir.Join("packed.rsrc"));
	packed.insert(packed.end(), files.begin(), files.end());
	ProgramOutcome outcome = RunRsrc(dir.Path(), packed);
	ASSERT_EQ(outcome.status, 0) << outcome.err;

	const std::string definition = dir.Join("defs/pack.rdef");
	pack.insert(pack.end(), { "--rdef", definition });
	pack.insert(pack.end(), files.begin(), files.end());
	outcome = RunRsrc(dir.Path(), pack);
	ASSERT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_EQ(outcome.err, "");
	EXPECT_EQ(ReadFile(definition),
		"resource(7, \"sun\") #'PICT' import \"../pictures/sun.png\";\n"
		"resource(8, \"moon.tar\") #'PICT' import \"../pictures/moon.tar.gz\";\n"
		"resource(9, \"say \\\"hi\\\" \\\\\") #'PICT' "
			"import \"../pictures/say \\\"hi\\\" \\\\.jpg\";\n"
		"resource(10, \"README\") #'PICT' import \"../README\";\n");

	outcome = RunRsrc(dir.Path(), { "compile", "-o", dir.Join("compiled.rsrc"),
		definition });
	ASSERT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_TRUE(ReadFile(dir.Join("compiled.rsrc"))
		== ReadFile(dir.Join("packed.rsrc"))) << "the two files differ";
}


TEST(RdefPackDefinitionTest, AFileThatIsNotThereFailsAndWritesNothing)
{
	ScopedTempDir dir;
	WriteFile(dir.Join("a.png"), "a");
	const ProgramOutcome outcome = RunRsrc(dir.Path(), { "pack", "--rdef",
		dir.Join("x.rdef"), dir.Join("a.png"), dir.Join("missing.png") });
	EXPECT_EQ(outcome.status, 2);
	EXPECT_EQ(outcome.err, "rsrc: cannot read '" + dir.Join("missing.png")
		+ "': no such file or folder\n");
	struct stat info;
	EXPECT_NE(stat(dir.Join("x.rdef").c_str(), &info), 0);
}
