// The types and names every resource definition knows without declaring
// them: the built-in record types (point, rect, app_version, the icons...),
// the types a value may be cast to, and the named constants of the
// application flags and version kinds. The compiler and the decompiler
// both read these tables, so a built-in type is written back exactly as it
// is read.
#ifndef T_RDEF_BUILTIN_TYPES_H
#define T_RDEF_BUILTIN_TYPES_H

#include <SupportDefs.h>

#include <span>

// What a field or a cast holds, which decides the values it accepts.
enum rdef_value_kind {
	RDEF_INTEGER_VALUE,		// a signed or unsigned integer of 'size' bytes
	RDEF_FLOAT_VALUE,		// float (4) or double (8)
	RDEF_STRING_VALUE,		// UTF-8 with its NUL
	RDEF_RAW_VALUE,			// bytes as given
	RDEF_MESSAGE_VALUE		// a flattened message
};

// A type a value may be cast to: "(uint8) -1".
struct rdef_cast_type {
	const char*		name;
	rdef_value_kind	kind;		// RDEF_INTEGER_VALUE, RDEF_FLOAT_VALUE or RDEF_RAW_VALUE
	size_t			size;		// bytes stored; 0 for raw (its data's size)
	bool			isSigned;	// integers only
	type_code		code;
};

// One field of a built-in type. Numbers default to 0 unless hasDefault.
struct rdef_builtin_field {
	const char*		name;
	const char*		typeName;	// as written in a type definition: "float", "uint8", "string", "raw", "message"
	rdef_value_kind	kind;
	size_t			size;		// the fixed size in bytes: a number's width or the [N] of a string or raw field; 0 for variable
	bool			hasDefault;
	int64			defaultValue;
};

struct rdef_builtin_type {
	const char*		name;
	type_code		code;
	int32			defaultID;
	const char*		defaultName;	// NULL for no name
	std::span<const rdef_builtin_field> fields;
};

struct rdef_named_constant {
	const char*		name;
	int64			value;
};

class TRdefBuiltinTypes {
public:
	static std::span<const rdef_builtin_type> Types();
	static std::span<const rdef_cast_type> Casts();
	static std::span<const rdef_named_constant> Constants();

	// NULL where the name is not one of them.
	static const rdef_builtin_type* FindType(const char* name);
	static const rdef_cast_type* FindCast(const char* name);
	static const rdef_named_constant* FindConstant(const char* name);

	// The sum of the fixed sizes; 0 where a field has no fixed size.
	static size_t FixedSize(const rdef_builtin_type& type);
};

#endif	// T_RDEF_BUILTIN_TYPES_H
