#include "lib/KOVStrUtils.h"

#include <cstring>
#include <string>


// isspace in the C locale, whatever locale the program runs in: bytes of
// UTF-8 sequences (0x80 and above) are never white space.
static bool
is_white(char c)
{
	switch (c) {
		case ' ':
		case '\t':
		case '\n':
		case '\v':
		case '\f':
		case '\r':
			return true;
		default:
			return false;
	}
}


// Copies count bytes and a terminator; the ranges may overlap because
// every function here may work in place.
static int
copy_terminated(char* dst, const char* src, size_t count)
{
	memmove(dst, src, count);
	dst[count] = '\0';
	return (int)count;
}


int
trimright(char* dst, const char* src)
{
	size_t length = strlen(src);
	while (length > 0 && is_white(src[length - 1]))
		length--;
	return copy_terminated(dst, src, length);
}


int
trimleft(char* dst, const char* src)
{
	const char* start = src;
	while (*start != '\0' && is_white(*start))
		start++;
	return copy_terminated(dst, start, strlen(start));
}


int
trim(char* dst, const char* src)
{
	trimleft(dst, src);
	return trimright(dst, dst);
}


int
mid(char* dst, const char* src, int start, int len)
{
	int length = (int)strlen(src);
	if (start < 1 || start > length + 1 || len < 0) {
		dst[0] = '\0';
		return 0;
	}
	if (len == 0 || len > length - start + 1)
		len = length - start + 1;
	return copy_terminated(dst, src + start - 1, len);
}


int
instr(const char* s, const char* pattern, int start)
{
	int length = (int)strlen(s);
	if (start < 1 || start > length + 1)
		return 0;
	const char* found = strstr(s + start - 1, pattern);
	return found != nullptr ? (int)(found - s) + 1 : 0;
}


int
repstr(char* dst, const char* src, const char* pattern,
	const char* replacement, int start)
{
	// An empty pattern is found everywhere and replaces nothing: the answer
	// "nothing replaced" must leave dst as it was.
	if (pattern[0] == '\0')
		return 0;
	int position = instr(src, pattern, start);
	if (position == 0)
		return 0;

	// A private copy, so that dst may be src (or overlap it).
	const std::string source(src);
	const size_t before = position - 1;
	const size_t patternLength = strlen(pattern);

	std::string result = source.substr(0, before);
	result += replacement;
	result += source.substr(before + patternLength);
	copy_terminated(dst, result.c_str(), result.size());
	return (int)patternLength;
}
