// What the fuzz targets share. A failed check aborts, which libFuzzer
// reports with the input that caused it.
#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

#include <Message.h>

#include <cstdlib>
#include <vector>

namespace fuzz {

// The message's flattened bytes, to compare two messages by.
inline std::vector<char>
flatten(const BMessage& message)
{
	ssize_t size = message.FlattenedSize();
	if (size < 0)
		abort();
	std::vector<char> bytes(static_cast<size_t>(size));
	if (message.Flatten(bytes.data(), size) != B_OK)
		abort();
	return bytes;
}

}	// namespace fuzz

#endif	// FUZZ_SUPPORT_H
