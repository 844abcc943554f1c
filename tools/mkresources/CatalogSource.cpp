/*
 * Fills a table of texts indexed by message number; lines may come in any order, and seen tells a
 * missing message from one whose text is empty.
 */
#include "CatalogSource.h"

#include "SourceFile.h"

#include <cstdlib>

CatalogSource::CatalogSource(const std::string& path)
	:
	fTexts(kMessageCount)
{
	SourceFile source(path);
	std::vector<bool> seen(kMessageCount, false);
	for (const SourceFile::Line& line : source.Lines()) {
		std::string rest;
		std::string number = SourceFile::FirstWord(line.text, &rest);
		char* end = nullptr;
		long id = strtol(number.c_str(), &end, 10);
		// The range must be checked before id indexes seen and fTexts: with 55 messages, 54 passes
		// and 55 fails.
		if (number.empty() || *end != '\0' || id < 0 || id >= kMessageCount) {
			source.Fail(line, "a message number from 0 to "
				+ std::to_string(kMessageCount - 1) + " expected");
		}
		if (seen[id])
			source.Fail(line, "message " + number + " appears twice");

		SourceFile::Line textLine = { line.number, rest };
		size_t at = 0;
		fTexts[id] = source.Quoted(textLine, &at);
		if (at != rest.size())
			source.Fail(line, "nothing may follow the closing quote");
		seen[id] = true;
	}
	for (int id = 0; id < kMessageCount; id++) {
		if (!seen[id])
			source.Fail("message " + std::to_string(id) + " is missing");
	}
}
