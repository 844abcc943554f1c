// The definition compiler on definitions in memory: what each form of the
// language stores, and the line each wrong definition gets.

#include "TRdefCompiler.h"
#include "TRdefFileAccess.h"
#include "TRdefTokenReader.h"

#include <Errors.h>
#include <Message.h>
#include <TypeConstants.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Compiles short definitions against a map of files in memory and compares the resulting
// resources, or the error text, exactly. Two tables drive most of it: cases() holds definitions
// that must compile to one resource, kWrong holds definitions that must fail with a given message.
// Each row runs with its own file map and compiler, so rows cannot affect one another. The tests
// at the end build their sources in code to reach the nesting limits, and run several files
// through one compiler to show what it keeps between them. This path is the name the compiled text
// goes by, so relative includes and imports are looked up beside it in /src.
const char kSource[] = "/src/test.rdef";


// Files by path, as the compiler would find them on the disk.
class MemoryAccess : public TRdefFileAccess {
public:
	// Paths are matched letter for letter; nothing is normalized, so a file is found only under
	// the exact spelling used as its key.
	std::map<std::string, std::string> files;

	// On either error content is left as it was. A file of exactly limit bytes is still accepted.
	status_t ReadFile(const std::string& path, size_t limit,
		std::string* content) override
	{
		auto found = files.find(path);
		if (found == files.end())
			return B_ENTRY_NOT_FOUND;
		if (found->second.size() > limit)
			return B_FILE_TOO_LARGE;
		*content = found->second;
		return B_OK;
	}

	// Answers from the length alone, so a caller can learn the size of an import without copying
	// its bytes.
	status_t GetSize(const std::string& path, off_t* size) override
	{
		auto found = files.find(path);
		if (found == files.end())
			return B_ENTRY_NOT_FOUND;
		*size = off_t(found->second.size());
		return B_OK;
	}

	std::string Identity(const std::string& path) override
	{
		// Two paths count as the same file only when they are spelled alike, since the map has no
		// links or aliases.
		return path;
	}
};


// The files every case may include or import.
MemoryAccess
standard_files()
{
	MemoryAccess access;
	// kNext follows 40 and so becomes 41, which the include row uses as its ID.
	access.files["/src/symbols.rdef"] = "enum { kIncluded = 40, kNext };\n";
	access.files["/inc/deep.rdef"] = "enum { kFromFolder = 7 };\n";
	// The explicit length keeps the NUL in the middle; from the plain literal the string would
	// stop after "P".
	access.files["/src/pic.bin"] = std::string("P\0G", 3);
	access.files["/inc/other.bin"] = "OB";
	return access;
}


std::string
bytes(std::initializer_list<int> values)
{
	std::string out;
	// The cast keeps the low eight bits, so 0xff becomes one byte whatever the sign of char.
	for (int value : values)
		out.push_back(char(value));
	return out;
}


// Lowest byte first, whatever the host: 42 gives 2a 00 00 00. Two calls make a 64-bit value, the
// low half first, so le32(0) + le32(0x100) is 1099511627776.
std::string
le32(uint32 value)
{
	return bytes({ int(value & 0xff), int((value >> 8) & 0xff),
		int((value >> 16) & 0xff), int(value >> 24) });
}


// Copies the value as the host holds it in memory; unlike le32 it fixes no byte order.
std::string
float_bytes(float value)
{
	std::string out(4, '\0');
	memcpy(out.data(), &value, 4);
	return out;
}


std::string
double_bytes(double value)
{
	std::string out(8, '\0');
	memcpy(out.data(), &value, 8);
	return out;
}


// The buffer gets its full size before Flatten writes into it. A failure is noted with EXPECT
// because ASSERT cannot be used in a function that returns a value.
std::string
flattened(const BMessage& message)
{
	std::string out(size_t(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(out.data(), ssize_t(out.size())), B_OK);
	return out;
}


// Fills up with NULs to the fixed size of a field, as for the 64 and 256 bytes of the version
// strings. A longer text would be cut, without a NUL at its end.
std::string
padded(std::string text, size_t size)
{
	text.resize(size, '\0');
	return text;
}


// One definition and the single resource it must give. The rows are filled by position, so a new
// field belongs at the end with a default, or all rows must change.
struct Case {
	const char*	source;
	type_code	type;
	// 1 where neither the definition nor its type gives an ID; the built-in icon types bring 101
	// instead.
	int32		id;
	// Empty when no name is expected. An explicit name wins over the default of the type, as in
	// the row that replaces "MyName" with "Other".
	const char*	name;
	// The exact bytes, closing NULs included. For a type with int16 a, string s[4] and uint8 c =
	// 9, the values 1 and "abcdef" give 01 00, then "abc" and its NUL, then 09: the string is cut
	// to leave room for the NUL, and c takes its default.
	std::string	data;
	// When on, a resource whose ID is an enum symbol takes the symbol as its name, unless the
	// definition gives one: kA yields "kA", but kA with "given" yields "given".
	bool		autoNames = false;
};


// GoogleTest finds this through the namespace of Case and prints the definition when a row fails,
// instead of the raw bytes of the struct.
std::ostream&
operator<<(std::ostream& out, const Case& c)
{
	return out << c.source;
}


// A function and not a plain table, because the message rows need BMessages built and flattened
// first. A row must define exactly one resource; the test reads no more than that.
std::vector<Case>
cases()
{
	// Flattened messages are compared byte for byte, so the adds below must keep the order, types
	// and what code of the definition they stand for.
	BMessage typed('what');
	typed.AddInt32("count", 3);
	typed.AddString("label", "x");
	typed.AddInt8("small", 5);
	// The bare 7 in the definition is an int32, so its four bytes go in, lowest first, under the
	// type code the definition gives.
	typed.AddData("coded", 'ABCD', "\x07\x00\x00\x00", 4, true);
	typed.AddFloat("f", 1.5f);
	typed.AddBool("b", true);
	// The name exists already, so this becomes a second value of "count" rather than a new field.
	typed.AddInt32("count", 4);

	// The 1 is the what code, written in the definition as message(1).
	BMessage inner(1);
	inner.AddString("s", "in");
	BMessage outer;
	outer.AddMessage("inner", &inner);

	// An archive stores its class name first, then the signature as "add_on", and its own fields
	// after those; the 5 is the what code.
	BMessage archived(5);
	archived.AddString("class", "BFoo");
	archived.AddString("add_on", "application/x-foo");
	archived.AddInt32("x", 1);

	BMessage points;
	points.AddPoint("where", BPoint(1, 2));
	// The last argument says the items have no fixed size, which is part of the flattened form and
	// so must match what the compiler adds for raw data.
	points.AddData("raw", B_RAW_TYPE, "\x01\x02", 2, false);

	BMessage fileTypes;
	fileTypes.AddString("types", "image/png");

	// Some results worked out. 1 | 2 ^ 3 & 6 takes & first: 3 & 6 is 2, 2 ^ 2 is 0, 1 | 0 is 1. 20
	// / 3 % 4 runs from the left: 6 % 4 is 2. -7 / 2 is -3, cut towards zero. (int8) 257 keeps 1,
	// so the sum with 100 is 101. The ID -0x80000001 is one below the smallest int32 and wraps to
	// 2147483647. In "\1234" the escape takes three octal digits, 123 for S, and the 4 stays a
	// character. After kD = -2, kE is -1.
	std::vector<Case> all = {
		// Integers in every base, stored as int32.
		{ "resource 42;", 'LONG', 1, "", le32(42) },
		{ "resource 0x2a;", 'LONG', 1, "", le32(42) },
		{ "resource 0X2A;", 'LONG', 1, "", le32(42) },
		{ "resource 052;", 'LONG', 1, "", le32(42) },
		{ "resource 0b101010;", 'LONG', 1, "", le32(42) },
		{ "resource 0B101010;", 'LONG', 1, "", le32(42) },
		{ "resource 0;", 'LONG', 1, "", le32(0) },
		{ "resource 'what';", 'LONG', 1, "", le32(2003329396) },
		{ "resource -5;", 'LONG', 1, "", le32(uint32(-5)) },
		{ "resource 0x1FFFFFFFF;", 'LONG', 1, "", le32(0xFFFFFFFF) },
		{ "resource (uint64) 0xFFFFFFFFFFFFFFFF;", 'ULLG', 1, "",
			le32(0xFFFFFFFF) + le32(0xFFFFFFFF) },
		{ "resource true;", 'BOOL', 1, "", bytes({ 1 }) },
		{ "resource false;", 'BOOL', 1, "", bytes({ 0 }) },
		// IDs wrap as 32-bit integers.
		{ "resource(-1) 1;", 'LONG', -1, "", le32(1) },
		{ "resource(0xFFFFFFFE) 1;", 'LONG', -2, "", le32(1) },
		{ "resource(-0x80000001) 1;", 'LONG', 2147483647, "", le32(1) },
		{ "resource(5, \"five\") 1;", 'LONG', 5, "five", le32(1) },
		{ "resource(\"named\") 1;", 'LONG', 1, "named", le32(1) },
		{ "resource(\"\") 1;", 'LONG', 1, "", le32(1) },
		{ "resource() 1;", 'LONG', 1, "", le32(1) },
		{ "resource(3) #'abcd' 1;", 'abcd', 3, "", le32(1) },
		{ "resource(3) (#200) 1;", 200, 3, "", le32(1) },
		{ "resource(3) #0x00C8 1;", 200, 3, "", le32(1) },
		// Floats.
		{ "resource 1.5;", 'FLOT', 1, "", float_bytes(1.5f) },
		{ "resource -2.5e1;", 'FLOT', 1, "", float_bytes(-25.0f) },
		{ "resource .5E+1;", 'FLOT', 1, "", float_bytes(5.0f) },
		{ "resource (double) 2.5;", 'DBLE', 1, "", double_bytes(2.5) },
		{ "resource (raw) 1.5;", 'RAWT', 1, "", float_bytes(1.5f) },
		// Casts: their sizes and codes; narrowing cuts, signs wrap.
		{ "resource (int8) -1;", 'BYTE', 1, "", bytes({ 0xff }) },
		{ "resource (uint8) -1;", 'UBYT', 1, "", bytes({ 0xff }) },
		{ "resource (int16) 0x12345;", 'SHRT', 1, "", bytes({ 0x45, 0x23 }) },
		{ "resource (uint16) 2;", 'USHT', 1, "", bytes({ 2, 0 }) },
		{ "resource (int32) 2;", 'LONG', 1, "", le32(2) },
		{ "resource (uint32) -1;", 'ULNG', 1, "", le32(0xFFFFFFFF) },
		{ "resource (int64) -2;", 'LLNG', 1, "",
			le32(0xFFFFFFFE) + le32(0xFFFFFFFF) },
		// A literal keeps all of its 64 bits for the cast; an expression
		// is an int32 before it.
		{ "resource (int64) 1099511627776;", 'LLNG', 1, "",
			le32(0) + le32(0x100) },
		{ "resource (int64) -1099511627776;", 'LLNG', 1, "",
			le32(0) + le32(0xFFFFFF00) },
		{ "resource (uint64) (0x123456789);", 'ULLG', 1, "",
			le32(0x23456789) + le32(1) },
		{ "resource (int64) (0x100000000 + 1);", 'LLNG', 1, "",
			le32(1) + le32(0) },
		{ "resource (double) 1099511627776;", 'DBLE', 1, "",
			double_bytes(1099511627776.0) },
		{ "resource (int16) 0x1000000000012;", 'SHRT', 1, "",
			bytes({ 0x12, 0 }) },
		{ "resource (size_t) 3;", 'SIZT', 1, "", le32(3) },
		{ "resource (ssize_t) 3;", 'SSZT', 1, "", le32(3) },
		{ "resource (off_t) 3;", 'OFFT', 1, "", le32(3) + le32(0) },
		{ "resource (time_t) 3;", 'TIME', 1, "", le32(3) },
		{ "resource (float) 3;", 'FLOT', 1, "", float_bytes(3.0f) },
		{ "resource (double) -1;", 'DBLE', 1, "", double_bytes(-1.0) },
		{ "resource (raw) 0x0102;", 'RAWT', 1, "", le32(0x0102) },
		{ "resource (raw) \"ab\";", 'RAWT', 1, "", std::string("ab\0", 3) },
		{ "resource #'TEXT' (int16) 1;", 'TEXT', 1, "", bytes({ 1, 0 }) },
		// Expressions: C's precedence, the result an int32.
		{ "resource 1 + 2 * 3;", 'LONG', 1, "", le32(7) },
		{ "resource (1 + 2) * 3;", 'LONG', 1, "", le32(9) },
		{ "resource 7 - 2 - 1;", 'LONG', 1, "", le32(4) },
		{ "resource 1 | 2 ^ 3 & 6;", 'LONG', 1, "", le32(1) },
		{ "resource 12 & 10 | 1;", 'LONG', 1, "", le32(9) },
		{ "resource 20 / 3 % 4;", 'LONG', 1, "", le32(2) },
		{ "resource -7 / 2;", 'LONG', 1, "", le32(uint32(-3)) },
		{ "resource -(2 + 3);", 'LONG', 1, "", le32(uint32(-5)) },
		{ "resource ~0;", 'LONG', 1, "", le32(0xFFFFFFFF) },
		{ "resource - -3;", 'LONG', 1, "", le32(3) },
		{ "resource (int8) 100 + (int8) 257;", 'LONG', 1, "", le32(101) },
		{ "resource 0x7FFFFFFF + 1;", 'LONG', 1, "", le32(0x80000000) },
		// Strings: every escape, joining.
		{ "resource \"\\b\\f\\n\\r\\t\\v\\\"\\\\\";", 'CSTR', 1, "",
			std::string("\b\f\n\r\t\v\"\\\0", 9) },
		{ "resource \"\\x41\\0x42\\x4a\";", 'CSTR', 1, "", std::string("ABJ\0", 4) },
		{ "resource \"\\101\\7\\0\";", 'CSTR', 1, "", std::string("A\7\0\0", 4) },
		{ "resource \"\\000\\1234\";", 'CSTR', 1, "", std::string("\0S4\0", 4) },
		{ "resource \"\\P\\q\";", 'CSTR', 1, "", std::string("Pq\0", 3) },
		{ "resource \"a\" \"b\"\n \"c\";", 'CSTR', 1, "", std::string("abc\0", 4) },
		{ "resource \"\xc3\xa9\";", 'CSTR', 1, "", std::string("\xc3\xa9\0", 3) },
		{ "resource \"\";", 'CSTR', 1, "", std::string("\0", 1) },
		// Raw data.
		{ "resource $\"12FFab\";", 'RAWT', 1, "", bytes({ 0x12, 0xff, 0xab }) },
		{ "resource $\"01\" $\"02\";", 'RAWT', 1, "", bytes({ 1, 2 }) },
		{ "resource $\"\";", 'RAWT', 1, "", "" },
		// Arrays: commas keep the strings' NULs, juxtaposition joins.
		{ "resource array { \"AA\", \"BB\" };", 'RAWT', 1, "",
			std::string("AA\0BB\0", 6) },
		{ "resource array { \"AA\" \"BB\" };", 'RAWT', 1, "",
			std::string("AABB\0", 5) },
		{ "resource array { $\"01\", $\"02\" };", 'RAWT', 1, "", bytes({ 1, 2 }) },
		{ "resource array { $\"01\" $\"02\" };", 'RAWT', 1, "", bytes({ 1, 2 }) },
		{ "resource array { (uint8) 1 (int16) 2, 3 };", 'RAWT', 1, "",
			bytes({ 1, 2, 0 }) + le32(3) },
		{ "resource array { };", 'RAWT', 1, "", "" },
		{ "resource array;", 'RAWT', 1, "", "" },
		{ "resource #'CSTR' array { \"a\", \"b\" };", 'CSTR', 1, "",
			std::string("a\0b\0", 4) },
		// Messages.
		{ "resource message;", 'MSGG', 1, "", flattened(BMessage()) },
		{ "resource message('what') { \"count\" = 3, \"label\" = \"x\", "
			"int8 \"small\" = 5, #'ABCD' \"coded\" = 7, \"f\" = 1.5, "
			"\"b\" = true, \"count\" = 4 };", 'MSGG', 1, "", flattened(typed) },
		{ "resource message { \"inner\" = message(1) { \"s\" = \"in\" } };",
			'MSGG', 1, "", flattened(outer) },
		{ "resource message { \"where\" = point { 1, 2 }, "
			"\"raw\" = $\"0102\" };", 'MSGG', 1, "", flattened(points) },
		{ "resource archive(\"application/x-foo\", 5) BFoo { \"x\" = 1 };",
			'MSGG', 1, "", flattened(archived) },
		// User types.
		{ "type #'MYTP' mytype { int16 a, string s[4], uint8 c = 9 };\n"
			"resource mytype { 1, \"abcdef\" };", 'MYTP', 1, "",
			bytes({ 1, 0 }) + std::string("abc\0", 4) + bytes({ 9 }) },
		{ "type mytype { int16 a, string s[4], uint8 c = 9 };\n"
			"resource mytype { c = 2, a = 3 };", 'RAWT', 1, "",
			bytes({ 3, 0 }) + std::string("\0\0\0\0", 4) + bytes({ 2 }) },
		{ "type mytype { int16 a, int16 b };\n"
			"resource mytype { 1, 2, a = 5 };", 'RAWT', 1, "",
			bytes({ 5, 0, 2, 0 }) },
		{ "type mytype { raw r[4], string s };\n"
			"resource mytype { $\"0102\", \"x\" };", 'RAWT', 1, "",
			bytes({ 1, 2, 0, 0 }) + std::string("x\0", 2) },
		{ "type myint { int32 v = 0x2A };\nresource myint 123;", 'RAWT', 1, "",
			le32(123) },
		{ "type myint { int32 v = 0x2A };\nresource myint {};", 'RAWT', 1, "",
			le32(42) },
		{ "type(10, \"MyName\") #'MYTP' mytype { int8 a };\n"
			"resource mytype 1;", 'MYTP', 10, "MyName", bytes({ 1 }) },
		{ "type(10, \"MyName\") mytype { int8 a };\n"
			"resource(12) mytype 1;", 'RAWT', 12, "MyName", bytes({ 1 }) },
		{ "type(10, \"MyName\") mytype { int8 a };\n"
			"resource(\"Other\") mytype 1;", 'RAWT', 10, "Other", bytes({ 1 }) },
		{ "type inner { int8 a, int8 b = 2 };\n"
			"type outer { inner i, float f };\n"
			"resource outer { inner { 1 } };", 'RAWT', 1, "",
			bytes({ 1, 2 }) + float_bytes(0) },
		{ "type t { string s[3] };\nresource (raw) t \"abcdef\";", 'RAWT', 1,
			"", std::string("ab\0", 3) },
		// Enums count up as in C.
		{ "enum { kA, kB = 10, kC, kD = -2, kE, };\n"
			"resource(kC) kE;", 'LONG', 11, "", le32(uint32(-1)) },
		{ "enum { kA = 3 };\nresource(kA) kA * 2;", 'LONG', 3, "", le32(6) },
		{ "enum { kA = 3 };\nresource(kA) 1;", 'LONG', 3, "kA", le32(1), true },
		{ "enum { kA = 3 };\nresource(kA, \"given\") 1;", 'LONG', 3, "given",
			le32(1), true },
		{ "resource(B_BACKGROUND_APP) B_EXCLUSIVE_LAUNCH | B_ARGV_ONLY;",
			'LONG', 4, "", le32(10) },
		{ "resource B_APPV_FINAL + B_APPV_GAMMA + B_APPV_GOLDEN_MASTER "
			"+ B_APPV_BETA + B_APPV_ALPHA + B_APPV_DEVELOPMENT "
			"+ B_SINGLE_LAUNCH + B_MULTIPLE_LAUNCH;", 'LONG', 1, "",
			le32(16) },
		// Includes and imports: beside the file, then the -I folders.
		{ "#include \"symbols.rdef\" // ids\nresource(kNext) kIncluded;", 'LONG', 41,
			"", le32(40) },
		{ "  #include \"deep.rdef\"\nresource kFromFolder;", 'LONG', 1, "",
			le32(7) },
		{ "resource(2) import \"pic.bin\";", 'RAWT', 2, "",
			std::string("P\0G", 3) },
		{ "resource(2) #'PNG ' array import \"other.bin\";", 'PNG ', 2, "",
			"OB" },
		{ "resource(2) array { import \"other.bin\" $\"00\" };", 'RAWT', 2,
			"", std::string("OB\0", 3) },
		{ "resource(2) message { \"pic\" = import \"/src/pic.bin\" };",
			'MSGG', 2, "", [] {
				// An import inside a message is stored as the bytes of the file, not as a path, so
				// the expected field is built from the content, its inner NUL counted in the
				// length of 3.
				BMessage message;
				message.AddData("pic", B_RAW_TYPE, "P\0G", 3, false);
				return flattened(message);
			}() },
		// The built-in types, each with its default ID and name.
		{ "resource point { 1.5, 2 };", 'BPNT', 1, "",
			float_bytes(1.5f) + float_bytes(2) },
		{ "resource rect { 1, 2, 3, bottom = 4 };", 'RECT', 1, "",
			float_bytes(1) + float_bytes(2) + float_bytes(3) + float_bytes(4) },
		{ "resource rgb_color { 255, 128, 0 };", 'RGBC', 1, "",
			bytes({ 255, 128, 0, 255 }) },
		{ "resource rgb_color { blue = 1, alpha = 2 };", 'RGBC', 1, "",
			bytes({ 0, 0, 1, 2 }) },
		{ "resource app_signature \"application/x-vnd.test\";", 'MIMS', 1,
			"BEOS:APP_SIG", std::string("application/x-vnd.test\0", 23) },
		{ "resource app_name_catalog_entry \"x-vnd.test:System name:Test\";",
			'CSTR', 1, "SYS:NAME",
			std::string("x-vnd.test:System name:Test\0", 28) },
		{ "resource app_flags B_MULTIPLE_LAUNCH | B_BACKGROUND_APP;", 'APPF',
			1, "BEOS:APP_FLAGS", le32(5) },
		{ "resource app_version { major = 1, middle = 2, minor = 3, "
			"variety = B_APPV_BETA, internal = 5, short_info = \"1.2.3\", "
			"long_info = \"Long\" };", 'APPV', 1, "BEOS:APP_VERSION",
			le32(1) + le32(2) + le32(3) + le32(2) + le32(5)
				+ padded("1.2.3", 64) + padded("Long", 256) },
		{ "resource large_icon $\"0102\";", 'ICON', 101, "BEOS:L:STD_ICON",
			padded("\x01\x02", 1024) },
		{ "resource mini_icon array { $\"05\" };", 'MICN', 101,
			"BEOS:M:STD_ICON", padded("\x05", 256) },
		{ "resource vector_icon $\"6E636966\";", 'VICN', 101, "BEOS:ICON",
			"ncif" },
		{ "resource png_icon import \"pic.bin\";", 'PNG ', 101, "BEOS:ICON",
			std::string("P\0G", 3) },
		{ "resource file_types message { \"types\" = \"image/png\" };", 'MSGG',
			1, "BEOS:FILE_TYPES", flattened(fileTypes) },
		// Comments are nothing.
		{ "/* a\n comment */ resource // here\n 1 /**/;", 'LONG', 1, "",
			le32(1) },
	};
	return all;
}


// Adds nothing of its own; it gives the rows their parameter type and the suite its name.
class RdefCompilerCase : public ::testing::TestWithParam<Case> {
};


TEST_P(RdefCompilerCase, StoresTheTypeIDNameAndBytes)
{
	const Case& c = GetParam();
	MemoryAccess access = standard_files();
	TRdefCompiler compiler(access);
	compiler.AddIncludeFolder("/inc");
	compiler.SetAutoNames(c.autoNames);
	// Stops here on failure and shows the compiler's own message, since the checks below would
	// have no resource to look at.
	ASSERT_EQ(compiler.CompileText(kSource, c.source), B_OK)
		<< compiler.Error();
	// Must be an ASSERT: with an empty list the index below would read past the end.
	ASSERT_EQ(compiler.Resources().size(), 1u);
	const rdef_resource& resource = compiler.Resources()[0];
	EXPECT_EQ(resource.type, c.type);
	EXPECT_EQ(resource.id, c.id);
	EXPECT_EQ(resource.name, c.name);
	// A copy, because the entry is const and an import has its content read into this string
	// before the comparison.
	std::string data = resource.data;
	// A whole import stays a path until it is written.
	if (!resource.importPath.empty())
		access.ReadFile(resource.importPath, 1 << 20, &data);
	EXPECT_EQ(data, c.data);
}

// The rows are copied into the generator, so the references handed out by GetParam stay valid
// after the vector from cases() is gone.
INSTANTIATE_TEST_SUITE_P(Forms, RdefCompilerCase,
	::testing::ValuesIn(cases()));


// A definition that must not compile, with the message it must give.
struct WrongCase {
	const char*	source;
	const char*	line;		// the whole line
};


std::ostream&
operator<<(std::ostream& out, const WrongCase& c)
{
	return out << c.source;
}


// Messages start with path, line and column, both counted from 1, and leading blanks count: the
// third resource of the first row stands at 3:3. The column is that of the part at fault, not of
// the statement. In resource (int8) "x" it is 11, where the type name begins; in a division by
// zero it is the operator; in raw data it is the bad digit. A definition that ends too early is
// reported one past its last character, as 1:11 for the ten characters of "resource 1".
const WrongCase kWrong[] = {
	{ "resource(1) 1;\nresource(2) 2;\n  resource(1) 3;",
		"/src/test.rdef:3:3: resource 'LONG' 1 defined again (first at "
		"/src/test.rdef:1:1)" },
	{ "resource app_signature \"a\";\nresource(1) #'MIMS' \"b\";",
		"/src/test.rdef:2:1: resource 'MIMS' 1 defined again (first at "
		"/src/test.rdef:1:1)" },
	{ "resource (int8) \"x\";",
		"/src/test.rdef:1:11: cannot cast a string to int8" },
	{ "resource (float) $\"00\";",
		"/src/test.rdef:1:11: cannot cast raw data to float" },
	{ "resource (int32) 1.5;",
		"/src/test.rdef:1:11: cannot cast a float to int32" },
	{ "resource $\"123\";",
		"/src/test.rdef:1:10: odd number of hex digits in the raw data" },
	{ "resource $\"12G4\";",
		"/src/test.rdef:1:14: expected a hex digit in the raw data" },
	{ "resource 1 /\n (2 - 2);", "/src/test.rdef:1:12: division by zero" },
	{ "resource 1 % 0;", "/src/test.rdef:1:12: division by zero" },
	{ "resource 1.5 + 1;",
		"/src/test.rdef:1:14: operator + expected integers on both sides" },
	{ "resource -\"x\";",
		"/src/test.rdef:1:10: operator - expected an integer" },
	{ "resource nothing;", "/src/test.rdef:1:10: unknown symbol 'nothing'" },
	{ "resource(kNone) 1;", "/src/test.rdef:1:10: unknown symbol 'kNone'" },
	{ "resource import \"missing.png\";",
		"/src/test.rdef:1:17: cannot import 'missing.png': "
		"no such file or folder" },
	{ "resource array { import \"missing.png\" };",
		"/src/test.rdef:1:25: cannot import 'missing.png': "
		"no such file or folder" },
	{ "\n#include \"missing.rdef\"",
		"/src/test.rdef:2:1: cannot include 'missing.rdef': "
		"no such file or folder" },
	{ "#include \"symbols.rdef\" resource 1;",
		"/src/test.rdef:1:25: expected the end of the line after #include" },
	{ "#include \"loop.rdef\"",
		"/src/loop.rdef:1:1: include loop: 'test.rdef' is already being "
		"read" },
	{ "resource \"abc;\nresource 1;",
		"/src/test.rdef:1:10: unterminated string: expected \"" },
	{ "resource 1;\n/* never ends", 
		"/src/test.rdef:2:1: unterminated comment: expected */" },
	{ "resource $\"12",
		"/src/test.rdef:1:10: unterminated raw data: expected \"" },
	{ "#ifdef X\nresource 1;\n#endif",
		"/src/test.rdef:1:1: preprocessor line '#ifdef': run the definition "
		"through cpp (--cpp)" },
	{ "resource 1",
		"/src/test.rdef:1:11: expected ;, found the end of the file" },
	{ "resource message { \"a\" = 1, };",
		"/src/test.rdef:1:29: expected a field name in quotes, found '}'" },
	{ "resource message { \"a\" = 1, \"a\" = \"x\" };",
		"/src/test.rdef:1:29: field \"a\" was given another type before" },
	{ "resource archive BFoo { };",
		"/src/test.rdef:1:25: expected a field: an archive is not empty" },
	{ "resource point { z = 1 };",
		"/src/test.rdef:1:18: type 'point' has no field 'z'" },
	{ "resource point { 1, 2, 3 };",
		"/src/test.rdef:1:24: type 'point' has only 2 fields" },
	{ "resource point 1;",
		"/src/test.rdef:1:16: expected { ... } for type 'point', not an "
		"integer" },
	{ "type t { nosuch a };", "/src/test.rdef:1:10: unknown type 'nosuch'" },
	{ "type t { int8 a };\ntype t { int8 b };",
		"/src/test.rdef:2:6: type 't' defined again" },
	{ "resource array { 1, 2, };",
		"/src/test.rdef:1:24: expected data after ,, found '}'" },
	{ "enum { kA, kA };", "/src/test.rdef:1:12: symbol 'kA' defined again" },
	{ "type t { raw a[0] };",
		"/src/test.rdef:1:16: a field size is from 1 to 67108864 bytes" },
	{ "resource 0x10000000000000000;",
		"/src/test.rdef:1:10: number larger than 64 bits" },
	{ "resource 09;", "/src/test.rdef:1:10: malformed number" },
	{ "resource 0x;", "/src/test.rdef:1:10: expected digits in the number" },
	{ "resource 0b2;", "/src/test.rdef:1:10: expected digits in the number" },
	{ "resource #0x100000000 1;",
		"/src/test.rdef:1:10: a type code is a 32-bit number or 'CCCC'" },
	{ "resource 'abc';",
		"/src/test.rdef:1:10: expected four characters between ' and '" },
	{ "resource \"\\x4\";",
		"/src/test.rdef:1:11: expected two hex digits in the escape" },
	{ "resource \"\\777\";",
		"/src/test.rdef:1:11: octal escape larger than a byte" },
	{ "resource @;", "/src/test.rdef:1:10: unexpected character" },
	{ "enum { kA } ;\nresource kA\n+;",
		"/src/test.rdef:3:2: expected data, found ';'" },
};


// A suite apart from RdefCompilerCase, because a parameterized fixture has one parameter type and
// these rows carry another.
class RdefCompilerWrong : public ::testing::TestWithParam<WrongCase> {
};


TEST_P(RdefCompilerWrong, NamesThePlaceAndWhatWasExpected)
{
	MemoryAccess access = standard_files();
	// Includes the starting file again, which closes the circle for the include loop row; the
	// other rows never name it.
	access.files["/src/loop.rdef"] = "#include \"test.rdef\"\n";
	// The starting text also goes into the map under its own path, or loop.rdef would get a
	// missing file instead of a loop.
	access.files[kSource] = GetParam().source;
	TRdefCompiler compiler(access);
	compiler.AddIncludeFolder("/inc");
	// Any error code will do; the text compared next tells the failures apart.
	EXPECT_NE(compiler.CompileText(kSource, GetParam().source), B_OK);
	// The whole message is compared, so a change of wording or of a column in the compiler must be
	// repeated in the table.
	EXPECT_EQ(compiler.Error(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Definitions, RdefCompilerWrong,
	::testing::ValuesIn(kWrong));


// Nesting beyond the limit is an error, whichever form nests; the limit
// itself still compiles.
TEST(RdefCompilerNesting, StopsAtTheLimitWithAnError)
{
	// Taken from the parser, so the depths below follow when the limit changes.
	const int limit = TRdefParser::kMaxNesting;
	struct Form {
		std::string open;
		std::string close;
	};
	// Four ways to nest, each as what opens and closes one level. The minus has nothing to close;
	// its levels are just more signs.
	const Form forms[] = {
		{ "(", ")" },
		{ "-", "" },
		{ "array { ", " }" },
		{ "message { \"m\" = ", " }" },
	};
	for (const Form& form : forms) {
		// One depth well inside the limit and one far beyond it, so the outcome does not hang on
		// whether a form costs one level or two for each opening.
		for (int depth : { limit / 2, limit * 4 }) {
			// With the array form and a depth of 2 this builds resource array { array { 1 } };
			// with every level closed, so nothing but the depth can be wrong with the source.
			std::string source = "resource ";
			for (int i = 0; i < depth; i++)
				source += form.open;
			source += "1";
			for (int i = 0; i < depth; i++)
				source += form.close;
			source += ";";
			// Stays empty: these sources include and import nothing.
			MemoryAccess access;
			TRdefCompiler compiler(access);
			const status_t status = compiler.CompileText(kSource, source);
			if (depth <= limit / 2)
				EXPECT_EQ(status, B_OK) << form.open << compiler.Error();
			else {
				EXPECT_NE(status, B_OK) << form.open;
				// Checks the reason as well, since an ordinary syntax error would satisfy the line
				// above just the same.
				EXPECT_NE(compiler.Error().find("nested deeper than"),
					std::string::npos) << compiler.Error();
			}
		}
	}
}


// Includes nest up to their limit, and no further.
TEST(RdefCompilerNesting, IncludesStopAtTheirLimit)
{
	// Counts files being read at once, the starting one among them.
	const size_t limit = TRdefTokenReader::kMaxIncludeDepth;
	// The chain has depth files besides the starting one. limit - 1 makes exactly limit files and
	// compiles; limit makes one too many. Were the limit 3, the start, n1 and n2 would be read,
	// and the include of n3 would fail.
	for (size_t depth : { limit - 1, limit }) {
		MemoryAccess access;
		// The starting file is the first level: it includes n1, n1 n2 ...
		for (size_t i = 1; i < depth; i++) {
			access.files["/src/n" + std::to_string(i) + ".rdef"]
				= "#include \"n" + std::to_string(i + 1) + ".rdef\"\n";
		}
		// The last file defines the symbol that the starting file uses, so the good case compiles
		// only if the chain was followed to its end.
		access.files["/src/n" + std::to_string(depth) + ".rdef"]
			= "enum { kDeep = 1 };\n";
		TRdefCompiler compiler(access);
		const status_t status = compiler.CompileText(kSource,
			"#include \"n1.rdef\"\nresource kDeep;\n");
		if (depth < limit)
			EXPECT_EQ(status, B_OK) << compiler.Error();
		else {
			// The blame falls on the file holding the include that goes too far, the last but one
			// of the chain, and not on the file it names.
			EXPECT_EQ(compiler.Error(), "/src/n" + std::to_string(depth - 1)
				+ ".rdef:1:1: includes nest deeper than "
				+ std::to_string(limit) + " files");
		}
	}
}


// Resources of several files go into one list; a type and ID may come
// once among them, and the symbols of one file serve the next.
TEST(RdefCompilerFiles, ShareSymbolsAndRefuseRepeatedResources)
{
	// One compiler takes all the files in turn, and the order matters: a.rdef defines the symbol
	// and the resource that the later two run into.
	MemoryAccess access;
	access.files["/a.rdef"] = "enum { kFirst = 9 };\nresource(kFirst) 1;\n";
	access.files["/b.rdef"] = "resource(kFirst + 1) 2;\n";
	access.files["/c.rdef"] = "\nresource(9) 3;\n";
	TRdefCompiler compiler(access);
	ASSERT_EQ(compiler.CompileFile("/a.rdef"), B_OK) << compiler.Error();
	EXPECT_NE(compiler.CompileFile("/b.rdef"), B_OK);
	// An ID is a single value and not an expression, so (kFirst + 1) is read as the data of the
	// resource and the parser trips over the 2 in column 22. That it gets so far shows kFirst is
	// known from a.rdef; otherwise the symbol would be the error.
	EXPECT_EQ(compiler.Error(), "/b.rdef:1:22: expected ;, found a number");
	// The failure of b.rdef does not empty the list: the resource from a.rdef is still there to
	// clash with, kFirst being 9.
	ASSERT_EQ(compiler.CompileFile("/c.rdef"), B_ERROR);
	EXPECT_EQ(compiler.Error(), "/c.rdef:2:1: resource 'LONG' 9 defined again "
		"(first at /a.rdef:2:1)");
	EXPECT_EQ(compiler.CompileFile("/none.rdef"), B_ERROR);
	// No line or column here, because the file could not be opened and there is no place in it to
	// point at.
	EXPECT_EQ(compiler.Error(),
		"cannot read '/none.rdef': no such file or folder");
}

}	// namespace
