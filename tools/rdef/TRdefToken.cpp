/*
 * Prints positions as file:line:column and compares tokens by kind as well as text, so a quoted
 * "{" is not taken for the symbol.
 */
#include "TRdefToken.h"

#include <cstring>


std::string
rdef_position::ToString() const
{
	return (file != NULL ? *file : std::string("<input>")) + ":"
		+ std::to_string(line) + ":" + std::to_string(column);
}


bool
rdef_token::IsSymbol(char symbol) const
{
	return kind == RDEF_SYMBOL && text.size() == 1 && text[0] == symbol;
}


bool
rdef_token::IsKeyword(const char* keyword) const
{
	return kind == RDEF_IDENTIFIER && text == keyword;
}
