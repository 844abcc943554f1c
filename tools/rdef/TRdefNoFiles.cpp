/*
 * Read and size requests return B_ENTRY_NOT_FOUND with their outputs untouched; a path is its own
 * identity.
 */
#include "TRdefNoFiles.h"

#include <Errors.h>


status_t
TRdefNoFiles::ReadFile(const std::string&, size_t, std::string*)
{
	return B_ENTRY_NOT_FOUND;
}


status_t
TRdefNoFiles::GetSize(const std::string&, off_t*)
{
	return B_ENTRY_NOT_FOUND;
}


std::string
TRdefNoFiles::Identity(const std::string& path)
{
	return path;
}
