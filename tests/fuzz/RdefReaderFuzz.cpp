// The definition compiler on arbitrary text: it must end, within bounded
// memory, with resources or with one error line, and never reach a file:
// its file access finds nothing.
#include "TRdefCompiler.h"
#include "TRdefNoFiles.h"

#include <Errors.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	TRdefNoFiles access;
	TRdefCompiler compiler(access);
	compiler.AddIncludeFolder("/include");
	compiler.SetAutoNames(size > 0 && data[0] % 2 == 0);
	const status_t status = compiler.CompileText("/fuzz/input.rdef",
		std::string(reinterpret_cast<const char*>(data), size));
	if (status == B_OK) {
		if (!compiler.Error().empty())
			abort();
		for (const rdef_resource& resource : compiler.Resources()) {
			// Nothing outside was read, so nothing is left to import.
			if (!resource.importPath.empty())
				abort();
		}
	} else if (compiler.Error().empty()
		|| compiler.Error().find('\n') != std::string::npos)
		abort();
	return 0;
}
