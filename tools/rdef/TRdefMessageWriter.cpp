#include "TRdefMessageWriter.h"

#include "TRdefLiteral.h"
#include "TRdefValueWriter.h"

#include <Message.h>
#include <TypeConstants.h>

#include <cstring>
#include <vector>

namespace {

// The first bytes of a flattened message: 'FOB1' stored little-endian.
const char kMagic[4] = { '1', 'B', 'O', 'F' };


// The fixed-size types that have a literal of their own.
struct RecordField {
	type_code	type;
	const char*	typeName;
	size_t		size;
};

const RecordField kRecordFields[] = {
	{ B_POINT_TYPE, "point", 8 },
	{ B_RECT_TYPE, "rect", 16 },
	{ B_RGB_COLOR_TYPE, "rgb_color", 4 },
};


bool
flattens_to(const BMessage& message, const void* data, size_t size)
{
	const ssize_t flatSize = message.FlattenedSize();
	if (flatSize < 0 || size_t(flatSize) != size)
		return false;
	std::vector<char> flat(size);
	return message.Flatten(flat.data(), flatSize) == B_OK
		&& memcmp(flat.data(), data, size) == 0;
}


bool
record_item(type_code type, const void* data, size_t size, int depth,
	std::string* value)
{
	for (const RecordField& record : kRecordFields) {
		if (record.type != type || record.size != size)
			continue;
		const rdef_builtin_type* builtIn
			= TRdefValueWriter::BuiltInFor(type, 1, "", size);
		std::string fields;
		if (builtIn == nullptr
			|| !TRdefValueWriter::Record(*builtIn, data, size, depth,
				&fields)) {
			return false;
		}
		*value = std::string(record.typeName) + " " + fields;
		return true;
	}
	return false;
}

// The unsigned integer cast of the item's size, and the item as one.
bool
unsigned_item(const void* data, size_t size, std::string* cast,
	std::string* value)
{
	const type_code kUnsigned[] = { B_UINT8_TYPE, B_UINT16_TYPE, 0,
		B_UINT32_TYPE, 0, 0, 0, B_UINT64_TYPE };
	if (size == 0 || size > 8 || kUnsigned[size - 1] == 0)
		return false;
	return TRdefValueWriter::Number(kUnsigned[size - 1], data, size, cast,
		value);
}

}	// namespace


bool
TRdefMessageWriter::LooksLikeMessage(const void* data, size_t size)
{
	return size >= sizeof(kMagic) && memcmp(data, kMagic, sizeof(kMagic)) == 0;
}


bool
TRdefMessageWriter::Write(const void* data, size_t size, int depth,
	std::string* text)
{
	if (!LooksLikeMessage(data, size))
		return false;
	BMessage message;
	if (message.Unflatten(static_cast<const char*>(data), ssize_t(size))
			!= B_OK
		|| !flattens_to(message, data, size)) {
		return false;
	}
	std::string written;
	if (!_WriteMessage(message, depth, &written))
		return false;
	*text += written;
	return true;
}


bool
TRdefMessageWriter::_WriteMessage(const BMessage& message, int depth,
	std::string* text)
{
	*text += "message";
	if (message.what != 0)
		*text += "(" + TRdefLiteral::Code(message.what) + ")";
	char* name = nullptr;
	type_code type = 0;
	int32 count = 0;
	for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count)
			== B_OK; i++) {
		*text += i == 0 ? "\n" + TRdefValueWriter::Indent(depth) + "{\n"
			: ",\n";
		if (!_WriteField(message, name, depth + 1, text))
			return false;
	}
	if (!message.IsEmpty())
		*text += "\n" + TRdefValueWriter::Indent(depth) + "}";
	return true;
}


// Each item as one entry of its own: "name" = value, the name repeated.
bool
TRdefMessageWriter::_WriteField(const BMessage& message, const char* name,
	int depth, std::string* text)
{
	type_code type = 0;
	int32 count = 0;
	bool fixedSize = false;
	if (message.GetInfo(name, &type, &count) != B_OK || count < 1
		|| message.GetInfo(name, &type, &fixedSize) != B_OK) {
		return false;
	}
	for (int32 index = 0; index < count; index++) {
		const void* data = nullptr;
		ssize_t size = 0;
		if (message.FindData(name, type, index, &data, &size) != B_OK)
			return false;
		std::string prefix;
		std::string value;
		if (!_WriteItem(type, fixedSize, data, size_t(size), depth, &prefix,
				&value)) {
			return false;
		}
		if (index > 0)
			*text += ",\n";
		*text += TRdefValueWriter::Indent(depth) + prefix
			+ TRdefLiteral::String(name) + " = " + value;
	}
	return true;
}


// prefix: what stands before the field's name to give the item its type
// ("int16 ", "#'MIMS' "), empty where the value has that type itself. The
// compiler stores numbers, points and rectangles as fixed-size items and
// everything else item by item with its size: a field of the other kind
// has no text.
bool
TRdefMessageWriter::_WriteItem(type_code type, bool fixedSize,
	const void* data, size_t size, int depth, std::string* prefix,
	std::string* value)
{
	const std::string code = "#" + TRdefLiteral::Code(type) + " ";
	std::string cast;
	if (fixedSize) {
		if (TRdefValueWriter::Number(type, data, size, &cast, value)) {
			*prefix = cast.empty() ? "" : cast + " ";
			return true;
		}
		if ((type == B_POINT_TYPE || type == B_RECT_TYPE)
			&& record_item(type, data, size, depth, value)) {
			prefix->clear();
			return true;
		}
		// Any other type of a number's size: the bits as an unsigned
		// number of that size, named by the type.
		if (!unsigned_item(data, size, &cast, value))
			return false;
		*prefix = code + cast + " ";
		return true;
	}

	const std::string_view bytes(static_cast<const char*>(data), size);
	prefix->clear();
	if ((type == B_STRING_TYPE || type == B_MIME_STRING_TYPE)
		&& TRdefValueWriter::String(bytes, value)) {
		if (type != B_STRING_TYPE)
			*prefix = code;
		return true;
	}
	if (type == B_MESSAGE_TYPE) {
		value->clear();
		return Write(data, size, depth, value);
	}
	if (type == B_RGB_COLOR_TYPE && record_item(type, data, size, depth, value))
		return true;
	if (type != B_RAW_TYPE)
		*prefix = code;
	value->clear();
	TRdefValueWriter::Raw(data, size, depth + 1, value);
	return true;
}
