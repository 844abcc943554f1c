#include "TRdefError.h"

#include <cstdio>


TRdefError::TRdefError(const rdef_position& position,
	const std::string& message)
	:
	fPosition(position),
	fMessage(message)
{
}


// Names taken from the definition may hold anything; the error stays one
// line.
std::string
TRdefError::Line() const
{
	std::string line;
	for (char c : fPosition.ToString() + ": " + fMessage) {
		const unsigned char byte = static_cast<unsigned char>(c);
		if (byte < 0x20 || byte == 0x7f) {
			char escaped[8];
			snprintf(escaped, sizeof(escaped), "\\x%02x", byte);
			line += escaped;
		} else
			line += c;
	}
	return line;
}
