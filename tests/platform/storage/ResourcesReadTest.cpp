// Reading resources: the reference files of the original platform, in
// each format a resource file comes in (x86, and the PowerPC version's
// standalone files and PEF executables), ELF files of both classes, and
// damaged files that must give an error (or be read tolerantly) without a
// crash.

#include <File.h>
#include <Resources.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "common/TestSupport.h"
#include "platform/storage/ResourceData.h"
#include "platform/storage/ResourceFileBuilder.h"
#include "platform/storage/StrictResourceReader.h"

using namespace pelko_test;

namespace {

// SHA-256, to compare resource data with the reference list.
std::string
sha256(const std::string& message)
{
	static const uint32_t k[64] = {
		0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b,
		0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01,
		0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7,
		0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc,
		0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152,
		0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
		0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
		0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
		0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819,
		0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08,
		0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f,
		0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
		0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2 };
	uint32_t h[8] = { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
		0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 };
	// Every caller passes n between 2 and 25. With 0 the left shift would be by 32, which is
	// undefined for a 32-bit value.
	auto rotr = [](uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };

	// Padding is a single 0x80 byte, then zeros up to 8 bytes short of a block. A 3-byte message
	// gets 52 zeros and fills one 64-byte block. A 56-byte message has no room left for the
	// length, so it grows to 120 bytes and takes two blocks.
	std::string padded = message + '\x80';
	while (padded.size() % 64 != 56)
		padded += '\0';
	// The length counts the bits of the message alone, so it comes from message and not from
	// padded. It is appended with the highest byte first.
	uint64_t bits = uint64_t(message.size()) * 8;
	for (int i = 7; i >= 0; i--)
		padded += char(bits >> (8 * i));

	for (size_t chunk = 0; chunk < padded.size(); chunk += 64) {
		uint32_t w[64];
		for (int i = 0; i < 16; i++) {
			const unsigned char* p = reinterpret_cast<const unsigned char*>(
				padded.data() + chunk + 4 * i);
			// The words are big-endian by definition. Putting them together from unsigned bytes
			// gives the same hash on any host and avoids sign extension.
			w[i] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16
				| uint32_t(p[2]) << 8 | p[3];
		}
		// The 16 words of the block are stretched to 64. Each new word depends on words 2, 7, 15
		// and 16 places back, so they have to be computed in rising order. Sums wrap at 32 bits,
		// as the algorithm wants.
		for (int i = 16; i < 64; i++) {
			uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18)
				^ (w[i - 15] >> 3);
			uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19)
				^ (w[i - 2] >> 10);
			w[i] = w[i - 16] + s0 + w[i - 7] + s1;
		}
		// The eight working variables are kept as an array, a[0] to a[7], so that a round can
		// shift them all with one memmove.
		uint32_t a[8];
		memcpy(a, h, sizeof(a));
		for (int i = 0; i < 64; i++) {
			uint32_t s1 = rotr(a[4], 6) ^ rotr(a[4], 11) ^ rotr(a[4], 25);
			uint32_t ch = (a[4] & a[5]) ^ (~a[4] & a[6]);
			// t1 and the two values for a[0] must be computed before the shift, because they read
			// the old positions.
			uint32_t t1 = a[7] + s1 + ch + k[i] + w[i];
			uint32_t s0 = rotr(a[0], 2) ^ rotr(a[0], 13) ^ rotr(a[0], 22);
			uint32_t maj = (a[0] & a[1]) ^ (a[0] & a[2]) ^ (a[1] & a[2]);
			memmove(a + 1, a, 7 * sizeof(uint32_t));
			// After the shift a[4] holds the former a[3], which is the variable that t1 is added
			// to. a[0] still holds its old value and is replaced whole.
			a[4] += t1;
			a[0] = t1 + s0 + maj;
		}
		for (int i = 0; i < 8; i++)
			h[i] += a[i];
	}
	std::string hex;
	for (uint32_t value : h) {
		// Eight digits and the terminator. The zero padding in the format keeps small values at
		// full width, so the result is always 64 characters, comparable with the lists below.
		char text[9];
		snprintf(text, sizeof(text), "%08x", value);
		hex += text;
	}
	return hex;
}


// One resource as a test expects it. type is the four-character code as text, which code()
// converts. A null sha leaves the contents unchecked and compares only type, ID, name and size.
struct Expected {
	const char*	type;
	int32		id;
	const char*	name;
	size_t		size;
	const char*	sha;
};

// The order matters: expect_resources() walks the list by index, so an entry has to stand where
// the file has it. There are 16 entries, a number the ELF test builds on.
const Expected kR5Resources[] = {
	{ "APPF", 1, "BEOS:APP_FLAGS", 4,
		"df3f619804a92fdb4057192dc43dd748ea778adc52bc498ce80524c014b81119" },
	{ "APPV", 1, "BEOS:APP_VERSION", 680,
		"1ead2a44b2b6b223b629bc6ac170e95dcc6761e07fc24e50bd3d7b59b2e4723b" },
	{ "BBMP", 0, "online", 1299,
		"bb6c361e324779adfef168fe5abad0e238ee531f76cf57d8230bc2a41a9e212a" },
	{ "BBMP", 1, "online_d", 1299,
		"096ded19d73e0bb6176093a83e7ce7348b2590dc8dd487f17c8a782af9c59ce3" },
	{ "BBMP", 2, "busy", 1299,
		"015dfa9e3379ec66abd00780a70d45d837d4c32f2ecb17df8263dfb5dfb78301" },
	{ "BBMP", 3, "busy_d", 1299,
		"0f0cbf7fe425e4db858e647e7bc083fe3c8496e0bfa5f81f70247ebe44b818a4" },
	{ "BBMP", 4, "invisible", 1299,
		"b824bd658bd19e2e553de7ab2ff5b80338f4f9f35e679cf0e5acfef1751fa2f1" },
	{ "BBMP", 5, "invisible_d", 1299,
		"e3bcc04984a2d50109c0fa42ba6883c61364df661eb7035d7a2e7c271d3c51ec" },
	{ "BBMP", 6, "offline", 1299,
		"460ed9bb4c284865f5e0fe4e23b92fc5b1dc7dd3d7e963864c9c8cc1fa4b3263" },
	{ "BBMP", 7, "offline_d", 1299,
		"21be5263bdcafa861a5f40481b3a692879d403daeff97842fbc53ad866554338" },
	{ "BBMP", 8, "logo", 30603,
		"1324470d78a16e630f91362e6009b1d1f3bc9f62a5d611b64ba560ef68bffcec" },
	{ "BBMP", 9, "profil", 9363,
		"58d712d144c4591389d3e845beb4ab2ed59db2ae22520ba8395e0ac3a3ca6217" },
	{ "ICON", 101, "BEOS:L:STD_ICON", 1024,
		"b2835a9511ca6f7eba35a36fdd234bd66eb4f23a611c53ebb05ab19544b0b83a" },
	{ "MICN", 101, "BEOS:M:STD_ICON", 256,
		"3179da44ebc2f9576c9c930d724f052cb49a61d42bea9afb16a9544b8a391c4f" },
	{ "MIMS", 1, "BEOS:APP_SIG", 25,
		"e2164a713b9c7fcd100d6022221335fe1c095caee14691dd419fa8473765c98e" },
	{ "MSGG", 1, "BEOS:FILE_TYPES", 18,
		"2399dd3199de36e33fba664c611ea560e3423da44d90588a40b411d041defd2b" },
};


// Gives the same number as a multi-character literal, first character highest: "BBMP" becomes
// 0x42424D50, equal to 'BBMP'. The uint8 casts keep a character above 0x7f from spreading its sign
// into the other bytes. The text needs at least four characters.
type_code
code(const char* text)
{
	return type_code(uint8(text[0])) << 24 | type_code(uint8(text[1])) << 16
		| type_code(uint8(text[2])) << 8 | type_code(uint8(text[3]));
}


std::vector<Expected>
r5_resources()
{
	return std::vector<Expected>(std::begin(kR5Resources),
		std::end(kR5Resources));
}


// Checks the resources in index order against the list.
void
expect_resources(BResources& resources, const std::vector<Expected>& list)
{
	// After the loop this equals the length of the list, so the last check asks for one resource
	// too many and catches extra entries in the file.
	int32 index = 0;
	type_code type;
	int32 id;
	const char* name;
	size_t size;
	for (const Expected& expected : list) {
		SCOPED_TRACE(std::string(expected.type) + " " + expected.name);
		// A failed ASSERT leaves only this helper, and the calling test goes on. Stopping here
		// matters because the outputs would not describe the expected resource.
		ASSERT_TRUE(resources.GetResourceInfo(index++, &type, &id, &name,
			&size));
		EXPECT_EQ(type, code(expected.type));
		EXPECT_EQ(id, expected.id);
		EXPECT_STREQ(name, expected.name);
		EXPECT_EQ(size, expected.size);
		// Loading goes by the type and ID the file reported, not by the expected ones, so a
		// mismatch there shows up in the data as well.
		std::string data = LoadedData(resources, type, id);
		EXPECT_EQ(data.size(), expected.size);
		if (expected.sha != nullptr) {
			EXPECT_EQ(sha256(data), expected.sha);
		}
	}
	EXPECT_FALSE(resources.GetResourceInfo(index, &type, &id, &name, &size));
}


// Holds the temporary directory and the one BFile that SetToBytes() uses again for each file.
// Members outlive the locals of a test body, so a BResources declared there is destroyed before
// the file it was set to.
class ResourcesReadTest : public ::testing::Test {
protected:
	// Writes bytes to a fresh file and sets resources to it.
	status_t SetToBytes(const std::string& bytes, BResources& resources)
	{
		// The counter gives each call a new name, so a damaged file never overwrites an earlier
		// one that may still be open.
		std::string path = fDir.Join("file" + std::to_string(fFiles++));
		WriteFile(path, bytes);
		// Read-only is enough, as these tests change nothing through fFile. A later call points
		// the same object at another file, so resources set earlier should no longer be used by
		// then.
		fFile.SetTo(path.c_str(), B_READ_ONLY);
		return resources.SetTo(&fFile);
	}

	int32 Count(BResources& resources)
	{
		// Indices run without gaps from 0, so the first one that fails is the count. The casts on
		// the null pointers select the overload that looks up by index.
		int32 count = 0;
		while (resources.GetResourceInfo(count, (type_code*)NULL,
				(int32*)NULL, (const char**)NULL, (size_t*)NULL)) {
			count++;
		}
		return count;
	}

	ScopedTempDir	fDir;
	BFile			fFile;
	int				fFiles = 0;
};


// The same reads on a file in each format.
class ResourcesFormatTest : public ResourcesReadTest,
	public ::testing::WithParamInterface<ResourceFileFormat> {
protected:
	// Sets resources to a file with the resources of x86File in the
	// format of the test.
	status_t SetToFormat(const std::string& x86File, BResources& resources)
	{
		// The reference data exists only in the x86 format. Converting it means one list of
		// expected values serves every format.
		return SetToBytes(InFormat(GetParam(), x86File), resources);
	}
};

}	// namespace


// The lambda makes the format's name the suffix of each test. Names must be unique and contain
// only characters that googletest accepts.
INSTANTIATE_TEST_SUITE_P(Formats, ResourcesFormatTest,
	::testing::Values(kX86File, kPowerPcFile, kPefFile),
	[](const auto& info) { return std::string(info.param.name); });


TEST_P(ResourcesFormatTest, R5ResourceFile)
{
	std::string path = TestDataPath("r5-app.rsrc");
	if (path.empty())
		GTEST_SKIP() << WhyNoTestData();
	BResources resources;
	ASSERT_EQ(SetToFormat(ReadFile(path), resources), B_OK);
	expect_resources(resources, r5_resources());
	// Contents are the same in all formats, so this is the one check here that tells the byte
	// orders apart.
	EXPECT_EQ(resources.IsBigEndian(), GetParam().order == ByteOrder::big);
}


TEST_F(ResourcesReadTest, R5ElfHoldsTheSameResourcesAndItsType)
{
	std::string elfPath = TestDataPath("r5-app.elf");
	std::string rsrcPath = TestDataPath("r5-app.rsrc");
	if (elfPath.empty() || rsrcPath.empty())
		GTEST_SKIP() << WhyNoTestData();
	BFile elfFile(elfPath.c_str(), B_READ_ONLY);
	BResources elf(&elfFile);
	ASSERT_EQ(elf.InitCheck(), B_OK);
	// The 16 resources of the list and one more, 'MIMS' with ID 2, which is checked below.
	EXPECT_EQ(Count(elf), 17);

	for (const Expected& expected : r5_resources()) {
		SCOPED_TRACE(expected.name);
		const char* name = nullptr;
		size_t size = 0;
		// Looked up by type and ID rather than by index, because the additional resource may shift
		// the positions.
		ASSERT_TRUE(elf.GetResourceInfo(code(expected.type), expected.id,
			&name, &size));
		EXPECT_STREQ(name, expected.name);
		EXPECT_EQ(sha256(LoadedData(elf, code(expected.type), expected.id)),
			expected.sha);
	}
	// The text has 34 characters. The length 35 takes in the terminating null byte, which is part
	// of the stored data.
	EXPECT_EQ(LoadedData(elf, 'MIMS', 2),
		std::string("application/x-vnd.Be-elfexecutable", 35));

	// Where the resources lie: after the ELF data, aligned to 4096.
	StrictResources strict;
	EXPECT_TRUE(StrictRead(ReadFile(elfPath), 0x50000, &strict));
}


TEST_P(ResourcesFormatTest, HaikuResourceFile)
{
	std::string path = TestDataPath("haiku-app.rsrc");
	if (path.empty())
		GTEST_SKIP() << WhyNoTestData();
	BResources resources;
	ASSERT_EQ(SetToFormat(ReadFile(path), resources), B_OK);
	// No hashes here, so only types, IDs, names, sizes and the order are compared.
	expect_resources(resources, {
		{ "MIMS", 1, "BEOS:APP_SIG", 28, nullptr },
		{ "APPF", 1, "BEOS:APP_FLAGS", 4, nullptr },
		{ "APPV", 1, "BEOS:APP_VERSION", 340, nullptr },
		{ "VICN", 101, "BEOS:ICON", 5625, nullptr } });
}


TEST_F(ResourcesReadTest, StrictReaderAcceptsTheReferenceFiles)
{
	for (const char* name : { "r5-app.rsrc", "haiku-app.rsrc" }) {
		std::string path = TestDataPath(name);
		if (path.empty())
			GTEST_SKIP() << WhyNoTestData();
		StrictResources strict;
		// The second argument is the offset at which the resources must begin, 4 for these
		// standalone x86 files.
		EXPECT_TRUE(StrictRead(ReadFile(path), 4, &strict)) << name;
	}
}


TEST_P(ResourcesFormatTest, LookUps)
{
	std::string path = TestDataPath("r5-app.rsrc");
	if (path.empty())
		GTEST_SKIP() << WhyNoTestData();
	BResources resources;
	ASSERT_EQ(SetToFormat(ReadFile(path), resources), B_OK);

	size_t size = 0;
	const void* byName = resources.LoadResource('BBMP', "logo", &size);
	ASSERT_NE(byName, nullptr);
	EXPECT_EQ(size, 30603u);
	// Equal pointers, not just equal bytes: the lookup by name and the one by ID have to return
	// the same loaded data.
	EXPECT_EQ(resources.LoadResource('BBMP', 8, NULL), byName)
		<< "one resource, one copy";
	EXPECT_EQ(resources.LoadResource('BBMP', "nothing", &size), nullptr);
	EXPECT_EQ(resources.LoadResource('BBMP', 99, &size), nullptr);
	// The cast picks the overload that takes a name. A null name matches nothing, not even an
	// unnamed resource.
	EXPECT_EQ(resources.LoadResource('BBMP', (const char*)NULL, &size),
		nullptr);
	EXPECT_TRUE(resources.HasResource('MIMS', "BEOS:APP_SIG"));
	EXPECT_TRUE(resources.HasResource('MIMS', 1));
	EXPECT_FALSE(resources.HasResource('MIMS', 2));

	int32 id = -1;
	const char* name = nullptr;
	// The second argument is an index among the resources of this type, not an ID. The ten bitmaps
	// have IDs 0 to 9 in file order, so here both are 3, and index 10 is past the last.
	EXPECT_TRUE(resources.GetResourceInfo('BBMP', int32(3), &id, &name,
		&size));
	EXPECT_EQ(id, 3);
	EXPECT_STREQ(name, "busy_d");
	EXPECT_FALSE(resources.GetResourceInfo('BBMP', int32(10), &id, &name,
		&size));
	EXPECT_TRUE(resources.GetResourceInfo('BBMP', "profil", &id, &size));
	EXPECT_EQ(id, 9);
	type_code type = 0;
	// The reverse lookup, from the data pointer to its resource. It needs the very pointer that
	// LoadResource() returned.
	EXPECT_TRUE(resources.GetResourceInfo(byName, &type, &id, &size, &name));
	EXPECT_EQ(type, type_code('BBMP'));
	EXPECT_STREQ(name, "logo");

	// A part of a resource: the flattened message of a bitmap begins with
	// the message magic.
	char part[4];
	EXPECT_EQ(resources.ReadResource('BBMP', 0, part, 0, sizeof(part)), B_OK);
	EXPECT_EQ(std::string(part, 4), "1BOF");
	// The resource has 1299 bytes and 1298 + 4 is 1302, so the read would cross the end. It is
	// refused as a whole, not shortened to the one byte that exists.
	EXPECT_EQ(resources.ReadResource('BBMP', 0, part, 1298, 4), B_BAD_VALUE);
	EXPECT_EQ(resources.ReadResource('BBMP', 0, part, -1, 1), B_BAD_VALUE);
}


TEST_F(ResourcesReadTest, FilesWithoutResources)
{
	BResources resources;
	EXPECT_EQ(resources.InitCheck(), B_NO_INIT);
	EXPECT_EQ(resources.AddResource('RAWT', 1, "x", 1), B_NO_INIT);
	EXPECT_EQ(resources.LoadResource('RAWT', 1, NULL), nullptr);
	EXPECT_EQ(resources.Sync(), B_NO_INIT);
	// File() returns a reference, so even without a file there must be an object to ask.
	EXPECT_EQ(resources.File().InitCheck(), B_NO_INIT);

	EXPECT_EQ(resources.SetTo(NULL), B_BAD_VALUE);
	BFile unopened;
	EXPECT_NE(resources.SetTo(&unopened), B_OK);

	// An empty file counts as one that has no resources yet, while a file with unknown contents is
	// an error.
	EXPECT_EQ(SetToBytes("", resources), B_OK) << "an empty file";
	EXPECT_EQ(Count(resources), 0);
	// The resources work on the caller's BFile itself and not on a copy, so it has to live as long
	// as they use it.
	EXPECT_EQ(&resources.File(), &fFile);

	EXPECT_EQ(SetToBytes("Just some text, no resources.\n", resources),
		B_BAD_DATA);
	// The failed SetTo() replaces the good state left by the empty file.
	EXPECT_EQ(resources.InitCheck(), B_BAD_DATA);
	// Two bytes are too few for even one 32-bit word, yet the file is not empty, so it is an
	// error.
	EXPECT_EQ(SetToBytes("RS", resources), B_BAD_DATA);

	// Our own executable: an ELF file with nothing appended.
	EXPECT_EQ(SetToBytes(ReadFile("/proc/self/exe"), resources), B_OK);
	EXPECT_EQ(Count(resources), 0);
}


namespace {

// A small file of our own making in a format, and the offsets of the
// words the damage cases change. The admin section is 0x644 bytes.
struct SmallFile {
	std::string	bytes;
	size_t		start;
	ByteOrder	order;

	SmallFile(const std::string& content, const ResourceFileFormat& format)
		:
		bytes(content),
		start(format.start),
		order(format.order)
	{
	}

	// The absolute offset of an offset in the resources.
	size_t At(size_t offset) const { return start + offset; }
	// The first index entry: 0x44 bytes of header, then 132 bytes before the entries. Its first
	// word is the data offset, the second the data size.
	size_t Entry0() const { return At(0x44 + 132); }
	size_t InfoOffsetWord() const { return At(0x44 + 120); }
	size_t InfoSizeWord() const { return At(0x44 + 124); }

	uint32 Get(size_t at) const
	{
		// Word() gets the bytes lowest first. A big-endian 00 00 06 44 is turned into 44 06 00 00
		// and read as 0x644.
		std::string word = bytes.substr(at, 4);
		if (order == ByteOrder::big)
			std::reverse(word.begin(), word.end());
		return Word(word, 0);
	}
	void Set(size_t at, uint32 value)
	{
		// Replaces four bytes by four, so no later offset moves.
		bytes.replace(at, 4, EncodeWord(value, order));
	}

	// Read from the bytes at each call, so a case that changes the offset or size word also moves
	// InfoStart() and InfoEnd(). Such changes have to come in the right order.
	size_t InfoStart() const { return At(Get(InfoOffsetWord())); }
	size_t InfoEnd() const { return InfoStart() + Get(InfoSizeWord()); }
	// The info table begins with the first block's type, then the first
	// info: its ID, its index, its name size.
	size_t FirstInfo() const { return InfoStart() + 4; }

	void FixChecksum()
	{
		// The table ends with two words, the checksum and the terminator, so the checksum lies 8
		// bytes before the end and covers all that precedes it. Call this last, after any change
		// to the table or its size. Otherwise the reader would reject the file for its checksum
		// and the intended damage would go untested.
		size_t at = InfoEnd() - 8;
		Set(at, ResourceChecksum(bytes, InfoStart(), at));
	}
};


// Makes a file with three resources, the last without a name, and returns its bytes. The inner
// block matters: nothing calls Sync(), so the resources are written when the BResources is
// destroyed, which must happen before the file is read back.
std::string
make_small_file(const std::string& path)
{
	{
		BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
		BResources resources(&file, true);
		EXPECT_EQ(resources.AddResource('RAWT', 1, "aaaa", 4, "one"), B_OK);
		EXPECT_EQ(resources.AddResource('RAWT', 2, "bbbbbb", 6, "two"), B_OK);
		EXPECT_EQ(resources.AddResource('TEXT', 5, "c", 1), B_OK);
	}
	return ReadFile(path);
}

}	// namespace


TEST_P(ResourcesFormatTest, DamagedFilesAreRejectedOrReadTolerantly)
{
	// Undamaged original, converted once. Each case works on its own copy.
	const SmallFile base(InFormat(GetParam(),
		make_small_file(fDir.Join("base"))), GetParam());

	// damage changes the copy in place, status is what SetTo() must return, and count is looked at
	// only when that is B_OK.
	struct Case {
		const char*	what;
		std::function<void(SmallFile&)> damage;
		status_t	status;
		int32		count;
	};
	const Case cases[] = {
		{ "intact", [](SmallFile&) {}, B_OK, 3 },
		{ "resources magic", [](SmallFile& f) { f.Set(f.At(0), 0); },
			B_BAD_DATA, 0 },
		{ "resources magic in the other byte order",
			[](SmallFile& f) {
				std::reverse(f.bytes.begin() + f.At(0),
					f.bytes.begin() + f.At(4)); },
			B_BAD_DATA, 0 },
		{ "count too high", [](SmallFile& f) { f.Set(f.At(4), 1000); },
			B_OK, 3 },
		{ "count zero", [](SmallFile& f) { f.Set(f.At(4), 0); }, B_OK, 3 },
		{ "index section past the file",
			[](SmallFile& f) { f.Set(f.At(0x44 + 4), 0x7fffffff); },
			B_BAD_DATA, 0 },
		{ "data offset past the file",
			[](SmallFile& f) { f.Set(f.Entry0(), 0xfffffff0); },
			B_BAD_DATA, 0 },
		{ "data size past the file",
			[](SmallFile& f) { f.Set(f.Entry0() + 4, 0x10000); },
			B_BAD_DATA, 0 },
		{ "data size wrapping around",
			[](SmallFile& f) { f.Set(f.Entry0() + 4, 0xffffffff); },
			B_BAD_DATA, 0 },
		{ "info table past the file",
			[](SmallFile& f) { f.Set(f.InfoOffsetWord(), 0xffff0000); },
			B_BAD_DATA, 0 },
		{ "info table size past the file",
			[](SmallFile& f) { f.Set(f.InfoSizeWord(), 0x100000); },
			B_BAD_DATA, 0 },
		{ "wrong checksum",
			[](SmallFile& f) {
				size_t at = f.InfoEnd() - 8;
				f.Set(at, f.Get(at) + 1); },
			B_BAD_DATA, 0 },
		{ "table without checksum and terminator",
			[](SmallFile& f) {
				// The info table is the last thing in the file, so cutting 8 bytes off the file
				// removes exactly the checksum and the terminator. The size word shrinks by the
				// same 8, and the table is then accepted without them.
				f.Set(f.InfoSizeWord(), f.Get(f.InfoSizeWord()) - 8);
				f.bytes.resize(f.bytes.size() - 8); },
			B_OK, 3 },
		{ "info for index 0",
			[](SmallFile& f) { f.Set(f.FirstInfo() + 4, 0); f.FixChecksum(); },
			B_OK, 2 },
		{ "info for an index past the entries",
			[](SmallFile& f) {
				// Indices in the infos start at 1 and there are three entries, so 99 matches none.
				// The entry that loses its info is dropped and two remain.
				f.Set(f.FirstInfo() + 4, 99); f.FixChecksum(); },
			B_OK, 2 },
		{ "two infos for one index",
			[](SmallFile& f) {
				// The second info follows the first: 10 bytes and "one".
				f.Set(f.FirstInfo() + 14 + 4, 1); f.FixChecksum(); },
			B_OK, 2 },
		{ "name running past the table",
			[](SmallFile& f) {
				// Both bytes of the name size become 0xff, which reads as 65535 in either byte
				// order, far more than the table holds.
				f.bytes[f.FirstInfo() + 8] = '\xff';
				f.bytes[f.FirstInfo() + 9] = '\xff';
				f.FixChecksum(); },
			B_BAD_DATA, 0 },
		{ "empty blocks before the first",
			[](SmallFile& f) {
				// Each block is 4 bytes of type and 8 bytes of 0xff that end it with no info
				// inside, so 100 of them add 1200 bytes.
				std::string blocks;
				for (int i = 0; i < 100; i++)
					blocks += std::string("WTAR") + std::string(8, '\xff');
				// Nothing follows the table, so inserting here shifts no other section. The size
				// must grow before FixChecksum(), which finds the checksum through it.
				f.bytes.insert(f.InfoStart(), blocks);
				f.Set(f.InfoSizeWord(),
					f.Get(f.InfoSizeWord()) + uint32(blocks.size()));
				f.FixChecksum(); },
			B_OK, 3 },
		{ "cut in the data",
			[](SmallFile& f) { f.bytes.resize(f.At(0x7ac)); }, B_BAD_DATA, 0 },
		{ "cut in the index", [](SmallFile& f) { f.bytes.resize(f.At(96)); },
			B_BAD_DATA, 0 },
	};

	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		SmallFile damaged = base;
		test.damage(damaged);
		// Declared inside the loop so that it is gone before the next case sets fFile to another
		// file.
		BResources resources;
		ASSERT_EQ(SetToBytes(damaged.bytes, resources), test.status);
		if (test.status != B_OK)
			continue;
		EXPECT_EQ(Count(resources), test.count);
		// With only two resources left, 'RAWT' 2 may be the one that was dropped, so its data is
		// checked only when all three survive.
		if (test.count == 3) {
			EXPECT_EQ(LoadedData(resources, 'RAWT', 2), "bbbbbb");
		}
	}
}


namespace {

// The smallest ELF file of either class: the header and one program
// header describing the first 0x100 bytes, aligned to 0x1000.
std::string
make_elf(bool is64)
{
	// All fields not set below stay zero. That includes the upper halves of the 64-bit fields, of
	// which SetWord() writes only the lower 32 bits.
	std::string elf(0x100, '\0');
	elf[0] = 0x7f;
	elf[1] = 'E';
	elf[2] = 'L';
	elf[3] = 'F';
	// The class byte: 2 for 64-bit files, 1 for 32-bit ones. The next byte marks little-endian
	// data, which is why set16 stores the low byte first.
	elf[4] = is64 ? 2 : 1;
	elf[5] = 1;
	elf[6] = 1;
	auto set16 = [&](size_t at, uint16_t value) {
		elf[at] = char(value);
		elf[at + 1] = char(value >> 8);
	};
	if (is64) {
		SetWord(elf, 32, 64);			// e_phoff
		set16(54, 56);					// e_phentsize
		set16(56, 1);					// e_phnum
		SetWord(elf, 64 + 8, 0);		// p_offset
		SetWord(elf, 64 + 32, 0x100);	// p_filesz
		SetWord(elf, 64 + 48, 0x1000);	// p_align
	} else {
		// The same fields in the same order as above, at their 32-bit offsets. The program header
		// follows the 52-byte ELF header and is 32 bytes long.
		SetWord(elf, 28, 52);
		set16(42, 32);
		set16(44, 1);
		SetWord(elf, 52 + 4, 0);
		SetWord(elf, 52 + 16, 0x100);
		SetWord(elf, 52 + 28, 0x1000);
	}
	return elf;
}

}	// namespace


TEST_F(ResourcesReadTest, ElfFilesOfBothClasses)
{
	for (bool is64 : { false, true }) {
		SCOPED_TRACE(is64 ? "ELF64" : "ELF32");
		const std::string elf = make_elf(is64);
		std::string path = fDir.Join(is64 ? "elf64" : "elf32");
		WriteFile(path, elf);
		{
			BFile source(fDir.Join("base").c_str(),
				B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
			BResources resources(&source, true);
			ASSERT_EQ(resources.AddResource('RAWT', 7, "seven", 5, "7"), B_OK);
			// Opened without B_ERASE_FILE, because WriteTo() has to find the ELF data in order to
			// append after it.
			BFile target(path.c_str(), B_READ_WRITE);
			ASSERT_EQ(resources.WriteTo(&target), B_OK);
		}

		// The ELF data stays, zeros fill up to the alignment, the
		// resources follow.
		std::string bytes = ReadFile(path);
		EXPECT_TRUE(bytes.substr(0, 0x100) == elf);
		EXPECT_TRUE(bytes.substr(0x100, 0x1000 - 0x100)
			== std::string(0x1000 - 0x100, '\0'));
		StrictResources strict;
		// The ELF data ends at 0x100, and rounding up to the alignment of 0x1000 gives the start
		// of the resources.
		ASSERT_TRUE(StrictRead(bytes, 0x1000, &strict));
		ASSERT_EQ(strict.resources.size(), 1u);
		EXPECT_EQ(strict.resources[0].data, "seven");

		BResources resources;
		ASSERT_EQ(SetToBytes(bytes, resources), B_OK);
		EXPECT_EQ(LoadedData(resources, 'RAWT', 7), "seven");

		// Damaged headers are errors, never reads outside the file.
		const size_t phnum = is64 ? 56 : 44;
		// These offsets repeat the ones in make_elf() and must change along with them.
		const size_t filesz = is64 ? 64 + 32 : 52 + 16;
		const size_t align = is64 ? 64 + 48 : 52 + 28;
		std::string damaged = bytes;
		// 65535 program headers would take over 2 MB in either class, far more than this file of a
		// few kilobytes.
		damaged[phnum] = '\xff';
		damaged[phnum + 1] = '\xff';
		EXPECT_EQ(SetToBytes(damaged, resources), B_BAD_DATA);
		damaged = bytes;
		SetWord(damaged, filesz, 0x7fffffff);
		EXPECT_EQ(SetToBytes(damaged, resources), B_BAD_DATA);
		// Alignments no linker writes: too large, or not a power of two.
		for (uint32 alignment : { 0x40000000u, 0x800000u, 0x3000u }) {
			damaged = bytes;
			SetWord(damaged, align, alignment);
			EXPECT_EQ(SetToBytes(damaged, resources), B_BAD_DATA)
				<< alignment;
		}
		damaged = bytes;
		SetWord(damaged, align, 0x200000);
		// The reader now expects the resources at 0x200000, past the end of the file. The ones at
		// 0x1000 are not searched for, so the file counts as having none.
		EXPECT_EQ(SetToBytes(damaged, resources), B_OK)
			<< "resources beyond the file: none";
		EXPECT_EQ(Count(resources), 0);
		// 40 bytes are less than the ELF header of either class, 52 or 64 bytes.
		EXPECT_EQ(SetToBytes(bytes.substr(0, 40), resources), B_BAD_DATA);

		// The padding up to a large alignment is a hole in the file, not
		// written zeros.
		std::string aligned = elf;
		SetWord(aligned, align, 0x200000);
		const std::string alignedPath = path + "-aligned";
		WriteFile(alignedPath, aligned);
		{
			BFile source(fDir.Join("base").c_str(),
				B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
			BResources base(&source, true);
			ASSERT_EQ(base.AddResource('RAWT', 7, "seven", 5, "7"), B_OK);
			BFile target(alignedPath.c_str(), B_READ_WRITE);
			ASSERT_EQ(base.WriteTo(&target), B_OK);
		}
		struct stat info;
		ASSERT_EQ(stat(alignedPath.c_str(), &info), 0);
		EXPECT_GT(info.st_size, 0x200000);
		// st_blocks counts units of 512 bytes that are really allocated. The size is over 2 MB,
		// but less than 256 KB may be in use, which needs a file system with sparse files under
		// the temporary directory.
		EXPECT_LT(info.st_blocks * 512, 256 * 1024);
		ASSERT_TRUE(StrictRead(ReadFile(alignedPath), 0x200000, &strict));
		EXPECT_EQ(strict.resources[0].data, "seven");
	}
}
