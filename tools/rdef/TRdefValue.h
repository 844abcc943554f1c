// A value of a definition as it is evaluated: what it is (which decides
// the operators and casts it takes), the bytes it is stored as and its
// type code.
#ifndef T_RDEF_VALUE_H
#define T_RDEF_VALUE_H

#include <SupportDefs.h>

#include <string>

enum rdef_value_type {
	RDEF_BOOL,
	RDEF_INT,		// integer of fSize bytes
	RDEF_REAL,		// float (4) or double (8)
	RDEF_TEXT,		// a string: fBytes without its NUL
	RDEF_BYTES,		// raw data, arrays, imports, typed records
	RDEF_MESSAGE	// fBytes is the flattened message
};

struct rdef_value {
	rdef_value_type	type = RDEF_BYTES;
	type_code		code = 0;
	// RDEF_INT: the value as a 64-bit pattern, already cut to size.
	int64			integer = 0;
	bool			isSigned = true;
	// An integer literal, perhaps with its minus sign, keeps all of its 64
	// bits here for a cast to take; stored as it is, it is the int32 in
	// integer. Any operator makes a value without it.
	bool			hasLiteral = false;
	bool			literalNegative = false;
	uint64			literal = 0;
	double			real = 0;
	size_t			size = 4;
	std::string		bytes;
	// A typed record: its type's name, and the default ID and name of a
	// resource of it.
	std::string		recordType;
	bool			hasDefaults = false;
	int32			defaultID = 1;
	std::string		defaultName;
	// Set where the value is exactly the content of an imported file,
	// which is then not read into memory: bytes is empty.
	std::string		importPath;

	static	rdef_value	Bool(bool value);
	static	rdef_value	Int(int64 value, size_t size, bool isSigned,
							type_code code);
	// An integer literal as read (its magnitude, and whether a minus
	// sign stands before it): an int32 that a cast reads whole.
	static	rdef_value	Literal(uint64 magnitude, bool negative);
	static	rdef_value	Real(double value, size_t size, type_code code);
	static	rdef_value	Text(std::string text);
	static	rdef_value	Bytes(std::string bytes);

	// The bytes stored for the value.
			std::string	Stored() const;
	// The integer as the value's own type reads it (sign or zero
	// extension from its size).
			int64		Extended() const;
};

#endif	// T_RDEF_VALUE_H
