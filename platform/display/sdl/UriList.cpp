#include "UriList.h"

#include <strings.h>
#include <unistd.h>

namespace BPrivate {

namespace {

const char kScheme[] = "file:";
const size_t kSchemeLength = sizeof(kScheme) - 1;


int
hex_value(char digit)
{
	if (digit >= '0' && digit <= '9')
		return digit - '0';
	if (digit >= 'a' && digit <= 'f')
		return digit - 'a' + 10;
	if (digit >= 'A' && digit <= 'F')
		return digit - 'A' + 10;
	return -1;
}


bool
same_host(const std::string& host, const std::string& name)
{
	return host.size() == name.size()
		&& strncasecmp(host.c_str(), name.c_str(), host.size()) == 0;
}


// Host names are not case-sensitive; an empty host is this machine.
bool
is_this_machine(const std::string& host, const std::string& hostname)
{
	return host.empty() || same_host(host, "localhost")
		|| (!hostname.empty() && same_host(host, hostname));
}


// The raw path of the URI (still encoded), or false when the URI names
// no file of this machine.
bool
raw_path(const std::string& uri, const std::string& hostname,
	std::string* path)
{
	if (uri.size() <= kSchemeLength
		|| strncasecmp(uri.c_str(), kScheme, kSchemeLength) != 0) {
		return false;
	}
	const std::string rest = uri.substr(kSchemeLength);
	if (rest.compare(0, 2, "//") != 0) {
		// "file:/path", as some programs write it.
		if (rest[0] != '/')
			return false;
		*path = rest;
		return true;
	}
	const size_t slash = rest.find('/', 2);
	if (slash == std::string::npos
		|| !is_this_machine(rest.substr(2, slash - 2), hostname)) {
		return false;
	}
	*path = rest.substr(slash);
	return true;
}


bool
decode(const std::string& encoded, std::string* decoded)
{
	decoded->clear();
	for (size_t i = 0; i < encoded.size(); i++) {
		const unsigned char c = static_cast<unsigned char>(encoded[i]);
		// A query or a fragment is not part of a file's path; a control
		// character is not part of any URI.
		if (c == '?' || c == '#' || c < 0x20 || c == 0x7f)
			return false;
		if (c != '%') {
			decoded->push_back(char(c));
			continue;
		}
		const int high = i + 2 < encoded.size() ? hex_value(encoded[i + 1])
			: -1;
		const int low = high >= 0 ? hex_value(encoded[i + 2]) : -1;
		if (low < 0)
			return false;
		// No file's name holds a NUL or a slash: an encoded one would
		// name another file than the URI's own path says.
		const char byte = char(high * 16 + low);
		if (byte == '\0' || byte == '/')
			return false;
		decoded->push_back(byte);
		i += 2;
	}
	return true;
}

}	// namespace


std::vector<std::string>
UriList::LocalPaths(const std::string& list, const std::string& hostname)
{
	std::vector<std::string> paths;
	size_t start = 0;
	while (start < list.size()) {
		size_t end = list.find('\n', start);
		if (end == std::string::npos)
			end = list.size();
		std::string line = list.substr(start, end - start);
		start = end + 1;
		// Lines end in CR LF; a program that ends them in LF alone is
		// understood too.
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		std::string path;
		if (!line.empty() && line[0] != '#'
			&& LocalPath(line, hostname, &path)) {
			paths.push_back(path);
		}
	}
	return paths;
}


bool
UriList::LocalPath(const std::string& uri, const std::string& hostname,
	std::string* path)
{
	std::string encoded;
	std::string decoded;
	if (path == nullptr || !raw_path(uri, hostname, &encoded)
		|| !decode(encoded, &decoded)) {
		return false;
	}
	*path = decoded;
	return true;
}


std::string
UriList::Hostname()
{
	char name[256] = {};
	if (gethostname(name, sizeof(name) - 1) != 0)
		return std::string();
	return name;
}

}	// namespace BPrivate
