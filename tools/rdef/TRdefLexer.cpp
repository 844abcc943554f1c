/*
 * Next skips white space and comments, picks a reader from the next byte or two, and hands it the
 * start position to use for the token and for errors. The readers share one cursor, fOffset, which
 * moves only through _Advance, so that fLine and fLineStart stay in step with it. _Peek looks
 * without moving and answers -1 past the end, a value that no character test accepts. An error
 * leaves through _Fail, which throws TRdefError, so a reader that returns has read a whole token.
 */
#include "TRdefLexer.h"

#include "TRdefError.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const char kSymbols[] = "{}()[],;=-+*/%^|&~";


bool
is_identifier_start(int c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}


bool
is_identifier_char(int c)
{
	return is_identifier_start(c) || (c >= '0' && c <= '9');
}


// Anything that is no hex digit, the -1 of the end included, gives 99. That is above each base
// used here, so one comparison with the base both checks a digit and ends a run of them.
int
digit_value(int c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return 99;
}


bool
is_space(int c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'
		|| c == '\v';
}

}	// namespace


TRdefLexer::TRdefLexer(std::string text,
	std::shared_ptr<const std::string> file)
	:
	fText(std::move(text)),
	fFile(std::move(file))
{
}


rdef_token
TRdefLexer::Next()
{
	_SkipSpaceAndComments();
	const rdef_position start = _Here();
	const int c = _Peek();
	if (c < 0) {
		rdef_token token;
		token.position = start;
		return token;
	}
	// At the start of a line, '#' before a letter, underscore or blank is a directive; #'ABCD' or
	// #1234 in the same place falls through to the type code below.
	if (c == '#' && _AtLineStart() && (is_identifier_start(_Peek(1))
			|| _Peek(1) == ' ' || _Peek(1) == '\t'))
		return _Directive(start);
	if (c == '#')
		return _TypeCode(start);
	if ((c >= '0' && c <= '9') || (c == '.' && digit_value(_Peek(1)) < 10)
		|| c == '\'')
		return _Number(start);
	if (c == '"')
		return _String(start);
	if (c == '$' && _Peek(1) == '"')
		return _Raw(start);
	if (is_identifier_start(c))
		return _Identifier(start);
	// strchr also finds the NUL that ends kSymbols, so a NUL byte in the text has to be ruled out
	// first. A minus sign is a symbol of its own: -5 gives two tokens.
	if (c != 0 && strchr(kSymbols, c) != NULL) {
		_Advance();
		rdef_token token;
		token.kind = RDEF_SYMBOL;
		token.text = std::string(1, char(c));
		token.position = start;
		return token;
	}
	_Fail(start, "unexpected character");
}


void
TRdefLexer::_SkipSpaceAndComments()
{
	while (true) {
		const int c = _Peek();
		if (c >= 0 && is_space(c)) {
			_Advance();
		} else if (c == '/' && _Peek(1) == '/') {
			while (_Peek() >= 0 && _Peek() != '\n')
				_Advance();
		} else if (c == '/' && _Peek(1) == '*') {
			const rdef_position start = _Here();
			// Both opening bytes are passed before the search, or their star could also serve as
			// the star of the closing mark. Comments do not nest: the first closing mark ends
			// them.
			_Advance();
			_Advance();
			while (!(_Peek() == '*' && _Peek(1) == '/')) {
				if (_Peek() < 0)
					_Fail(start, "unterminated comment: expected */");
				_Advance();
			}
			_Advance();
			_Advance();
		} else
			return;
	}
}


// Only blanks and tabs may precede a directive; a comment before the '#' makes this false.
bool
TRdefLexer::_AtLineStart() const
{
	for (size_t i = fLineStart; i < fOffset; i++) {
		if (fText[i] != ' ' && fText[i] != '\t')
			return false;
	}
	return true;
}


rdef_token
TRdefLexer::_Directive(const rdef_position& start)
{
	_Advance();
	while (_Peek() == ' ' || _Peek() == '\t')
		_Advance();
	const std::string name = _Identifier(start).text;
	if (name != "include") {
		_Fail(start, "preprocessor line '#" + name
			+ "': run the definition through cpp (--cpp)");
	}
	_SkipSpaceAndComments();
	// The skip above may have crossed a line end, so the line is compared as well: a file name on
	// a later line is refused.
	if (_Peek() != '"' || _Here().line != start.line)
		_Fail(_Here(), "expected a file name in double quotes after #include");
	rdef_token token = _String(_Here());
	token.kind = RDEF_INCLUDE;
	token.position = start;
	_SkipSpaceAndComments();
	// A comment may follow the file name, but no other text on that line. What was reached on a
	// later line stays unread for Next.
	if (_Peek() >= 0 && _Here().line == start.line)
		_Fail(_Here(), "expected the end of the line after #include");
	return token;
}


rdef_token
TRdefLexer::_Number(const rdef_position& start)
{
	rdef_token token;
	token.kind = RDEF_INTEGER;
	token.position = start;
	if (_Peek() == '\'') {
		token.integer = _CharacterCode(start);
		return token;
	}
	const size_t from = fOffset;
	// A float has a decimal point somewhere in its digits.
	size_t scan = fOffset;
	// Looking for the point before choosing a base makes 010.5 a float, not octal. 1e5 has no
	// point, so it is read as the integer 1 and then refused at the 'e'.
	while (scan < fText.size() && digit_value((unsigned char)fText[scan]) < 10)
		scan++;
	if (scan < fText.size() && fText[scan] == '.')
		return _Float(from, start);
	if (_Peek() == '0' && (_Peek(1) == 'x' || _Peek(1) == 'X')) {
		_Advance();
		_Advance();
		token.integer = _Digits(16, start);
	} else if (_Peek() == '0' && (_Peek(1) == 'b' || _Peek(1) == 'B')) {
		_Advance();
		_Advance();
		token.integer = _Digits(2, start);
	} else if (_Peek() == '0')
		token.integer = _Digits(8, start);
	else
		token.integer = _Digits(10, start);
	// Digits outside the base end up here too: 089 stops after the 0, and the 8 is refused.
	if (is_identifier_char(_Peek()) || _Peek() == '.')
		_Fail(start, "malformed number");
	return token;
}


uint64
TRdefLexer::_Digits(int base, const rdef_position& start)
{
	uint64 value = 0;
	int count = 0;
	while (digit_value(_Peek()) < base) {
		const uint64 digit = digit_value(_Peek());
		// Tested before multiplying, since the product would wrap silently. In base 10,
		// 1844674407370955161 may still take a 5, giving UINT64_MAX, but not a 6.
		if (value > (UINT64_MAX - digit) / base)
			_Fail(start, "number larger than 64 bits");
		value = value * base + digit;
		count++;
		_Advance();
	}
	// For octal the leading 0 is still unread and counts as a digit, so a plain 0 is valid; 0x and
	// 0b were passed by the caller and need a digit after them.
	if (count == 0 && base != 8)
		_Fail(start, "expected digits in the number");
	return value;
}


rdef_token
TRdefLexer::_Float(size_t from, const rdef_position& start)
{
	while (digit_value(_Peek()) < 10)
		_Advance();
	// This passes the point that _Number found. Digits may be absent on one side of it, as in .5
	// or 5.
	_Advance();
	while (digit_value(_Peek()) < 10)
		_Advance();
	if (_Peek() == 'e' || _Peek() == 'E') {
		_Advance();
		if (_Peek() == '+' || _Peek() == '-')
			_Advance();
		if (digit_value(_Peek()) >= 10)
			_Fail(start, "expected the digits of the exponent");
		while (digit_value(_Peek()) < 10)
			_Advance();
	}
	if (is_identifier_char(_Peek()) || _Peek() == '.')
		_Fail(start, "malformed number");
	rdef_token token;
	token.kind = RDEF_FLOAT;
	token.position = start;
	token.real = strtod(fText.substr(from, fOffset - from).c_str(), NULL);
	return token;
}


uint64
TRdefLexer::_CharacterCode(const rdef_position& start)
{
	_Advance();
	uint64 value = 0;
	// The first character lands in the highest byte: 'ABCD' gives 0x41424344. Escapes are not
	// interpreted, so a backslash counts as one of the four.
	for (int i = 0; i < 4; i++) {
		const int c = _Peek();
		if (c < 0 || c == '\n' || c == '\'')
			_Fail(start, "expected four characters between ' and '");
		value = (value << 8) | uint8(c);
		_Advance();
	}
	if (_Peek() != '\'')
		_Fail(start, "expected four characters between ' and '");
	_Advance();
	return value;
}


rdef_token
TRdefLexer::_String(const rdef_position& start)
{
	_Advance();
	rdef_token token;
	token.kind = RDEF_STRING;
	token.position = start;
	while (_Peek() != '"') {
		const int c = _Peek();
		if (c < 0 || c == '\n')
			_Fail(start, "unterminated string: expected \"");
		if (c == '\\') {
			_Escape(&token.text);
		} else {
			token.text += char(c);
			_Advance();
		}
	}
	_Advance();
	return token;
}


void
TRdefLexer::_Escape(std::string* out)
{
	const rdef_position at = _Here();
	_Advance();
	const int c = _Peek();
	if (c < 0 || c == '\n')
		_Fail(at, "unterminated string: expected \"");
	// Pairs of a letter and the byte it stands for; the loop steps by two, so only the letters are
	// compared.
	static const char kNamed[] = "b\bf\fn\nr\rt\tv\v\"\"\\\\";
	for (size_t i = 0; i + 1 < sizeof(kNamed); i += 2) {
		if (c == kNamed[i]) {
			out->push_back(kNamed[i + 1]);
			_Advance();
			return;
		}
	}
	// This must come before the octal case, which would take the 0 of \0x41 as a NUL. Exactly two
	// hex digits are read, so \x414 is 'A' followed by a plain 4.
	if (c == 'x' || (c == '0' && _Peek(1) == 'x')) {
		_Advance();
		if (c == '0')
			_Advance();
		const int high = digit_value(_Peek());
		const int low = digit_value(_Peek(1));
		if (high >= 16 || low >= 16)
			_Fail(at, "expected two hex digits in the escape");
		out->push_back(char(high * 16 + low));
		_Advance();
		_Advance();
		return;
	}
	if (c >= '0' && c <= '7') {
		int value = 0;
		// At most three digits belong to the escape: \1234 is byte 83 and then the character 4.
		// Three digits can reach 511, hence the check below.
		for (int i = 0; i < 3 && _Peek() >= '0' && _Peek() <= '7'; i++) {
			value = value * 8 + (_Peek() - '0');
			_Advance();
		}
		if (value > 255)
			_Fail(at, "octal escape larger than a byte");
		out->push_back(char(value));
		return;
	}
	// Any other character stands for itself.
	out->push_back(char(c));
	_Advance();
}


rdef_token
TRdefLexer::_Raw(const rdef_position& start)
{
	_Advance();
	_Advance();
	rdef_token token;
	token.kind = RDEF_RAW;
	token.position = start;
	// Each round takes one pair of digits, so a closing quote is accepted only between pairs.
	// Blanks inside the quotes are refused, and the bytes collected may include NULs.
	while (_Peek() != '"') {
		const int high = _Peek();
		if (high < 0 || high == '\n')
			_Fail(start, "unterminated raw data: expected \"");
		if (digit_value(high) >= 16)
			_Fail(_Here(), "expected a hex digit in the raw data");
		_Advance();
		const int low = _Peek();
		if (low == '"')
			_Fail(start, "odd number of hex digits in the raw data");
		if (low < 0 || low == '\n')
			_Fail(start, "unterminated raw data: expected \"");
		if (digit_value(low) >= 16)
			_Fail(_Here(), "expected a hex digit in the raw data");
		_Advance();
		token.text.push_back(char(digit_value(high) * 16 + digit_value(low)));
	}
	_Advance();
	return token;
}


rdef_token
TRdefLexer::_TypeCode(const rdef_position& start)
{
	_Advance();
	if (!(digit_value(_Peek()) < 10 || _Peek() == '\''))
		_Fail(start, "expected a number or 'CCCC' after #");
	// _Number gets the position of the '#', so the token and its errors start there. It may also
	// return a float, as for #1.5, or a value over 32 bits; both are refused next.
	rdef_token token = _Number(start);
	if (token.kind != RDEF_INTEGER || token.integer > UINT32_MAX)
		_Fail(start, "a type code is a 32-bit number or 'CCCC'");
	token.kind = RDEF_TYPE_CODE;
	return token;
}


// The text is empty when no identifier stands here; _Directive relies on that to refuse a '#'
// followed by blanks alone.
rdef_token
TRdefLexer::_Identifier(const rdef_position& start)
{
	rdef_token token;
	token.kind = RDEF_IDENTIFIER;
	token.position = start;
	while (is_identifier_char(_Peek())) {
		token.text += char(_Peek());
		_Advance();
	}
	return token;
}


int
TRdefLexer::_Peek(size_t ahead) const
{
	if (fOffset + ahead >= fText.size())
		return -1;
	// Without the cast a byte of 0xff could come out as -1 and pass for the end of the text.
	return (unsigned char)fText[fOffset + ahead];
}


void
TRdefLexer::_Advance()
{
	if (fOffset >= fText.size())
		return;
	if (fText[fOffset] == '\n') {
		fLine++;
		fLineStart = fOffset + 1;
	}
	fOffset++;
}


rdef_position
TRdefLexer::_Here() const
{
	rdef_position position;
	position.file = fFile;
	position.line = fLine;
	// Columns count bytes from 1; a tab counts as one.
	position.column = int32(fOffset - fLineStart + 1);
	return position;
}


void
TRdefLexer::_Fail(const rdef_position& at, const std::string& message) const
{
	throw TRdefError(at, message);
}
