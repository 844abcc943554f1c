// The files of a list of URIs as another program hands it over when it
// drops files (the text/uri-list type: one URI a line, lines ending in CR
// LF, '#' starting a comment). The list comes from any program at all, so
// it is read as data only: a line names a file of this machine or is left
// out, and nothing in it is ever run.
//
// A file of this machine is a "file:" URI with no host, "localhost" or
// this machine's name ("file:///a%20b", "file://localhost/a%20b",
// "file:/a%20b"). Its path is percent-decoded; a URI whose path would not
// read back as exactly one file (a broken escape, an encoded NUL or
// slash, a query or a fragment, a control character, no absolute path)
// is left out rather than taken for some other file.
#ifndef _PELKO_URI_LIST_H
#define _PELKO_URI_LIST_H

#include <string>
#include <vector>

namespace BPrivate {

class UriList {
public:
	// The paths of the files the list names, in its order. hostname is
	// this machine's name.
	static	std::vector<std::string> LocalPaths(const std::string& list,
								const std::string& hostname);
	// The path of one URI; false when it names no file of this machine.
	static	bool			LocalPath(const std::string& uri,
								const std::string& hostname,
								std::string* path);
	// The name of this machine, as a file URI's host names it.
	static	std::string		Hostname();
};

}	// namespace BPrivate

#endif	// _PELKO_URI_LIST_H
