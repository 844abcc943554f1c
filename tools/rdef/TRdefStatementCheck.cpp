/*
 * Compiles the statement from memory and compares the single resource that comes out with the
 * expected type, ID, name and bytes; a compile error or another count of resources answers false.
 */
#include "TRdefStatementCheck.h"

#include "TRdefCompiler.h"
#include "TRdefNoFiles.h"

#include <Errors.h>

bool
TRdefStatementCheck::GivesBack(const std::string& statement, type_code type,
	int32 id, const std::string& name, std::string_view data)
{
	TRdefNoFiles access;
	TRdefCompiler compiler(access);
	if (compiler.CompileText("decompiled", statement) != B_OK
		|| compiler.Resources().size() != 1) {
		return false;
	}
	const rdef_resource& resource = compiler.Resources()[0];
	return resource.type == type && resource.id == id
		&& resource.name == name && resource.importPath.empty()
		&& resource.data == data;
}
