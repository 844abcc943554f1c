// Character-buffer functions in the manner of BASIC's string functions:
// positions count from 1. Every destination is provided by the caller,
// large enough for the result, and may be the same buffer as the source.
#ifndef KOV_STR_UTILS_H
#define KOV_STR_UTILS_H

// src without its trailing white space; returns the length written.
int trimright(char* dst, const char* src);

// src without its leading white space; returns the length written.
int trimleft(char* dst, const char* src);

// src with both ends trimmed; returns the length written.
int trim(char* dst, const char* src);

// len bytes of src from the 1-based position start; a len of 0, or one
// running past the end, takes the rest of src. Returns the length written.
// A start outside 1 .. length + 1, or a negative len, writes the empty
// text and returns 0.
int mid(char* dst, const char* src, int start, int len);

// 1-based position of the first pattern in s at or after start, or 0.
// An empty pattern is found at start; a start outside 1 .. length + 1
// finds nothing.
int instr(const char* s, const char* pattern, int start);

// src with its first occurrence of pattern at or after start replaced by
// replacement, into dst. Returns the pattern's length, or 0 when nothing
// was found (dst then stays untouched). An empty pattern replaces nothing.
int repstr(char* dst, const char* src, const char* pattern,
	const char* replacement, int start);

#endif	// KOV_STR_UTILS_H
