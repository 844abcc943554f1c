/*
 * Builds values of each kind and turns them into the bytes they are stored as. An integer is held
 * as a 64-bit pattern cut to its size, which Stored writes low byte first and Extended widens
 * again by its sign. Text and raw data sit in bytes.
 */
#include "TRdefValue.h"

#include <TypeConstants.h>

#include <cstring>


rdef_value
rdef_value::Bool(bool value)
{
	rdef_value result;
	result.type = RDEF_BOOL;
	result.code = B_BOOL_TYPE;
	result.integer = value ? 1 : 0;
	result.size = 1;
	return result;
}


// A size of 8 skips the mask, since shifting a 64-bit one by 64 bits is undefined. Cut to 2 bytes,
// -1 is held as 0xffff.
rdef_value
rdef_value::Int(int64 value, size_t size, bool isSigned, type_code code)
{
	rdef_value result;
	result.type = RDEF_INT;
	result.code = code;
	result.size = size;
	result.isSigned = isSigned;
	// Narrowing keeps the low bytes; the sign comes back in Extended.
	if (size < 8)
		value = int64(uint64(value) & ((uint64(1) << (size * 8)) - 1));
	result.integer = value;
	return result;
}


rdef_value
rdef_value::Literal(uint64 magnitude, bool negative)
{
	// Unsigned negation is defined for every magnitude: 1 becomes 0xffffffffffffffff. Only the low
	// 32 bits go into integer, so 4294967295 reads as -1 there, while literal keeps it whole.
	const uint64 bits = negative ? 0 - magnitude : magnitude;
	rdef_value result = Int(int64(int32(uint32(bits))), 4, true, B_INT32_TYPE);
	result.hasLiteral = true;
	result.literalNegative = negative;
	result.literal = bits;
	return result;
}


rdef_value
rdef_value::Real(double value, size_t size, type_code code)
{
	rdef_value result;
	result.type = RDEF_REAL;
	result.code = code;
	result.size = size;
	result.real = value;
	return result;
}


rdef_value
rdef_value::Text(std::string text)
{
	rdef_value result;
	result.type = RDEF_TEXT;
	result.code = B_STRING_TYPE;
	result.bytes = std::move(text);
	return result;
}


rdef_value
rdef_value::Bytes(std::string bytes)
{
	rdef_value result;
	result.type = RDEF_BYTES;
	result.code = B_RAW_TYPE;
	result.bytes = std::move(bytes);
	return result;
}


std::string
rdef_value::Stored() const
{
	switch (type) {
		case RDEF_BOOL:
		case RDEF_INT:
		{
			std::string out(size, '\0');
			for (size_t i = 0; i < size; i++)
				out[i] = char(uint64(integer) >> (8 * i));
			return out;
		}
		case RDEF_REAL:
		{
			// The platform is little-endian, like this machine.
			std::string out(size, '\0');
			if (size == 4) {
				const float single = float(real);
				memcpy(out.data(), &single, 4);
			} else
				memcpy(out.data(), &real, 8);
			return out;
		}
		case RDEF_TEXT:
			return bytes + '\0';
		case RDEF_BYTES:
		case RDEF_MESSAGE:
			return bytes;
	}
	return bytes;
}


int64
rdef_value::Extended() const
{
	if (size >= 8 || !isSigned)
		return integer;
	// Flipping the sign bit and then subtracting it extends the sign: at 2 bytes, 0xffff ^ 0x8000
	// is 0x7fff, and less 0x8000 that is -1.
	const uint64 sign = uint64(1) << (size * 8 - 1);
	const uint64 pattern = uint64(integer);
	return int64((pattern ^ sign) - sign);
}
