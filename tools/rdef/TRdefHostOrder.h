// The data of a resource from a big-endian file (the PowerPC version's),
// turned into the order this platform stores, for the types whose layout is
// known: the numbers of the cast types, the built-in records (each number
// field on its own, strings and raw bytes as they are), strings, and
// flattened messages (magic 'FOB1' stored big-endian: the bytes "FOB1"),
// whose header and sizes are turned, their numbers, points and rectangles
// item by item, nested messages in turn, other items as their bytes. A
// value written from the result compiles into the same value in an x86
// file. Anything else has no order to turn: its caller keeps it raw.
#ifndef T_RDEF_HOST_ORDER_H
#define T_RDEF_HOST_ORDER_H

#include <SupportDefs.h>

#include <vector>

class TRdefHostOrder {
public:
	// False where the layout of the data is not known, or the data does
	// not fit it.
	static	bool			FromBigEndian(type_code type, int32 id,
								const char* name,
								const std::vector<uint8>& data,
								std::vector<uint8>* hostOrder);

	// A whole flattened message, nested ones included; false for bytes
	// that are not one.
	static	bool			Message(const uint8* data, size_t size,
								std::vector<uint8>* hostOrder);
};

#endif	// T_RDEF_HOST_ORDER_H
