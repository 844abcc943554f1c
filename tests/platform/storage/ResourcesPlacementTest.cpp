// Where resources lie in a file, as a tool that attaches them to a program
// asks: whether a file holds a block of resources, where an ELF file's own
// contents end and its resources start, and the copy of those contents.
#include <File.h>
#include <Resources.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/TestSupport.h"

using pelko_test::ReadFile;
using pelko_test::ScopedTempDir;
using pelko_test::WriteFile;

namespace {

enum Kind {
	kEmpty,
	kResourceFile,
	kText,
	kThisProgram
};

struct PlacementCase {
	const char*	name;
	Kind		kind;
	status_t	blockStatus;
	bool		hasBlock;
	status_t	elfStatus;
};


// The file of a case; this test program is an ELF file without resources.
std::string
make_file(const ScopedTempDir& folder, Kind kind)
{
	const std::string path = folder.Join("file");
	switch (kind) {
		case kEmpty:
			WriteFile(path, "");
			break;
		case kResourceFile:
		{
			BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE);
			BResources resources(&file, true);
			EXPECT_EQ(resources.AddResource('TEST', 1, "data", 4, "one"),
				B_OK);
			EXPECT_EQ(resources.Sync(), B_OK);
			break;
		}
		case kText:
			WriteFile(path, "neither a program nor resources\n");
			break;
		case kThisProgram:
			return std::filesystem::read_symlink("/proc/self/exe").string();
	}
	return path;
}

class ResourcesPlacementTest : public testing::TestWithParam<PlacementCase> {
protected:
	ScopedTempDir	fFolder;
};

}	// namespace


TEST_P(ResourcesPlacementTest, TellsWhatTheFileHolds)
{
	const PlacementCase& test = GetParam();
	BFile file(make_file(fFolder, test.kind).c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);

	bool has = !test.hasBlock;
	EXPECT_EQ(BResources::HasResourceBlock(&file, &has), test.blockStatus);
	if (test.blockStatus == B_OK) {
		EXPECT_EQ(has, test.hasBlock);
	}

	uint64 hostEnd = 0;
	uint64 start = 0;
	EXPECT_EQ(BResources::LocateInElf(&file, &hostEnd, &start),
		test.elfStatus);
	if (test.elfStatus != B_OK)
		return;
	// A program with nothing appended ends where its own contents do; its
	// resources would follow at the next aligned place.
	off_t size = 0;
	ASSERT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(hostEnd, uint64(size));
	EXPECT_GE(start, hostEnd);
	EXPECT_EQ(start % 32, 0u);
	EXPECT_LT(start - hostEnd, uint64(4 * 1024 * 1024));
}


INSTANTIATE_TEST_SUITE_P(Files, ResourcesPlacementTest, testing::Values(
	PlacementCase{ "Empty", kEmpty, B_OK, false, B_BAD_DATA },
	PlacementCase{ "ResourceFile", kResourceFile, B_OK, true, B_BAD_DATA },
	PlacementCase{ "Text", kText, B_BAD_DATA, false, B_BAD_DATA },
	PlacementCase{ "ThisProgram", kThisProgram, B_OK, false, B_OK }),
	[](const testing::TestParamInfo<PlacementCase>& info) {
		return std::string(info.param.name);
	});


TEST(ResourcesPlacementCopyTest, CopiesTheHostsBytesAndRefusesNothingToCopy)
{
	ScopedTempDir folder;
	WriteFile(folder.Join("from"), "the program's own bytes|old resources");
	BFile from(folder.Join("from").c_str(), B_READ_ONLY);
	BFile to(folder.Join("to").c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(BResources::CopyHost(&from, &to, 23), B_OK);
	EXPECT_EQ(ReadFile(folder.Join("to")), "the program's own bytes");

	bool has = false;
	uint64 end = 0;
	EXPECT_EQ(BResources::CopyHost(nullptr, &to, 1), B_BAD_VALUE);
	EXPECT_EQ(BResources::HasResourceBlock(nullptr, &has), B_BAD_VALUE);
	EXPECT_EQ(BResources::LocateInElf(&from, &end, nullptr), B_BAD_VALUE);
}
