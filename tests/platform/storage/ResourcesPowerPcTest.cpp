// The files of the PowerPC version of the platform: standalone resource
// files and PEF executables, big-endian throughout. They are read like the
// x86 ones (the reads of every format are in ResourcesReadTest), never
// written; rsrc lists and extracts them and refuses to attach to them.

#include <File.h>
#include <Resources.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "common/ProgramRun.h"
#include "platform/storage/ResourceData.h"
#include "platform/storage/ResourceFileBuilder.h"
#include "platform/storage/StrictResourceReader.h"

using namespace pelko_test;

namespace {

// A little of everything: a number as the PowerPC version stores it, a
// string, a resource without a name, a negative ID, an empty resource and
// data larger than one index block's worth of small resources.
std::vector<StrictResource>
table()
{
	std::string picture;
	for (int i = 0; i < 5000; i++)
		picture += char(i * 7);
	return {
		{ 'APPF', 1, "BEOS:APP_FLAGS", std::string("\0\0\0\1", 4) },
		{ 'MIMS', 1, "BEOS:APP_SIG",
			std::string("application/x-vnd.test-ppc", 27) },
		{ 'RAWT', 7, "", "seven" },
		{ 'ICON', -3, "picture", picture },
		{ 'RAWT', 8, "empty", "" },
	};
}


class ResourcesPowerPcTest : public ::testing::Test {
protected:
	// Writes bytes to a fresh file, opened for reading and writing.
	std::string Place(const std::string& bytes)
	{
		std::string path = fDir.Join("file" + std::to_string(fFiles++));
		WriteFile(path, bytes);
		return path;
	}

	status_t SetToBytes(const std::string& bytes, BResources& resources)
	{
		fFile.SetTo(Place(bytes).c_str(), B_READ_WRITE);
		return resources.SetTo(&fFile);
	}

	ScopedTempDir	fDir;
	BFile			fFile;
	int				fFiles = 0;
};


class ResourcesEveryFormatTest : public ResourcesPowerPcTest,
	public ::testing::WithParamInterface<ResourceFileFormat> {
};


class ResourcesPowerPcFormatTest : public ResourcesPowerPcTest,
	public ::testing::WithParamInterface<ResourceFileFormat> {
};


std::string
format_name(const ::testing::TestParamInfo<ResourceFileFormat>& info)
{
	return info.param.name;
}

}	// namespace


INSTANTIATE_TEST_SUITE_P(Formats, ResourcesEveryFormatTest,
	::testing::Values(kX86File, kPowerPcFile, kPefFile), format_name);
INSTANTIATE_TEST_SUITE_P(Formats, ResourcesPowerPcFormatTest,
	::testing::Values(kPowerPcFile, kPefFile), format_name);


// The files the tests craft are right: in x86 order they are the very file
// the program's writer makes, and in PowerPC order the same with every
// number of the structure reversed and the data as it was.
TEST_F(ResourcesPowerPcTest, CraftedFilesAreTheLayoutInEitherOrder)
{
	const std::string path = fDir.Join("written");
	{
		BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
		BResources resources(&file, true);
		for (const StrictResource& resource : table()) {
			ASSERT_EQ(resources.AddResource(resource.type, resource.id,
				resource.data.data(), resource.data.size(),
				resource.name.c_str()), B_OK);
		}
	}
	const std::string little = BuildResourceBlock(table(), ByteOrder::little);
	EXPECT_TRUE(X86ResourceFile(little) == ReadFile(path));

	const std::string big = BuildResourceBlock(table(), ByteOrder::big);
	ASSERT_EQ(big.size(), little.size());
	EXPECT_EQ(big.substr(0, 12),
		std::string("\x44\x4f\x10\x00\0\0\0\5\0\0\0\x44", 12));
	// A word of the unknown section where the pattern holds 0x3e9.
	EXPECT_EQ(big.substr(0x644 + 8, 4), std::string("\0\0\x03\xe9", 4));
	const size_t dataStart = 0x644 + 0x168;
	for (size_t at = 0; at < dataStart; at += 4) {
		std::string word = little.substr(at, 4);
		std::reverse(word.begin(), word.end());
		ASSERT_EQ(big.substr(at, 4), word) << "at " << at;
	}
	const size_t infoStart = Word(little, 0x44 + 120);
	EXPECT_EQ(big.substr(dataStart, infoStart - dataStart),
		little.substr(dataStart, infoStart - dataStart));
	// The info table starts with the first type, its bytes in reading order.
	EXPECT_EQ(big.substr(infoStart, 4), "APPF");
	EXPECT_EQ(little.substr(infoStart, 4), "FPPA");

	const std::string pef = PefWithResources(big);
	EXPECT_EQ(pef.substr(0, 12), "Joy!peffpwpc");
	EXPECT_EQ(pef.substr(kPefFile.start, 4),
		std::string("\x44\x4f\x10\x00", 4));
	EXPECT_EQ(PowerPcResourceFile(big).substr(kPowerPcFile.start), big);
}


TEST_P(ResourcesEveryFormatTest, TableReadAsItWasMade)
{
	const std::vector<StrictResource> resources = table();
	BResources read;
	ASSERT_EQ(SetToBytes(GetParam().wrap(BuildResourceBlock(resources,
		GetParam().order)), read), B_OK);
	EXPECT_EQ(read.IsBigEndian(), GetParam().order == ByteOrder::big);

	for (size_t i = 0; i < resources.size(); i++) {
		const StrictResource& expected = resources[i];
		SCOPED_TRACE(expected.name);
		type_code type = 0;
		int32 id = 0;
		const char* name = nullptr;
		size_t size = 0;
		ASSERT_TRUE(read.GetResourceInfo(int32(i), &type, &id, &name, &size));
		EXPECT_EQ(type, expected.type);
		EXPECT_EQ(id, expected.id);
		EXPECT_STREQ(name, expected.name.c_str());
		EXPECT_EQ(size, expected.data.size());
		// Handed out as stored: the launch flags stay big-endian.
		EXPECT_TRUE(LoadedData(read, type, id) == expected.data);
	}
	EXPECT_FALSE(read.GetResourceInfo(int32(resources.size()),
		(type_code*)NULL, (int32*)NULL, (const char**)NULL, (size_t*)NULL));
	EXPECT_TRUE(read.HasResource('ICON', "picture"));
	char part[3];
	EXPECT_EQ(read.ReadResource('ICON', -3, part, 1, sizeof(part)), B_OK);
	EXPECT_EQ(std::string(part, 3), std::string("\x07\x0e\x15", 3));
}


TEST_F(ResourcesPowerPcTest, ContainersWithoutResourcesAndDamagedOnes)
{
	const std::string big = BuildResourceBlock(table(), ByteOrder::big);
	const std::string little = BuildResourceBlock(table(), ByteOrder::little);
	const std::string pef = PefWithResources(big);
	// In the header of the first section: its packed size and its offset.
	const size_t packedSize = 40 + 16;
	const size_t offset = 40 + 20;
	auto patched = [&](size_t at, uint32 value) {
		std::string bytes = pef;
		bytes.replace(at, 4, EncodeWord(value, ByteOrder::big));
		return bytes;
	};

	struct Case {
		const char*	what;
		std::string	bytes;
		status_t	status;
		int32		count;
	};
	const Case cases[] = {
		{ "PEF with resources", pef, B_OK, 5 },
		{ "PEF with nothing after its sections",
			PefContainer("pwpc", PefSections(), ""), B_OK, 0 },
		{ "PEF without sections", PefContainer("pwpc", {}, big), B_OK, 5 },
		{ "PEF whose sections end before their table",
			PefContainer("pwpc", { { 0x10, 0 }, { 0x30, 0 } }, big), B_OK, 5 },
		{ "PEF of another architecture",
			PefContainer("m68k", PefSections(), big), B_BAD_DATA, 0 },
		{ "PEF cut in its header", pef.substr(0, 39), B_BAD_DATA, 0 },
		{ "PEF cut in its section table", pef.substr(0, 40 + 28 + 10),
			B_BAD_DATA, 0 },
		{ "PEF with a section past the file",
			patched(packedSize, 0x7fffffff), B_BAD_DATA, 0 },
		{ "PEF with a section wrapping around",
			patched(offset, 0xfffffff0), B_BAD_DATA, 0 },
		{ "PEF with a section beyond its resources",
			patched(packedSize, uint32(pef.size() - 0x164)), B_OK, 0 },
		{ "PEF with resources cut in their header", pef.substr(0, 0x1d4 + 100),
			B_BAD_DATA, 0 },
		{ "PEF with little-endian resources", PefWithResources(little),
			B_BAD_DATA, 0 },
		{ "PowerPC file", PowerPcResourceFile(big), B_OK, 5 },
		{ "PowerPC file without resources",
			PowerPcResourceFile(BuildResourceBlock({}, ByteOrder::big)), B_OK,
			0 },
		{ "PowerPC file cut in its header",
			PowerPcResourceFile(big).substr(0, 39), B_BAD_DATA, 0 },
		{ "PowerPC file of a header only",
			PowerPcResourceFile(big).substr(0, 40), B_BAD_DATA, 0 },
		{ "PowerPC file with little-endian resources",
			PowerPcResourceFile(little), B_BAD_DATA, 0 },
		{ "x86 file with big-endian resources", X86ResourceFile(big),
			B_BAD_DATA, 0 },
		{ "the PowerPC magic alone", "Joy!", B_BAD_DATA, 0 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		BResources resources;
		ASSERT_EQ(SetToBytes(test.bytes, resources), test.status);
		int32 count = 0;
		while (resources.GetResourceInfo(count, (type_code*)NULL,
				(int32*)NULL, (const char**)NULL, (size_t*)NULL)) {
			count++;
		}
		EXPECT_EQ(count, test.count);
		if (test.count > 0) {
			EXPECT_EQ(LoadedData(resources, 'RAWT', 7), "seven");
		}
	}
}


// Every write is refused and changes nothing: not the file, not the set,
// not a file written to; and an x86 set is not written into such a file.
TEST_P(ResourcesPowerPcFormatTest, WritesAreRefused)
{
	const std::string bytes = GetParam().wrap(BuildResourceBlock(table(),
		ByteOrder::big));
	const std::string path = Place(bytes);
	const std::string otherPath = Place("");
	const std::string sourcePath = Place("some data");
	{
		BFile file(path.c_str(), B_READ_WRITE);
		BResources resources(&file);
		ASSERT_EQ(resources.InitCheck(), B_OK);
		BFile source(sourcePath.c_str(), B_READ_ONLY);
		BFile other(otherPath.c_str(), B_READ_WRITE);
		const void* flags = resources.LoadResource('APPF', 1, NULL);
		ASSERT_NE(flags, nullptr);

		EXPECT_EQ(resources.AddResource('RAWT', 9, "x", 1), B_NOT_SUPPORTED);
		EXPECT_EQ(resources.AddResource('RAWT', 7, "x", 1), B_NOT_SUPPORTED)
			<< "replacing";
		EXPECT_EQ(resources.AddResourceFromFile('RAWT', 9, &source),
			B_NOT_SUPPORTED);
		EXPECT_EQ(resources.RemoveResource('RAWT', 7), B_NOT_SUPPORTED);
		EXPECT_EQ(resources.RemoveResource(flags), B_NOT_SUPPORTED);
		EXPECT_EQ(resources.PlanResourceCount(10), B_NOT_SUPPORTED);
		EXPECT_EQ(resources.WriteTo(&other), B_NOT_SUPPORTED);
		EXPECT_EQ(resources.WriteTo(&file), B_NOT_SUPPORTED);
		EXPECT_EQ(resources.Sync(), B_OK) << "nothing to write";

		EXPECT_EQ(&resources.File(), &file);
		EXPECT_EQ(LoadedData(resources, 'RAWT', 7), "seven");
		EXPECT_TRUE(resources.HasResource('APPF', 1));
	}
	EXPECT_TRUE(ReadFile(path) == bytes);
	EXPECT_EQ(ReadFile(otherPath), "");

	const std::string x86Path = Place(X86ResourceFile(BuildResourceBlock(
		table(), ByteOrder::little)));
	{
		BFile x86File(x86Path.c_str(), B_READ_WRITE);
		BResources x86(&x86File);
		ASSERT_EQ(x86.AddResource('RAWT', 9, "nine", 4), B_OK);
		BFile target(path.c_str(), B_READ_WRITE);
		EXPECT_EQ(x86.WriteTo(&target), B_NOT_SUPPORTED);
		EXPECT_EQ(&x86.File(), &x86File) << "still the set's own file";
	}
	EXPECT_TRUE(ReadFile(path) == bytes);
	BFile x86File(x86Path.c_str(), B_READ_ONLY);
	BResources x86(&x86File);
	EXPECT_EQ(LoadedData(x86, 'RAWT', 9), "nine");
}


namespace {


std::vector<std::string>
lines_of(const std::string& text)
{
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	return lines;
}

}	// namespace


// rsrc, run as a user runs it, lists and extracts a PowerPC file's
// resources and refuses to attach to a PEF executable or to attach a
// PowerPC file's resources, leaving the files as they were.
TEST_P(ResourcesPowerPcFormatTest, RsrcListsExtractsAndRefusesToAttach)
{
	const std::string bytes = GetParam().wrap(BuildResourceBlock(table(),
		ByteOrder::big));
	const std::string path = Place(bytes);

	ProgramOutcome listed = RunRsrc(fDir.Path(), { "list", path });
	EXPECT_EQ(listed.status, 0) << listed.err;
	const std::vector<std::string> expected = {
		"APPF                 1          4 BEOS:APP_FLAGS",
		"MIMS                 1         27 BEOS:APP_SIG",
		"RAWT                 7          5 ",
		"ICON                -3       5000 picture",
		"RAWT                 8          0 empty",
	};
	EXPECT_EQ(lines_of(listed.out), expected);

	const std::string outPath = fDir.Join("picture.out");
	ProgramOutcome extracted = RunRsrc(fDir.Path(),
		{ "extract", path, "ICON", "-3", outPath });
	EXPECT_EQ(extracted.status, 0) << extracted.err;
	EXPECT_TRUE(ReadFile(outPath) == table()[3].data);
	extracted = RunRsrc(fDir.Path(), { "extract", path, "APPF", "1", "-" });
	EXPECT_EQ(extracted.status, 0) << extracted.err;
	EXPECT_EQ(extracted.out, std::string("\0\0\0\1", 4));

	// The same container made for another processor holds nothing to read.
	const std::string otherPath = Place(PefContainer("m68k", PefSections(),
		BuildResourceBlock(table(), ByteOrder::big)));
	ProgramOutcome other = RunRsrc(fDir.Path(), { "list", otherPath });
	EXPECT_EQ(other.status, 2);
	EXPECT_EQ(other.out, "");
	EXPECT_EQ(other.err, "rsrc: cannot read resources of '" + otherPath
		+ "': not a resource file or ELF or PowerPC executable, or damaged\n");

	const std::string x86Path = Place(X86ResourceFile(BuildResourceBlock(
		table(), ByteOrder::little)));
	const std::string x86 = ReadFile(x86Path);
	struct Attach {
		std::string	executable;
		std::string	rsrcFile;
		std::string	named;
	};
	for (const Attach& attach : { Attach{ path, x86Path, path },
			Attach{ x86Path, path, path } }) {
		SCOPED_TRACE(attach.executable + " " + attach.rsrcFile);
		ProgramOutcome refused = RunRsrc(fDir.Path(),
			{ "attach", attach.executable, attach.rsrcFile });
		EXPECT_EQ(refused.status, 2);
		EXPECT_EQ(refused.err, "rsrc: '" + attach.named + "' is a PowerPC "
			"file: rsrc reads those but attaches only x86 resources to ELF "
			"executables\n");
		EXPECT_TRUE(ReadFile(path) == bytes);
		EXPECT_TRUE(ReadFile(x86Path) == x86);
	}
	EXPECT_EQ(EntriesOf(fDir.Path()).size(), size_t(fFiles) + 1)
		<< "no file left behind but the one extracted";
}
