/*
 * Turns the text of command arguments into types, IDs, option values and operands, and words the
 * failures. The readers in the unnamed namespace only classify a text; the parse functions turn a
 * bad result into a call of the caller's fail function. rsrc_walk_arguments() hands each option to
 * a callback, which can use rsrc_is_option() and then rsrc_option_value() on the same index.
 */
#include "RsrcArguments.h"

#include <Errors.h>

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
	// Four characters are a code even if all are digits: "1234" is 0x31323334. Only a leading "0x"
	// makes them a number, so "0x12" is 18.
	if (strlen(text) == 4 && strncmp(text, "0x", 2) != 0) {
		*type = type_code(uint8(text[0])) << 24 | type_code(uint8(text[1])) << 16
			| type_code(uint8(text[2])) << 8 | type_code(uint8(text[3]));
		return Reading::kValue;
	}
	errno = 0;
	char* end = nullptr;
	// Base 0 takes hexadecimal, decimal and, after a leading 0, octal: "010" is 8 here but ten in
	// read_id().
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
	// The digits are checked by hand because strtoll() would also take leading blanks, a plus sign
	// or trailing text. A lone "-" has no digits and is no number.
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
	// This test comes first, as the next one matches an out of range value too. fail must not
	// return, or both messages would be given.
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


bool
rsrc_is_option(const char* argument, const char* name)
{
	const size_t length = strlen(name);
	if (strncmp(argument, name, length) != 0)
		return false;
	// A short option takes its value glued on: -oOUT.
	const bool isShort = length == 2;
	return argument[length] == '\0' || argument[length] == '='
		|| (isShort && argument[length] != '\0');
}


const char*
rsrc_option_value(int argc, char** argv, int* index, const char* name,
	rsrc_failure fail)
{
	const char* argument = argv[*index];
	const size_t length = strlen(name);
	// Only a long option drops the "=": "--name=x" gives "x", but "-o=x" gives "=x".
	if (argument[length] == '=' && length > 2)
		return argument + length + 1;
	if (argument[length] != '\0')
		return argument + length;
	if (*index + 1 >= argc)
		fail(std::string("option ") + name + " needs a value");
	// Moving the index makes the loop in rsrc_walk_arguments() skip the value.
	return argv[++*index];
}


void
rsrc_walk_arguments(int argc, char** argv, std::vector<const char*>* operands,
	const std::function<bool(int* index)>& option)
{
	bool options = true;
	// Starts at 0, so argv must begin with the first argument, not a program name. A lone "-" is
	// an operand.
	for (int i = 0; i < argc; i++) {
		const char* argument = argv[i];
		if (!options || argument[0] != '-' || argument[1] == '\0')
			operands->push_back(argument);
		else if (strcmp(argument, "--") == 0)
			options = false;
		else if (!option(&i))
			rsrc_fail(std::string("unknown option '") + argument + "'");
	}
}


std::string
rsrc_output_beside(const std::string& input, const char* inputExtension,
	const char* outputExtension)
{
	const size_t slash = input.rfind('/');
	const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
	const size_t length = strlen(inputExtension);
	// The size test keeps ".rdef" whole and the subtraction from wrapping around.
	if (input.size() > nameStart + length
		&& input.compare(input.size() - length, length, inputExtension) == 0)
		return input.substr(0, input.size() - length) + outputExtension;
	return input + outputExtension;
}


std::string
rsrc_describe(status_t status)
{
	if (status == B_BAD_DATA)
		return "not a resource file or ELF or PowerPC executable, or damaged";
	if (status == B_FILE_TOO_LARGE)
		return "resources larger than 4 GiB";
	return be_strerror(status);
}


void
rsrc_fail(const std::string& message)
{
	throw RsrcFailure{message};
}
