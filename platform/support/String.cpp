/*
 * Implements a byte string with int32 offsets on top of one std::string, fData, which holds all
 * the state. Arguments are normalised first: null text usually becomes "", and counts and
 * positions are clamped before they reach std::string, which would throw or read too far.
 * Substring searches end in _Find or _FindLast, most substring replacements in _Replace, and
 * prepending in Insert. Edits whose argument may alias fData generally copy it before changing the
 * buffer. Raw writes go between LockBuffer and UnlockBuffer, the second of which settles the final
 * length.
 */
#include <String.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Constructing a std::string from a null pointer, or passing one to strlen or strcmp, is
// undefined, so C string arguments pass through here first.
const char*
safe(const char* string)
{
	return string != nullptr ? string : "";
}


// Gives the smaller of maxLength and the distance to the first NUL: "abcdef" with 3 gives 3, "ab"
// with 5 gives 2. strnlen reads no further than maxLength bytes, so a caller may pass an
// unterminated buffer if it holds at least that many. Negative limits have to be caught before the
// cast, which would turn them into huge sizes.
size_t
bounded_length(const char* string, int32 maxLength)
{
	if (string == nullptr || maxLength <= 0)
		return 0;
	return strnlen(string, static_cast<size_t>(maxLength));
}


// Case folding is ASCII only: bytes of UTF-8 sequences are left alone, and
// the result must not depend on the process's locale.
char
ascii_lower(char c)
{
	return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}


char
ascii_upper(char c)
{
	return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}


bool
ascii_alpha(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}


// Orders two NUL-terminated strings over at most length bytes and gives exactly -1, 0 or 1. With
// ignoreCase both sides are folded to lower case, which affects punctuation too: '_' (0x5f) sorts
// after 'A' (0x41) in an exact comparison, but before it here, since 'A' is compared as 'a'
// (0x61).
int
ascii_compare(const char* a, const char* b, size_t length, bool ignoreCase)
{
	for (size_t i = 0; i < length; i++) {
		// Unsigned values make UTF-8 bytes from 0x80 up sort after ASCII, as strcmp does, whether
		// or not plain char is signed.
		unsigned char ca = static_cast<unsigned char>(
			ignoreCase ? ascii_lower(a[i]) : a[i]);
		unsigned char cb = static_cast<unsigned char>(
			ignoreCase ? ascii_lower(b[i]) : b[i]);
		if (ca != cb)
			return ca < cb ? -1 : 1;
		// Both bytes are equal at this point, so a NUL ends both strings. This stop is what lets
		// ICompare pass SIZE_MAX as the length.
		if (ca == 0)
			return 0;
	}
	return 0;
}


// Unlike ascii_compare this does not stop at a NUL, so the caller must ensure that length bytes
// are readable on both sides. A length of 0 counts as equal, which is why an empty search string
// matches at once.
bool
bytes_equal(const char* a, const char* b, size_t length, bool ignoreCase)
{
	if (!ignoreCase)
		return memcmp(a, b, length) == 0;
	for (size_t i = 0; i < length; i++) {
		if (ascii_lower(a[i]) != ascii_lower(b[i]))
			return false;
	}
	return true;
}

}	// namespace


// #pragma mark - construction and assignment


BString::BString() = default;


BString::BString(const char* string)
	:
	fData(safe(string))
{
}


BString::BString(const char* string, int32 maxLength)
	:
	fData(safe(string), bounded_length(string, maxLength))
{
}


BString::BString(const BString& string) = default;


BString::BString(BString&& string) noexcept
	:
	fData(std::move(string.fData))
{
	// A moved-from std::string is valid but has unspecified contents; clearing it guarantees that
	// the source is empty.
	string.fData.clear();
}


BString::~BString() = default;


// Counts the bytes that are not of the form 10xxxxxx. For "é", stored as c3 a9, the first byte
// masks to c0 and counts, the second masks to 80 and does not, giving 1. The encoding is not
// validated.
int32
BString::CountChars() const
{
	int32 count = 0;
	for (char c : fData) {
		if ((static_cast<unsigned char>(c) & 0xc0) != 0x80)
			count++;
	}
	return count;
}


BString&
BString::operator=(const BString& string)
{
	if (this != &string)
		fData = string.fData;
	return *this;
}


BString&
BString::operator=(BString&& string) noexcept
{
	// Without this check, assigning a string to itself would end in the clear() below and lose the
	// contents.
	if (this != &string) {
		fData = std::move(string.fData);
		string.fData.clear();
	}
	return *this;
}


BString&
BString::operator=(const char* string)
{
	return SetTo(string);
}


BString&
BString::operator=(char c)
{
	return SetTo(c, 1);
}


BString&
BString::SetTo(const char* string)
{
	// The argument may point into our own buffer.
	fData = std::string(safe(string));
	return *this;
}


// Takes at most maxLength bytes, stopping earlier at a NUL; a limit of zero or less gives an empty
// string. The temporary is complete before fData changes, so string may point into the current
// contents.
BString&
BString::SetTo(const char* string, int32 maxLength)
{
	fData = std::string(safe(string), bounded_length(string, maxLength));
	return *this;
}


BString&
BString::SetTo(const BString& string)
{
	return *this = string;
}


BString&
BString::SetTo(const BString& string, int32 maxLength)
{
	// A negative limit cast to size_t would become huge and keep the whole string instead of
	// nothing.
	if (maxLength < 0)
		maxLength = 0;
	// substr cuts an overlong limit to what is there and returns a separate string, so string may
	// be this object.
	fData = string.fData.substr(0, static_cast<size_t>(maxLength));
	return *this;
}


BString&
BString::SetTo(char c, int32 count)
{
	fData.assign(static_cast<size_t>(std::max<int32>(count, 0)), c);
	return *this;
}


BString&
BString::Adopt(BString& from)
{
	// Adopting from itself has to leave the contents alone; the clear() below would otherwise
	// empty them.
	if (this != &from) {
		fData = std::move(from.fData);
		from.fData.clear();
	}
	return *this;
}


// #pragma mark - substrings


BString&
BString::CopyInto(BString& into, int32 fromOffset, int32 length) const
{
	int32 total = Length();
	// The offset is clamped first because the permitted length depends on it. With 6 bytes stored,
	// offset 4 and length 10 become 4 and 2, while offset 9 becomes 6 with length 0.
	fromOffset = std::clamp<int32>(fromOffset, 0, total);
	length = std::clamp<int32>(length, 0, total - fromOffset);
	if (&into == this)
		into.fData = fData.substr(fromOffset, length);
	else
		into.fData.assign(fData, fromOffset, length);
	return into;
}


// The caller provides room for the clamped length, which can be less than requested. The number of
// bytes written is not reported.
void
BString::CopyInto(char* into, int32 fromOffset, int32 length) const
{
	if (into == nullptr)
		return;
	int32 total = Length();
	fromOffset = std::clamp<int32>(fromOffset, 0, total);
	length = std::clamp<int32>(length, 0, total - fromOffset);
	memcpy(into, fData.data() + fromOffset, length);
}


// Moving a string into itself leaves it unchanged. Otherwise the bytes have to be copied out
// before Remove erases them.
BString&
BString::MoveInto(BString& into, int32 fromOffset, int32 length)
{
	if (&into == this)
		return *this;
	CopyInto(into, fromOffset, length);
	Remove(fromOffset, length);
	return into;
}


void
BString::MoveInto(char* into, int32 fromOffset, int32 length)
{
	if (into == nullptr)
		return;
	CopyInto(into, fromOffset, length);
	Remove(fromOffset, length);
}


// #pragma mark - appending, prepending, inserting


BString&
BString::operator+=(const BString& string)
{
	return Append(string);
}


BString&
BString::operator+=(const char* string)
{
	return Append(string);
}


BString&
BString::operator+=(char c)
{
	fData.push_back(c);
	return *this;
}


BString&
BString::Append(const BString& string)
{
	fData.append(string.fData);
	return *this;
}


BString&
BString::Append(const char* string)
{
	fData.append(safe(string));
	return *this;
}


// std::string::append limits length to what the source holds. Bytes are taken by count, so
// embedded NULs are kept, whereas the const char* form stops at the first one.
BString&
BString::Append(const BString& string, int32 length)
{
	if (length > 0)
		fData.append(string.fData, 0, static_cast<size_t>(length));
	return *this;
}


BString&
BString::Append(const char* string, int32 length)
{
	fData.append(safe(string), bounded_length(string, length));
	return *this;
}


BString&
BString::Append(char c, int32 count)
{
	if (count > 0)
		fData.append(static_cast<size_t>(count), c);
	return *this;
}


BString&
BString::Prepend(const char* string)
{
	return Insert(string, 0);
}


BString&
BString::Prepend(const BString& string)
{
	return Insert(string, 0);
}


BString&
BString::Prepend(const char* string, int32 length)
{
	return Insert(string, length, 0);
}


BString&
BString::Prepend(const BString& string, int32 length)
{
	return Insert(string, length, 0);
}


BString&
BString::Prepend(char c, int32 count)
{
	return Insert(c, count, 0);
}


BString&
BString::Insert(const char* string, int32 position)
{
	return Insert(string, static_cast<int32>(strlen(safe(string))),
		position);
}


// The other text forms of Insert and the text forms of Prepend end up here. The text is copied
// into piece before fData changes, so string may point into this object's buffer.
BString&
BString::Insert(const char* string, int32 length, int32 position)
{
	std::string piece(safe(string), bounded_length(string, length));
	// Inserting "abcdef" at -2 drops "ab" and puts "cdef" at the front; at -6 or lower nothing is
	// left to insert. Widening to int64 before negating keeps the lowest int32 from overflowing.
	if (position < 0) {
		// The original cut the text that would land before the start.
		size_t cut = std::min<size_t>(piece.size(),
			static_cast<size_t>(-static_cast<int64>(position)));
		piece.erase(0, cut);
		position = 0;
	}
	// std::string::insert throws for a position beyond the end, so larger positions are reduced to
	// the size, which appends.
	fData.insert(std::min<size_t>(position, fData.size()), piece);
	return *this;
}


// The offset selects where to start within the inserted text: "abcdef" with offset 2 and length 3
// contributes "cde". An offset outside the text leaves this string unchanged. It has to be checked
// before the pointer is advanced, since bounded_length would then read from the wrong place.
BString&
BString::Insert(const char* string, int32 fromOffset, int32 length,
	int32 position)
{
	string = safe(string);
	size_t available = strlen(string);
	if (fromOffset < 0 || static_cast<size_t>(fromOffset) > available)
		return *this;
	return Insert(string + fromOffset, length, position);
}


BString&
BString::Insert(const BString& string, int32 position)
{
	// Copy first: string may be this very object.
	std::string piece(string.fData);
	return Insert(piece.c_str(), static_cast<int32>(piece.size()), position);
}


BString&
BString::Insert(const BString& string, int32 length, int32 position)
{
	std::string piece(string.fData);
	return Insert(piece.c_str(), length, position);
}


BString&
BString::Insert(const BString& string, int32 fromOffset, int32 length,
	int32 position)
{
	std::string piece(string.fData);
	return Insert(piece.c_str(), fromOffset, length, position);
}


BString&
BString::Insert(char c, int32 count, int32 position)
{
	if (count <= 0)
		return *this;
	// As with text, each position before the start uses up one character: a count of 5 at -2
	// inserts 3 at the front.
	if (position < 0) {
		count += position;
		position = 0;
		if (count <= 0)
			return *this;
	}
	fData.insert(std::min<size_t>(position, fData.size()),
		static_cast<size_t>(count), c);
	return *this;
}


// #pragma mark - removing


BString&
BString::Truncate(int32 newLength, bool /*lazy*/)
{
	if (newLength < 0)
		newLength = 0;
	// Only shortens; a larger newLength leaves the string as it is instead of padding it with
	// NULs.
	if (static_cast<size_t>(newLength) < fData.size())
		fData.resize(newLength);
	return *this;
}


BString&
BString::Remove(int32 from, int32 length)
{
	if (from < 0 || from >= Length() || length <= 0)
		return *this;
	// Comparing with the remaining byte count, instead of adding from and length, avoids int32
	// overflow for a very large length. Removing 100 bytes from offset 3 of 5 erases 2.
	fData.erase(from, std::min<int32>(length, Length() - from));
	return *this;
}


BString&
BString::RemoveFirst(const BString& string)
{
	return RemoveFirst(string.String());
}


BString&
BString::RemoveLast(const BString& string)
{
	return RemoveLast(string.String());
}


BString&
BString::RemoveAll(const BString& string)
{
	return RemoveAll(string.String());
}


// Null or empty text removes nothing. The private copy keeps the pattern and its size independent
// of fData, since string may point into it.
BString&
BString::RemoveFirst(const char* string)
{
	if (string == nullptr || *string == '\0')
		return *this;
	std::string pattern(string);
	int32 found = FindFirst(pattern.c_str());
	if (found >= 0)
		fData.erase(found, pattern.size());
	return *this;
}


BString&
BString::RemoveLast(const char* string)
{
	if (string == nullptr || *string == '\0')
		return *this;
	std::string pattern(string);
	int32 found = FindLast(pattern.c_str());
	if (found >= 0)
		fData.erase(found, pattern.size());
	return *this;
}


// Deletes by replacing with nothing, in a single pass over the old contents. Text that joins up
// around a removed match is not examined again: removing "ab" from "aabb" leaves "ab".
BString&
BString::RemoveAll(const char* string)
{
	_Replace(string, "", -1, 0, false);
	return *this;
}


BString&
BString::RemoveSet(const char* setOfChars)
{
	if (setOfChars == nullptr || *setOfChars == '\0')
		return *this;
	// erase_if shifts bytes while the predicate is still reading the set, so a set that points
	// into fData would change underway without this copy.
	std::string set(setOfChars);
	std::erase_if(fData, [&set](char c) {
		return set.find(c) != std::string::npos;
	});
	return *this;
}


// #pragma mark - comparison


bool BString::operator<(const BString& s) const { return Compare(s) < 0; }
bool BString::operator<=(const BString& s) const { return Compare(s) <= 0; }
// Equality between two BStrings covers the full stored length, including any embedded NUL and what
// follows it. The ordering operators and the const char* forms go through Compare, which stops at
// the first NUL.
bool BString::operator==(const BString& s) const { return fData == s.fData; }
bool BString::operator>=(const BString& s) const { return Compare(s) >= 0; }
bool BString::operator>(const BString& s) const { return Compare(s) > 0; }
bool BString::operator!=(const BString& s) const { return fData != s.fData; }

bool BString::operator<(const char* s) const { return Compare(s) < 0; }
bool BString::operator<=(const char* s) const { return Compare(s) <= 0; }
bool BString::operator==(const char* s) const { return Compare(s) == 0; }
bool BString::operator>=(const char* s) const { return Compare(s) >= 0; }
bool BString::operator>(const char* s) const { return Compare(s) > 0; }
bool BString::operator!=(const char* s) const { return Compare(s) != 0; }


int
BString::Compare(const BString& string) const
{
	return Compare(string.String());
}


int
BString::Compare(const char* string) const
{
	int result = strcmp(String(), safe(string));
	// strcmp promises only the sign of its result; reducing it to -1, 0 or 1 matches the other
	// compare methods.
	return result < 0 ? -1 : result > 0 ? 1 : 0;
}


int
BString::Compare(const BString& string, int32 length) const
{
	return Compare(string.String(), length);
}


// Equal prefixes give 0: "abc" and "abd" with length 2 are equal, with length 3 the result is -1.
// The early return also keeps a negative length from becoming a huge size_t.
int
BString::Compare(const char* string, int32 length) const
{
	if (length <= 0)
		return 0;
	return ascii_compare(String(), safe(string), length, false);
}


int
BString::ICompare(const BString& string) const
{
	return ICompare(string.String());
}


int
BString::ICompare(const char* string) const
{
	return ascii_compare(String(), safe(string), SIZE_MAX, true);
}


int
BString::ICompare(const BString& string, int32 length) const
{
	return ICompare(string.String(), length);
}


int
BString::ICompare(const char* string, int32 length) const
{
	if (length <= 0)
		return 0;
	return ascii_compare(String(), safe(string), length, true);
}


// #pragma mark - searching


int32
BString::_Find(const char* string, int32 fromOffset, bool ignoreCase) const
{
	if (string == nullptr)
		return B_BAD_VALUE;
	if (fromOffset < 0)
		return B_ERROR;
	size_t length = strlen(string);
	size_t size = fData.size();
	if (static_cast<size_t>(fromOffset) > size || length > size)
		return B_ERROR;
	for (size_t i = fromOffset; i + length <= size; i++) {
		if (bytes_equal(fData.data() + i, string, length, ignoreCase))
			return static_cast<int32>(i);
	}
	return B_ERROR;
}


// Scans backwards from the last start whose match still ends within beforeOffset. For "abc" in
// "abcabc", an offset of 6 starts at 3 and finds it there; an offset of 5 starts at 2 and finds 0.
// An empty string matches at the end limit itself.
int32
BString::_FindLast(const char* string, int32 beforeOffset,
	bool ignoreCase) const
{
	if (string == nullptr)
		return B_BAD_VALUE;
	if (beforeOffset < 0)
		return B_ERROR;
	// Signed 64-bit values are needed here: with a pattern longer than the searched range, end -
	// length goes negative and the loop is skipped, where size_t would wrap around.
	int64 length = static_cast<int64>(strlen(string));
	int64 end = std::min<int64>(beforeOffset, Length());
	for (int64 i = end - length; i >= 0; i--) {
		if (bytes_equal(fData.data() + i, string, length, ignoreCase))
			return static_cast<int32>(i);
	}
	return B_ERROR;
}


int32
BString::FindFirst(const BString& string) const
{
	return _Find(string.String(), 0, false);
}


int32
BString::FindFirst(const char* string) const
{
	return _Find(string, 0, false);
}


int32
BString::FindFirst(const BString& string, int32 fromOffset) const
{
	return _Find(string.String(), fromOffset, false);
}


int32
BString::FindFirst(const char* string, int32 fromOffset) const
{
	return _Find(string, fromOffset, false);
}


int32
BString::FindFirst(char c) const
{
	return FindFirst(c, 0);
}


// Searches the stored bytes directly, so a NUL is found if it is part of the contents; the
// terminator does not count. An offset past the end gives B_ERROR.
int32
BString::FindFirst(char c, int32 fromOffset) const
{
	if (fromOffset < 0)
		return B_ERROR;
	size_t found = fData.find(c, fromOffset);
	return found == std::string::npos ? B_ERROR : static_cast<int32>(found);
}


int32
BString::FindLast(const BString& string) const
{
	return _FindLast(string.String(), Length(), false);
}


int32
BString::FindLast(const char* string) const
{
	return _FindLast(string, Length(), false);
}


int32
BString::FindLast(const BString& string, int32 beforeOffset) const
{
	return _FindLast(string.String(), beforeOffset, false);
}


int32
BString::FindLast(const char* string, int32 beforeOffset) const
{
	return _FindLast(string, beforeOffset, false);
}


int32
BString::FindLast(char c) const
{
	return FindLast(c, Length());
}


int32
BString::FindLast(char c, int32 beforeOffset) const
{
	char pattern[2] = { c, '\0' };
	// As a C string this pattern would be empty, and _FindLast would report a match at the end
	// limit.
	if (c == '\0')
		return B_ERROR;
	return _FindLast(pattern, beforeOffset, false);
}


int32
BString::IFindFirst(const BString& string) const
{
	return _Find(string.String(), 0, true);
}


int32
BString::IFindFirst(const char* string) const
{
	return _Find(string, 0, true);
}


int32
BString::IFindFirst(const BString& string, int32 fromOffset) const
{
	return _Find(string.String(), fromOffset, true);
}


int32
BString::IFindFirst(const char* string, int32 fromOffset) const
{
	return _Find(string, fromOffset, true);
}


int32
BString::IFindLast(const BString& string) const
{
	return _FindLast(string.String(), Length(), true);
}


int32
BString::IFindLast(const char* string) const
{
	return _FindLast(string, Length(), true);
}


int32
BString::IFindLast(const BString& string, int32 beforeOffset) const
{
	return _FindLast(string.String(), beforeOffset, true);
}


int32
BString::IFindLast(const char* string, int32 beforeOffset) const
{
	return _FindLast(string, beforeOffset, true);
}


// #pragma mark - replacing


BString&
BString::ReplaceFirst(char replaceThis, char withThis)
{
	return Replace(replaceThis, withThis, 1, 0);
}


BString&
BString::ReplaceLast(char replaceThis, char withThis)
{
	size_t found = fData.rfind(replaceThis);
	if (found != std::string::npos)
		fData[found] = withThis;
	return *this;
}


BString&
BString::ReplaceAll(char replaceThis, char withThis, int32 fromOffset)
{
	return Replace(replaceThis, withThis, -1, fromOffset);
}


// A negative maxReplaceCount means no limit: it is not decremented and so does not reach 0, which
// ends the loop. ReplaceAll passes -1 for this reason.
BString&
BString::Replace(char replaceThis, char withThis, int32 maxReplaceCount,
	int32 fromOffset)
{
	if (fromOffset < 0)
		fromOffset = 0;
	for (size_t i = fromOffset; i < fData.size() && maxReplaceCount != 0;
			i++) {
		if (fData[i] == replaceThis) {
			fData[i] = withThis;
			if (maxReplaceCount > 0)
				maxReplaceCount--;
		}
	}
	return *this;
}


// Copies the text between matches and the replacements into result, then swaps it in. Replacing
// "X" by "yy" in "aXbX": the match at 1 adds "a" and "yy", the one at 3 adds "b" and "yy", giving
// "ayybyy". A negative maxCount replaces every match, and a null withThis deletes them.
void
BString::_Replace(const char* replaceThis, const char* withThis,
	int32 maxCount, int32 fromOffset, bool ignoreCase)
{
	if (replaceThis == nullptr || *replaceThis == '\0' || maxCount == 0)
		return;
	// Both arguments may point into our own buffer.
	std::string pattern(replaceThis);
	std::string replacement(safe(withThis));
	std::string result;
	// Offset in the old contents up to which everything has been carried over to result. fData
	// stays unmodified during the loop, so offsets from _Find remain valid.
	size_t copied = 0;
	int32 from = std::max<int32>(fromOffset, 0);
	while (maxCount != 0) {
		int32 found = _Find(pattern.c_str(), from, ignoreCase);
		if (found < 0)
			break;
		result.append(fData, copied, found - copied);
		result.append(replacement);
		copied = found + pattern.size();
		// The search resumes behind the match in the old text, so matches do not overlap and
		// replacement text is not searched. Replacing "a" by "aa" therefore ends.
		from = static_cast<int32>(copied);
		if (maxCount > 0)
			maxCount--;
	}
	// The pattern has at least one byte, so copied is above 0 after any match; 0 means that
	// nothing was found and fData can stay.
	if (copied == 0)
		return;
	result.append(fData, copied, std::string::npos);
	fData.swap(result);
}


BString&
BString::ReplaceFirst(const char* replaceThis, const char* withThis)
{
	_Replace(replaceThis, withThis, 1, 0, false);
	return *this;
}


BString&
BString::ReplaceLast(const char* replaceThis, const char* withThis)
{
	if (replaceThis == nullptr || *replaceThis == '\0')
		return *this;
	// Both arguments are copied before fData is edited, since either may point into it.
	std::string pattern(replaceThis);
	std::string replacement(safe(withThis));
	int32 found = FindLast(pattern.c_str());
	if (found >= 0)
		fData.replace(found, pattern.size(), replacement);
	return *this;
}


BString&
BString::ReplaceAll(const char* replaceThis, const char* withThis,
	int32 fromOffset)
{
	_Replace(replaceThis, withThis, -1, fromOffset, false);
	return *this;
}


BString&
BString::Replace(const char* replaceThis, const char* withThis,
	int32 maxReplaceCount, int32 fromOffset)
{
	_Replace(replaceThis, withThis, maxReplaceCount, fromOffset, false);
	return *this;
}


BString&
BString::IReplaceFirst(const char* replaceThis, const char* withThis)
{
	_Replace(replaceThis, withThis, 1, 0, true);
	return *this;
}


BString&
BString::IReplaceAll(const char* replaceThis, const char* withThis,
	int32 fromOffset)
{
	_Replace(replaceThis, withThis, -1, fromOffset, true);
	return *this;
}


BString&
BString::ReplaceSet(const char* setOfChars, char with)
{
	if (setOfChars == nullptr)
		return *this;
	// The loop overwrites fData in place, so a set that lies inside it would change while in use
	// without this copy. An empty set matches no byte.
	std::string set(setOfChars);
	for (char& c : fData) {
		if (set.find(c) != std::string::npos)
			c = with;
	}
	return *this;
}


// #pragma mark - byte access


char
BString::ByteAt(int32 index) const
{
	if (index < 0 || index >= Length())
		return 0;
	return fData[index];
}


// Growing fills the new bytes with NULs, and Length() reports the enlarged size until UnlockBuffer
// is called. A smaller maxLength does not shorten the contents. The pointer stays valid only until
// fData is next resized or reassigned.
char*
BString::LockBuffer(int32 maxLength)
{
	if (maxLength > Length())
		fData.resize(maxLength);
	return fData.data();
}


// Cuts the string to what was written. After LockBuffer(10) and writing "hello" with its NUL, -1
// gives length 5. A length beyond the locked size is reduced to it, so this call cannot grow the
// string.
BString&
BString::UnlockBuffer(int32 length)
{
	size_t size = fData.size();
	size_t newLength = length < 0 ? strnlen(fData.c_str(), size)
		: std::min<size_t>(length, size);
	fData.resize(newLength);
	return *this;
}


// #pragma mark - case


BString&
BString::ToLower()
{
	for (char& c : fData)
		c = ascii_lower(c);
	return *this;
}


BString&
BString::ToUpper()
{
	for (char& c : fData)
		c = ascii_upper(c);
	return *this;
}


// Everything after the first byte becomes lower case: "hELLO" turns into "Hello". If the first
// byte is not an ASCII letter, no letter is raised.
BString&
BString::Capitalize()
{
	ToLower();
	if (!fData.empty())
		fData[0] = ascii_upper(fData[0]);
	return *this;
}


// Any byte that is not an ASCII letter ends a word, including digits, apostrophes and UTF-8 bytes:
// "o'neil 2nd" becomes "O'Neil 2Nd".
BString&
BString::CapitalizeEachWord()
{
	bool wordStart = true;
	for (char& c : fData) {
		if (ascii_alpha(c)) {
			c = wordStart ? ascii_upper(c) : ascii_lower(c);
			wordStart = false;
		} else {
			wordStart = true;
		}
	}
	return *this;
}


// #pragma mark - formatted appending


namespace {

// Shared by the numeric operators. The format must match T after the usual variadic promotions,
// since snprintf cannot check it here.
template<typename T>
void
append_formatted(std::string& data, const char* format, T value)
{
	char buffer[64];
	int length = snprintf(buffer, sizeof(buffer), format, value);
	// snprintf returns the length the full text would have had, which can exceed the buffer; the
	// limit of 63 keeps append inside the characters actually written. A negative result signals
	// an error and appends nothing.
	if (length > 0)
		data.append(buffer, std::min<size_t>(length, sizeof(buffer) - 1));
}

}	// namespace


BString& BString::operator<<(const char* string) { return Append(string); }
BString& BString::operator<<(const BString& string) { return Append(string); }
BString& BString::operator<<(char c) { return *this += c; }


BString&
BString::operator<<(int value)
{
	append_formatted(fData, "%d", value);
	return *this;
}


BString&
BString::operator<<(unsigned int value)
{
	append_formatted(fData, "%u", value);
	return *this;
}


BString&
BString::operator<<(long value)
{
	append_formatted(fData, "%ld", value);
	return *this;
}


BString&
BString::operator<<(unsigned long value)
{
	append_formatted(fData, "%lu", value);
	return *this;
}


BString&
BString::operator<<(long long value)
{
	append_formatted(fData, "%lld", value);
	return *this;
}


BString&
BString::operator<<(unsigned long long value)
{
	append_formatted(fData, "%llu", value);
	return *this;
}


BString&
BString::operator<<(float value)
{
	append_formatted(fData, "%.2f", static_cast<double>(value));
	return *this;
}


BString&
BString::operator<<(double value)
{
	append_formatted(fData, "%.2f", value);
	return *this;
}


// #pragma mark - free functions


bool operator<(const char* a, const BString& b) { return b > a; }
// With the operands swapped the relation has to be mirrored as well: a <= b is asked as b >= a.
// Equality and inequality keep their operator.
bool operator<=(const char* a, const BString& b) { return b >= a; }
bool operator==(const char* a, const BString& b) { return b == a; }
bool operator>(const char* a, const BString& b) { return b < a; }
bool operator>=(const char* a, const BString& b) { return b <= a; }
bool operator!=(const char* a, const BString& b) { return b != a; }


int
Compare(const BString& a, const BString& b)
{
	return a.Compare(b);
}


int
ICompare(const BString& a, const BString& b)
{
	return a.ICompare(b);
}


// Both pointers are dereferenced unchecked and must not be null.
int
Compare(const BString* a, const BString* b)
{
	return a->Compare(*b);
}


int
ICompare(const BString* a, const BString* b)
{
	return a->ICompare(*b);
}
