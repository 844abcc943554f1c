// Writing resources: every file written must pass the strict reader, keep
// the order in which resources were added and hold their data byte for
// byte, whatever was added, replaced or removed on the way.

#include <File.h>
#include <Resources.h>

#include "ResourceEntry.h"
#include "ResourceFileWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "common/TestSupport.h"
#include "platform/storage/StrictResourceReader.h"

using namespace pelko_test;

namespace {

// One such value serves twice in a test: Add() passes its fields to BResources, and ExpectFile()
// later compares the same value with what the file holds, so input and expectation cannot drift
// apart.
StrictResource
resource(uint32_t type, int32_t id, const std::string& name,
	const std::string& data)
{
	StrictResource result;
	result.type = type;
	result.id = id;
	result.name = name;
	result.data = data;
	return result;
}


// Data that tells resources apart and has no repeating period that could
// hide a misplaced copy.
std::string
data_for(int32_t id, size_t size)
{
	// The same ID gives the same bytes on each call, and a shorter size gives a prefix of a longer
	// one. Tests rely on this to rebuild expected data later instead of keeping a copy.
	std::string data(size, '\0');
	uint32_t state = uint32_t(id) * 2654435761u + 1;
	for (char& c : data) {
		state = state * 1103515245u + 12345u;
		// Bits 16 to 23 are taken because the low bits of such a generator repeat quickly. The
		// byte sequence has a period of 2^24, longer than the largest data here, which is a little
		// over 3 MiB.
		c = char(state >> 16);
	}
	return data;
}


class ResourcesWriteTest : public ::testing::Test {
protected:
	std::string Path(const char* name) { return fDir.Join(name); }

	// A failed ASSERT leaves only this helper, not the calling test, which goes on and reports
	// further differences. The size is passed explicitly, so zero bytes inside the data are kept.
	void Add(BResources& resources, const StrictResource& r)
	{
		ASSERT_EQ(resources.AddResource(r.type, r.id, r.data.data(),
			r.data.size(), r.name.c_str()), B_OK) << r.id;
	}

	// Reads the file strictly and compares with the expected resources in
	// index order; the same through BResources.
	void ExpectFile(const std::string& path, size_t start,
		const std::vector<StrictResource>& expected)
	{
		// The strict pass comes first, because BResources alone could accept a file that its own
		// writer laid out wrongly. As in Add(), a failed ASSERT ends this check but not the test.
		StrictResources strict;
		ASSERT_TRUE(StrictRead(ReadFile(path), start, &strict));
		ASSERT_EQ(strict.resources.size(), expected.size());
		for (size_t i = 0; i < expected.size(); i++)
			EXPECT_EQ(strict.resources[i], expected[i]) << "index " << i;

		BFile file(path.c_str(), B_READ_ONLY);
		BResources resources(&file);
		ASSERT_EQ(resources.InitCheck(), B_OK);
		for (size_t i = 0; i < expected.size(); i++) {
			type_code type;
			int32 id;
			const char* name;
			size_t size;
			ASSERT_TRUE(resources.GetResourceInfo(int32(i), &type, &id,
				&name, &size));
			EXPECT_EQ(name, expected[i].name);
			// The type and ID just reported for index i are used for the lookup, so this also
			// checks that access by index and access by key lead to the same resource.
			// LoadResource() sets size anew.
			const void* data = resources.LoadResource(type, id, &size);
			// This holds for empty resources too: they must load as a valid pointer with size 0,
			// not as null.
			ASSERT_NE(data, nullptr);
			EXPECT_EQ(std::string(static_cast<const char*>(data), size),
				expected[i].data);
		}
	}

	// googletest builds a new fixture for each test, so file names need to be unique only within
	// one test, and a file opened with B_CREATE_FILE alone starts out empty.
	ScopedTempDir	fDir;
};

}	// namespace


TEST_F(ResourcesWriteTest, ListOfFilesWithEmptyDataAndNames)
{
	// What the program writes for a list of image files.
	const std::vector<StrictResource> files = {
		resource('RAWT', 1, "first", data_for(1, 3000)),
		resource('RAWT', 2, "", data_for(2, 17)),
		resource('RAWT', 10, "empty", ""),
		resource('RAWT', -5, "negative id", data_for(3, 1)),
		resource('RAWT', 3, "", ""),
		resource('RAWT', 4, "名前", data_for(4, 100000)),
	};
	std::string path = Path("list.rsrc");
	{
		// The file is declared before the resources and is therefore destroyed after them. It has
		// to be open still when the destructor of the resources writes to it.
		BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
		BResources resources(&file, true);
		ASSERT_EQ(resources.InitCheck(), B_OK);
		// The IDs are added as 1, 2, 10, -5, 3, 4, so a writer that sorted by ID would fail the
		// comparison in index order.
		for (const StrictResource& r : files)
			Add(resources, r);
		// The destructor writes the file.
	}
	ExpectFile(path, 4, files);
}


TEST_F(ResourcesWriteTest, EmptySetIsAValidFile)
{
	std::string path = Path("empty.rsrc");
	WriteFile(path, "old contents that must go");
	{
		// Opened without B_ERASE_FILE, so the old text is still there. Removing it is left to the
		// second argument of BResources, and the empty set must be written although nothing was
		// added.
		BFile file(path.c_str(), B_READ_WRITE);
		BResources resources(&file, true);
		ASSERT_EQ(resources.InitCheck(), B_OK);
	}
	ExpectFile(path, 4, {});
	// The parts are the 4 byte magic, 0x44 of header plus the smallest index section of 0x600, the
	// 0x168 that follow, and an info table of 16: separator, checksum and terminator. That makes
	// 1984 bytes.
	EXPECT_EQ(ReadFile(path).size(), 4u + 0x644 + 0x168 + 16);
}


TEST_F(ResourcesWriteTest, ReferenceFileRewritten)
{
	std::string source = TestDataPath("r5-app.rsrc");
	if (source.empty())
		GTEST_SKIP() << WhyNoTestData();
	StrictResources original;
	ASSERT_TRUE(StrictRead(ReadFile(source), 4, &original));

	std::string path = Path("copy.rsrc");
	{
		BFile from(source.c_str(), B_READ_ONLY);
		BResources resources(&from);
		BFile to(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
		ASSERT_EQ(resources.WriteTo(&to), B_OK);
		// WriteTo() also makes the target the current file of the set; the address shows that it
		// is the caller's object and not a copy.
		EXPECT_EQ(&resources.File(), &to);
	}
	ExpectFile(path, 4, original.resources);

	// The blocks follow the order in which each type first appears.
	StrictResources copy;
	ASSERT_TRUE(StrictRead(ReadFile(path), 4, &copy));
	EXPECT_EQ(copy.blockTypes, (std::vector<uint32_t>{ 'APPF', 'APPV', 'BBMP',
		'ICON', 'MICN', 'MIMS', 'MSGG' }));
}


TEST_F(ResourcesWriteTest, TypesGroupedInOrderOfFirstAppearance)
{
	const std::vector<StrictResource> added = {
		resource('MSGG', 1, "b", "1"), resource('APPF', 1, "a", "2"),
		resource('MSGG', 2, "c", "3"), resource('ZZZZ', 0, "", "4"),
		resource('APPF', 2, "", "5"),
	};
	std::string path = Path("types.rsrc");
	{
		BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE);
		BResources resources(&file, true);
		for (const StrictResource& r : added)
			Add(resources, r);
		ASSERT_EQ(resources.Sync(), B_OK);
	}
	StrictResources strict;
	ASSERT_TRUE(StrictRead(ReadFile(path), 4, &strict));
	// Only the info table is grouped by type, the index is not. MSGG 2 is named in the first block
	// but keeps index 3, behind APPF 1.
	EXPECT_EQ(strict.resources, added);
	EXPECT_EQ(strict.blockTypes,
		(std::vector<uint32_t>{ 'MSGG', 'APPF', 'ZZZZ' }));
}


// Past 117 resources the index section grows and every byte of data has
// to move; with a plan of the count it never has to.
TEST_F(ResourcesWriteTest, TwoHundredResourcesOneByOne)
{
	// No plan, the exact count, too few and too many. The strict reader accepts only the smallest
	// index section, 3072 bytes for 200 resources, so the 12288 that 1000 would need must not
	// remain in the file.
	for (int32 plan : { -1, 200, 50, 1000 }) {
		SCOPED_TRACE("planned " + std::to_string(plan));
		std::vector<StrictResource> added;
		for (int32 id = 0; id < 200; id++) {
			// Sizes vary from 0 for ID 0 up to less than 1500, for example 111 for ID 3 and 17 for
			// ID 41, so data put at a wrong offset shows up.
			added.push_back(resource('RAWT', id, "r" + std::to_string(id),
				data_for(id, size_t(id * 37 % 1500))));
		}
		std::string path = Path("many.rsrc");
		{
			BFile file(path.c_str(),
				B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
			BResources resources(&file, true);
			if (plan >= 0) {
				ASSERT_EQ(resources.PlanResourceCount(plan), B_OK);
			}
			for (const StrictResource& r : added) {
				Add(resources, r);
				// IDs start at 0, so after ID 116 there are 117 resources, and 132 + 12 * 117
				// fills the 1536 bytes of the index section exactly. ID 117 is the first that
				// needs a larger one.
				if (r.id == 116 || r.id == 117) {
					// Loaded while the data still lies where it was put.
					size_t size;
					const void* data = resources.LoadResource('RAWT', 3,
						&size);
					ASSERT_NE(data, nullptr);
					EXPECT_EQ(std::string((const char*)data, size),
						added[3].data);
				}
			}
			// A plan is accepted for the empty set above but refused now that resources have been
			// added.
			EXPECT_EQ(resources.PlanResourceCount(10), B_NOT_ALLOWED);
			ASSERT_EQ(resources.Sync(), B_OK);
		}
		ExpectFile(path, 4, added);
	}
}


TEST_F(ResourcesWriteTest, ReplaceRemoveAndAddAfterSync)
{
	std::string path = Path("edit.rsrc");
	BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
	BResources resources(&file, true);
	std::vector<StrictResource> expected = {
		resource('RAWT', 1, "one", data_for(1, 500)),
		resource('RAWT', 2, "two", data_for(2, 600)),
		resource('TEXT', 3, "three", data_for(3, 700)),
		resource('RAWT', 4, "four", data_for(4, 800)),
	};
	for (const StrictResource& r : expected)
		Add(resources, r);

	// Replaced in its place, with the new name and data.
	expected[1] = resource('RAWT', 2, "zwei", data_for(22, 900));
	// The same type and ID replace the resource but keep its index. The data grows from 600 to 900
	// bytes, so what follows it has to lie further back in the file.
	Add(resources, expected[1]);
	ASSERT_EQ(resources.Sync(), B_OK);
	ExpectFile(path, 4, expected);

	// Removed by type and ID, and by the pointer of the loaded data.
	const void* loaded = resources.LoadResource('TEXT', 3, NULL);
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(resources.RemoveResource(loaded), B_OK);
	EXPECT_EQ(resources.RemoveResource('RAWT', 1), B_OK);
	EXPECT_EQ(resources.RemoveResource('RAWT', 1), B_BAD_VALUE);
	EXPECT_EQ(resources.RemoveResource((const void*)"not ours"), B_BAD_VALUE);
	// The later element goes first. Erasing the front one before it would shift TEXT 3 from
	// position 2 to 1.
	expected.erase(expected.begin() + 2);
	expected.erase(expected.begin());

	// Loaded data survives a sync that moves the file's data.
	size_t size;
	const char* four = (const char*)resources.LoadResource('RAWT', 4, &size);
	ASSERT_NE(four, nullptr);
	expected.push_back(resource('RAWT', 5, "five", data_for(5, 1000)));
	Add(resources, expected.back());
	ASSERT_EQ(resources.Sync(), B_OK);
	ExpectFile(path, 4, expected);
	// The data of RAWT 4 began 2100 bytes into the data area (500 + 900 + 700) and now begins at
	// 900. The pointer from before the sync must still show the old bytes.
	EXPECT_EQ(std::string(four, size), data_for(4, 800));
	EXPECT_EQ(resources.Sync(), B_OK) << "nothing left to write";
}


TEST_F(ResourcesWriteTest, ExistingFileEditedPastTheIndexBlock)
{
	std::string path = Path("grow.rsrc");
	std::vector<StrictResource> expected;
	{
		BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE);
		BResources resources(&file, true);
		for (int32 id = 0; id < 100; id++) {
			expected.push_back(resource('RAWT', id, "", data_for(id, 300)));
			Add(resources, expected.back());
		}
	}
	{
		BFile file(path.c_str(), B_READ_WRITE);
		BResources resources(&file);
		ASSERT_EQ(resources.InitCheck(), B_OK);
		ASSERT_EQ(resources.RemoveResource('RAWT', 10), B_OK);
		expected.erase(expected.begin() + 10);
		// With 99 resources left, 50 more make 149, which need 1920 bytes of index and so a
		// section of 3072 instead of 1536. Existing data has to move without being overwritten
		// before it is read.
		for (int32 id = 100; id < 150; id++) {
			expected.push_back(resource('MICN', id, "n", data_for(id, 200)));
			Add(resources, expected.back());
		}
	}
	ExpectFile(path, 4, expected);
}


TEST_F(ResourcesWriteTest, WriteToElfKeepsItsContents)
{
	std::string source = TestDataPath("r5-app.elf");
	if (source.empty())
		GTEST_SKIP() << WhyNoTestData();
	const std::string original = ReadFile(source);
	std::string path = Path("app.elf");
	WriteFile(path, original);

	StrictResources before;
	ASSERT_TRUE(StrictRead(original, 0x50000, &before));
	{
		BFile file(path.c_str(), B_READ_WRITE);
		BResources resources(&file);
		ASSERT_EQ(resources.InitCheck(), B_OK);
		ASSERT_EQ(resources.RemoveResource('BBMP', 8), B_OK);
		StrictResource added = resource('RAWT', 9, "added", data_for(9, 77));
		Add(resources, added);
		// Index 10 is the place of BBMP 8 in this file. The added resource goes to the end, as in
		// the index.
		before.resources.erase(before.resources.begin() + 10);
		before.resources.push_back(added);
	}
	// The ELF data of this file ends at 0x4f800; the bytes up to the
	// resources, arbitrary in the original, are written as zeros.
	const size_t elfEnd = 0x4f800;
	std::string written = ReadFile(path);
	// Compared as a plain truth value, so that a failure does not print the whole binary.
	EXPECT_TRUE(written.compare(0, elfEnd, original, 0, elfEnd) == 0);
	EXPECT_TRUE(written.substr(elfEnd, 0x50000 - elfEnd)
		== std::string(0x50000 - elfEnd, '\0'));
	ExpectFile(path, 0x50000, before.resources);
}


TEST_F(ResourcesWriteTest, SizesBeyondTheFormatAreErrors)
{
	std::string path = Path("large.rsrc");
	BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE);
	BResources resources(&file, true);
	// Refused before a single byte of the (pretended) data is read.
	char byte = 0;
	EXPECT_EQ(resources.AddResource('RAWT', 1, &byte, size_t(1) << 32),
		B_FILE_TOO_LARGE);
	// This size fits into 32 bits by itself, but 0x7ac bytes of header, index and admin section
	// come before the data, and with them the end lies beyond 4 GiB.
	EXPECT_EQ(resources.AddResource('RAWT', 1, &byte,
		(size_t(1) << 32) - 0x700), B_FILE_TOO_LARGE);
	EXPECT_EQ(resources.AddResource('RAWT', 1, NULL, 10), B_BAD_VALUE);
	// The name's size is stored in 16 bits and counts the terminating zero: 65535 characters would
	// need 65536, while 65534 just fit.
	std::string longName(65535, 'n');
	EXPECT_EQ(resources.AddResource('RAWT', 1, &byte, 1, longName.c_str()),
		B_NAME_TOO_LONG);
	longName.pop_back();
	EXPECT_EQ(resources.AddResource('RAWT', 1, &byte, 1, longName.c_str()),
		B_OK) << "the longest name that fits";

	// Several resources that only together pass 4 GiB.
	std::vector<BPrivate::ResourceEntry> entries(3);
	// Each entry claims 1.5 GiB: three make 4.5 GiB and are refused, two make 3 GiB and pass.
	// Plan() works on the sizes alone, so no data is needed.
	for (BPrivate::ResourceEntry& entry : entries)
		entry.size = 0x60000000;
	BPrivate::ResourceFileWriter::Layout layout;
	EXPECT_EQ(BPrivate::ResourceFileWriter::Plan(entries, &layout),
		B_FILE_TOO_LARGE);
	entries.pop_back();
	EXPECT_EQ(BPrivate::ResourceFileWriter::Plan(entries, &layout), B_OK);
}


TEST_F(ResourcesWriteTest, ReadOnlyFileRefusesChanges)
{
	std::string path = Path("readonly.rsrc");
	{
		BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE);
		BResources resources(&file, true);
		Add(resources, resource('RAWT', 1, "a", "data"));
	}
	const std::string before = ReadFile(path);
	BFile file(path.c_str(), B_READ_ONLY);
	BResources resources(&file);
	EXPECT_NE(resources.AddResource('RAWT', 2, "x", 1), B_OK);
	// A refused add must leave no trace in memory either; the Sync() below then has nothing to
	// write and succeeds even on a read-only file.
	EXPECT_FALSE(resources.HasResource('RAWT', 2));
	EXPECT_EQ(resources.Sync(), B_OK);
	EXPECT_EQ(ReadFile(path), before);
}


TEST_F(ResourcesWriteTest, ConcurrentLoadsShareOneSet)
{
	std::string path = Path("shared.rsrc");
	std::vector<StrictResource> added;
	{
		BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE);
		BResources resources(&file, true);
		for (int32 id = 0; id < 8; id++) {
			added.push_back(resource('RAWT', id, "", data_for(id, 4096)));
			Add(resources, added.back());
		}
	}
	BFile file(path.c_str(), B_READ_ONLY);
	BResources resources(&file);
	// Sized before the threads start, so each thread writes only its own element and no lock is
	// needed.
	std::vector<const void*> seen(8);
	std::vector<std::thread> threads;
	for (int32 t = 0; t < 8; t++) {
		threads.emplace_back([&, t] {
			for (int32 id = 0; id < 8; id++) {
				size_t size;
				// Thread t starts with resource t, so the threads ask for different resources at
				// first and meet on the same ones while others are loading.
				const void* data = resources.LoadResource('RAWT', (id + t) % 8,
					&size);
				if (id == 0)
					seen[t] = data;
				EXPECT_EQ(std::string((const char*)data, size),
					added[(id + t) % 8].data);
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	// Thread 0 stored its pointer to resource 0. A later load must return the same address, not a
	// second copy.
	EXPECT_EQ(seen[0], resources.LoadResource('RAWT', 0, NULL));
}


// Data added straight from files makes the same file as data added from
// memory, whether the sources lie on the file system of the file written
// or on another one.
TEST_F(ResourcesWriteTest, AddedFromFilesByteForByteAsFromMemory)
{
	std::vector<std::string> folders = {fDir.Path()};
	ScopedTempDir shm;
	if (access("/dev/shm", W_OK) == 0)
		folders.push_back("/dev/shm");
	for (const std::string& folder : folders) {
		SCOPED_TRACE(folder);
		const std::vector<StrictResource> added = {
			resource('RAWT', 1, "first", data_for(1, 3 * 1024 * 1024 + 7)),
			resource('RAWT', 2, "", ""),
			resource('RAWT', -5, "名前", data_for(2, 1)),
			resource('RAWT', 1, "replaces the first", data_for(3, 100)),
		};
		std::vector<std::string> sources;
		for (size_t i = 0; i < added.size(); i++) {
			// The process ID keeps test programs that run at the same time apart, since /dev/shm
			// is shared by all of them.
			sources.push_back(folder + "/source-" + std::to_string(getpid())
				+ "-" + std::to_string(i));
			WriteFile(sources.back(), added[i].data);
		}
		std::string streamed = Path("streamed.rsrc");
		std::string buffered = Path("buffered.rsrc");
		for (const std::string& path : {streamed, buffered}) {
			// In the round for the second folder these files still hold the first round's output,
			// which the second argument of BResources has to discard.
			BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE);
			BResources resources(&file, true);
			// Three are enough for four adds, because the last one has the type and ID of the
			// first and replaces it.
			ASSERT_EQ(resources.PlanResourceCount(3), B_OK);
			for (size_t i = 0; i < added.size(); i++) {
				if (path == buffered) {
					Add(resources, added[i]);
					continue;
				}
				// The source is closed at the end of each pass, before Sync(), so its data must
				// have been taken over by the time the add returns.
				BFile source(sources[i].c_str(), B_READ_ONLY);
				ASSERT_EQ(resources.AddResourceFromFile(added[i].type,
					added[i].id, &source, added[i].name.c_str()), B_OK);
			}
			ASSERT_EQ(resources.Sync(), B_OK);
		}
		for (const std::string& source : sources)
			unlink(source.c_str());
		EXPECT_EQ(ReadFile(streamed), ReadFile(buffered));
		ExpectFile(streamed, 4, {added[3], added[1], added[2]});
	}
}


// Data copied from files may still be on its way to the disk: whatever
// reads the file before the next Sync (a load, a read, a write to another
// file) finds it all, and the file written last holds it too. Sizes on
// either side of the disk's blocks and of the copy's pieces.
TEST_F(ResourcesWriteTest, CopiedDataIsThereForReadsBeforeTheSync)
{
	const std::vector<StrictResource> added = {
		resource('RAWT', 1, "a", data_for(1, 10)),
		resource('RAWT', 2, "b", data_for(2, 4096 - 7)),
		resource('RAWT', 3, "c", data_for(3, 1024 * 1024 + 5)),
		resource('RAWT', 4, "d", data_for(4, 3)),
	};
	const struct {
		const char*	how;
		int			read;
	} cases[] = {
		{ "loaded", 0 }, { "read", 1 }, { "written to another file", 2 },
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.how);
		const std::string path = Path("copied.rsrc");
		const std::string other = Path("other.rsrc");
		BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
		BResources resources(&file, true);
		for (size_t i = 0; i < added.size(); i++) {
			const std::string source = Path("source");
			WriteFile(source, added[i].data);
			BFile sourceFile(source.c_str(), B_READ_ONLY);
			ASSERT_EQ(resources.AddResourceFromFile(added[i].type,
				added[i].id, &sourceFile, added[i].name.c_str()), B_OK);
		}
		for (const StrictResource& r : added) {
			if (c.read == 0) {
				size_t size = 0;
				const void* data = resources.LoadResource(r.type, r.id, &size);
				ASSERT_NE(data, nullptr);
				EXPECT_TRUE(std::string(static_cast<const char*>(data), size)
					== r.data);
			} else if (c.read == 1) {
				std::string data(r.data.size(), '\0');
				ASSERT_EQ(resources.ReadResource(r.type, r.id, data.data(), 0,
					data.size()), B_OK);
				EXPECT_TRUE(data == r.data);
			}
		}
		if (c.read == 2) {
			BFile otherFile(other.c_str(),
				B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
			ASSERT_EQ(resources.WriteTo(&otherFile), B_OK);
			ExpectFile(other, 4, added);
			ASSERT_EQ(resources.Sync(), B_OK);
			continue;
		}
		// Nothing past the data yet: the index and the names come last.
		struct stat before;
		ASSERT_EQ(stat(path.c_str(), &before), 0);
		ASSERT_EQ(resources.Sync(), B_OK);
		ExpectFile(path, 4, added);
		struct stat after;
		ASSERT_EQ(stat(path.c_str(), &after), 0);
		EXPECT_LT(before.st_size, after.st_size);
	}
}


// A file open for writing only cannot be read back around the disk's
// blocks: its data goes through the page cache, and ends up the same.
TEST_F(ResourcesWriteTest, CopiesIntoAFileOpenForWritingOnly)
{
	const std::vector<StrictResource> added = {
		resource('RAWT', 1, "a", data_for(1, 2 * 1024 * 1024 + 9)),
		resource('RAWT', 2, "b", data_for(2, 5)),
	};
	const std::string path = Path("written-only.rsrc");
	{
		BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
		BResources resources(&file, true);
		for (const StrictResource& r : added) {
			const std::string source = Path("source");
			WriteFile(source, r.data);
			BFile sourceFile(source.c_str(), B_READ_ONLY);
			ASSERT_EQ(resources.AddResourceFromFile(r.type, r.id, &sourceFile,
				r.name.c_str()), B_OK);
		}
		ASSERT_EQ(resources.Sync(), B_OK);
	}
	ExpectFile(path, 4, added);
}


TEST_F(ResourcesWriteTest, SourcesThatCannotBeAddedLeaveTheSetAsItWas)
{
	const std::string huge = Path("huge");
	WriteFile(huge, "");
	// Sparse files: their sizes are refused before a byte is read.
	ASSERT_EQ(truncate(huge.c_str(), off_t(1) << 32), 0);
	const std::string almost = Path("almost");
	WriteFile(almost, "");
	ASSERT_EQ(truncate(almost.c_str(), (off_t(1) << 32) - 100), 0);

	std::string path = Path("kept.rsrc");
	const StrictResource kept = resource('RAWT', 1, "kept", data_for(1, 50));
	const StrictResource after = resource('RAWT', 2, "after", data_for(2, 9));
	{
		BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE);
		BResources resources(&file, true);
		Add(resources, kept);

		BFile source(huge.c_str(), B_READ_ONLY);
		EXPECT_EQ(resources.AddResourceFromFile('RAWT', 3, &source),
			B_FILE_TOO_LARGE);
		// Alone it would fit; with what the set holds it passes 4 GiB.
		BFile nearly(almost.c_str(), B_READ_ONLY);
		EXPECT_EQ(resources.AddResourceFromFile('RAWT', 3, &nearly),
			B_FILE_TOO_LARGE);
		// The kernel reports a page for this file and gives a line.
		BFile early("/sys/devices/system/cpu/online", B_READ_ONLY);
		// The file may be absent on some systems, and then this case is left out.
		if (early.InitCheck() == B_OK) {
			// ID 1 is used on purpose: a read that ends early must not have replaced the resource
			// that is already there.
			EXPECT_EQ(resources.AddResourceFromFile('RAWT', 1, &early),
				B_PARTIAL_READ);
		}
		EXPECT_EQ(resources.AddResourceFromFile('RAWT', 3, NULL),
			B_BAD_VALUE);
		BFile unopened;
		EXPECT_NE(resources.AddResourceFromFile('RAWT', 3, &unopened), B_OK);
		// The file being written is no source of itself.
		EXPECT_EQ(resources.AddResourceFromFile('RAWT', 3, &file),
			B_BAD_VALUE);
		// Adding once more shows that the failed attempts left no gap: the strict reader wants
		// these 9 bytes directly behind the 50 of the first resource.
		Add(resources, after);
		ASSERT_EQ(resources.Sync(), B_OK);
	}
	ExpectFile(path, 4, {kept, after});
}


// Whoever follows a copy hears every piece of it and may stop it; a copy
// stopped, of a new resource or of one that replaces another, leaves the
// set and the file as they were. The source is large enough that the disk
// is asked to start writing during the copy.
TEST_F(ResourcesWriteTest, CopyHookFollowsEveryPieceAndMayStopTheCopy)
{
	static const size_t kSize = 17 * 1024 * 1024 + 3;
	const std::string data = data_for(7, kSize);
	const std::string sourcePath = Path("source");
	WriteFile(sourcePath, data);
	const std::vector<StrictResource> before = {
		resource('RAWT', 1, "kept", data_for(1, 50)),
		resource('RAWT', 2, "old", data_for(2, 70)),
	};
	const std::string path = Path("followed.rsrc");
	{
		BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE);
		BResources resources(&file, true);
		for (const StrictResource& r : before)
			Add(resources, r);
	}
	const std::string bytesBefore = ReadFile(path);

	struct Watch {
		std::vector<off_t>	copied;
		size_t				answersYes;
	};
	const BResources::CopyHook hook = [](off_t copied, off_t size,
			void* cookie) {
		Watch* watch = static_cast<Watch*>(cookie);
		EXPECT_EQ(size_t(size), kSize);
		watch->copied.push_back(copied);
		return watch->copied.size() <= watch->answersYes;
	};
	const struct {
		int32	id;
		size_t	answersYes;
	} cases[] = {
		{ 3, 0 }, { 2, 2 }, { 3, SIZE_MAX },
	};
	for (const auto& c : cases) {
		SCOPED_TRACE("ID " + std::to_string(c.id) + ", stopped after "
			+ std::to_string(c.answersYes));
		BFile file(path.c_str(), B_READ_WRITE);
		BResources resources(&file);
		Watch watch{ {}, c.answersYes };
		resources.SetCopyHook(hook, &watch);
		BFile source(sourcePath.c_str(), B_READ_ONLY);
		const status_t status = resources.AddResourceFromFile('RAWT', c.id,
			&source, "new");

		// Pieces of a few MiB at most, in order, that end with the size.
		off_t last = 0;
		for (off_t copied : watch.copied) {
			EXPECT_GT(copied, last);
			EXPECT_LE(copied - last, 4 * 1024 * 1024);
			last = copied;
		}
		if (c.answersYes == SIZE_MAX) {
			ASSERT_EQ(status, B_OK);
			EXPECT_EQ(size_t(last), data.size());
			ASSERT_EQ(resources.Sync(), B_OK);
			std::vector<StrictResource> after = before;
			after.push_back(resource('RAWT', 3, "new", data));
			ExpectFile(path, 4, after);
			continue;
		}
		EXPECT_EQ(status, B_CANCELED);
		EXPECT_EQ(watch.copied.size(), c.answersYes + 1);
		EXPECT_FALSE(resources.HasResource('RAWT', 3));
		EXPECT_FALSE(resources.GetResourceInfo(2, NULL, NULL, NULL, NULL));
		size_t size;
		const void* old = resources.LoadResource('RAWT', 2, &size);
		ASSERT_NE(old, nullptr);
		EXPECT_EQ(std::string(static_cast<const char*>(old), size),
			before[1].data);
		ASSERT_EQ(resources.Sync(), B_OK);
		EXPECT_TRUE(ReadFile(path) == bytesBefore);
	}
}


// Go plans with the number of its sources, and some of them may fail to
// open: the file is the same as without a plan, on either side of the
// point where the index section needs a second block.
TEST_F(ResourcesWriteTest, PlanLargerThanWhatComesMakesTheUnplannedFile)
{
	const struct {
		int32	planned;
		int32	added;
	} cases[] = {
		{ 5, 3 }, { 118, 117 }, { 200, 100 },
	};
	for (const auto& c : cases) {
		SCOPED_TRACE("planned " + std::to_string(c.planned) + ", added "
			+ std::to_string(c.added));
		std::vector<StrictResource> added;
		for (int32 id = 0; id < c.added; id++) {
			added.push_back(resource('RAWT', id, "r" + std::to_string(id),
				data_for(id, size_t(id * 53 % 2000))));
		}
		const std::string planned = Path("planned.rsrc");
		const std::string unplanned = Path("unplanned.rsrc");
		for (const std::string& path : { planned, unplanned }) {
			BFile file(path.c_str(),
				B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
			BResources resources(&file, true);
			if (path == planned) {
				ASSERT_EQ(resources.PlanResourceCount(c.planned), B_OK);
			}
			for (const StrictResource& r : added)
				Add(resources, r);
			ASSERT_EQ(resources.Sync(), B_OK);
		}
		EXPECT_TRUE(ReadFile(planned) == ReadFile(unplanned));
		ExpectFile(planned, 4, added);
	}
}


// The lookup by type and ID follows adds, replacements, removals and
// syncs; a file that holds one type and ID twice finds the first of the
// two, and once that is removed the second.
TEST_F(ResourcesWriteTest, LookupByTypeAndIDFollowsEveryChange)
{
	const std::string path = Path("lookup.rsrc");
	BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE);
	BResources resources(&file, true);
	auto loadedFrom = [](BResources& set, type_code type, int32 id) {
		size_t size = 0;
		const void* data = set.LoadResource(type, id, &size);
		return data == nullptr ? std::string("(none)")
			: std::string(static_cast<const char*>(data), size);
	};
	auto loaded = [&](type_code type, int32 id) {
		return loadedFrom(resources, type, id);
	};
	Add(resources, resource('RAWT', 1, "", "a"));
	Add(resources, resource('TEXT', 1, "", "b"));
	Add(resources, resource('RAWT', -1, "", "c"));
	EXPECT_EQ(loaded('RAWT', 1), "a");
	EXPECT_EQ(loaded('TEXT', 1), "b");
	EXPECT_EQ(loaded('RAWT', -1), "c");
	Add(resources, resource('RAWT', 1, "", "d"));
	EXPECT_EQ(loaded('RAWT', 1), "d");
	ASSERT_EQ(resources.RemoveResource('RAWT', 1), B_OK);
	EXPECT_FALSE(resources.HasResource('RAWT', 1));
	EXPECT_EQ(loaded('TEXT', 1), "b");
	Add(resources, resource('RAWT', 1, "", "e"));
	ASSERT_EQ(resources.Sync(), B_OK);
	EXPECT_EQ(loaded('RAWT', 1), "e");
	ExpectFile(path, 4, { resource('TEXT', 1, "", "b"),
		resource('RAWT', -1, "", "c"), resource('RAWT', 1, "", "e") });

	// The writer itself stores what it is given, twins included.
	const std::string twinData = Path("twins.data");
	WriteFile(twinData, "firstsecond");
	std::vector<BPrivate::ResourceEntry> twins(2);
	for (BPrivate::ResourceEntry& twin : twins) {
		twin.type = 'RAWT';
		twin.id = 5;
	}
	twins[0].size = 5;
	twins[1].offset = 5;
	twins[1].size = 6;
	const std::string twinPath = Path("twins.rsrc");
	{
		BFile data(twinData.c_str(), B_READ_ONLY);
		BFile target(twinPath.c_str(), B_READ_WRITE | B_CREATE_FILE);
		BPrivate::ResourceFileWriter::Placement placement;
		placement.start = 4;
		ASSERT_EQ(BPrivate::ResourceFileWriter::Write(target, placement, data,
			twins), B_OK);
	}
	BFile twinFile(twinPath.c_str(), B_READ_WRITE);
	BResources twinSet(&twinFile);
	ASSERT_EQ(twinSet.InitCheck(), B_OK);
	EXPECT_EQ(loadedFrom(twinSet, 'RAWT', 5), "first");
	ASSERT_EQ(twinSet.RemoveResource('RAWT', 5), B_OK);
	EXPECT_EQ(loadedFrom(twinSet, 'RAWT', 5), "second");
	ASSERT_EQ(twinSet.RemoveResource('RAWT', 5), B_OK);
	EXPECT_FALSE(twinSet.HasResource('RAWT', 5));
}
