// The body of a file's name: what the resources packed from a file are
// named after, by the pack command and by the program alike.
#ifndef FILE_BODY_H
#define FILE_BODY_H

#include <string>

// The last component of path without its last extension: "pic.tar" for
// "/x/pic.tar.gz"; a "." in a folder name or opening the component does
// not start an extension.
std::string extract_file_body(const std::string& path);

#endif	// FILE_BODY_H
