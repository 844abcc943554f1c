/*
 * Evaluates a definition by recursive descent, keeping no tree: a statement loop picks a handler
 * by keyword, and the handlers pull finished values out of a chain of expression methods that runs
 * from the loosest operator down to single data items. Names are looked up the moment they are
 * read, so a symbol or type has to be defined above its first use. All methods share one queue of
 * tokens, consumed only from the front. Errors leave as exceptions, and what was added to the
 * tables and the list before one stays there.
 */
#include "TRdefParser.h"

#include "TRdefError.h"
#include "TRdefFileAccess.h"
#include "TRdefSearchPath.h"
#include "TRdefTokenReader.h"

#include <Errors.h>
#include <Message.h>
#include <TypeConstants.h>

#include <cstring>


namespace {

// The binary operators by level, loosest first, as C binds them.
const char* const kLevels[] = { "|", "^", "&", "+-", "*/%" };
const int kLevelCount = sizeof(kLevels) / sizeof(kLevels[0]);


// Goes from the high byte to the low one and puts a dot for what is not printable ASCII:
// 0x41424300 comes out as 'ABC.'.
std::string
type_to_text(type_code type)
{
	std::string text = "'";
	for (int shift = 24; shift >= 0; shift -= 8) {
		const char c = char(type >> shift);
		text += c >= ' ' && c <= '~' ? c : '.';
	}
	return text + "'";
}


// Only numbers and a point's or a rectangle's floats are stored back to
// back in a message; everything else item by item with its size.
bool
is_fixed_size(const rdef_value& value)
{
	if (value.type == RDEF_BOOL || value.type == RDEF_INT
		|| value.type == RDEF_REAL)
		return true;
	return value.type == RDEF_BYTES
		&& (value.code == B_POINT_TYPE || value.code == B_RECT_TYPE);
}


// Keeps the low 32 bits and extends their sign, so 0xFFFFFFFF becomes -1 and 0x80000000 becomes
// -2147483648.
int64
wrapped(uint64 value)
{
	return int64(int32(uint32(value)));
}


// Undoes its count in the destructor, so the depth is right again after any return and while an
// exception unwinds.
struct DepthGuard {
	DepthGuard(int* depth) : fDepth(depth) { ++*fDepth; }
	~DepthGuard() { --*fDepth; }
	int* fDepth;
};

}	// namespace


TRdefParser::TRdefParser(TRdefTokenReader& tokens,
	const TRdefSearchPath& searchPath, TRdefSymbols& symbols,
	TRdefConverter& converter, bool autoNames)
	:
	fTokens(tokens),
	fSearchPath(searchPath),
	fSymbols(symbols),
	fConverter(converter),
	fAutoNames(autoNames)
{
}


void
TRdefParser::ParseAll(std::vector<rdef_resource>* resources,
	ResourceIndex* index)
{
	while (_Peek().kind != RDEF_END) {
		if (_Peek().IsKeyword("enum"))
			_Enum();
		else if (_Peek().IsKeyword("type"))
			_Type();
		else if (_Peek().IsKeyword("resource"))
			_Resource(resources, index);
		else
			_Expected("enum, type or resource");
	}
}


// #pragma mark - statements


void
TRdefParser::_Enum()
{
	_Take();
	_ExpectSymbol('{');
	int64 next = 0;
	while (!_Peek().IsSymbol('}')) {
		const rdef_token name = _Expect(RDEF_IDENTIFIER, "a symbol name");
		if (_TakeSymbol('='))
			next = _SignedInteger();
		if (!fSymbols.AddSymbol(name.text, next))
			_Fail(name.position, "symbol '" + name.text + "' defined again");
		// Added as unsigned, because going past the largest int64 would be undefined in signed
		// arithmetic. In "A = 5, B" this gives B the value 6.
		next = int64(uint64(next) + 1);
		if (!_TakeSymbol(','))
			break;
	}
	_ExpectSymbol('}');
	_ExpectSymbol(';');
}


// The optional parentheses and type code come before the name, and at least one field must follow.
// The type enters the table only after its closing semicolon, so a statement that fails halfway
// defines nothing.
void
TRdefParser::_Type()
{
	_Take();
	rdef_type_def type;
	if (_Peek().IsSymbol('(')) {
		const ResourceID id = _ID();
		if (id.hasID)
			type.defaultID = id.id;
		type.defaultName = id.name;
	}
	if (_Peek().kind == RDEF_TYPE_CODE)
		type.code = type_code(_Take().integer);
	const rdef_token name = _Expect(RDEF_IDENTIFIER, "a type name");
	type.name = name.text;
	_ExpectSymbol('{');
	do {
		rdef_field_def field = _Field();
		for (const rdef_field_def& other : type.fields) {
			if (other.name == field.name)
				_Expected("a field name not used before in the type");
		}
		type.fields.push_back(std::move(field));
	} while (_TakeSymbol(','));
	_ExpectSymbol('}');
	_ExpectSymbol(';');
	if (!fSymbols.AddType(type))
		_Fail(name.position, "type '" + type.name + "' defined again");
}


rdef_field_def
TRdefParser::_Field()
{
	rdef_field_def field;
	const rdef_position where = _Peek().position;
	field.typeName = _DataType();
	if (!fConverter.IsDataType(field.typeName))
		_Fail(where, "unknown type '" + field.typeName + "'");
	field.name = _Expect(RDEF_IDENTIFIER, "a field name").text;
	if (_TakeSymbol('[')) {
		const rdef_token size = _Expect(RDEF_INTEGER, "a size in bytes");
		if (size.integer == 0 || size.integer > TRdefConverter::kMaxFixedSize) {
			_Fail(size.position, "a field size is from 1 to "
				+ std::to_string(TRdefConverter::kMaxFixedSize) + " bytes");
		}
		field.fixedSize = size_t(size.integer);
		_ExpectSymbol(']');
	}
	if (_TakeSymbol('=')) {
		const rdef_position at = _Peek().position;
		field.hasDefault = true;
		// Stored as written; the conversion below serves as a check and its result is dropped.
		field.defaultValue = _Expression();
		// A default that does not fit its field is wrong where it is
		// written, not where the type is used.
		fConverter.Convert(field.defaultValue, field.typeName, at);
	}
	return field;
}


// Reads an optional ID, an optional type code, bare or in parentheses, and then the data. Type, ID
// and name are settled only after the data is known, since its value may bring defaults for all
// three.
void
TRdefParser::_Resource(std::vector<rdef_resource>* resources,
	ResourceIndex* index)
{
	const rdef_token keyword = _Take();
	ResourceID id;
	std::string symbolName;
	if (_ResourceIDFollows()) {
		// Remembered before _ID() consumes it, because that returns the symbol's number and not
		// its name.
		if (_Peek(1).kind == RDEF_IDENTIFIER)
			symbolName = _Peek(1).text;
		id = _ID();
	}
	std::optional<type_code> code;
	if (_Peek().kind == RDEF_TYPE_CODE)
		code = type_code(_Take().integer);
	else if (_Peek().IsSymbol('(') && _Peek(1).kind == RDEF_TYPE_CODE) {
		_Take();
		code = type_code(_Take().integer);
		_ExpectSymbol(')');
	}

	rdef_resource resource;
	rdef_value value;
	if (_WholeImportFollows()) {
		if (_Peek().IsKeyword("array"))
			_Take();
		_Take();
		resource.importPath = _ImportPath(_Expect(RDEF_STRING, "a file name"));
		value = rdef_value::Bytes("");
	} else
		value = _Expression();
	_ExpectSymbol(';');

	// What the statement says wins over what the value brings; with neither an ID nor defaults,
	// the ID is 1.
	resource.type = code.has_value() ? *code : value.code;
	resource.id = id.hasID ? id.id : value.hasDefaults ? value.defaultID : 1;
	// Tests the flag and not the text, so an explicit empty name is kept and shuts out the
	// symbol's name and the default.
	if (id.hasName)
		resource.name = id.name;
	else if (fAutoNames && !symbolName.empty())
		resource.name = symbolName;
	else if (value.hasDefaults)
		resource.name = value.defaultName;
	if (resource.importPath.empty())
		resource.data = value.Stored();
	resource.position = keyword.position;

	const auto key = std::make_pair(resource.type, resource.id);
	auto found = index->find(key);
	if (found != index->end()) {
		_Fail(keyword.position, "resource " + type_to_text(resource.type)
			+ " " + std::to_string(resource.id) + " defined again (first at "
			+ (*resources)[found->second].position.ToString() + ")");
	}
	// The size before the push is the position the new resource is about to get.
	index->emplace(key, resources->size());
	resources->push_back(std::move(resource));
}


// "(" after "resource" opens an ID unless the data itself begins there:
// a cast, or an expression in parentheses.
bool
TRdefParser::_ResourceIDFollows()
{
	if (!_Peek().IsSymbol('('))
		return false;
	const rdef_token& first = _Peek(1);
	if (first.IsSymbol(')') || first.kind == RDEF_STRING)
		return true;
	// Index of the token behind the number or name: 2 in "(7)", 3 in "(-7)".
	size_t after = 2;
	if (first.IsSymbol('-')) {
		if (_Peek(2).kind != RDEF_INTEGER)
			return false;
		after = 3;
	} else if (first.kind == RDEF_IDENTIFIER) {
		if (!fSymbols.IsSymbol(first.text) && fConverter.IsDataType(first.text))
			return false;
	} else if (first.kind != RDEF_INTEGER)
		return false;
	// What follows decides: "(7)" and "(7," open an ID, while in "(7 + 1)" the plus shows that the
	// data has begun.
	return _Peek(after).IsSymbol(')') || _Peek(after).IsSymbol(',');
}


// Accepts "()", an ID, a name, or an ID and a name with a comma between. The flags tell a part
// left out from one given as 0 or "".
TRdefParser::ResourceID
TRdefParser::_ID()
{
	ResourceID id;
	_ExpectSymbol('(');
	if (_Peek().IsSymbol(')')) {
		_Take();
		return id;
	}
	if (_Peek().kind != RDEF_STRING) {
		id.hasID = true;
		if (_Peek().kind == RDEF_IDENTIFIER) {
			const rdef_token symbol = _Take();
			int64 value;
			if (!fSymbols.FindValue(symbol.text, &value))
				_Fail(symbol.position, "unknown symbol '" + symbol.text + "'");
			// IDs are cut to 32 bits without complaint: a symbol worth 4294967295 ends up as -1.
			id.id = int32(wrapped(uint64(value)));
		} else
			id.id = int32(wrapped(uint64(_SignedInteger())));
		if (!_TakeSymbol(',')) {
			_ExpectSymbol(')');
			return id;
		}
	}
	id.name = _Strings();
	id.hasName = true;
	_ExpectSymbol(')');
	return id;
}


bool
TRdefParser::_WholeImportFollows()
{
	// The semicolon is part of the test: an import followed by anything else goes through
	// _Expression(), which reads the file into memory.
	size_t at = _Peek().IsKeyword("array") ? 1 : 0;
	return _Peek(at).IsKeyword("import") && _Peek(at + 1).kind == RDEF_STRING
		&& _Peek(at + 2).IsSymbol(';');
}


// #pragma mark - expressions


rdef_value
TRdefParser::_Expression()
{
	return _Binary(0);
}


// Each level takes its operands from the next tighter one, and the last takes them from _Unary().
// In "1 | 2 * 3" the product 6 is therefore ready before the | is applied, giving 7.
rdef_value
TRdefParser::_Binary(int level)
{
	if (level == kLevelCount)
		return _Unary();
	rdef_value left = _Binary(level + 1);
	// Looping on the same level groups from the left: "10 - 3 - 2" is 7 - 2 = 5.
	while (_Peek().kind == RDEF_SYMBOL
		&& strchr(kLevels[level], _Peek().text[0]) != NULL) {
		const rdef_token op = _Take();
		rdef_value right = _Binary(level + 1);
		if (left.type != RDEF_INT || right.type != RDEF_INT) {
			_Fail(op.position, "operator " + op.text
				+ " expected integers on both sides");
		}
		const int64 a = left.Extended();
		const int64 b = right.Extended();
		uint64 result = 0;
		switch (op.text[0]) {
			case '|': result = uint64(a | b); break;
			case '^': result = uint64(a ^ b); break;
			case '&': result = uint64(a & b); break;
			case '+': result = uint64(a) + uint64(b); break;
			case '-': result = uint64(a) - uint64(b); break;
			case '*': result = uint64(a) * uint64(b); break;
			case '/':
			case '%':
				if (b == 0)
					_Fail(op.position, "division by zero");
				// The one quotient that does not fit wraps, as the rest do.
				if (b == -1)
					result = op.text[0] == '/' ? 0 - uint64(a) : 0;
				else
					result = uint64(op.text[0] == '/' ? a / b : a % b);
				break;
		}
		// Each step is cut to 32 bits, not just the end result: 2147483647 + 1 gives -2147483648,
		// and the next operator goes on from there.
		left = rdef_value::Int(wrapped(result), 4, true, B_INT32_TYPE);
	}
	return left;
}


rdef_value
TRdefParser::_Unary()
{
	// Parentheses, casts, arrays, messages and typed values all reach their inner data through
	// this method, so one counter here bounds the recursion of them all. Level 64 still passes,
	// level 65 fails.
	DepthGuard guard(&fDepth);
	if (fDepth > kMaxNesting) {
		_Fail(_Peek().position, "nested deeper than "
			+ std::to_string(kMaxNesting) + " levels");
	}
	// Sign and digits go to Literal() together, so wrapped() does not cut them as it does in the
	// general case below. In "5 -3" the minus never gets here: _Binary() has already taken it as a
	// subtraction.
	if (_Peek().IsSymbol('-') && _Peek(1).kind == RDEF_INTEGER) {
		_Take();
		return rdef_value::Literal(_Take().integer, true);
	}
	if (_Peek().IsSymbol('-') && _Peek(1).kind == RDEF_FLOAT) {
		_Take();
		return rdef_value::Real(-_Take().real, 4, B_FLOAT_TYPE);
	}
	if (_Peek().IsSymbol('-') || _Peek().IsSymbol('~')) {
		const rdef_token op = _Take();
		// Recursion lets prefixes stack and binds them tighter than the binary operators: "~0 & 7"
		// is -1 & 7, which is 7.
		rdef_value operand = _Unary();
		if (operand.type != RDEF_INT)
			_Fail(op.position, "operator " + op.text + " expected an integer");
		const int64 value = operand.Extended();
		const uint64 result = op.text[0] == '-' ? 0 - uint64(value)
			: ~uint64(value);
		return rdef_value::Int(wrapped(result), 4, true, B_INT32_TYPE);
	}
	return _Data();
}


rdef_value
TRdefParser::_Data()
{
	const rdef_token& token = _Peek();
	switch (token.kind) {
		case RDEF_INTEGER:
			return rdef_value::Literal(_Take().integer, false);
		case RDEF_FLOAT:
			return rdef_value::Real(_Take().real, 4, B_FLOAT_TYPE);
		case RDEF_STRING:
			return rdef_value::Text(_Strings());
		case RDEF_RAW:
		{
			std::string bytes;
			while (_Peek().kind == RDEF_RAW)
				bytes += _Take().text;
			return rdef_value::Bytes(std::move(bytes));
		}
		case RDEF_IDENTIFIER:
			return _Identifier();
		case RDEF_SYMBOL:
			if (token.IsSymbol('('))
				return _Parenthesized();
			break;
		default:
			break;
	}
	_Expected("data");
}


rdef_value
TRdefParser::_Parenthesized()
{
	if (_IsCast()) {
		_Take();
		const rdef_token type = _Take();
		_Take();
		// A cast takes the nearest operand and no more: in "(T) 1 + 2" just the 1 is converted,
		// before the sum.
		const rdef_value value = _Unary();
		return fConverter.Convert(value, type.text, type.position);
	}
	_Take();
	rdef_value value = _Expression();
	_ExpectSymbol(')');
	return value;
}


rdef_value
TRdefParser::_Identifier()
{
	// The order of the tests sets who wins: keywords hide symbols of the same name, and symbols
	// hide types.
	const rdef_token& token = _Peek();
	if (token.IsKeyword("true") || token.IsKeyword("false"))
		return rdef_value::Bool(_Take().text == "true");
	if (token.IsKeyword("array"))
		return _Array();
	if (token.IsKeyword("import"))
		return _Import();
	if (token.IsKeyword("message"))
		return _Message();
	if (token.IsKeyword("archive"))
		return _Archive();
	int64 value;
	if (fSymbols.FindValue(token.text, &value)) {
		_Take();
		return rdef_value::Int(wrapped(uint64(value)), 4, true, B_INT32_TYPE);
	}
	const rdef_type_def* type = fSymbols.FindType(token.text);
	if (type != NULL) {
		// The pointer can be used throughout the nested parsing, as types are added by _Type()
		// alone and never from inside an expression.
		const rdef_position where = _Take().position;
		return _Typed(*type, where);
	}
	_Fail(token.position, "unknown symbol '" + token.text + "'");
}


rdef_value
TRdefParser::_Typed(const rdef_type_def& type, const rdef_position& where)
{
	// The value of a one-field type may be a whole expression:
	// "app_flags B_SINGLE_LAUNCH | B_ARGV_ONLY".
	if (!_Peek().IsSymbol('{')) {
		const rdef_position at = _Peek().position;
		const rdef_value value = _Expression();
		return fConverter.Convert(value, type.name, at);
	}
	_Take();
	// Indexed by field; an empty entry stands for a field that was not given, and the list may end
	// before the type's last field.
	std::vector<std::optional<rdef_value>> values;
	size_t next = 0;
	if (!_Peek().IsSymbol('}')) {
		do {
			size_t field = next;
			// The second token is needed to tell "name = value" from a value that starts with a
			// symbol.
			if (_Peek().kind == RDEF_IDENTIFIER && _Peek(1).IsSymbol('=')) {
				const rdef_token name = _Take();
				_Take();
				for (field = 0; field < type.fields.size(); field++) {
					if (type.fields[field].name == name.text)
						break;
				}
				if (field == type.fields.size()) {
					_Fail(name.position, "type '" + type.name
						+ "' has no field '" + name.text + "'");
				}
			} else if (field >= type.fields.size()) {
				_Fail(_Peek().position, "type '" + type.name + "' has only "
					+ std::to_string(type.fields.size()) + " fields");
			}
			const rdef_position at = _Peek().position;
			rdef_value value = _Expression();
			// Checked here, to point at the value.
			value = fConverter.Convert(value, type.fields[field].typeName, at);
			if (values.size() <= field)
				values.resize(field + 1);
			values[field] = std::move(value);
			// Unnamed values go on after the last one set: with fields a, b and c, "{ b = 1, 2 }"
			// puts 1 in b, 2 in c and leaves a empty. A field given twice keeps the later value.
			next = field + 1;
		} while (_TakeSymbol(','));
	}
	_ExpectSymbol('}');
	return fConverter.Record(type, values, where);
}


rdef_value
TRdefParser::_Array()
{
	_Take();
	if (_Peek().IsKeyword("import"))
		return _Import();
	std::string bytes;
	if (_TakeSymbol('{')) {
		// Commas between items are optional, but leaving them out lets items merge: "{ 1 -2 }"
		// holds the single value -1, since the expression runs on over the minus.
		while (!_Peek().IsSymbol('}')) {
			bytes += _Expression().Stored();
			if (bytes.size() > kMaxImportInMemory)
				_Fail(_Peek().position, "array too large");
			// Only enums may end their list with a comma.
			if (_TakeSymbol(',') && _Peek().IsSymbol('}'))
				_Expected("data after ,");
		}
		_Take();
	}
	return rdef_value::Bytes(std::move(bytes));
}


rdef_value
TRdefParser::_Import()
{
	_Take();
	const rdef_token name = _Expect(RDEF_STRING, "a file name");
	const std::string path = _ImportPath(name);
	std::string bytes;
	const status_t status = fSearchPath.Access().ReadFile(path,
		kMaxImportInMemory, &bytes);
	if (status != B_OK) {
		_Fail(name.position, "cannot import '" + name.text + "': "
			+ be_strerror(status));
	}
	return rdef_value::Bytes(std::move(bytes));
}


std::string
TRdefParser::_ImportPath(const rdef_token& name)
{
	std::string path;
	const status_t status = fSearchPath.Find(name.text, *name.position.file,
		&path);
	if (status != B_OK) {
		_Fail(name.position, "cannot import '" + name.text + "': "
			+ be_strerror(status));
	}
	return path;
}


rdef_value
TRdefParser::_Message()
{
	const rdef_position where = _Take().position;
	BMessage message;
	if (_TakeSymbol('(')) {
		// Keeps the low 32 bits, so -1 becomes 0xFFFFFFFF. A symbol is refused here: the number
		// must be a literal.
		message.what = uint32(_SignedInteger());
		_ExpectSymbol(')');
	}
	if (_Peek().IsSymbol('{'))
		_MessageFields(&message);
	return _Flattened(message, where);
}


rdef_value
TRdefParser::_Archive()
{
	const rdef_position where = _Take().position;
	BMessage message;
	std::string addOn;
	if (_TakeSymbol('(')) {
		if (_Peek().kind == RDEF_STRING)
			addOn = _Strings();
		if (_TakeSymbol(','))
			message.what = uint32(_SignedInteger());
		_ExpectSymbol(')');
	}
	const rdef_token className = _Expect(RDEF_IDENTIFIER, "a class name");
	message.AddString("class", className.text.c_str());
	if (!addOn.empty())
		message.AddString("add_on", addOn.c_str());
	// Caught here because _MessageFields() would accept empty braces.
	if (_Peek().IsSymbol('{') && _Peek(1).IsSymbol('}'))
		_Fail(_Peek(1).position, "expected a field: an archive is not empty");
	if (!_Peek().IsSymbol('{'))
		_Expected("{ and the archive's fields");
	_MessageFields(&message);
	return _Flattened(message, where);
}


void
TRdefParser::_MessageFields(BMessage* message)
{
	_ExpectSymbol('{');
	if (!_Peek().IsSymbol('}')) {
		do
			_MessageField(message);
		while (_TakeSymbol(','));
	}
	_ExpectSymbol('}');
}


void
TRdefParser::_MessageField(BMessage* message)
{
	// A type code only relabels the stored bytes, while a data type converts the value. With both,
	// the value is converted first and the written code then replaces its own.
	std::optional<type_code> code;
	if (_Peek().kind == RDEF_TYPE_CODE)
		code = type_code(_Take().integer);
	std::string typeName;
	rdef_position typeAt;
	if (_Peek().kind == RDEF_IDENTIFIER) {
		typeAt = _Peek().position;
		typeName = _DataType();
	}
	const rdef_token name = _Expect(RDEF_STRING, "a field name in quotes");
	_ExpectSymbol('=');
	const rdef_position at = _Peek().position;
	rdef_value value = _Expression();
	if (!typeName.empty())
		value = fConverter.Convert(value, typeName, typeAt);
	const type_code type = code.has_value() ? *code : value.code;
	const std::string bytes = value.Stored();
	// The name is handed over as a C string, which would end at an embedded NUL and so name
	// another field.
	if (name.text.size() > 255 || name.text.find('\0') != std::string::npos)
		_Fail(name.position, "a field name is at most 255 bytes, without NUL");
	const status_t status = message->AddData(name.text.c_str(), type,
		bytes.data(), ssize_t(bytes.size()), is_fixed_size(value));
	if (status == B_BAD_TYPE) {
		_Fail(name.position, "field \"" + name.text
			+ "\" was given another type before");
	}
	if (status != B_OK) {
		_Fail(at, "cannot add field \"" + name.text + "\": "
			+ be_strerror(status));
	}
}


rdef_value
TRdefParser::_Flattened(const BMessage& message, const rdef_position& where)
{
	const ssize_t size = message.FlattenedSize();
	if (size < 0)
		_Fail(where, std::string("cannot flatten the message: ")
			+ be_strerror(status_t(size)));
	std::string bytes(size_t(size), '\0');
	const status_t status = message.Flatten(bytes.data(), size);
	if (status != B_OK)
		_Fail(where, std::string("cannot flatten the message: ")
			+ be_strerror(status));
	// Relabelled from plain bytes, so that a message inside another one is added under the message
	// type.
	rdef_value value = rdef_value::Bytes(std::move(bytes));
	value.type = RDEF_MESSAGE;
	value.code = B_MESSAGE_TYPE;
	return value;
}


std::string
TRdefParser::_DataType()
{
	const rdef_token type = _Expect(RDEF_IDENTIFIER, "a data type");
	// Which class an archive holds is for its data to say.
	if (type.text == "archive" && _Peek().kind == RDEF_IDENTIFIER)
		_Take();
	return type.text;
}


std::string
TRdefParser::_Strings()
{
	// Strings in a row become one, as in C: "ab" "cd" is "abcd". Two string items in an array
	// therefore need a comma between them.
	std::string text = _Expect(RDEF_STRING, "a string").text;
	while (_Peek().kind == RDEF_STRING)
		text += _Take().text;
	return text;
}


int64
TRdefParser::_SignedInteger()
{
	const bool negative = _TakeSymbol('-');
	const uint64 magnitude = _Expect(RDEF_INTEGER, "an integer").integer;
	// Negated as unsigned, so that 9223372036854775808 with a minus gives the smallest int64
	// without overflow.
	return int64(negative ? 0 - magnitude : magnitude);
}


// #pragma mark - tokens


const rdef_token&
TRdefParser::_Peek(size_t ahead)
{
	// A deque keeps its elements in place when one is added at the end, so a token peeked earlier
	// stays readable during a longer look ahead.
	while (fLookahead.size() <= ahead)
		fLookahead.push_back(fTokens.Next());
	return fLookahead[ahead];
}


rdef_token
TRdefParser::_Take()
{
	// Makes sure the queue has a front. Removing it invalidates references _Peek() gave out for
	// that token, so callers copy what they need later.
	_Peek();
	rdef_token token = std::move(fLookahead.front());
	fLookahead.pop_front();
	return token;
}


rdef_token
TRdefParser::_Expect(rdef_token_kind kind, const char* what)
{
	if (_Peek().kind != kind)
		_Expected(what);
	return _Take();
}


void
TRdefParser::_ExpectSymbol(char symbol)
{
	if (!_Peek().IsSymbol(symbol)) {
		const char text[] = { symbol, '\0' };
		_Expected(text);
	}
	_Take();
}


bool
TRdefParser::_TakeSymbol(char symbol)
{
	if (!_Peek().IsSymbol(symbol))
		return false;
	_Take();
	return true;
}


// "(name)" before data is a cast when name is a type and not a symbol.
bool
TRdefParser::_IsCast()
{
	return _Peek().IsSymbol('(') && _Peek(1).kind == RDEF_IDENTIFIER
		&& _Peek(2).IsSymbol(')') && !fSymbols.IsSymbol(_Peek(1).text)
		&& fConverter.IsDataType(_Peek(1).text);
}


void
TRdefParser::_Fail(const rdef_position& where,
	const std::string& message) const
{
	throw TRdefError(where, message);
}


void
TRdefParser::_Expected(const char* what)
{
	// Looks without taking, so the message names the very token that did not fit, and its place.
	const rdef_token& token = _Peek();
	std::string found;
	switch (token.kind) {
		case RDEF_END:
			found = "the end of the file";
			break;
		case RDEF_STRING:
			found = "a string";
			break;
		case RDEF_RAW:
			found = "raw data";
			break;
		case RDEF_INTEGER:
		case RDEF_FLOAT:
			found = "a number";
			break;
		case RDEF_TYPE_CODE:
			found = "a type code";
			break;
		default:
			found = "'" + token.text + "'";
			break;
	}
	_Fail(token.position, std::string("expected ") + what + ", found "
		+ found);
}
