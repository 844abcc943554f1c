// One token of a resource definition, with the place it was read from.
#ifndef T_RDEF_TOKEN_H
#define T_RDEF_TOKEN_H

#include <SupportDefs.h>

#include <memory>
#include <string>

enum rdef_token_kind {
	RDEF_END,			// the end of the input
	RDEF_IDENTIFIER,	// text: the name; keywords too
	RDEF_INTEGER,		// integer: unsigned as read
	RDEF_FLOAT,			// real
	RDEF_STRING,		// text: the bytes, without a NUL
	RDEF_RAW,			// text: the bytes
	RDEF_TYPE_CODE,		// integer: the code
	RDEF_SYMBOL,		// text: one character of { } ( ) [ ] , ; = - + * / % ^ | & ~
	RDEF_INCLUDE		// text: the file named by an #include line
};

struct rdef_position {
	// Shared: every token of a file points at the same name.
	std::shared_ptr<const std::string> file;
	int32			line = 0;
	int32			column = 0;

	std::string		ToString() const;
};

struct rdef_token {
	rdef_token_kind	kind = RDEF_END;
	std::string		text;
	uint64			integer = 0;
	double			real = 0;
	rdef_position	position;

	bool			IsSymbol(char symbol) const;
	bool			IsKeyword(const char* keyword) const;
};

#endif	// T_RDEF_TOKEN_H
