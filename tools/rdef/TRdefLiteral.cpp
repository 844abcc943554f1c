/*
 * Turns values into source text that TRdefLexer reads back to the same value, so the spellings
 * here and the lexer's rules must change together. String and IsText share multibyte_length to
 * decide which bytes form characters, and Float and Double share shortest_literal, which tests
 * each candidate by parsing it again. The methods keep no state.
 */
#include "TRdefLiteral.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The length of the well-formed UTF-8 character of more than one byte at
// the start of bytes, or 0: overlong forms, surrogates and values past
// U+10FFFF are not characters.
size_t
multibyte_length(std::string_view bytes)
{
	// The caller must pass at least one byte. Leads 0xc0 and 0xc1 are left out below, as they
	// could only begin overlong forms.
	const uint8 lead = uint8(bytes[0]);
	size_t length;
	uint32 value;
	if (lead >= 0xc2 && lead <= 0xdf) {
		length = 2;
		value = lead & 0x1f;
	} else if (lead >= 0xe0 && lead <= 0xef) {
		length = 3;
		value = lead & 0x0f;
	} else if (lead >= 0xf0 && lead <= 0xf4) {
		length = 4;
		value = lead & 0x07;
	} else
		return 0;
	if (bytes.size() < length)
		return 0;
	for (size_t i = 1; i < length; i++) {
		const uint8 next = uint8(bytes[i]);
		if ((next & 0xc0) != 0x80)
			return 0;
		value = value << 6 | (next & 0x3f);
	}
	// Indexed by length, the least value that needs that many bytes. E2 82 AC gives 0x20AC, above
	// 0x800, and counts as 3; E0 80 80 gives 0 and is refused.
	const uint32 smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
	if (value < smallest[length] || value > 0x10ffff
		|| (value >= 0xd800 && value <= 0xdfff)) {
		return 0;
	}
	return length;
}


const char*
named_escape(uint8 byte)
{
	switch (byte) {
		case '"': return "\\\"";
		case '\\': return "\\\\";
		case '\b': return "\\b";
		case '\f': return "\\f";
		case '\n': return "\\n";
		case '\r': return "\\r";
		case '\t': return "\\t";
		case '\v': return "\\v";
	}
	return nullptr;
}


void
append_hex_escape(std::string* text, uint8 byte)
{
	char escaped[8];
	// Always two digits, as the lexer reads exactly two: byte 1 before an 'A' becomes \x01A and
	// cannot swallow the letter.
	snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
	*text += escaped;
}


bool
is_code_character(char c)
{
	return c >= ' ' && c <= '~' && c != '\'' && c != '\\';
}


// The compiler reads a literal as a double and stores a float from it;
// the shortest text that survives that trip is the one written.
template<typename Value>
bool
shortest_literal(Value value, int mostDigits, std::string* text)
{
	if (!std::isfinite(value) || (value == 0 && std::signbit(value)))
		return false;
	char buffer[64];
	// 9 digits for a float and 17 for a double are enough to restore any finite value, so the loop
	// ends with a match. 17 fails as 2e+01 and succeeds as 17.
	for (int digits = 1; digits <= mostDigits; digits++) {
		snprintf(buffer, sizeof(buffer), "%.*g", digits, double(value));
		const Value back = Value(strtod(buffer, nullptr));
		if (memcmp(&back, &value, sizeof(value)) == 0)
			break;
	}
	std::string literal = buffer;
	// The lexer takes a number for a float only if it has a point: 17 becomes 17.0, and 1e+02
	// becomes 1.0e+02.
	if (literal.find('.') == std::string::npos) {
		const size_t exponent = literal.find('e');
		literal.insert(exponent == std::string::npos ? literal.size()
			: exponent, ".0");
	}
	*text = literal;
	return true;
}

}	// namespace


std::string
TRdefLiteral::String(std::string_view bytes)
{
	std::string text = "\"";
	while (!bytes.empty()) {
		const uint8 byte = uint8(bytes[0]);
		size_t used = 1;
		if (const char* escape = named_escape(byte))
			text += escape;
		else if (byte >= ' ' && byte < 0x7f)
			text += char(byte);
		else if (byte >= 0x80 && (used = multibyte_length(bytes)) != 0)
			text.append(bytes.data(), used);
		else {
			// multibyte_length has set used to 0 for a bad byte; without this reset nothing would
			// be removed and the loop would never end.
			used = 1;
			append_hex_escape(&text, byte);
		}
		bytes.remove_prefix(used);
	}
	return text + "\"";
}


std::string
TRdefLiteral::Code(uint32 code)
{
	// Highest byte first, the order in which _CharacterCode puts them together again. One
	// unprintable byte, quote or backslash turns the whole code into hex: 1 becomes 0x00000001.
	const char chars[4] = { char(code >> 24), char(code >> 16),
		char(code >> 8), char(code) };
	for (char c : chars) {
		if (!is_code_character(c)) {
			char number[16];
			snprintf(number, sizeof(number), "0x%08" PRIX32, code);
			return number;
		}
	}
	return "'" + std::string(chars, 4) + "'";
}


std::string
TRdefLiteral::Integer(int64 value)
{
	return std::to_string(value);
}


std::string
TRdefLiteral::Unsigned(uint64 value)
{
	return std::to_string(value);
}


bool
TRdefLiteral::Float(float value, std::string* text)
{
	return shortest_literal(value, 9, text);
}


bool
TRdefLiteral::Double(double value, std::string* text)
{
	return shortest_literal(value, 17, text);
}


std::string
TRdefLiteral::Raw(const uint8* data, size_t size)
{
	static const char kDigits[] = "0123456789ABCDEF";
	std::string text = "$\"";
	// Two digits per byte, plus the dollar sign and both quotes.
	text.reserve(3 + 2 * size);
	for (size_t i = 0; i < size; i++) {
		text += kDigits[data[i] >> 4];
		text += kDigits[data[i] & 0xf];
	}
	return text + "\"";
}


// Control characters other than NUL pass, and so does an empty input.
bool
TRdefLiteral::IsText(std::string_view bytes)
{
	while (!bytes.empty()) {
		const uint8 byte = uint8(bytes[0]);
		size_t used = 1;
		if (byte == 0)
			return false;
		if (byte >= 0x80 && (used = multibyte_length(bytes)) == 0)
			return false;
		bytes.remove_prefix(used);
	}
	return true;
}
