/*
 * Exercises positioned streams over three kinds of storage: a buffer that grows on demand, a fixed
 * buffer owned by the caller, and a small string-backed stream that tests the base class. Data
 * goes in through one call and is checked through another, so transfer counts, position and stored
 * bytes have to agree. A short or zero count means the space or data ran out, while a refused call
 * gives a status code.
 */
#include <DataIO.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(DataIOTest, MallocIOGrowsZeroFillsGapsAndReadsBack)
{
	BMallocIO io;
	io.SetBlockSize(4);
	EXPECT_EQ(io.Buffer(), nullptr);
	EXPECT_EQ(io.Write("abc", 3), 3);
	EXPECT_EQ(io.Position(), 3);
	// Bytes 3 to 5 were never written and must read as zeros; the length becomes 6 + 2 = 8.
	EXPECT_EQ(io.WriteAt(6, "xy", 2), 2);
	ASSERT_EQ(io.BufferLength(), 8u);
	EXPECT_EQ(memcmp(io.Buffer(), "abc\0\0\0xy", 8), 0);
	EXPECT_EQ(io.Position(), 3);	// WriteAt leaves the position alone

	char buffer[16];
	// Asks for 16 bytes at 5 with 8 stored, so 8 - 5 = 3 arrive: the last zero of the gap, then x
	// and y.
	EXPECT_EQ(io.ReadAt(5, buffer, sizeof(buffer)), 3);
	EXPECT_EQ(memcmp(buffer, "\0xy", 3), 0);
	EXPECT_EQ(io.ReadAt(8, buffer, 1), 0);
	EXPECT_EQ(io.ReadAt(-1, buffer, 1), B_BAD_VALUE);

	off_t size = 0;
	EXPECT_EQ(io.GetSize(&size), B_OK);
	EXPECT_EQ(size, 8);
}


TEST(DataIOTest, MallocIOSetSizeShrinksThenRegrowsWithZeros)
{
	BMallocIO io;
	io.Write("abcdef", 6);
	EXPECT_EQ(io.SetSize(2), B_OK);
	// Growing back must show zeros, not the c and d that the shrink dropped.
	EXPECT_EQ(io.SetSize(4), B_OK);
	ASSERT_EQ(io.BufferLength(), 4u);
	EXPECT_EQ(memcmp(io.Buffer(), "ab\0\0", 4), 0);
	EXPECT_EQ(io.SetSize(-1), B_BAD_VALUE);
}


TEST(DataIOTest, SeekModesAndBadSeeks)
{
	BMallocIO io;
	io.Write("0123456789", 10);
	EXPECT_EQ(io.Seek(2, SEEK_SET), 2);
	EXPECT_EQ(io.Seek(3, SEEK_CUR), 5);
	EXPECT_EQ(io.Seek(-1, SEEK_END), 9);
	// Both bad seeks fail, 9 - 20 being negative and 12345 no mode, and must leave the 9 from
	// which the read below starts.
	EXPECT_EQ(io.Seek(-20, SEEK_CUR), B_BAD_VALUE);
	EXPECT_EQ(io.Seek(0, 12345), B_BAD_VALUE);
	EXPECT_EQ(io.Position(), 9);
	char c = 0;
	EXPECT_EQ(io.Read(&c, 1), 1);
	EXPECT_EQ(c, '9');
	EXPECT_EQ(io.Read(&c, 1), 0);
}


TEST(DataIOTest, MemoryIONeverWritesPastTheCallersBuffer)
{
	// The sixth byte is a guard outside the 5 given to the stream. Writing 4 bytes at 3 has room
	// for 5 - 3 = 2, so the '!' must survive.
	char memory[6] = { 'x', 'x', 'x', 'x', 'x', '!' };
	BMemoryIO io(memory, 5);
	EXPECT_EQ(io.WriteAt(3, "abcd", 4), 2);
	EXPECT_EQ(memcmp(memory, "xxxab!", 6), 0);
	EXPECT_EQ(io.WriteAt(5, "z", 1), 0);
	EXPECT_EQ(io.SetSize(6), B_NOT_ALLOWED);
	EXPECT_EQ(io.SetSize(2), B_OK);
	char buffer[8];
	EXPECT_EQ(io.ReadAt(0, buffer, sizeof(buffer)), 2);
}


TEST(DataIOTest, ReadOnlyMemoryIORefusesWrites)
{
	const char text[] = "constant";
	// The const pointer selects the read-only constructor.
	BMemoryIO io(static_cast<const void*>(text), 8);
	EXPECT_EQ(io.Write("X", 1), B_NOT_ALLOWED);
	EXPECT_EQ(io.SetSize(1), B_NOT_ALLOWED);
	char buffer[9] = {};
	EXPECT_EQ(io.Read(buffer, 8), 8);
	EXPECT_STREQ(buffer, "constant");
	EXPECT_STREQ(text, "constant");
}


TEST(DataIOTest, ExactTransfersReportShortStreams)
{
	const char text[] = "four";
	BMemoryIO io(static_cast<const void*>(text), 4);
	char buffer[8];
	size_t count = 0;
	EXPECT_EQ(io.ReadExactly(buffer, 3, &count), B_OK);
	EXPECT_EQ(count, 3u);
	// One byte of four is left. The call reports the shortfall, yet count still tells how much
	// arrived.
	EXPECT_EQ(io.ReadExactly(buffer, 3, &count), B_PARTIAL_READ);
	EXPECT_EQ(count, 1u);

	char memory[2];
	BMemoryIO small(memory, 2);
	EXPECT_EQ(small.WriteExactly("abc", 3, &count), B_PARTIAL_WRITE);
	EXPECT_EQ(count, 2u);
	EXPECT_EQ(io.WriteExactly("a", 1), B_NOT_ALLOWED);
}


namespace {

// A stream that only implements the positioned calls, to check the
// base class's Read, Write and GetSize.
class StringIO : public BPositionIO {
public:
	std::string data;
	off_t position = 0;

	ssize_t ReadAt(off_t at, void* buffer, size_t size) override
	{
		// Must come before the subtraction below, which is unsigned and would wrap for an offset
		// past the end.
		if (at >= static_cast<off_t>(data.size()))
			return 0;
		size_t count = std::min(size, data.size() - at);
		memcpy(buffer, data.data() + at, count);
		return count;
	}

	ssize_t WriteAt(off_t at, const void* buffer, size_t size) override
	{
		if (data.size() < at + size)
			data.resize(at + size);
		memcpy(data.data() + at, buffer, size);
		return size;
	}

	off_t Seek(off_t to, uint32 mode) override
	{
		off_t base = mode == SEEK_SET ? 0 : mode == SEEK_CUR ? position
			: static_cast<off_t>(data.size());
		return position = base + to;
	}

	off_t Position() const override { return position; }
};

}	// namespace


TEST(DataIOTest, PositionIOReadsAndWritesAtThePositionAndMovesIt)
{
	StringIO io;
	EXPECT_EQ(io.Write("hello", 5), 5);
	EXPECT_EQ(io.Position(), 5);
	io.Seek(1, SEEK_SET);
	char buffer[3];
	EXPECT_EQ(io.Read(buffer, 3), 3);
	EXPECT_EQ(memcmp(buffer, "ell", 3), 0);
	off_t size = 0;
	EXPECT_EQ(io.GetSize(&size), B_OK);
	EXPECT_EQ(size, 5);
	EXPECT_EQ(io.Position(), 4);	// GetSize put it back
	// StringIO does not override SetSize, so this is the base class's answer.
	EXPECT_EQ(io.SetSize(0), B_ERROR);
}
