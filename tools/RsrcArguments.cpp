/*
 * Turns command-line text into type codes and IDs: a reader in the unnamed namespace returns false
 * on bad input, and the public function then calls the caller's fail with one line quoting the
 * text.
 */
#include "RsrcArguments.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>


namespace {

bool
read_type(const char* text, type_code* type)
{
	// Four characters are packed with the first in the top byte, so "1234" becomes 0x31323334; a
	// leading "0x" sends "0x1F" on as a number.
	if (strlen(text) == 4 && strncmp(text, "0x", 2) != 0) {
		*type = type_code(uint8(text[0])) << 24 | type_code(uint8(text[1])) << 16
			| type_code(uint8(text[2])) << 8 | type_code(uint8(text[3]));
		return true;
	}
	errno = 0;
	char* end = nullptr;
	const unsigned long long value = strtoull(text, &end, 0);
	if (text[0] == '\0' || text[0] == '-' || *end != '\0' || errno != 0
		|| value > UINT32_MAX) {
		return false;
	}
	*type = type_code(value);
	return true;
}


bool
read_id(const char* text, int32* id)
{
	// The digits are checked by hand because strtoll would also accept leading blanks and a plus
	// sign.
	const char* digits = text[0] == '-' ? text + 1 : text;
	bool valid = digits[0] != '\0';
	for (const char* c = digits; *c != '\0'; c++) {
		if (*c < '0' || *c > '9')
			valid = false;
	}
	if (!valid)
		return false;
	errno = 0;
	const long long value = strtoll(text, nullptr, 10);
	if (errno != 0 || value < INT32_MIN || value > INT32_MAX)
		return false;
	*id = int32(value);
	return true;
}

}	// namespace


type_code
rsrc_parse_type(const char* text, rsrc_failure fail)
{
	type_code type = 0;
	if (!read_type(text, &type)) {
		fail(std::string("bad type '") + text
			+ "': give four characters or a number");
	}
	return type;
}


int32
rsrc_parse_id(const char* text, const char* what, rsrc_failure fail)
{
	int32 id = 0;
	if (!read_id(text, &id)) {
		fail(std::string("bad ") + what + " '" + text
			+ "': give a decimal number");
	}
	return id;
}
