// The data of a PowerPC file's resource turned into this platform's order,
// on arbitrary bytes: the first byte picks the kind of resource, the rest
// is its data. Turning must end without reading or writing outside the
// data, and what it gives is as long as what it was given.
#include "TRdefHostOrder.h"

#include <TypeConstants.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Kind {
	type_code	type;
	int32		id;
	const char*	name;
};

const Kind kKinds[] = {
	{ B_MESSAGE_TYPE, 1, "" },
	{ B_MESSAGE_TYPE, 1, "BEOS:FILE_TYPES" },
	{ B_VERSION_INFO_TYPE, 1, "BEOS:APP_VERSION" },
	{ B_APP_FLAGS_TYPE, 1, "BEOS:APP_FLAGS" },
	{ B_RECT_TYPE, 1, "" },
	{ B_INT64_TYPE, 1, "" },
	{ B_STRING_TYPE, 1, "" },
	{ B_RAW_TYPE, 1, "" },
};

}	// namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	const Kind& kind = kKinds[data[0] % (sizeof(kKinds) / sizeof(kKinds[0]))];
	const std::vector<uint8> bytes(data + 1, data + size);
	std::vector<uint8> turned;
	if (TRdefHostOrder::FromBigEndian(kind.type, kind.id, kind.name, bytes,
			&turned)
		&& turned.size() != bytes.size()) {
		abort();
	}
	return 0;
}
