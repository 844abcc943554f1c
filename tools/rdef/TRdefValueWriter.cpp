/*
 * Spells stored bytes as definition text with the help of the tables of casts, built-in types and
 * named constants. BuiltInFor picks the built-in type that fits a resource; Record then walks its
 * fields and sends each through field_text, which falls back on the writers for strings, raw data
 * and messages. A false travels up through all of them, so one field that cannot be spelled
 * refuses the whole record. Raw appends to its output, which is why field_text clears the text
 * first.
 */
#include "TRdefValueWriter.h"

#include "TRdefBuiltinTypes.h"
#include "TRdefLiteral.h"
#include "TRdefMessageWriter.h"

#include <TypeConstants.h>

#include <algorithm>
#include <cstring>

namespace {

// The launch modes, and the flags that may join one.
const char* const kLaunchModes[] = { "B_SINGLE_LAUNCH", "B_MULTIPLE_LAUNCH",
	"B_EXCLUSIVE_LAUNCH" };
const char* const kLaunchFlags[] = { "B_BACKGROUND_APP", "B_ARGV_ONLY" };
const char* const kVarieties[] = { "B_APPV_DEVELOPMENT", "B_APPV_ALPHA",
	"B_APPV_BETA", "B_APPV_GAMMA", "B_APPV_GOLDEN_MASTER", "B_APPV_FINAL" };


// The last byte is shifted in first, so the bytes 34 12 give 0x1234.
uint64
read_little_endian(const uint8* data, size_t size)
{
	uint64 value = 0;
	for (size_t i = size; i-- > 0;)
		value = value << 8 | data[i];
	return value;
}


std::string
integer_text(const uint8* data, size_t size, bool isSigned)
{
	const uint64 bits = read_little_endian(data, size);
	if (!isSigned)
		return TRdefLiteral::Unsigned(bits);
	// Moves the sign bit up to bit 63, so that the signed shift back copies it down: at 2 bytes,
	// 0xffff goes up by 48 bits and returns as -1. size must be 1 to 8, as 0 would shift by 64.
	const unsigned shift = unsigned(64 - 8 * size);
	return TRdefLiteral::Integer(int64(bits << shift) >> shift);
}


bool
float_text(const uint8* data, size_t size, std::string* text)
{
	if (size == sizeof(float)) {
		float value;
		// Copied rather than read through a cast pointer, as a field may lie unaligned within its
		// record.
		memcpy(&value, data, sizeof(value));
		return TRdefLiteral::Float(value, text);
	}
	double value;
	memcpy(&value, data, sizeof(value));
	return TRdefLiteral::Double(value, text);
}


// The named constant of value among names, or "" where the table has no
// such name.
std::string
constant_named(const char* name, uint64 value)
{
	const rdef_named_constant* constant = TRdefBuiltinTypes::FindConstant(name);
	// The value is compared as well, so a name is written only where it stands for this very
	// number.
	if (constant == nullptr || uint64(constant->value) != value)
		return "";
	return name;
}


// The launch flags spelled with their names where every bit has one.
std::string
launch_flags_text(uint32 flags)
{
	// The two low bits choose the mode; 3 has no entry in kLaunchModes.
	const uint32 mode = flags & 3;
	if (mode >= 3)
		return "";
	std::string text = constant_named(kLaunchModes[mode], mode);
	uint32 rest = flags & ~uint32(3);
	int terms = 1;
	for (const char* name : kLaunchFlags) {
		const rdef_named_constant* flag = TRdefBuiltinTypes::FindConstant(name);
		if (flag == nullptr || (rest & uint32(flag->value)) == 0)
			continue;
		text += std::string(" | ") + name;
		rest &= ~uint32(flag->value);
		terms++;
	}
	// A bit left over has no name, and a text that is empty or starts with a space lacks its mode.
	// Either way the names are given up and field_text writes the number.
	if (rest != 0 || text.empty() || text[0] == ' ')
		return "";
	return terms > 1 ? "(" + text + ")" : text;
}


// Integers of a built-in record that have names of their own.
std::string
named_field_value(const rdef_builtin_type& type,
	const rdef_builtin_field& field, uint64 value)
{
	if (strcmp(type.name, "app_flags") == 0
		&& strcmp(field.name, "flags") == 0) {
		return launch_flags_text(uint32(value));
	}
	if (strcmp(type.name, "app_version") == 0
		&& strcmp(field.name, "variety") == 0
		&& value < sizeof(kVarieties) / sizeof(kVarieties[0])) {
		// The value is the index into the table, and constant_named confirms that the name found
		// there has that value; if not, the plain number is written.
		return constant_named(kVarieties[value], value);
	}
	return "";
}


// A string field of fixed size: the text, then zeros up to the end, with
// room for at least one; the compiler pads it so again.
bool
fixed_string_text(const uint8* data, size_t size, std::string* text)
{
	const uint8* nul = static_cast<const uint8*>(memchr(data, 0, size));
	if (nul == nullptr)
		return false;
	// A byte after the first NUL would be lost in the text, so "ab" followed by 0 0 passes, but
	// followed by 0 1 is refused.
	for (const uint8* rest = nul; rest < data + size; rest++) {
		if (*rest != 0)
			return false;
	}
	const std::string_view bytes(reinterpret_cast<const char*>(data),
		size_t(nul - data));
	if (!TRdefLiteral::IsText(bytes))
		return false;
	*text = TRdefLiteral::String(bytes);
	return true;
}


bool
field_text(const rdef_builtin_type& type, const rdef_builtin_field& field,
	const uint8* data, size_t size, int depth, std::string* text)
{
	switch (field.kind) {
		case RDEF_INTEGER_VALUE: {
			const rdef_cast_type* cast
				= TRdefBuiltinTypes::FindCast(field.typeName);
			if (cast == nullptr || cast->size != size)
				return false;
			*text = named_field_value(type, field,
				read_little_endian(data, size));
			if (text->empty())
				*text = integer_text(data, size, cast->isSigned);
			return true;
		}
		case RDEF_FLOAT_VALUE:
			return (size == 4 || size == 8) && float_text(data, size, text);
		case RDEF_STRING_VALUE:
			// A field with a size expects zero padding; one without takes all its bytes as a
			// string that ends in its NUL.
			if (field.size != 0)
				return fixed_string_text(data, size, text);
			return TRdefValueWriter::String(std::string_view(
				reinterpret_cast<const char*>(data), size), text);
		case RDEF_RAW_VALUE:
			text->clear();
			TRdefValueWriter::Raw(data, size, depth + 1, text);
			return true;
		case RDEF_MESSAGE_VALUE:
			text->clear();
			return TRdefMessageWriter::Write(data, size, depth, text);
	}
	return false;
}


bool
is_short_record(const rdef_builtin_type& type)
{
	for (const rdef_builtin_field& field : type.fields) {
		if (field.kind != RDEF_INTEGER_VALUE && field.kind != RDEF_FLOAT_VALUE)
			return false;
	}
	return true;
}

}	// namespace


bool
TRdefValueWriter::Number(type_code type, const void* data, size_t size,
	std::string* cast, std::string* value)
{
	const uint8* bytes = static_cast<const uint8*>(data);
	if (type == B_BOOL_TYPE) {
		// true is stored as 1, so a byte of 2 could not come back and is refused.
		if (size != 1 || bytes[0] > 1)
			return false;
		cast->clear();
		*value = bytes[0] != 0 ? "true" : "false";
		return true;
	}
	for (const rdef_cast_type& candidate : TRdefBuiltinTypes::Casts()) {
		if (candidate.code != type || candidate.size != size
			|| candidate.kind == RDEF_RAW_VALUE) {
			continue;
		}
		if (candidate.kind == RDEF_FLOAT_VALUE) {
			if (!float_text(bytes, size, value))
				return false;
		} else
			*value = integer_text(bytes, size, candidate.isSigned);
		const bool plain = type == B_INT32_TYPE || type == B_FLOAT_TYPE;
		*cast = plain ? "" : candidate.name;
		return true;
	}
	return false;
}


bool
TRdefValueWriter::String(std::string_view data, std::string* value)
{
	if (data.empty() || data.back() != '\0')
		return false;
	data.remove_suffix(1);
	if (!TRdefLiteral::IsText(data))
		return false;
	*value = TRdefLiteral::String(data);
	return true;
}


bool
TRdefValueWriter::Strings(std::string_view data, int depth,
	std::string* value)
{
	if (data.empty() || data.back() != '\0')
		return false;
	// Gathered aside, so that value stays untouched when a later string is refused.
	std::string text;
	while (!data.empty()) {
		// The NUL checked for at the end means that find succeeds in each round, and end + 1 never
		// passes the end of data.
		const size_t end = data.find('\0');
		const std::string_view item = data.substr(0, end);
		if (!TRdefLiteral::IsText(item))
			return false;
		if (!text.empty())
			text += ",\n" + Indent(depth);
		text += TRdefLiteral::String(item);
		data.remove_prefix(end + 1);
	}
	*value = text;
	return true;
}


void
TRdefValueWriter::Raw(const void* data, size_t size, int depth,
	std::string* value)
{
	const uint8* bytes = static_cast<const uint8*>(data);
	// The loop below would write nothing for empty data, yet the value still needs a literal.
	if (size == 0) {
		*value += TRdefLiteral::Raw(bytes, 0);
		return;
	}
	// Data of several lines starts on a line of its own, so that the
	// lines stand one under the other.
	const bool severalLines = size > TRdefLiteral::kRawLineBytes;
	for (size_t done = 0; done < size; done += TRdefLiteral::kRawLineBytes) {
		if (done > 0 || severalLines)
			*value += "\n" + Indent(depth);
		*value += TRdefLiteral::Raw(bytes + done,
			std::min(size - done, TRdefLiteral::kRawLineBytes));
	}
}


const rdef_builtin_type*
TRdefValueWriter::BuiltInFor(type_code type, int32 id, const char* name,
	size_t size)
{
	for (const rdef_builtin_type& candidate : TRdefBuiltinTypes::Types()) {
		const char* defaultName = candidate.defaultName != nullptr
			? candidate.defaultName : "";
		if (candidate.code != type || candidate.defaultID != id
			|| strcmp(defaultName, name) != 0) {
			continue;
		}
		const size_t fixed = TRdefBuiltinTypes::FixedSize(candidate);
		// Where FixedSize gives 0, any length is accepted, but only for a type of one field, which
		// then takes all the data.
		if (fixed == size || (fixed == 0 && candidate.fields.size() == 1))
			return &candidate;
	}
	return nullptr;
}


bool
TRdefValueWriter::Record(const rdef_builtin_type& type, const void* data,
	size_t size, int depth, std::string* value)
{
	const uint8* bytes = static_cast<const uint8*>(data);
	if (type.fields.size() == 1) {
		return field_text(type, type.fields[0], bytes, size, depth, value);
	}
	const bool shortForm = is_short_record(type);
	std::string text = shortForm ? "{ " : "{\n";
	size_t offset = 0;
	for (size_t i = 0; i < type.fields.size(); i++) {
		const rdef_builtin_field& field = type.fields[i];
		// A field without a size takes all that is left, so it belongs last: a sized field after
		// it would fail the check below. offset never passes size, so the subtraction cannot wrap.
		const size_t fieldSize = field.size != 0 ? field.size : size - offset;
		if (offset + fieldSize > size)
			return false;
		std::string fieldValue;
		if (!field_text(type, field, bytes + offset, fieldSize, depth + 1,
				&fieldValue)) {
			return false;
		}
		offset += fieldSize;
		if (!shortForm)
			text += Indent(depth + 1);
		text += std::string(field.name) + " = " + fieldValue;
		if (i + 1 < type.fields.size())
			text += shortForm ? ", " : ",\n";
	}
	// Bytes beyond the last field would be missing from the text: 12 bytes for fields that take 8
	// are refused.
	if (offset != size)
		return false;
	*value = text + (shortForm ? " }" : "\n" + Indent(depth) + "}");
	return true;
}


std::string
TRdefValueWriter::Indent(int depth)
{
	// depth must not be negative, as size_t would make it a huge count.
	return std::string(size_t(depth), '\t');
}
