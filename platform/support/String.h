// A byte string (UTF-8 in practice) with the original platform's API.
// Offsets and lengths count bytes. String() is never null: an empty
// string gives "". A null const char* argument counts as the empty string
// wherever the original tolerated one; search arguments that are null give
// B_BAD_VALUE.
#ifndef _B_STRING_H
#define _B_STRING_H

#include <SupportDefs.h>

#include <string>

class BString {
public:
							BString();
							BString(const char* string);
							BString(const char* string, int32 maxLength);
							BString(const BString& string);
							BString(BString&& string) noexcept;
							~BString();

	// Access
			const char*		String() const { return fData.c_str(); }
			int32			Length() const
								{ return static_cast<int32>(fData.size()); }
			// Number of UTF-8 characters (continuation bytes not counted).
			int32			CountChars() const;
			bool			IsEmpty() const { return fData.empty(); }

	// Assignment
			BString&		operator=(const BString& string);
			BString&		operator=(BString&& string) noexcept;
			BString&		operator=(const char* string);
			BString&		operator=(char c);

			BString&		SetTo(const char* string);
			BString&		SetTo(const char* string, int32 maxLength);
			BString&		SetTo(const BString& string);
			BString&		SetTo(const BString& string, int32 maxLength);
			BString&		SetTo(char c, int32 count);
			// Takes the contents of from, which is left empty.
			BString&		Adopt(BString& from);

	// Substring copying
			BString&		CopyInto(BString& into, int32 fromOffset,
								int32 length) const;
			// Copies the bytes without a terminating NUL, as the original.
			void			CopyInto(char* into, int32 fromOffset,
								int32 length) const;
			BString&		MoveInto(BString& into, int32 fromOffset,
								int32 length);
			void			MoveInto(char* into, int32 fromOffset,
								int32 length);

	// Appending
			BString&		operator+=(const BString& string);
			BString&		operator+=(const char* string);
			BString&		operator+=(char c);

			BString&		Append(const BString& string);
			BString&		Append(const char* string);
			BString&		Append(const BString& string, int32 length);
			BString&		Append(const char* string, int32 length);
			BString&		Append(char c, int32 count);

	// Prepending
			BString&		Prepend(const char* string);
			BString&		Prepend(const BString& string);
			BString&		Prepend(const char* string, int32 length);
			BString&		Prepend(const BString& string, int32 length);
			BString&		Prepend(char c, int32 count);

	// Inserting; a position past the end appends, a negative one cuts the
	// front of the inserted text as the original does.
			BString&		Insert(const char* string, int32 position);
			BString&		Insert(const char* string, int32 length,
								int32 position);
			BString&		Insert(const char* string, int32 fromOffset,
								int32 length, int32 position);
			BString&		Insert(const BString& string, int32 position);
			BString&		Insert(const BString& string, int32 length,
								int32 position);
			BString&		Insert(const BString& string, int32 fromOffset,
								int32 length, int32 position);
			BString&		Insert(char c, int32 count, int32 position);

	// Removing
			BString&		Truncate(int32 newLength, bool lazy = true);
			BString&		Remove(int32 from, int32 length);

			BString&		RemoveFirst(const BString& string);
			BString&		RemoveLast(const BString& string);
			BString&		RemoveAll(const BString& string);
			BString&		RemoveFirst(const char* string);
			BString&		RemoveLast(const char* string);
			BString&		RemoveAll(const char* string);
			// Removes every byte that occurs in setOfChars.
			BString&		RemoveSet(const char* setOfChars);

	// Comparison: byte order as strcmp, the I forms ignore ASCII case.
			bool			operator<(const BString& string) const;
			bool			operator<=(const BString& string) const;
			bool			operator==(const BString& string) const;
			bool			operator>=(const BString& string) const;
			bool			operator>(const BString& string) const;
			bool			operator!=(const BString& string) const;

			bool			operator<(const char* string) const;
			bool			operator<=(const char* string) const;
			bool			operator==(const char* string) const;
			bool			operator>=(const char* string) const;
			bool			operator>(const char* string) const;
			bool			operator!=(const char* string) const;

			int				Compare(const BString& string) const;
			int				Compare(const char* string) const;
			int				Compare(const BString& string, int32 length)
								const;
			int				Compare(const char* string, int32 length) const;
			int				ICompare(const BString& string) const;
			int				ICompare(const char* string) const;
			int				ICompare(const BString& string, int32 length)
								const;
			int				ICompare(const char* string, int32 length)
								const;

	// Searching: offsets of the first byte, B_ERROR when not found (also
	// for a negative offset). The FindLast forms with an offset look for a
	// match that ends at or before it.
			int32			FindFirst(const BString& string) const;
			int32			FindFirst(const char* string) const;
			int32			FindFirst(const BString& string, int32 fromOffset)
								const;
			int32			FindFirst(const char* string, int32 fromOffset)
								const;
			int32			FindFirst(char c) const;
			int32			FindFirst(char c, int32 fromOffset) const;

			int32			FindLast(const BString& string) const;
			int32			FindLast(const char* string) const;
			int32			FindLast(const BString& string,
								int32 beforeOffset) const;
			int32			FindLast(const char* string, int32 beforeOffset)
								const;
			int32			FindLast(char c) const;
			int32			FindLast(char c, int32 beforeOffset) const;

			int32			IFindFirst(const BString& string) const;
			int32			IFindFirst(const char* string) const;
			int32			IFindFirst(const BString& string,
								int32 fromOffset) const;
			int32			IFindFirst(const char* string, int32 fromOffset)
								const;

			int32			IFindLast(const BString& string) const;
			int32			IFindLast(const char* string) const;
			int32			IFindLast(const BString& string,
								int32 beforeOffset) const;
			int32			IFindLast(const char* string,
								int32 beforeOffset) const;

	// Replacing
			BString&		ReplaceFirst(char replaceThis, char withThis);
			BString&		ReplaceLast(char replaceThis, char withThis);
			BString&		ReplaceAll(char replaceThis, char withThis,
								int32 fromOffset = 0);
			BString&		Replace(char replaceThis, char withThis,
								int32 maxReplaceCount, int32 fromOffset = 0);
			BString&		ReplaceFirst(const char* replaceThis,
								const char* withThis);
			BString&		ReplaceLast(const char* replaceThis,
								const char* withThis);
			BString&		ReplaceAll(const char* replaceThis,
								const char* withThis, int32 fromOffset = 0);
			BString&		Replace(const char* replaceThis,
								const char* withThis, int32 maxReplaceCount,
								int32 fromOffset = 0);

			BString&		IReplaceFirst(const char* replaceThis,
								const char* withThis);
			BString&		IReplaceAll(const char* replaceThis,
								const char* withThis, int32 fromOffset = 0);

			// Replaces every byte that occurs in setOfChars by with.
			BString&		ReplaceSet(const char* setOfChars, char with);

	// Byte access: operator[] does not check the index (as the original);
	// ByteAt answers 0 outside the string.
			char			operator[](int32 index) const
								{ return fData[index]; }
			char&			operator[](int32 index) { return fData[index]; }
			char			ByteAt(int32 index) const;

	// Direct access: LockBuffer gives a buffer of at least maxLength bytes
	// plus a NUL, holding the current contents; UnlockBuffer ends the
	// access and takes the new length (-1: up to the first NUL). Other
	// members must not be called in between.
			char*			LockBuffer(int32 maxLength);
			BString&		UnlockBuffer(int32 length = -1);

	// ASCII case conversion; bytes of multi-byte characters stay as they
	// are.
			BString&		ToLower();
			BString&		ToUpper();
			BString&		Capitalize();
			BString&		CapitalizeEachWord();

	// Formatted appending. Floating-point numbers get two decimals, as
	// the original wrote them.
			BString&		operator<<(const char* string);
			BString&		operator<<(const BString& string);
			BString&		operator<<(char c);
			BString&		operator<<(int value);
			BString&		operator<<(unsigned int value);
			BString&		operator<<(long value);
			BString&		operator<<(unsigned long value);
			BString&		operator<<(long long value);
			BString&		operator<<(unsigned long long value);
			BString&		operator<<(float value);
			BString&		operator<<(double value);

private:
			void			_Replace(const char* replaceThis,
								const char* withThis, int32 maxCount,
								int32 fromOffset, bool ignoreCase);
			int32			_Find(const char* string, int32 fromOffset,
								bool ignoreCase) const;
			int32			_FindLast(const char* string, int32 beforeOffset,
								bool ignoreCase) const;

			std::string		fData;
};

// Comparison with the C string on the left, and the free compare functions
// the original offered for sorting.
bool operator<(const char* a, const BString& b);
bool operator<=(const char* a, const BString& b);
bool operator==(const char* a, const BString& b);
bool operator>(const char* a, const BString& b);
bool operator>=(const char* a, const BString& b);
bool operator!=(const char* a, const BString& b);

int Compare(const BString& a, const BString& b);
int ICompare(const BString& a, const BString& b);
int Compare(const BString* a, const BString* b);
int ICompare(const BString* a, const BString* b);

#endif	// _B_STRING_H
