// The tokens of a definition and of the files it includes, as one stream:
// an #include line is replaced by the tokens of the file it names. Includes
// nest to a limited depth, and a file that includes itself, directly or
// not, is refused.
#ifndef T_RDEF_TOKEN_READER_H
#define T_RDEF_TOKEN_READER_H

#include "TRdefLexer.h"
#include "TRdefToken.h"

#include <memory>
#include <string>
#include <vector>

class TRdefSearchPath;

class TRdefTokenReader {
public:
						TRdefTokenReader(const TRdefSearchPath& searchPath);
						~TRdefTokenReader();

	// The definition to read, already in memory.
			void		Start(const std::string& path, std::string text);

	// The next token; RDEF_END once the starting file ends. Throws
	// TRdefError.
			rdef_token	Next();

	static	const size_t kMaxIncludeDepth = 32;
	// Definitions are text: anything larger is not one.
	static	const size_t kMaxDefinitionSize = 64 * 1024 * 1024;

private:
	struct Level {
			std::unique_ptr<TRdefLexer> lexer;
			std::string	path;
			std::string	identity;
	};

			void		_Include(const rdef_token& line);
			void		_Push(const std::string& path, std::string identity,
							std::string text);

			const TRdefSearchPath& fSearchPath;
			std::vector<Level> fLevels;
};

#endif	// T_RDEF_TOKEN_READER_H
