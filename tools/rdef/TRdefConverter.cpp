/*
 * Converts parsed values to named types and builds records by joining their fields' stored bytes.
 * Convert sends cast names to _Cast and records of one field to Record, which in turn calls
 * Convert or _Default for each field and _Sized for its width, so nested types are resolved by
 * recursion. Errors leave as TRdefError with the caller's position. The count of padding zeros
 * belongs to the converter and is not reset, so all definitions that use the same converter share
 * one limit.
 */
#include "TRdefConverter.h"

#include "TRdefBuiltinTypes.h"
#include "TRdefError.h"

#include <Message.h>
#include <TypeConstants.h>


namespace {

const char*
describe(const rdef_value& value)
{
	switch (value.type) {
		case RDEF_BOOL:
			return "a boolean";
		case RDEF_INT:
			return "an integer";
		case RDEF_REAL:
			return "a float";
		case RDEF_TEXT:
			return "a string";
		case RDEF_BYTES:
			return "raw data";
		case RDEF_MESSAGE:
			return "a message";
	}
	return "a value";
}


// A missing message field still needs a valid flattened message, not zero bytes. Bytes() makes a
// raw value, so type and code are set afterwards.
rdef_value
empty_message()
{
	BMessage message;
	std::string bytes(size_t(message.FlattenedSize()), '\0');
	message.Flatten(bytes.data(), ssize_t(bytes.size()));
	rdef_value value = rdef_value::Bytes(bytes);
	value.type = RDEF_MESSAGE;
	value.code = B_MESSAGE_TYPE;
	return value;
}

}	// namespace


TRdefConverter::TRdefConverter(const TRdefSymbols& symbols)
	:
	fSymbols(symbols)
{
}


bool
TRdefConverter::IsDataType(const std::string& name) const
{
	return TRdefBuiltinTypes::FindCast(name.c_str()) != NULL
		|| name == "string" || name == "bool" || name == "array"
		|| name == "message" || name == "archive"
		|| fSymbols.FindType(name) != NULL;
}


rdef_value
TRdefConverter::Convert(const rdef_value& value, const std::string& typeName,
	const rdef_position& where)
{
	// Cast names are tried first, so a declared type of the same name would not be reached here.
	if (TRdefBuiltinTypes::FindCast(typeName.c_str()) != NULL)
		return _Cast(value, typeName, where);
	if (typeName == "string" && value.type == RDEF_TEXT)
		return value;
	if (typeName == "bool" && value.type == RDEF_BOOL)
		return value;
	if ((typeName == "message" || typeName == "archive")
		&& value.type == RDEF_MESSAGE)
		return value;
	// An array takes any value as its stored bytes, and the result no longer carries the value's
	// own type.
	if (typeName == "array") {
		rdef_value bytes = rdef_value::Bytes(value.Stored());
		return bytes;
	}
	const rdef_type_def* type = fSymbols.FindType(typeName);
	if (type != NULL) {
		// Records match by type name, not by layout: two types with the same fields do not convert
		// into each other this way.
		if (value.recordType == typeName)
			return value;
		// A record of one field takes that field's value directly.
		if (type->fields.size() == 1)
			return Record(*type, { value }, where);
		_Fail(where, std::string("expected { ... } for type '") + typeName
			+ "', not " + describe(value));
	}
	// Both cases fail; the test only picks the message, so that a misspelt type is not reported as
	// an unsuitable value.
	if (!IsDataType(typeName))
		_Fail(where, "unknown type '" + typeName + "'");
	_Fail(where, std::string("cannot make ") + describe(value) + " a "
		+ typeName);
}


// Values match fields by position; one that is absent or empty takes the field's default. For a
// type of two uint8 fields where only the second is given as 7, the record is the bytes 0 and 7.
rdef_value
TRdefConverter::Record(const rdef_type_def& type,
	const std::vector<std::optional<rdef_value>>& values,
	const rdef_position& where)
{
	std::string bytes;
	for (size_t i = 0; i < type.fields.size(); i++) {
		const rdef_field_def& field = type.fields[i];
		rdef_value value = i < values.size() && values[i].has_value()
			? Convert(*values[i], field.typeName, where)
			: _Default(field, where);
		bytes += _Sized(value, field.fixedSize, where);
		// Checked after each field, so that a record of many large fields stops early instead of
		// growing to its full size first.
		if (bytes.size() > kMaxPadding)
			_Fail(where, "record of type '" + type.name + "' too large");
	}
	rdef_value record = rdef_value::Bytes(std::move(bytes));
	// A type declared without a code gives raw data.
	record.code = type.code != 0 ? type.code : type_code(B_RAW_TYPE);
	record.recordType = type.name;
	record.hasDefaults = true;
	record.defaultID = type.defaultID;
	record.defaultName = type.defaultName;
	return record;
}


rdef_value
TRdefConverter::_Cast(const rdef_value& value, const std::string& typeName,
	const rdef_position& where)
{
	const rdef_cast_type& cast = *TRdefBuiltinTypes::FindCast(typeName.c_str());
	if (cast.kind == RDEF_RAW_VALUE) {
		rdef_value raw = rdef_value::Bytes(value.Stored());
		return raw;
	}
	if (cast.kind == RDEF_FLOAT_VALUE) {
		double real;
		if (value.type == RDEF_REAL)
			real = value.real;
		else if (value.type == RDEF_INT && value.hasLiteral) {
			// The literal is read by its sign: a negative one as int64, any other as it stands, so
			// that a large positive number does not turn negative.
			real = value.literalNegative ? double(int64(value.literal))
				: double(value.literal);
		} else if (value.type == RDEF_INT) {
			// An unsigned integer of 8 bytes is read as uint64, since values from 2^63 up do not
			// fit a signed one.
			real = value.isSigned || value.size < 8 ? double(value.Extended())
				: double(uint64(value.integer));
		} else
			_Fail(where, std::string("cannot cast ") + describe(value)
				+ " to " + typeName);
		return rdef_value::Real(real, cast.size, cast.code);
	}
	if (value.type != RDEF_INT) {
		_Fail(where, std::string("cannot cast ") + describe(value) + " to "
			+ typeName);
	}
	// A literal is passed on at full width with the target's size and sign: (uint8) -1 hands over
	// -1 with size 1 and unsigned.
	return rdef_value::Int(value.hasLiteral ? int64(value.literal)
		: value.Extended(), cast.size, cast.isSigned, cast.code);
}


// The field's own default comes first, then zero or empty by type; a nested record is built from
// the defaults of its own fields. Raw and array fields fall through to the end and get no bytes.
rdef_value
TRdefConverter::_Default(const rdef_field_def& field,
	const rdef_position& where)
{
	if (field.hasDefault)
		return Convert(field.defaultValue, field.typeName, where);
	const rdef_cast_type* cast
		= TRdefBuiltinTypes::FindCast(field.typeName.c_str());
	if (cast != NULL && cast->kind == RDEF_INTEGER_VALUE)
		return rdef_value::Int(0, cast->size, cast->isSigned, cast->code);
	if (cast != NULL && cast->kind == RDEF_FLOAT_VALUE)
		return rdef_value::Real(0, cast->size, cast->code);
	if (field.typeName == "string")
		return rdef_value::Text("");
	if (field.typeName == "bool")
		return rdef_value::Bool(false);
	if (field.typeName == "message" || field.typeName == "archive")
		return empty_message();
	const rdef_type_def* type = fSymbols.FindType(field.typeName);
	if (type != NULL)
		return Record(*type, {}, where);
	return rdef_value::Bytes("");
}


// Size 0 keeps the data as it is; any other size is met exactly by cutting or by adding zeros. In
// a string field of 4 bytes, "hello" becomes "hel" and a NUL, and "hi" with its NUL gets one more
// zero. Other data that is too long loses its end without an error.
std::string
TRdefConverter::_Sized(const rdef_value& value, size_t size,
	const rdef_position& where)
{
	std::string bytes = value.Stored();
	if (size == 0)
		return bytes;
	// A string cut to size still ends in its NUL.
	if (value.type == RDEF_TEXT && bytes.size() >= size)
		bytes.resize(size - 1);
	if (bytes.size() < size) {
		fPadding += size - bytes.size();
		// Tested before the resize below, so an excessive size fails before its memory is taken.
		if (fPadding > kMaxPadding)
			_Fail(where, "fixed sizes add more zeros than a definition may");
	}
	bytes.resize(size, '\0');
	return bytes;
}


void
TRdefConverter::_Fail(const rdef_position& where,
	const std::string& message) const
{
	throw TRdefError(where, message);
}
