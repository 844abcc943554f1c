// Conversions between the host's byte order and the little- and
// big-endian orders of stored data.
#ifndef _BYTEORDER_H
#define _BYTEORDER_H

#include <SupportDefs.h>

#include <bit>
#include <cstring>

namespace BPrivate {

// Chooses the swap by the size of T at compile time. The cast to the unsigned type of the same
// width makes a signed value swap as a plain bit pattern: 0x0102 becomes 0x0201. A T of another
// size fails to compile at the assertion.
template<typename T>
constexpr T
swap_bytes(T value)
{
	if constexpr (sizeof(T) == 1) {
		return value;
	} else if constexpr (sizeof(T) == 2) {
		return static_cast<T>(__builtin_bswap16(static_cast<uint16>(value)));
	} else if constexpr (sizeof(T) == 4) {
		return static_cast<T>(__builtin_bswap32(static_cast<uint32>(value)));
	} else {
		static_assert(sizeof(T) == 8, "integers of 1, 2, 4 or 8 bytes");
		return static_cast<T>(__builtin_bswap64(static_cast<uint64>(value)));
	}
}

// Swapping twice restores the value, so the same function serves both directions, to little-endian
// and back.
template<typename T>
constexpr T
host_to_little(T value)
{
	if constexpr (std::endian::native == std::endian::little)
		return value;
	else
		return swap_bytes(value);
}

template<typename T>
constexpr T
host_to_big(T value)
{
	if constexpr (std::endian::native == std::endian::big)
		return value;
	else
		return swap_bytes(value);
}

// Bits is an integer type as wide as Float. memcpy carries the bit pattern across unchanged, where
// a cast would convert the number, 1.0f to 1.
template<typename Float, typename Bits>
inline Float
float_host_to_little(Float value)
{
	static_assert(sizeof(Float) == sizeof(Bits));
	Bits bits;
	std::memcpy(&bits, &value, sizeof(bits));
	bits = host_to_little(bits);
	std::memcpy(&value, &bits, sizeof(bits));
	return value;
}

// On a little-endian host 1.0f, bits 0x3f800000, comes back with bits 0x0000803f. Such a result is
// a pattern to store, not a number to calculate with.
template<typename Float, typename Bits>
inline Float
float_host_to_big(Float value)
{
	static_assert(sizeof(Float) == sizeof(Bits));
	Bits bits;
	std::memcpy(&bits, &value, sizeof(bits));
	bits = host_to_big(bits);
	std::memcpy(&value, &bits, sizeof(bits));
	return value;
}

}	// namespace BPrivate

// These are C++ expressions, usable in if constexpr but not in a preprocessor #if.
#define B_HOST_IS_LENDIAN (std::endian::native == std::endian::little)
#define B_HOST_IS_BENDIAN (std::endian::native == std::endian::big)

// The casts cut a wider argument down to the named width and make the result unsigned: on a
// little-endian host (int16)-2 gives 65534, so a signed value must be assigned to int16 before it
// is widened.
#define B_HOST_TO_LENDIAN_INT16(x)	BPrivate::host_to_little((uint16)(x))
#define B_HOST_TO_LENDIAN_INT32(x)	BPrivate::host_to_little((uint32)(x))
#define B_HOST_TO_LENDIAN_INT64(x)	BPrivate::host_to_little((uint64)(x))
#define B_LENDIAN_TO_HOST_INT16(x)	BPrivate::host_to_little((uint16)(x))
#define B_LENDIAN_TO_HOST_INT32(x)	BPrivate::host_to_little((uint32)(x))
#define B_LENDIAN_TO_HOST_INT64(x)	BPrivate::host_to_little((uint64)(x))

#define B_HOST_TO_BENDIAN_INT16(x)	BPrivate::host_to_big((uint16)(x))
#define B_HOST_TO_BENDIAN_INT32(x)	BPrivate::host_to_big((uint32)(x))
#define B_HOST_TO_BENDIAN_INT64(x)	BPrivate::host_to_big((uint64)(x))
#define B_BENDIAN_TO_HOST_INT16(x)	BPrivate::host_to_big((uint16)(x))
#define B_BENDIAN_TO_HOST_INT32(x)	BPrivate::host_to_big((uint32)(x))
#define B_BENDIAN_TO_HOST_INT64(x)	BPrivate::host_to_big((uint64)(x))

// The parameter is a float, so a double argument is rounded to float before its bytes are taken.
#define B_HOST_TO_LENDIAN_FLOAT(x) \
	BPrivate::float_host_to_little<float, uint32>(x)
#define B_LENDIAN_TO_HOST_FLOAT(x) \
	BPrivate::float_host_to_little<float, uint32>(x)
#define B_HOST_TO_LENDIAN_DOUBLE(x) \
	BPrivate::float_host_to_little<double, uint64>(x)
#define B_LENDIAN_TO_HOST_DOUBLE(x) \
	BPrivate::float_host_to_little<double, uint64>(x)
#define B_HOST_TO_BENDIAN_FLOAT(x) \
	BPrivate::float_host_to_big<float, uint32>(x)
#define B_BENDIAN_TO_HOST_FLOAT(x) \
	BPrivate::float_host_to_big<float, uint32>(x)
#define B_HOST_TO_BENDIAN_DOUBLE(x) \
	BPrivate::float_host_to_big<double, uint64>(x)
#define B_BENDIAN_TO_HOST_DOUBLE(x) \
	BPrivate::float_host_to_big<double, uint64>(x)

#endif	// _BYTEORDER_H
