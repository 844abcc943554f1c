// Cuts the text of one definition file into tokens. Comments and white
// space go; adjacent string or raw literals stay separate tokens (the
// parser joins them, across an #include too). An #include line becomes one
// token; any other preprocessor line is refused, since only cpp knows what
// it means.
#ifndef T_RDEF_LEXER_H
#define T_RDEF_LEXER_H

#include "TRdefToken.h"

#include <memory>
#include <string>

class TRdefLexer {
public:
						TRdefLexer(std::string text,
							std::shared_ptr<const std::string> file);

	// The next token; RDEF_END at the end, again and again. Throws
	// TRdefError.
			rdef_token	Next();

private:
			void		_SkipSpaceAndComments();
			bool		_AtLineStart() const;
			rdef_token	_Directive(const rdef_position& start);
			rdef_token	_Number(const rdef_position& start);
			uint64		_Digits(int base, const rdef_position& start);
			rdef_token	_Float(size_t from, const rdef_position& start);
			uint64		_CharacterCode(const rdef_position& start);
			rdef_token	_String(const rdef_position& start);
			void		_Escape(std::string* out);
			rdef_token	_Raw(const rdef_position& start);
			rdef_token	_TypeCode(const rdef_position& start);
			rdef_token	_Identifier(const rdef_position& start);

			int			_Peek(size_t ahead = 0) const;
			void		_Advance();
			rdef_position _Here() const;
	[[noreturn]] void	_Fail(const rdef_position& at,
							const std::string& message) const;

			std::string	fText;
			std::shared_ptr<const std::string> fFile;
			size_t		fOffset = 0;
			int32		fLine = 1;
			size_t		fLineStart = 0;
};

#endif	// T_RDEF_LEXER_H
