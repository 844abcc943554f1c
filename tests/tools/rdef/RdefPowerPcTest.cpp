// A file of the PowerPC version, decompiled and compiled with the built
// rsrc as a user does, gives an x86 file with the same values: numbers,
// built-in records and messages in this platform's order, strings as they
// are, and data whose layout is not known as its very bytes.

#include <gtest/gtest.h>

#include <FormatChecksum.h>
#include <Message.h>
#include <Point.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/StoredResources.h"
#include "common/TestSupport.h"
#include "packaging/ProgramRun.h"
#include "platform/storage/ResourceFileBuilder.h"

using namespace pelko_test;

namespace {

const std::string kRsrc = PELKO_BINARY_DIR "/rsrc";


ProgramOutcome
run_rsrc(const ScopedTempDir& dir, const std::vector<std::string>& arguments)
{
	ProgramLaunch launch;
	launch.program = kRsrc;
	launch.arguments = arguments;
	launch.outputFolder = dir.Path();
	return RunProgram(launch);
}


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


TEST_P(RdefPowerPcTest, CompilingTheDecompiledTextGivesAnX86FileWithTheSameValues)
{
	ScopedTempDir dir;
	std::vector<StrictResource> table;
	for (const Value& value : values())
		table.push_back({ value.type, value.id, value.name, value.bigEndian });
	const std::string input = dir.Join("old.rsrc");
	WriteFile(input, GetParam().wrap(BuildResourceBlock(table,
		ByteOrder::big)));

	const std::string definition = dir.Join("old.rdef");
	ProgramOutcome outcome = run_rsrc(dir, { "decompile", "-o", definition,
		input });
	ASSERT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_EQ(outcome.err, "");
	const std::string compiled = dir.Join("new.rsrc");
	outcome = run_rsrc(dir, { "compile", "-o", compiled, definition });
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
