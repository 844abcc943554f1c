// The flattened form: exact bytes for hand-checked messages, round trips,
// the reference files of the original platform, and damaged input.
#include <Message.h>

#include <DataIO.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "common/TestSupport.h"

// The largest single allocation since the last reset: a reader that trusts
// a count or size of damaged input shows up here, even where the system
// would hand out the memory lazily. (GCC takes the free() in the replaced
// operator delete, once inlined, for a mismatch with new.)
#if defined(__GNUC__) && !defined(__clang__)
#	pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Atomic because any thread may allocate, and constant-initialized, so allocations made before
// main() find it ready.
static std::atomic<size_t> sLargestAllocation{0};

void*
operator new(size_t size)
{
	size_t largest = sLargestAllocation.load();
	// A failed exchange loads the current value into largest and the condition is tested again.
	// With 100 stored and a size of 300, another thread storing 500 first makes the exchange fail,
	// largest becomes 500 and the loop ends.
	while (size > largest
		&& !sLargestAllocation.compare_exchange_weak(largest, size)) {
	}
	// malloc(0) may return null, but operator new has to return a real pointer even for size 0.
	if (void* memory = malloc(size > 0 ? size : 1))
		return memory;
	throw std::bad_alloc();
}


// Has to release with free(), as the replaced operator new takes its memory from malloc().
void
operator delete(void* memory) noexcept
{
	free(memory);
}


void
operator delete(void* memory, size_t) noexcept
{
	free(memory);
}


namespace {

// Damaged input of a few hundred kilobytes at most never needs more.
constexpr size_t kAllocationBound = 1 << 20;

using Bytes = std::vector<uint8>;

// Lets a test write bytes as spaced hex text: everything but hex digits is ignored, and the digits
// are taken in pairs, so "0b 52" becomes 0x0b, 0x52. An odd last digit is dropped.
Bytes
operator""_hex(const char* text, size_t length)
{
	Bytes bytes;
	std::string digits;
	for (size_t i = 0; i < length; i++) {
		if (isxdigit(static_cast<unsigned char>(text[i])))
			digits += text[i];
	}
	for (size_t i = 0; i + 1 < digits.size(); i += 2)
		bytes.push_back(uint8(std::stoi(digits.substr(i, 2), nullptr, 16)));
	return bytes;
}


Bytes
Flatten(const BMessage& message)
{
	ssize_t size = message.FlattenedSize();
	EXPECT_GT(size, 0);
	// A negative size is an error code; converted to size_t unchecked, it would ask for an
	// enormous vector.
	Bytes bytes(size_t(size > 0 ? size : 0));
	EXPECT_EQ(B_OK, message.Flatten(reinterpret_cast<char*>(bytes.data()),
		size));
	return bytes;
}


status_t
Unflatten(BMessage* message, const Bytes& bytes)
{
	// A heap copy of exactly the input, so that the address sanitizer sees
	// any read past its end.
	std::vector<char> exact(bytes.begin(), bytes.end());
	// data() of an empty vector may be null, so empty input is passed as a valid pointer with
	// length 0.
	return message->Unflatten(exact.empty() ? "" : exact.data(),
		ssize_t(exact.size()));
}


// #pragma mark - building input by hand


void
Put32(Bytes* out, uint32 value)
{
	// Low byte first, whatever the byte order of the machine.
	for (int i = 0; i < 4; i++)
		out->push_back(uint8(value >> (8 * i)));
}


// Adds up the bytes as big-endian 32-bit words, wrapping on overflow, and then the last one to
// three bytes as one shorter number. For the header of an empty message, bytes 8 to 16 are 12 00
// 00 00, 00 00 00 00 and 01, which gives 0x12000001.
uint32
Checksum(const uint8* bytes, size_t size)
{
	uint32 sum = 0;
	size_t i = 0;
	for (; i + 4 <= size; i += 4)
		sum += uint32(bytes[i]) << 24 | bytes[i + 1] << 16 | bytes[i + 2] << 8
			| bytes[i + 3];
	uint32 rest = 0;
	for (; i < size; i++)
		rest = rest << 8 | bytes[i];
	return sum + rest;
}


// A header for a message of bodySize bytes of fields and end byte, with
// extra header bytes (target token, reply information) as the flags say.
Bytes
Header(uint32 what, size_t bodySize, uint8 flags = 0x01,
	const Bytes& extra = {})
{
	Bytes header;
	// Written low byte first, this becomes 31 42 4f 46, the "1BOF" that MessagesIn() looks for.
	Put32(&header, 'FOB1');
	// Room for the checksum, which can only be computed once the rest of the header is there.
	Put32(&header, 0);
	Put32(&header, uint32(17 + extra.size() + bodySize));
	Put32(&header, what);
	header.push_back(flags);
	header.insert(header.end(), extra.begin(), extra.end());
	// Covers the header from the size word on, not the body. Tests can therefore damage fields
	// without upsetting the checksum, and NestedBytes() can write a header before its body exists.
	uint32 sum = Checksum(header.data() + 8, header.size() - 8);
	for (int i = 0; i < 4; i++)
		header[4 + i] = uint8(sum >> (8 * i));
	return header;
}


// Adds no end byte: it is part of body, so a test can leave it out or put something else there.
Bytes
Message(uint32 what, const Bytes& body, uint8 flags = 0x01,
	const Bytes& extra = {})
{
	Bytes message = Header(what, body.size(), flags, extra);
	message.insert(message.end(), body.begin(), body.end());
	return message;
}


// A field in the full form (int32 sizes), count written unless single.
Bytes
FullField(uint8 flags, type_code type, int32 count, uint32 size,
	const std::string& name, const Bytes& data)
{
	// Count and size are written as given and not compared with data, which lets tests state wrong
	// ones.
	Bytes field{ uint8(flags) };
	Put32(&field, type);
	if ((flags & 0x08) == 0)
		Put32(&field, uint32(count));
	Put32(&field, size);
	field.push_back(uint8(name.size()));
	field.insert(field.end(), name.begin(), name.end());
	field.insert(field.end(), data.begin(), data.end());
	return field;
}


Bytes
Concat(std::initializer_list<Bytes> parts)
{
	Bytes all;
	for (const Bytes& part : parts)
		all.insert(all.end(), part.begin(), part.end());
	return all;
}


// levels messages, each the single item of the field "m" of the one
// around it, written front to back without copying the inner levels once
// per level.
Bytes
NestedBytes(int levels)
{
	const Bytes innermost = Message(0, { 0 });
	// sizes[i] is the flattened size of a message with i levels inside it; the innermost one takes
	// 18 bytes.
	std::vector<size_t> sizes{ innermost.size() };
	for (int i = 0; i < levels; i++) {
		// An item is its 4-byte length and its data, rounded up to a multiple of 8. For the
		// innermost 18 bytes that is (4 + 18 + 7) & ~7 = 24.
		size_t padded = (4 + sizes.back() + 7) & ~size_t(7);
		// Header, flags, type, data size, name length, name, padded item and end byte. The first
		// level comes to 17 + 1 + 4 + 4 + 1 + 1 + 24 + 1 = 53 bytes.
		sizes.push_back(17 + 1 + 4 + 4 + 1 + 1 + padded + 1);
	}

	Bytes out;
	// Writes the opening part of each level from the outermost inwards. What closes a level has to
	// wait until everything inside it is written.
	for (int level = levels; level > 0; level--) {
		size_t inner = sizes[level - 1];
		size_t padded = (4 + inner + 7) & ~size_t(7);
		Bytes header = Header(0, sizes[level] - 17);
		out.insert(out.end(), header.begin(), header.end());
		// Valid and single, but neither mini nor fixed-size: a 4-byte data size follows the type,
		// and no count.
		out.push_back(0x09);
		Put32(&out, 'MSGG');
		Put32(&out, uint32(padded));
		out.push_back(1);
		out.push_back('m');
		Put32(&out, uint32(inner));
	}
	out.insert(out.end(), innermost.begin(), innermost.end());
	// Closes the levels from the inside out, each with the padding of its item and its end byte.
	// Level 1 gets 24 - 4 - 18 = 2 zero bytes before its end byte.
	for (int level = 1; level <= levels; level++) {
		size_t inner = sizes[level - 1];
		size_t padded = (4 + inner + 7) & ~size_t(7);
		out.insert(out.end(), padded - 4 - inner, 0);
		out.push_back(0);
	}
	return out;
}


// #pragma mark - the reference files


// Every flattened message in a file: where "1BOF" stands and the size
// word after it fits in the file.
std::vector<Bytes>
MessagesIn(const std::string& data)
{
	std::vector<Bytes> messages;
	// The search goes on one byte after each hit, not behind the message, so a message nested in
	// another would be listed as well.
	for (size_t at = data.find("1BOF"); at != std::string::npos;
			at = data.find("1BOF", at + 1)) {
		// The size word takes bytes 8 to 11 of a message, so fewer than 12 remaining bytes cannot
		// hold one.
		if (at + 12 > data.size())
			break;
		uint32 size;
		// The word may stand at any offset, hence memcpy. It is read in the machine's own byte
		// order, so this expects a little-endian machine.
		memcpy(&size, data.data() + at + 8, 4);
		if (size <= data.size() - at)
			messages.emplace_back(data.begin() + at, data.begin() + at + size);
	}
	return messages;
}


// The message with the padding of its variable-size items zeroed, as this
// platform writes it (the original left stray bytes there). Only for
// trusted input of the plain 17-byte header.
Bytes
WithZeroPadding(Bytes message)
{
	auto read32 = [&](size_t at) {
		uint32 value;
		memcpy(&value, message.data() + at, 4);
		return value;
	};
	size_t at = 17;
	// Walks the fields from the end of the header until a flags byte without the valid bit, which
	// the end byte is, or the end of the data.
	while (at < message.size() && (message[at] & 0x01) != 0) {
		// Bits as used here: 0x01 valid, 0x02 mini (one-byte count and sizes), 0x04 fixed-size
		// items, 0x08 single item without a count.
		uint8 flags = message[at];
		bool mini = (flags & 0x02) != 0;
		size_t word = mini ? 1 : 4;
		// Past the flags byte and the 4-byte type.
		at += 5;
		uint32 count = 1;
		if ((flags & 0x08) == 0) {
			count = mini ? message[at] : read32(at);
			at += word;
		}
		uint32 size = mini ? message[at] : read32(at);
		at += word;
		// Past the name's length byte and the name itself.
		at += 1 + message[at];
		size_t item = at;
		// Moves to the next field before the items are looked at, so the continue below can skip a
		// fixed-size field, whose items have no padding.
		at += size;
		if ((flags & 0x04) != 0)
			continue;
		for (uint32 i = 0; i < count; i++) {
			uint32 itemSize = read32(item);
			// For "BBitmap" with its nul, itemSize is 8 and padded is (4 + 8 + 7) & ~7 = 16, so
			// bytes 12 to 15 of the item are zeroed.
			size_t padded = (4 + itemSize + 7) & ~size_t(7);
			std::fill(message.begin() + item + 4 + itemSize,
				message.begin() + item + padded, 0);
			item += padded;
		}
	}
	return message;
}


class MessageR5FileTest : public testing::Test {
protected:
	// Skipping in SetUp() also keeps the test body from running, so the tests never see an empty
	// fMessages just because the data is not installed.
	void SetUp() override
	{
		std::string path = pelko_test::TestDataPath("r5-app.rsrc");
		if (path.empty())
			GTEST_SKIP() << pelko_test::WhyNoTestData();
		fMessages = MessagesIn(pelko_test::ReadFile(path));
	}

	std::vector<Bytes> fMessages;
};

}	// namespace


// #pragma mark - exact bytes


TEST(MessageFlattenTest, EmptyMessageIsTheEighteenBytesOfTheOriginal)
{
	BMessage message;
	EXPECT_EQ(18, message.FlattenedSize());
	EXPECT_EQ("31 42 4f 46 01 00 00 12 12 00 00 00 00 00 00 00 01 00"_hex,
		Flatten(message));
}


TEST(MessageFlattenTest, OneStringIsPaddedToEightInTheMiniForm)
{
	BMessage message;
	// The text and its nul are 8 bytes, 12 with the length word, padded to 16, which is the data
	// size 0x10 below.
	ASSERT_EQ(B_OK, message.AddString("class", "BBitmap"));
	// 46 bytes: the 17-byte header, the field (flags, type, size, name
	// length, name, 16 bytes of data), the end byte.
	EXPECT_EQ(Concat({ "31 42 4f 46 01 00 00 2e 2e 00 00 00 00 00 00 00 01"_hex,
		"0b 52 54 53 43 10 05 63 6c 61 73 73"_hex,
		"08 00 00 00 42 42 69 74 6d 61 70 00 00 00 00 00"_hex, "00"_hex }),
		Flatten(message));
}


TEST(MessageFlattenTest, MultiItemFixedFieldHasItsCountAndNoPadding)
{
	BMessage message('abcd');
	for (int32 value : { 1, 2, 3 })
		ASSERT_EQ(B_OK, message.AddInt32("n", value));
	Bytes bytes = Flatten(message);
	// The 9 bytes are flags, type (4), count, data size, name length and the one-letter name;
	// three int32 values make the 12.
	ASSERT_EQ(size_t(17 + 9 + 12 + 1), bytes.size());
	EXPECT_EQ("64 63 62 61"_hex, Bytes(bytes.begin() + 12, bytes.begin() + 16));
	EXPECT_EQ(Concat({ "07 47 4e 4f 4c 03 0c 01 6e"_hex,
		"01 00 00 00 02 00 00 00 03 00 00 00 00"_hex }),
		Bytes(bytes.begin() + 17, bytes.end()));
}


TEST(MessageFlattenTest, FieldsPastOneByteSizesUseTheFullForm)
{
	struct Case {
		size_t	items;
		size_t	itemSize;
		uint8	flags;		// of the flattened field
	};
	// Fixed-size int8 items: data size and count both decide.
	const Case cases[] = {
		{ 255, 1, 0x07 },	// both fit in a byte: mini
		{ 256, 1, 0x05 },	// 256 items: full
		{ 1, 255, 0x0f },	// one item of 255 bytes: mini, single
		{ 1, 256, 0x0d },	// one item of 256 bytes: full, single
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(testing::Message() << test.items << " x "
			<< test.itemSize);
		BMessage message;
		Bytes item(test.itemSize, 0x5a);
		for (size_t i = 0; i < test.items; i++) {
			ASSERT_EQ(B_OK, message.AddData("d", B_RAW_TYPE, item.data(),
				ssize_t(item.size())));
		}
		Bytes bytes = Flatten(message);
		EXPECT_EQ(test.flags, bytes[17]);
		bool mini = (test.flags & 0x02) != 0;
		bool single = (test.flags & 0x08) != 0;
		// Despite its name this is in bytes: the data size, and the count unless the field is
		// single. For 256 items of one byte it is 4 * 2 = 8, and the message has 17 + 1 + 4 + 8 +
		// 2 + 256 + 1 = 289 bytes.
		size_t sizeWords = (mini ? 1 : 4) * (single ? 1 : 2);
		EXPECT_EQ(17 + 1 + 4 + sizeWords + 2 + test.items * test.itemSize + 1,
			bytes.size());
	}

	// A variable-size string of 300 bytes: full form, padded.
	BMessage message;
	ASSERT_EQ(B_OK, message.AddString("s", std::string(299, 'x').c_str()));
	Bytes bytes = Flatten(message);
	EXPECT_EQ(0x09, bytes[17]);
	// The data size follows the flags at 17 and the type at 18 to 21. 4 + 300 is 304, already a
	// multiple of 8, or 0x130.
	EXPECT_EQ("30 01 00 00"_hex, Bytes(bytes.begin() + 22, bytes.begin() + 26));
}


TEST(MessageFlattenTest, EveryTypeSurvivesARoundTrip)
{
	BMessage inner('innr');
	ASSERT_EQ(B_OK, inner.AddString("text", "inside"));

	BMessage message('full');
	ASSERT_EQ(B_OK, message.AddRect("rect", BRect(1, 2, 3, 4)));
	ASSERT_EQ(B_OK, message.AddPoint("point", BPoint(5.5f, -6)));
	ASSERT_EQ(B_OK, message.AddString("string", "one"));
	ASSERT_EQ(B_OK, message.AddString("string", ""));
	ASSERT_EQ(B_OK, message.AddInt8("int8", -8));
	ASSERT_EQ(B_OK, message.AddInt16("int16", -16));
	ASSERT_EQ(B_OK, message.AddInt32("int32", INT32_MIN));
	ASSERT_EQ(B_OK, message.AddInt64("int64", INT64_MAX));
	ASSERT_EQ(B_OK, message.AddBool("bool", true));
	ASSERT_EQ(B_OK, message.AddFloat("float", 0.25f));
	ASSERT_EQ(B_OK, message.AddDouble("double", -1e300));
	ASSERT_EQ(B_OK, message.AddPointer("pointer", &message));
	ASSERT_EQ(B_OK, message.AddMessage("message", &inner));
	// The last argument makes the field variable-size, so that items of 3 and 0 bytes can share
	// it.
	ASSERT_EQ(B_OK, message.AddData("raw", B_RAW_TYPE, "\0\1\2", 3, false));
	ASSERT_EQ(B_OK, message.AddData("raw", B_RAW_TYPE, "", 0, false));
	ASSERT_EQ(B_OK, message.AddData("mime", B_MIME_STRING_TYPE, "a/b", 4));

	BMessage read;
	ASSERT_EQ(B_OK, Unflatten(&read, Flatten(message)));
	// Equal bytes show that nothing was lost between the two forms; the checks below show that the
	// values themselves are right.
	EXPECT_EQ(Flatten(message), Flatten(read));

	EXPECT_EQ('full', read.what);
	EXPECT_EQ(BRect(1, 2, 3, 4), read.FindRect("rect"));
	EXPECT_EQ(BPoint(5.5f, -6), read.FindPoint("point"));
	EXPECT_STREQ("one", read.FindString("string"));
	EXPECT_STREQ("", read.FindString("string", 1));
	EXPECT_EQ(-8, read.FindInt8("int8"));
	EXPECT_EQ(-16, read.FindInt16("int16"));
	EXPECT_EQ(INT32_MIN, read.FindInt32("int32"));
	EXPECT_EQ(INT64_MAX, read.FindInt64("int64"));
	EXPECT_TRUE(read.FindBool("bool"));
	EXPECT_EQ(0.25f, read.FindFloat("float"));
	EXPECT_EQ(-1e300, read.FindDouble("double"));
	void* pointer = nullptr;
	EXPECT_EQ(B_OK, read.FindPointer("pointer", &pointer));
	EXPECT_EQ(&message, pointer);
	BMessage readInner;
	ASSERT_EQ(B_OK, read.FindMessage("message", &readInner));
	EXPECT_EQ('innr', readInner.what);
	EXPECT_STREQ("inside", readInner.FindString("text"));
	const void* data;
	ssize_t size;
	ASSERT_EQ(B_OK, read.FindData("raw", B_RAW_TYPE, 0, &data, &size));
	EXPECT_EQ(0, memcmp("\0\1\2", data, 3));
	EXPECT_EQ(3, size);
	ASSERT_EQ(B_OK, read.FindData("raw", B_RAW_TYPE, 1, &data, &size));
	EXPECT_EQ(0, size);

	// Starts as the opposite of what is expected, so a GetInfo() that leaves it untouched is
	// noticed.
	bool fixedSize = true;
	type_code type;
	ASSERT_EQ(B_OK, read.GetInfo("raw", &type, &fixedSize));
	EXPECT_FALSE(fixedSize);
	ASSERT_EQ(B_OK, read.GetInfo("mime", &type, &fixedSize));
	EXPECT_TRUE(fixedSize);
	EXPECT_EQ(B_MIME_STRING_TYPE, type);
}


TEST(MessageFlattenTest, StreamsCarryTheSameBytesAndReadNoFurther)
{
	BMessage message('strm');
	ASSERT_EQ(B_OK, message.AddString("name", "value"));
	Bytes bytes = Flatten(message);

	BMallocIO out;
	ssize_t written = 0;
	ASSERT_EQ(B_OK, message.Flatten(&out, &written));
	EXPECT_EQ(ssize_t(bytes.size()), written);
	ASSERT_EQ(bytes.size(), out.BufferLength());
	EXPECT_EQ(0, memcmp(bytes.data(), out.Buffer(), bytes.size()));

	// Bytes after the message belong to whoever reads next.
	Bytes followed = Concat({ bytes, "de ad"_hex });
	BMemoryIO in(followed.data(), followed.size());
	BMessage read;
	ASSERT_EQ(B_OK, read.Unflatten(&in));
	// The reader has to stop where the size word says, not at the end of the stream.
	EXPECT_EQ(off_t(bytes.size()), in.Position());
	EXPECT_STREQ("value", read.FindString("name"));
}


TEST(MessageFlattenTest, UnboundedFormTrustsTheSizeWord)
{
	BMessage message('trst');
	ASSERT_EQ(B_OK, message.AddInt32("n", 7));
	Bytes bytes = Concat({ Flatten(message), Bytes(32, 0xee) });
	BMessage read;
	ASSERT_EQ(B_OK, read.Unflatten(reinterpret_cast<const char*>(bytes.data())));
	EXPECT_EQ(7, read.FindInt32("n"));

	// Even without a length to check against, the first word still has to be right.
	bytes[0] = 'X';
	EXPECT_EQ(B_BAD_DATA,
		read.Unflatten(reinterpret_cast<const char*>(bytes.data())));
}


TEST(MessageFlattenTest, TargetAndReplyInformationAreSkipped)
{
	Bytes extra;
	Put32(&extra, 42);							// target token
	for (uint32 word : { 1u, 2u, 3u })			// reply port, token, team
		Put32(&extra, word);
	extra.insert(extra.end(), { 1, 0, 0, 1 });	// the four reply flags
	Bytes field = "0f 47 4e 4f 4c 04 01 6e 09 00 00 00"_hex;
	// Flags 0x07 announce both the target and the reply information: 4 + 12 + 4 = 20 extra bytes
	// between the plain header and the first field.
	Bytes input = Message('rply', Concat({ field, { 0 } }), 0x07, extra);

	BMessage read;
	ASSERT_EQ(B_OK, Unflatten(&read, input));
	EXPECT_EQ('rply', read.what);
	EXPECT_EQ(9, read.FindInt32("n"));
	// This program writes the plain 17-byte header.
	Bytes again = Flatten(read);
	EXPECT_EQ(0x01, again[16]);
	EXPECT_EQ(input.size() - extra.size(), again.size());
}


// #pragma mark - the original's files


TEST_F(MessageR5FileTest, EveryMessageFlattensBackToItsBytes)
{
	// Ten archived bitmaps and the empty list of file types.
	ASSERT_EQ(11u, fMessages.size());
	for (const Bytes& original : fMessages) {
		SCOPED_TRACE(testing::Message() << original.size() << " bytes");
		BMessage message;
		ASSERT_EQ(B_OK, Unflatten(&message, original));
		EXPECT_EQ(WithZeroPadding(original), Flatten(message));
	}
}


TEST_F(MessageR5FileTest, ArchivedBitmapsHoldTheirFields)
{
	int bitmaps = 0;
	for (const Bytes& original : fMessages) {
		// Picks the bitmaps of one size; the count at the end makes sure that the loop did not
		// pass over all of them.
		if (original.size() != 1299)
			continue;
		bitmaps++;
		BMessage message;
		ASSERT_EQ(B_OK, Unflatten(&message, original));
		EXPECT_EQ(0u, message.what);
		EXPECT_STREQ("BBitmap", message.FindString("class"));
		EXPECT_EQ(BRect(0, 0, 17, 15), message.FindRect("_frame"));
		EXPECT_EQ(8200, message.FindInt32("_cspace"));
		EXPECT_EQ(1, message.FindInt32("_bmflags"));
		int32 rowBytes = message.FindInt32("_rowbytes");
		const void* data;
		ssize_t size;
		ASSERT_EQ(B_OK, message.FindData("_data", B_RAW_TYPE, &data, &size));
		// The frame includes its bottom edge, so 0 to 15 are 16 rows.
		EXPECT_EQ(rowBytes * 16, size);
		type_code type;
		bool fixedSize = false;
		ASSERT_EQ(B_OK, message.GetInfo("_data", &type, &fixedSize));
		EXPECT_TRUE(fixedSize);

		char* name;
		// The index counts from 0, so "_data" is the sixth field.
		ASSERT_EQ(B_OK, message.GetInfo(B_ANY_TYPE, 5, &name, &type));
		EXPECT_STREQ("_data", name);
	}
	EXPECT_EQ(8, bitmaps);
}


TEST_F(MessageR5FileTest, FileTypesIsTheEmptyMessage)
{
	const Bytes& fileTypes = fMessages.back();
	EXPECT_EQ("31 42 4f 46 01 00 00 12 12 00 00 00 00 00 00 00 01 00"_hex,
		fileTypes);
	BMessage message;
	ASSERT_EQ(B_OK, Unflatten(&message, fileTypes));
	EXPECT_TRUE(message.IsEmpty());
	EXPECT_EQ(fileTypes, Flatten(message));
}


TEST_F(MessageR5FileTest, EveryTruncationFailsAndLeavesTheMessageAlone)
{
	const Bytes& original = fMessages.front();
	// One message takes all the failed reads, so a single one that changed it would show in the
	// comparison at the end.
	BMessage message('keep');
	ASSERT_EQ(B_OK, message.AddString("mine", "yes"));
	const Bytes before = Flatten(message);

	for (size_t length = 0; length < original.size(); length++) {
		Bytes cut(original.begin(), original.begin() + length);
		ASSERT_EQ(B_BAD_DATA, Unflatten(&message, cut)) << length;
		BMemoryIO stream(cut.data(), cut.size());
		ASSERT_EQ(B_BAD_DATA, message.Unflatten(&stream)) << length;
	}
	EXPECT_EQ(before, Flatten(message));
}


// #pragma mark - damaged input


TEST(MessageFlattenTest, DamagedInputIsRejected)
{
	// A valid message to damage: one int32 field "n" (fixed, 3 items,
	// full form) and one string field "s".
	auto build = [](uint8 flagsN, uint32 countN, uint32 sizeN, uint8 nameN,
			const Bytes& dataN, const Bytes& stringItem,
			uint32 stringSize = 8) {
		// Built by hand rather than with FullField(), which always writes the true name length;
		// here a case may claim 200 for a one-letter name.
		Bytes n{ flagsN };
		Put32(&n, 'LONG');
		if ((flagsN & 0x08) == 0)
			Put32(&n, countN);
		Put32(&n, sizeN);
		n.push_back(nameN);
		n.push_back('n');
		n.insert(n.end(), dataN.begin(), dataN.end());
		Bytes s = FullField(0x09, 'CSTR', 1, stringSize, "s", stringItem);
		return Message('dmgd', Concat({ n, s, { 0 } }));
	};
	const Bytes three = "01 00 00 00 02 00 00 00 03 00 00 00"_hex;
	const Bytes abc = "04 00 00 00 61 62 63 00"_hex;

	struct Case {
		const char*	what;
		Bytes		input;
	};
	Bytes badMagic = build(0x05, 3, 12, 1, three, abc);
	badMagic[1] = 'X';
	Bytes badChecksum = build(0x05, 3, 12, 1, three, abc);
	badChecksum[4] ^= 1;
	Bytes sizeTooLarge = build(0x05, 3, 12, 1, three, abc);
	// Drops the end byte while the size word stays, so the message claims one byte more than there
	// is.
	sizeTooLarge.pop_back();
	Bytes noValidFlag = Message('dmgd', { 0 }, 0x00);
	Bytes duplicate = Message('dmgd', Concat({
		FullField(0x0d, 'LONG', 1, 4, "n", "01 00 00 00"_hex),
		FullField(0x0d, 'LONG', 1, 4, "n", "02 00 00 00"_hex), { 0 } }));
	Bytes damagedInner = Message(0, { 0 });
	damagedInner[4] ^= 1;
	// The item is otherwise well formed: length 0x12 for the 18 inner bytes and two bytes of
	// padding make up the stated 24. Only the inner checksum is wrong.
	Bytes nestedDamage = Message('dmgd', Concat({
		FullField(0x09, 'MSGG', 1, 24, "m", Concat({ "12 00 00 00"_hex,
			damagedInner, Bytes(2, 0) })), { 0 } }));

	const Case cases[] = {
		{ "valid (control)", {} },
		{ "bad magic", badMagic },
		{ "wrong checksum", badChecksum },
		{ "stated size past the input", sizeTooLarge },
		{ "header without the valid flag", noValidFlag },
		{ "stated size smaller than a header",
			"31 42 4f 46 01 00 00 10 10 00 00 00 00 00 00 00 01"_hex },
		{ "count not dividing the data", build(0x05, 5, 12, 1, three, abc) },
		{ "count of 2^31", build(0x05, 0x80000000u, 12, 1, three, abc) },
		{ "huge data size", build(0x05, 3, 0x7fffffff, 1, three, abc) },
		{ "name length past the end", build(0x05, 3, 12, 200, three, abc) },
		{ "int32 items of 3 bytes", build(0x05, 4, 12, 1, three, abc) },
		{ "fixed items of no size", build(0x05, 3, 0, 1, {}, abc) },
		{ "string item size past its data", build(0x05, 3, 12, 1, three,
			"40 00 00 00 61 62 63 00"_hex) },
		{ "variable items not filling their data", build(0x05, 3, 12, 1,
			three, Concat({ abc, Bytes(8, 0) }), 16) },
		{ "variable count past its data", Message(0, Concat({
			FullField(0x01, 'CSTR', 0x7fffffff, 8, "s", abc), { 0 } })) },
		{ "bool of 2 bytes", Message(0, Concat({
			FullField(0x0d, 'BOOL', 1, 2, "b", "01 00"_hex), { 0 } })) },
		{ "duplicate field names", duplicate },
		{ "damaged nested message", nestedDamage },
	};

	// Shows that the builder's undamaged message is accepted, so the rejections below come from
	// the damage and not from the builder.
	Bytes valid = build(0x05, 3, 12, 1, three, abc);
	BMessage control;
	ASSERT_EQ(B_OK, Unflatten(&control, valid));
	ASSERT_EQ(3, control.FindInt32("n", 2));
	ASSERT_STREQ("abc", control.FindString("s"));

	for (const Case& test : cases) {
		// The control row carries no input; its check is done above.
		if (test.input.empty())
			continue;
		SCOPED_TRACE(test.what);
		BMessage message('keep');
		BMemoryIO stream(test.input.data(), test.input.size());
		// Reset after the input and the stream are set up, so that little more than the two reads
		// is measured.
		sLargestAllocation = 0;
		EXPECT_EQ(B_BAD_DATA, Unflatten(&message, test.input));
		EXPECT_EQ(B_BAD_DATA, message.Unflatten(&stream));
		EXPECT_LT(sLargestAllocation.load(), kAllocationBound);
		EXPECT_EQ('keep', message.what);
	}
}


TEST(MessageFlattenTest, FieldWithoutValidFlagOrAtTheStatedEndEndsTheMessage)
{
	Bytes n = FullField(0x0d, 'LONG', 1, 4, "n", "05 00 00 00"_hex);
	// A flags byte without the valid bit: what follows is not read.
	Bytes stopped = Message(0, Concat({ n, "02 ff ff"_hex }));
	// No end byte: the stated size ends the fields.
	Bytes unterminated = Message(0, n);
	for (const Bytes& input : { stopped, unterminated }) {
		BMessage message;
		ASSERT_EQ(B_OK, Unflatten(&message, input));
		EXPECT_EQ(5, message.FindInt32("n"));
		// The bytes behind the flags byte without the valid bit must not turn into a second field.
		EXPECT_EQ(1, message.CountNames(B_ANY_TYPE));
	}
}


TEST(MessageFlattenTest, NestingIsLimitedToSixtyFourLevels)
{
	BMessage message;
	// 64 levels around an innermost message are still accepted; one more is not.
	EXPECT_EQ(B_OK, Unflatten(&message, NestedBytes(64)));
	EXPECT_EQ(B_BAD_DATA, Unflatten(&message, NestedBytes(65)));
	// Thousands deep: an error, not a stack overflow.
	Bytes deep = NestedBytes(10000);
	EXPECT_EQ(B_BAD_DATA, Unflatten(&message, deep));
	BMemoryIO stream(deep.data(), deep.size());
	EXPECT_EQ(B_BAD_DATA, message.Unflatten(&stream));
}


// Messages read or found keep count of how deep they go: wrapped level by
// level as items of others, they reach the limit exactly where the bytes
// would, and every wrapping added can be read back.
TEST(MessageFlattenTest, MessagesReadAndFoundNestOnlyToTheLimitWhenAdded)
{
	const int kLevels = 60;
	BMessage read;
	ASSERT_EQ(B_OK, Unflatten(&read, NestedBytes(kLevels)));
	for (int down = 0; down <= 3; down++) {
		BMessage message = read;
		for (int i = 0; i < down; i++)
			ASSERT_EQ(B_OK, message.FindMessage("m", &message));
		// Far past the limit, wrapping would go on for ever if nothing
		// stopped it.
		int wraps = 0;
		for (; wraps < 100; wraps++) {
			BMessage wrapper;
			if (wrapper.AddMessage("m", &message) != B_OK)
				break;
			message = wrapper;
		}
		EXPECT_EQ(64 - kLevels + down, wraps) << down;
		BMessage back;
		EXPECT_EQ(B_OK, Unflatten(&back, Flatten(message))) << down;
	}
}


TEST(MessageFlattenTest, StreamClaimingMoreThanItHoldsFails)
{
	// The header says 2 GiB; the stream ends after 17 bytes.
	Bytes header = Header(0, 0x7fffffff - 17);
	// Header() adds its 17 bytes to the body size, so the size word says 0x7fffffff.
	BMemoryIO stream(header.data(), header.size());
	BMessage message;
	sLargestAllocation = 0;
	EXPECT_EQ(B_BAD_DATA, message.Unflatten(&stream));
	// The claimed size must not be allocated before the stream has delivered that much.
	EXPECT_LT(sLargestAllocation.load(), kAllocationBound);
}


TEST(MessageFlattenTest, BoolBytesOtherThanZeroAndOneReadAsTrue)
{
	Bytes input = Message(0, Concat({
		FullField(0x0d, 'BOOL', 1, 1, "b", "02"_hex), { 0 } }));
	BMessage message;
	ASSERT_EQ(B_OK, Unflatten(&message, input));
	bool value = false;
	ASSERT_EQ(B_OK, message.FindBool("b", &value));
	EXPECT_TRUE(value);
}


TEST(MessageFlattenTest, StringWithoutItsNulIsBadData)
{
	// The item length is 3, so the item is just "abc"; the zero after it is padding up to 8 bytes
	// and does not count as its nul.
	Bytes input = Message(0, Concat({ FullField(0x09, 'CSTR', 1, 8, "s",
		"03 00 00 00 61 62 63 00"_hex), { 0 } }));
	BMessage message;
	// Reading the message succeeds, as the item fits its data. The missing nul is found only when
	// the string is asked for.
	ASSERT_EQ(B_OK, Unflatten(&message, input));
	const char* string = nullptr;
	EXPECT_EQ(B_BAD_DATA, message.FindString("s", &string));
	EXPECT_EQ(nullptr, message.FindString("s"));
}
