#include "RsrcArguments.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>


namespace {

// Why a text is not a value: none, it is no number, or a number too large.
enum class Reading { kValue, kNotANumber, kOutOfRange };


Reading
read_type(const char* text, type_code* type)
{
	if (strlen(text) == 4 && strncmp(text, "0x", 2) != 0) {
		*type = type_code(uint8(text[0])) << 24 | type_code(uint8(text[1])) << 16
			| type_code(uint8(text[2])) << 8 | type_code(uint8(text[3]));
		return Reading::kValue;
	}
	errno = 0;
	char* end = nullptr;
	const unsigned long long value = strtoull(text, &end, 0);
	if (text[0] == '\0' || text[0] == '-' || *end != '\0')
		return Reading::kNotANumber;
	if (errno == ERANGE || value > UINT32_MAX)
		return Reading::kOutOfRange;
	if (errno != 0)
		return Reading::kNotANumber;
	*type = type_code(value);
	return Reading::kValue;
}


Reading
read_id(const char* text, int32* id)
{
	const char* digits = text[0] == '-' ? text + 1 : text;
	bool valid = digits[0] != '\0';
	for (const char* c = digits; *c != '\0'; c++) {
		if (*c < '0' || *c > '9')
			valid = false;
	}
	if (!valid)
		return Reading::kNotANumber;
	errno = 0;
	const long long value = strtoll(text, nullptr, 10);
	if (errno != 0 || value < INT32_MIN || value > INT32_MAX)
		return Reading::kOutOfRange;
	*id = int32(value);
	return Reading::kValue;
}

}	// namespace


type_code
rsrc_parse_type(const char* text, rsrc_failure fail)
{
	type_code type = 0;
	const Reading reading = read_type(text, &type);
	if (reading == Reading::kOutOfRange)
		fail(std::string("bad type '") + text + "': out of range");
	if (reading != Reading::kValue) {
		fail(std::string("bad type '") + text
			+ "': give four characters or a number");
	}
	return type;
}


int32
rsrc_parse_id(const char* text, const char* what, rsrc_failure fail)
{
	int32 id = 0;
	const Reading reading = read_id(text, &id);
	if (reading == Reading::kOutOfRange)
		fail(std::string("bad ") + what + " '" + text + "': out of range");
	if (reading != Reading::kValue) {
		fail(std::string("bad ") + what + " '" + text
			+ "': give a decimal number");
	}
	return id;
}
