/*
 * Loads a text file into trimmed, numbered lines and supplies the helpers that take such lines
 * apart. Failures are thrown as Error, with the path in front and the line number where one is
 * known.
 */
#include "SourceFile.h"

#include <fstream>

namespace {

// Counting '\r' as a blank lets files with CRLF line ends read like others.
const char* const kBlanks = " \t\r";


std::string
trim(const std::string& text)
{
	size_t first = text.find_first_not_of(kBlanks);
	if (first == std::string::npos)
		return "";
	size_t last = text.find_last_not_of(kBlanks);
	return text.substr(first, last - first + 1);
}

}	// namespace


SourceFile::SourceFile(const std::string& path)
	:
	fPath(path)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		throw Error(path + ": cannot read");
	std::string text;
	for (int number = 1; std::getline(in, text); number++) {
		text = trim(text);
		if (text.empty() || text[0] == '#')
			continue;
		fLines.push_back({number, text});
	}
	// getline stops alike at the end of the file and on a read error; bad() tells them apart.
	if (in.bad())
		throw Error(path + ": cannot read");
}


void
SourceFile::Fail(const Line& line, const std::string& message) const
{
	throw Error(fPath + ":" + std::to_string(line.number) + ": " + message);
}


void
SourceFile::Fail(const std::string& message) const
{
	throw Error(fPath + ": " + message);
}


std::string
SourceFile::Quoted(const Line& line, size_t* at) const
{
	const std::string& text = line.text;
	if (*at >= text.size() || text[*at] != '"')
		Fail(line, "a text in double quotes expected");
	std::string result;
	for (size_t i = *at + 1; i < text.size(); i++) {
		char c = text[i];
		if (c == '"') {
			*at = i + 1;
			return result;
		}
		if (c != '\\') {
			result += c;
			continue;
		}
		// Stepping past the backslash keeps an escaped quote from ending the text; a backslash at
		// the very end falls through to the missing-quote error.
		if (++i >= text.size())
			break;
		switch (text[i]) {
			case 'n':
				result += '\n';
				break;
			case 't':
				result += '\t';
				break;
			case '"':
			case '\\':
				result += text[i];
				break;
			default:
				Fail(line, std::string("unknown escape \\") + text[i]);
		}
	}
	Fail(line, "the text has no closing quote");
}


std::string
SourceFile::FirstWord(const std::string& text, std::string* rest)
{
	// Expects trimmed text, since a leading blank would give an empty word. "size 16 16" gives
	// "size" and "16 16".
	size_t end = text.find_first_of(kBlanks);
	std::string word = text.substr(0, end);
	*rest = end == std::string::npos ? "" : trim(text.substr(end));
	return word;
}
