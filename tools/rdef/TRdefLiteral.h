// The tokens a written definition is made of, each spelled so that the
// compiler reads back exactly the value it came from: strings with every
// byte that is not plain UTF-8 escaped, type codes as four characters
// where they are printable, floats with as few digits as give the same
// bits, raw data as hex.
#ifndef T_RDEF_LITERAL_H
#define T_RDEF_LITERAL_H

#include <SupportDefs.h>

#include <string>
#include <string_view>

class TRdefLiteral {
public:
	// The bytes between double quotes. Valid UTF-8 stays as it is;
	// quotes, backslashes, control characters and bytes that are no part
	// of a UTF-8 character are escaped. No NUL is added: the compiler
	// adds the one NUL of a string.
	static	std::string		String(std::string_view bytes);

	// 'CCCC' for four printable characters, the number in hex otherwise:
	// what follows '#' in a type code, or the what of a message.
	static	std::string		Code(uint32 code);

	// Integers as the compiler reads them back; a negative one with its
	// minus sign.
	static	std::string		Integer(int64 value);
	static	std::string		Unsigned(uint64 value);

	// A float or double literal with its decimal point, giving back these
	// bits through the compiler's reading (a double, stored as a float
	// for single). False for the values no literal spells: infinities,
	// NaNs and negative zero.
	static	bool			Float(float value, std::string* text);
	static	bool			Double(double value, std::string* text);

	// $"..." of up to a line of bytes, two upper-case hex digits each.
	static	std::string		Raw(const uint8* data, size_t size);

	// Whether bytes is well-formed UTF-8 without a NUL.
	static	bool			IsText(std::string_view bytes);

	// The bytes a raw line holds.
	static	constexpr size_t kRawLineBytes = 32;
};

#endif	// T_RDEF_LITERAL_H
