// The names a definition has declared, in separate tables as the language
// keeps them: enum symbols and record types (the built-in ones are there
// from the start). The named constants come from the built-in table. Shared
// by every file of one compile.
#ifndef T_RDEF_SYMBOLS_H
#define T_RDEF_SYMBOLS_H

#include "TRdefToken.h"
#include "TRdefValue.h"

#include <SupportDefs.h>

#include <map>
#include <string>
#include <vector>

struct rdef_field_def {
	std::string		name;
	// A cast type, "string", "bool", "array", "message", "archive" or a
	// record type.
	std::string		typeName;
	size_t			fixedSize = 0;	// 0: the data's own size
	bool			hasDefault = false;
	rdef_value		defaultValue;
};

struct rdef_type_def {
	std::string		name;
	type_code		code = 0;		// 0: raw data
	int32			defaultID = 1;
	std::string		defaultName;
	std::vector<rdef_field_def> fields;
};

class TRdefSymbols {
public:
						TRdefSymbols();

	// False where the name is taken.
			bool		AddSymbol(const std::string& name, int64 value);
			bool		AddType(const rdef_type_def& type);

	// The symbol or named constant; false where there is none.
			bool		FindValue(const std::string& name,
							int64* value) const;
			bool		IsSymbol(const std::string& name) const;
			const rdef_type_def* FindType(const std::string& name) const;

private:
			std::map<std::string, int64> fSymbols;
			std::map<std::string, rdef_type_def> fTypes;
};

#endif	// T_RDEF_SYMBOLS_H
