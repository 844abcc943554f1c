/*
 * Keeps a stack of files being read, one lexer each, and reads from the top one. Next pushes a
 * level at an #include line and pops it when that file ends, so the caller sees one stream. Start
 * must come before Next, which needs a level to read from.
 */
#include "TRdefTokenReader.h"

#include "TRdefError.h"
#include "TRdefFileAccess.h"
#include "TRdefSearchPath.h"

#include <Errors.h>


TRdefTokenReader::TRdefTokenReader(const TRdefSearchPath& searchPath)
	:
	fSearchPath(searchPath)
{
}


TRdefTokenReader::~TRdefTokenReader()
{
}


void
TRdefTokenReader::Start(const std::string& path, std::string text)
{
	fLevels.clear();
	_Push(path, fSearchPath.Access().Identity(path), std::move(text));
}


rdef_token
TRdefTokenReader::Next()
{
	while (true) {
		rdef_token token = fLevels.back().lexer->Next();
		if (token.kind == RDEF_INCLUDE) {
			_Include(token);
			continue;
		}
		// The end of the starting file is handed out and its level stays, so a further call still
		// has a lexer to ask.
		if (token.kind == RDEF_END && fLevels.size() > 1) {
			fLevels.pop_back();
			continue;
		}
		return token;
	}
}


void
TRdefTokenReader::_Include(const rdef_token& line)
{
	if (fLevels.size() >= kMaxIncludeDepth) {
		throw TRdefError(line.position, "includes nest deeper than "
			+ std::to_string(kMaxIncludeDepth) + " files");
	}
	std::string path;
	status_t status = fSearchPath.Find(line.text, fLevels.back().path, &path);
	std::string text;
	if (status == B_OK) {
		status = fSearchPath.Access().ReadFile(path, kMaxDefinitionSize,
			&text);
	}
	if (status != B_OK) {
		throw TRdefError(line.position, "cannot include '" + line.text
			+ "': " + be_strerror(status));
	}
	std::string identity = fSearchPath.Access().Identity(path);
	// Only files still open are compared: a file may be included twice, one after the other, but
	// not from within itself.
	for (const Level& level : fLevels) {
		if (level.identity == identity) {
			throw TRdefError(line.position, "include loop: '" + line.text
				+ "' is already being read");
		}
	}
	_Push(path, std::move(identity), std::move(text));
}


void
TRdefTokenReader::_Push(const std::string& path, std::string identity,
	std::string text)
{
	Level level;
	level.lexer = std::make_unique<TRdefLexer>(std::move(text),
		std::make_shared<const std::string>(path));
	level.path = path;
	level.identity = std::move(identity);
	fLevels.push_back(std::move(level));
}
