// The checksum both stored formats of the platform use: the flattened
// message's header and the resource file's info table.
#ifndef _FORMAT_CHECKSUM_H
#define _FORMAT_CHECKSUM_H

#include <SupportDefs.h>

namespace BPrivate {

// Big-endian words summed without carry; the 0 to 3 bytes left over count
// as one big-endian number of just those bytes.
inline uint32
format_checksum(const uint8* bytes, uint64 size)
{
	uint32 sum = 0;
	uint64 i = 0;
	for (; i + 4 <= size; i += 4) {
		sum += uint32(bytes[i]) << 24 | uint32(bytes[i + 1]) << 16
			| uint32(bytes[i + 2]) << 8 | uint32(bytes[i + 3]);
	}
	uint32 rest = 0;
	for (; i < size; i++)
		rest = rest << 8 | bytes[i];
	return sum + rest;
}

}	// namespace BPrivate

#endif	// _FORMAT_CHECKSUM_H
