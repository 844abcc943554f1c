#include "TRdefStatementCheck.h"

#include "TRdefCompiler.h"
#include "TRdefFileAccess.h"

#include <Errors.h>

namespace {

// The statement is all there is to read.
class NoFiles : public TRdefFileAccess {
public:
	status_t ReadFile(const std::string&, size_t, std::string*) override
	{
		return B_ENTRY_NOT_FOUND;
	}

	status_t GetSize(const std::string&, off_t*) override
	{
		return B_ENTRY_NOT_FOUND;
	}

	std::string Identity(const std::string& path) override
	{
		return path;
	}
};

}	// namespace


bool
TRdefStatementCheck::GivesBack(const std::string& statement, type_code type,
	int32 id, const std::string& name, std::string_view data)
{
	NoFiles access;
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
