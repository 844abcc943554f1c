// Whether a statement the decompiler wrote compiles back to the very
// resource it was written from. The decompiler writes a value only where
// it does; what the compiler would read otherwise stays raw data, so the
// round trip never rests on both sides agreeing by chance.
#ifndef T_RDEF_STATEMENT_CHECK_H
#define T_RDEF_STATEMENT_CHECK_H

#include <SupportDefs.h>

#include <string>
#include <string_view>

class TRdefStatementCheck {
public:
	// statement: one "resource ...;" that imports nothing. It is compiled
	// off the disk.
	static	bool			GivesBack(const std::string& statement,
								type_code type, int32 id,
								const std::string& name,
								std::string_view data);
};

#endif	// T_RDEF_STATEMENT_CHECK_H
