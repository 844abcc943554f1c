// A definition that cannot be compiled: where, and what was expected.
// Thrown from deep inside the reader; the compiler turns it into its one
// line.
#ifndef T_RDEF_ERROR_H
#define T_RDEF_ERROR_H

#include "TRdefToken.h"

#include <string>

class TRdefError {
public:
						TRdefError(const rdef_position& position,
							const std::string& message);

	// "FILE:LINE:COLUMN: message"
			std::string	Line() const;

			rdef_position fPosition;
			std::string	fMessage;
};

#endif	// T_RDEF_ERROR_H
