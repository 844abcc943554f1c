/*
 * Runs a definition through reading, optional preprocessing and parsing, and turns a thrown
 * TRdefError into a status and one line of text. Symbols, resources and their index are members
 * and outlive each call, so later files build on earlier ones, while the token reader and parser
 * are made anew for each text.
 */
#include "TRdefCompiler.h"

#include "TRdefError.h"
#include "TRdefFileAccess.h"
#include "TRdefPreprocessor.h"
#include "TRdefSearchPath.h"
#include "TRdefTokenReader.h"

#include <Errors.h>


TRdefCompiler::TRdefCompiler(TRdefFileAccess& access)
	:
	fAccess(access),
	fConverter(fSymbols)
{
}


void
TRdefCompiler::AddIncludeFolder(const std::string& folder)
{
	fFolders.push_back(folder);
}


void
TRdefCompiler::SetAutoNames(bool autoNames)
{
	fAutoNames = autoNames;
}


void
TRdefCompiler::SetPreprocess(bool preprocess)
{
	fPreprocess = preprocess;
}


status_t
TRdefCompiler::CompileFile(const std::string& path)
{
	std::string text;
	status_t status = fAccess.ReadFile(path,
		TRdefTokenReader::kMaxDefinitionSize, &text);
	if (status != B_OK)
		return _Fail("cannot read '" + path + "': " + be_strerror(status));
	// The file is read even when cpp supplies the text, so an unreadable file gives the same error
	// in both modes.
	if (fPreprocess) {
		text.clear();
		std::string error;
		status = TRdefPreprocessor::Run(path, fFolders,
			TRdefTokenReader::kMaxDefinitionSize, &text, &error);
		if (status != B_OK)
			return _Fail(error);
	}
	return CompileText(path, std::move(text));
}


status_t
TRdefCompiler::CompileText(const std::string& path, std::string text)
{
	TRdefSearchPath searchPath(fAccess, fFolders);
	TRdefTokenReader tokens(searchPath);
	try {
		tokens.Start(path, std::move(text));
		TRdefParser parser(tokens, searchPath, fSymbols, fConverter,
			fAutoNames);
		// Resources parsed before an error may already be in the list, so it counts only after
		// B_OK.
		parser.ParseAll(&fResources, &fIndex);
	} catch (const TRdefError& error) {
		return _Fail(error.Line());
	}
	return B_OK;
}


const std::vector<rdef_resource>&
TRdefCompiler::Resources() const
{
	return fResources;
}


const std::string&
TRdefCompiler::Error() const
{
	return fError;
}


status_t
TRdefCompiler::_Fail(const std::string& line)
{
	fError = line;
	return B_ERROR;
}
