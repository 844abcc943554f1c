// A text source of the application's resources, read line by line, with
// errors that name the file and the line.
#ifndef MKRESOURCES_SOURCE_FILE_H
#define MKRESOURCES_SOURCE_FILE_H

#include <stdexcept>
#include <string>
#include <vector>

class SourceFile {
public:
	// What a malformed source throws: "path:line: what is wrong".
	class Error : public std::runtime_error {
	public:
		explicit Error(const std::string& message)
			: std::runtime_error(message) {}
	};

	// A line with its number, comments and surrounding blanks removed.
	struct Line {
		int				number;
		std::string		text;
	};

	// Reads the file; blank lines and lines starting with '#' are dropped.
	explicit			SourceFile(const std::string& path);

	const std::string&	Path() const { return fPath; }
	const std::vector<Line>& Lines() const { return fLines; }

	[[noreturn]] void	Fail(const Line& line,
							const std::string& message) const;
	[[noreturn]] void	Fail(const std::string& message) const;

	// Reads a double-quoted text at text[*at] with the escapes \n, \t, \"
	// and \\, and moves *at behind the closing quote.
	std::string			Quoted(const Line& line, size_t* at) const;

	// Splits off the first word of a line; the rest has its leading
	// blanks removed.
	static std::string	FirstWord(const std::string& text,
							std::string* rest);

private:
	std::string			fPath;
	std::vector<Line>	fLines;
};

#endif	// MKRESOURCES_SOURCE_FILE_H
