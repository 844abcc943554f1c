/*
 * Keeps constant tables of cast types, record types and named constants, and looks entries up in
 * them by name. The listing methods and the Find methods use the same arrays, so a name that is
 * listed can also be found. Spans and pointers handed out refer to static storage, so callers own
 * nothing and may keep them for the whole run. Each record type refers to a field array, which has
 * to be defined above the type table.
 */
#include "TRdefBuiltinTypes.h"

#include <TypeConstants.h>

#include <cstring>

namespace {

// A name listed here is a data type for the converter, which looks for casts before declared
// types. The size is what a converted number takes up in the resource; 0 marks raw, whose data
// brings its own length.
const rdef_cast_type kCasts[] = {
	{ "int8", RDEF_INTEGER_VALUE, 1, true, B_INT8_TYPE },
	{ "uint8", RDEF_INTEGER_VALUE, 1, false, B_UINT8_TYPE },
	{ "int16", RDEF_INTEGER_VALUE, 2, true, B_INT16_TYPE },
	{ "uint16", RDEF_INTEGER_VALUE, 2, false, B_UINT16_TYPE },
	{ "int32", RDEF_INTEGER_VALUE, 4, true, B_INT32_TYPE },
	{ "uint32", RDEF_INTEGER_VALUE, 4, false, B_UINT32_TYPE },
	{ "int64", RDEF_INTEGER_VALUE, 8, true, B_INT64_TYPE },
	{ "uint64", RDEF_INTEGER_VALUE, 8, false, B_UINT64_TYPE },
	// The platform's 32-bit sizes and times, whatever this machine uses.
	{ "size_t", RDEF_INTEGER_VALUE, 4, false, B_SIZE_T_TYPE },
	{ "ssize_t", RDEF_INTEGER_VALUE, 4, true, B_SSIZE_T_TYPE },
	{ "off_t", RDEF_INTEGER_VALUE, 8, true, B_OFF_T_TYPE },
	{ "time_t", RDEF_INTEGER_VALUE, 4, true, B_TIME_TYPE },
	{ "float", RDEF_FLOAT_VALUE, 4, true, B_FLOAT_TYPE },
	{ "double", RDEF_FLOAT_VALUE, 8, true, B_DOUBLE_TYPE },
	{ "raw", RDEF_RAW_VALUE, 0, false, B_RAW_TYPE },
};

// Field order is the order of the stored bytes: x comes first, then y, 8 bytes in all.
const rdef_builtin_field kPointFields[] = {
	{ "x", "float", RDEF_FLOAT_VALUE, 4, false, 0 },
	{ "y", "float", RDEF_FLOAT_VALUE, 4, false, 0 },
};

const rdef_builtin_field kRectFields[] = {
	{ "left", "float", RDEF_FLOAT_VALUE, 4, false, 0 },
	{ "top", "float", RDEF_FLOAT_VALUE, 4, false, 0 },
	{ "right", "float", RDEF_FLOAT_VALUE, 4, false, 0 },
	{ "bottom", "float", RDEF_FLOAT_VALUE, 4, false, 0 },
};

// alpha is the one field in these tables with a default other than zero: a colour given without it
// becomes opaque (255), while a missing red, green or blue is 0.
const rdef_builtin_field kColorFields[] = {
	{ "red", "uint8", RDEF_INTEGER_VALUE, 1, false, 0 },
	{ "green", "uint8", RDEF_INTEGER_VALUE, 1, false, 0 },
	{ "blue", "uint8", RDEF_INTEGER_VALUE, 1, false, 0 },
	{ "alpha", "uint8", RDEF_INTEGER_VALUE, 1, true, 255 },
};

const rdef_builtin_field kSignatureFields[] = {
	{ "signature", "string", RDEF_STRING_VALUE, 0, false, 0 },
};

const rdef_builtin_field kCatalogEntryFields[] = {
	{ "catalog_entry", "string", RDEF_STRING_VALUE, 0, false, 0 },
};

const rdef_builtin_field kFlagsFields[] = {
	{ "flags", "uint32", RDEF_INTEGER_VALUE, 4, false, 0 },
};

// The sizes add up to 5 * 4 + 64 + 256 = 340 bytes. The two texts count their NUL, so they hold at
// most 63 and 255 bytes of text.
const rdef_builtin_field kVersionFields[] = {
	{ "major", "uint32", RDEF_INTEGER_VALUE, 4, false, 0 },
	{ "middle", "uint32", RDEF_INTEGER_VALUE, 4, false, 0 },
	{ "minor", "uint32", RDEF_INTEGER_VALUE, 4, false, 0 },
	{ "variety", "uint32", RDEF_INTEGER_VALUE, 4, false, 0 },
	{ "internal", "uint32", RDEF_INTEGER_VALUE, 4, false, 0 },
	{ "short_info", "string", RDEF_STRING_VALUE, 64, false, 0 },
	{ "long_info", "string", RDEF_STRING_VALUE, 256, false, 0 },
};

const rdef_builtin_field kLargeIconFields[] = {
	{ "icon", "raw", RDEF_RAW_VALUE, 1024, false, 0 },
};

const rdef_builtin_field kMiniIconFields[] = {
	{ "icon", "raw", RDEF_RAW_VALUE, 256, false, 0 },
};

const rdef_builtin_field kVariableIconFields[] = {
	{ "icon", "raw", RDEF_RAW_VALUE, 0, false, 0 },
};

const rdef_builtin_field kFileTypesFields[] = {
	{ "types", "message", RDEF_MESSAGE_VALUE, 0, false, 0 },
};

// vector_icon and png_icon agree in ID, name and fields, so only the type code tells them apart.
const rdef_builtin_type kTypes[] = {
	{ "point", B_POINT_TYPE, 1, NULL, kPointFields },
	{ "rect", B_RECT_TYPE, 1, NULL, kRectFields },
	{ "rgb_color", B_RGB_COLOR_TYPE, 1, NULL, kColorFields },
	{ "app_signature", B_MIME_STRING_TYPE, 1, "BEOS:APP_SIG",
		kSignatureFields },
	{ "app_name_catalog_entry", B_STRING_TYPE, 1, "SYS:NAME",
		kCatalogEntryFields },
	{ "app_flags", B_APP_FLAGS_TYPE, 1, "BEOS:APP_FLAGS", kFlagsFields },
	{ "app_version", B_VERSION_INFO_TYPE, 1, "BEOS:APP_VERSION",
		kVersionFields },
	{ "large_icon", B_LARGE_ICON_TYPE, 101, "BEOS:L:STD_ICON",
		kLargeIconFields },
	{ "mini_icon", B_MINI_ICON_TYPE, 101, "BEOS:M:STD_ICON",
		kMiniIconFields },
	{ "vector_icon", B_VECTOR_ICON_TYPE, 101, "BEOS:ICON",
		kVariableIconFields },
	{ "png_icon", 'PNG ', 101, "BEOS:ICON", kVariableIconFields },
	{ "file_types", B_MESSAGE_TYPE, 1, "BEOS:FILE_TYPES", kFileTypesFields },
};

// Application flags and version kinds share one table although their values overlap
// (B_BACKGROUND_APP and B_APPV_GOLDEN_MASTER are both 4), so a value alone does not lead back to
// one name.
const rdef_named_constant kConstants[] = {
	{ "B_SINGLE_LAUNCH", 0 },
	{ "B_MULTIPLE_LAUNCH", 1 },
	{ "B_EXCLUSIVE_LAUNCH", 2 },
	{ "B_BACKGROUND_APP", 4 },
	{ "B_ARGV_ONLY", 8 },
	{ "B_APPV_DEVELOPMENT", 0 },
	{ "B_APPV_ALPHA", 1 },
	{ "B_APPV_BETA", 2 },
	{ "B_APPV_GAMMA", 3 },
	{ "B_APPV_GOLDEN_MASTER", 4 },
	{ "B_APPV_FINAL", 5 },
};


// Compares exactly, with upper and lower case distinct, and returns a pointer into the table
// itself. The name must not be NULL, as strcmp reads it.
template<typename Entry>
const Entry*
find_named(std::span<const Entry> entries, const char* name)
{
	for (const Entry& entry : entries) {
		if (strcmp(entry.name, name) == 0)
			return &entry;
	}
	return NULL;
}

}	// namespace


std::span<const rdef_builtin_type>
TRdefBuiltinTypes::Types()
{
	return kTypes;
}


std::span<const rdef_cast_type>
TRdefBuiltinTypes::Casts()
{
	return kCasts;
}


std::span<const rdef_named_constant>
TRdefBuiltinTypes::Constants()
{
	return kConstants;
}


const rdef_builtin_type*
TRdefBuiltinTypes::FindType(const char* name)
{
	return find_named(Types(), name);
}


const rdef_cast_type*
TRdefBuiltinTypes::FindCast(const char* name)
{
	return find_named(Casts(), name);
}


const rdef_named_constant*
TRdefBuiltinTypes::FindConstant(const char* name)
{
	return find_named(Constants(), name);
}


// One field of variable size makes the whole sum 0, so 0 means "no fixed size" and not "empty":
// rect gives 4 * 4 = 16, app_signature gives 0.
size_t
TRdefBuiltinTypes::FixedSize(const rdef_builtin_type& type)
{
	size_t total = 0;
	for (const rdef_builtin_field& field : type.fields) {
		if (field.size == 0)
			return 0;
		total += field.size;
	}
	return total;
}
