// The round trip a user makes with the built rsrc: decompile a file's
// resources into a definition, with or without imported files, compile the
// definition, and get the same resources back: type, ID, name and every
// byte, in the same order. And the definition pack writes for files
// compiles into the very file pack writes of them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "RdefSampleResources.h"
#include "common/StoredResources.h"
#include "common/TestSupport.h"
#include "packaging/ProgramRun.h"

using namespace pelko_test;

namespace {

const std::string kRsrc = PELKO_BINARY_DIR "/rsrc";
const std::string kAppResources = PELKO_APP_RSRC;


ProgramOutcome
run_rsrc(const ScopedTempDir& dir, const std::vector<std::string>& arguments)
{
	ProgramLaunch launch;
	launch.program = kRsrc;
	launch.arguments = arguments;
	launch.outputFolder = dir.Path();
	return RunProgram(launch);
}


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
	const ProgramOutcome packed = run_rsrc(dir, { "pack", "--start", "10",
		path, dir.Join("sun.png"), dir.Join("moon.tar.gz") });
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
	const ProgramOutcome decompiled = run_rsrc(dir, decompile);
	ASSERT_EQ(decompiled.status, 0) << decompiled.err;
	EXPECT_EQ(decompiled.err, "");

	const std::string compiledPath = dir.Join("compiled.rsrc");
	const ProgramOutcome compiled = run_rsrc(dir, { "compile", "-o",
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
	ProgramOutcome outcome = run_rsrc(dir, packed);
	ASSERT_EQ(outcome.status, 0) << outcome.err;

	const std::string definition = dir.Join("defs/pack.rdef");
	pack.insert(pack.end(), { "--rdef", definition });
	pack.insert(pack.end(), files.begin(), files.end());
	outcome = run_rsrc(dir, pack);
	ASSERT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_EQ(outcome.err, "");
	EXPECT_EQ(ReadFile(definition),
		"resource(7, \"sun\") #'PICT' import \"../pictures/sun.png\";\n"
		"resource(8, \"moon.tar\") #'PICT' import \"../pictures/moon.tar.gz\";\n"
		"resource(9, \"say \\\"hi\\\" \\\\\") #'PICT' "
			"import \"../pictures/say \\\"hi\\\" \\\\.jpg\";\n"
		"resource(10, \"README\") #'PICT' import \"../README\";\n");

	outcome = run_rsrc(dir, { "compile", "-o", dir.Join("compiled.rsrc"),
		definition });
	ASSERT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_TRUE(ReadFile(dir.Join("compiled.rsrc"))
		== ReadFile(dir.Join("packed.rsrc"))) << "the two files differ";
}


TEST(RdefPackDefinitionTest, AFileThatIsNotThereFailsAndWritesNothing)
{
	ScopedTempDir dir;
	WriteFile(dir.Join("a.png"), "a");
	const ProgramOutcome outcome = run_rsrc(dir, { "pack", "--rdef",
		dir.Join("x.rdef"), dir.Join("a.png"), dir.Join("missing.png") });
	EXPECT_EQ(outcome.status, 2);
	EXPECT_EQ(outcome.err, "rsrc: cannot read '" + dir.Join("missing.png")
		+ "': no such file or folder\n");
	struct stat info;
	EXPECT_NE(stat(dir.Join("x.rdef").c_str(), &info), 0);
}
