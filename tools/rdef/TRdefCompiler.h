// Compiles resource definitions into the list of resources they define,
// in the order they are defined. Several files may go into one list; they
// share their enums and types, and a type code and ID may be defined once
// among all of them. The first error stops the compile.
#ifndef T_RDEF_COMPILER_H
#define T_RDEF_COMPILER_H

#include "TRdefConverter.h"
#include "TRdefParser.h"
#include "TRdefResource.h"
#include "TRdefSymbols.h"

#include <SupportDefs.h>

#include <string>
#include <vector>

class TRdefFileAccess;

class TRdefCompiler {
public:
						TRdefCompiler(TRdefFileAccess& access);

	// Searched for #include and import after the naming file's folder.
			void		AddIncludeFolder(const std::string& folder);
	// A resource whose ID is an enum symbol is named after it.
			void		SetAutoNames(bool autoNames);
	// Runs each file through cpp first (the disk's files only).
			void		SetPreprocess(bool preprocess);

	// B_OK, or an error with Error() its one line.
			status_t	CompileFile(const std::string& path);
	// The same for text already read; path names it in positions and is
	// where its includes and imports are looked for.
			status_t	CompileText(const std::string& path,
							std::string text);

			const std::vector<rdef_resource>& Resources() const;
			const std::string& Error() const;

private:
			status_t	_Fail(const std::string& line);

			TRdefFileAccess& fAccess;
			std::vector<std::string> fFolders;
			bool		fAutoNames = false;
			bool		fPreprocess = false;
			TRdefSymbols fSymbols;
			TRdefConverter fConverter;
			std::vector<rdef_resource> fResources;
			TRdefParser::ResourceIndex fIndex;
			std::string	fError;
};

#endif	// T_RDEF_COMPILER_H
