// Arbitrary bytes into both readers of the flattened message form. Whatever
// one of them accepts must flatten, read back and flatten to the same
// bytes, and every nested message it let in must be readable. However the
// bytes are made, the message read from them holds at most kMaxHeldRatio
// times their size.
#include <Message.h>

#include "FuzzSupport.h"

#include <DataIO.h>

#include <sanitizer/allocator_interface.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

using fuzz::flatten;

namespace {

const size_t kMaxHeldRatio = 8;

// Reads every item back through the finders a caller would use.
void
read_everything(const BMessage& message)
{
	char* name;
	type_code type;
	int32 count;
	for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count)
			== B_OK; i++) {
		for (int32 index = 0; index < count; index++) {
			const void* data;
			ssize_t size;
			if (message.FindData(name, type, index, &data, &size) != B_OK)
				abort();
			if (type == B_MESSAGE_TYPE) {
				BMessage nested;
				if (message.FindMessage(name, index, &nested) != B_OK)
					abort();
			} else if (type == B_STRING_TYPE) {
				const char* string;
				message.FindString(name, index, &string);
			}
		}
	}
	int32 specifier;
	const char* property;
	message.GetCurrentSpecifier(&specifier, nullptr, nullptr, &property);
}

}	// namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMessage fromBuffer;
	const ssize_t before = ssize_t(__sanitizer_get_current_allocated_bytes());
	status_t bufferStatus = fromBuffer.Unflatten(
		reinterpret_cast<const char*>(data), ssize_t(size));
	const ssize_t held = ssize_t(__sanitizer_get_current_allocated_bytes())
		- before;
	if (held > ssize_t(kMaxHeldRatio * size))
		abort();
	BMemoryIO stream(data, size);
	BMessage fromStream;
	status_t streamStatus = fromStream.Unflatten(&stream);

	// Both read the same stated size of the same bytes.
	if ((bufferStatus == B_OK) != (streamStatus == B_OK))
		abort();
	if (bufferStatus != B_OK)
		return 0;

	std::vector<char> first = flatten(fromBuffer);
	if (flatten(fromStream) != first)
		abort();
	BMessage again;
	if (again.Unflatten(first.data(), ssize_t(first.size())) != B_OK)
		abort();
	if (flatten(again) != first)
		abort();

	read_everything(fromBuffer);
	return 0;
}
