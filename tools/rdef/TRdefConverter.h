// Turns values into the types a definition asks for: the casts, the typed
// fields of messages and the fields of records, with the sizes [N] fixes.
// The zeros that fixed sizes add are counted: a definition may ask for
// sizes far beyond what it holds, and the compiler's memory stays bounded.
#ifndef T_RDEF_CONVERTER_H
#define T_RDEF_CONVERTER_H

#include "TRdefSymbols.h"
#include "TRdefToken.h"
#include "TRdefValue.h"

#include <optional>
#include <string>
#include <vector>

class TRdefConverter {
public:
						TRdefConverter(const TRdefSymbols& symbols);

	// Whether name is a type a value can be turned into.
			bool		IsDataType(const std::string& name) const;

	// value as typeName holds it. Throws TRdefError at where.
			rdef_value	Convert(const rdef_value& value,
							const std::string& typeName,
							const rdef_position& where);

	// A record of type from the values given for its fields (in field
	// order; the missing ones take their defaults).
			rdef_value	Record(const rdef_type_def& type,
							const std::vector<std::optional<rdef_value>>&
								values,
							const rdef_position& where);

	static	const size_t kMaxFixedSize = 64 * 1024 * 1024;
	static	const uint64 kMaxPadding = 256 * 1024 * 1024;

private:
			rdef_value	_Cast(const rdef_value& value,
							const std::string& typeName,
							const rdef_position& where);
			rdef_value	_Default(const rdef_field_def& field,
							const rdef_position& where);
			std::string	_Sized(const rdef_value& value, size_t size,
							const rdef_position& where);
	[[noreturn]] void	_Fail(const rdef_position& where,
							const std::string& message) const;

			const TRdefSymbols& fSymbols;
			uint64		fPadding = 0;
};

#endif	// T_RDEF_CONVERTER_H
