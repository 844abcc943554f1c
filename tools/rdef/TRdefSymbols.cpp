/*
 * Keeps symbols and types in two maps, so one name may stand in both. The constructor converts the
 * built-in types into the structure that declared types use, which lets FindType search a single
 * table. Named constants are not copied: FindValue turns to the built-in table once its own map
 * has no answer.
 */
#include "TRdefSymbols.h"

#include "TRdefBuiltinTypes.h"

#include <TypeConstants.h>


namespace {

rdef_type_def
type_from_builtin(const rdef_builtin_type& builtin)
{
	rdef_type_def type;
	type.name = builtin.name;
	type.code = builtin.code;
	type.defaultID = builtin.defaultID;
	type.defaultName = builtin.defaultName != NULL ? builtin.defaultName : "";
	for (const rdef_builtin_field& builtinField : builtin.fields) {
		rdef_field_def field;
		field.name = builtinField.name;
		field.typeName = builtinField.typeName;
		// Numbers take the size of their type; only strings and raw data
		// carry a size of their own.
		if (builtinField.kind == RDEF_STRING_VALUE
			|| builtinField.kind == RDEF_RAW_VALUE)
			field.fixedSize = builtinField.size;
		if (builtinField.hasDefault) {
			field.hasDefault = true;
			field.defaultValue = rdef_value::Int(builtinField.defaultValue,
				4, true, B_INT32_TYPE);
		}
		type.fields.push_back(field);
	}
	return type;
}

}	// namespace


TRdefSymbols::TRdefSymbols()
{
	for (const rdef_builtin_type& builtin : TRdefBuiltinTypes::Types())
		fTypes[builtin.name] = type_from_builtin(builtin);
}


bool
TRdefSymbols::AddSymbol(const std::string& name, int64 value)
{
	return fSymbols.emplace(name, value).second;
}


bool
TRdefSymbols::AddType(const rdef_type_def& type)
{
	// emplace leaves an existing entry alone, so the name of a built-in type such as point cannot
	// be declared again.
	return fTypes.emplace(type.name, type).second;
}


bool
TRdefSymbols::FindValue(const std::string& name, int64* value) const
{
	auto found = fSymbols.find(name);
	if (found != fSymbols.end()) {
		*value = found->second;
		return true;
	}
	// A declared symbol hides a named constant of the same name, as AddSymbol checks fSymbols
	// alone.
	const rdef_named_constant* constant
		= TRdefBuiltinTypes::FindConstant(name.c_str());
	if (constant == NULL)
		return false;
	*value = constant->value;
	return true;
}


bool
TRdefSymbols::IsSymbol(const std::string& name) const
{
	int64 value;
	return FindValue(name, &value);
}


const rdef_type_def*
TRdefSymbols::FindType(const std::string& name) const
{
	auto found = fTypes.find(name);
	return found != fTypes.end() ? &found->second : NULL;
}
