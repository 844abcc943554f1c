// Values of the types whose layout a definition knows, written so that
// they compile back to the same bytes: the numbers of the cast types,
// booleans, strings, raw data, and the records of the built-in types
// (point, rect, app_version, the icons...). Each writer answers false for
// bytes its type cannot spell exactly, and the caller writes them raw.
#ifndef T_RDEF_VALUE_WRITER_H
#define T_RDEF_VALUE_WRITER_H

#include <SupportDefs.h>

#include <string>
#include <string_view>

struct rdef_builtin_type;

class TRdefValueWriter {
public:
	// A number or boolean stored as type: its value, and in cast the cast
	// it needs ("int16"), empty where the plain literal has that type
	// already (an int32, a float, true and false).
	static	bool			Number(type_code type, const void* data,
								size_t size, std::string* cast,
								std::string* value);

	// One string: UTF-8 with one NUL, at the end.
	static	bool			String(std::string_view data, std::string* value);

	// Several NUL-terminated strings: "a", "b", "c".
	static	bool			Strings(std::string_view data, int depth,
								std::string* value);

	// Raw bytes, a line each kRawLineBytes; several lines each on a line
	// of their own, indented by depth tabs.
	static	void			Raw(const void* data, size_t size, int depth,
								std::string* value);

	// The built-in type whose code, default ID and default name these
	// are, and whose fields can hold size bytes; NULL for none.
	static	const rdef_builtin_type* BuiltInFor(type_code type, int32 id,
								const char* name, size_t size);

	// The value of a built-in record: the value itself for a type of one
	// field, "{ field = value, ... }" for the others.
	static	bool			Record(const rdef_builtin_type& type,
								const void* data, size_t size, int depth,
								std::string* value);

	// depth tabs.
	static	std::string		Indent(int depth);
};

#endif	// T_RDEF_VALUE_WRITER_H
