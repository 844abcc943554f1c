// Reads the statements of a definition from its tokens and evaluates them
// as it goes: enums and types into the symbol tables, resources into the
// list of what the file will hold. Nesting is limited, so that no input
// can run the reader out of stack.
#ifndef T_RDEF_PARSER_H
#define T_RDEF_PARSER_H

#include "TRdefConverter.h"
#include "TRdefResource.h"
#include "TRdefSymbols.h"
#include "TRdefToken.h"
#include "TRdefValue.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

class BMessage;
class TRdefSearchPath;
class TRdefTokenReader;

class TRdefParser {
public:
						TRdefParser(TRdefTokenReader& tokens,
							const TRdefSearchPath& searchPath,
							TRdefSymbols& symbols, TRdefConverter& converter,
							bool autoNames);

	// Type code and ID to the index of the resource in the list.
	typedef	std::map<std::pair<type_code, int32>, size_t> ResourceIndex;

	// Every statement up to the end; each resource is added to resources,
	// which may hold those of earlier files (index tells where each is).
	// Throws TRdefError.
			void		ParseAll(std::vector<rdef_resource>* resources,
							ResourceIndex* index);

	static	const int	kMaxNesting = 64;
	// Data brought in by import inside other data is held in memory.
	static	const size_t kMaxImportInMemory = 1024 * 1024 * 1024;

private:
	struct ResourceID {
			bool		hasID = false;
			int32		id = 0;
			bool		hasName = false;
			std::string	name;
	};

	// Statements.
			void		_Enum();
			void		_Type();
			rdef_field_def _Field();
			void		_Resource(std::vector<rdef_resource>* resources,
							ResourceIndex* index);
			bool		_ResourceIDFollows();
			ResourceID	_ID();
			bool		_WholeImportFollows();

	// Expressions, loosest first.
			rdef_value	_Expression();
			rdef_value	_Binary(int level);
			rdef_value	_Unary();
			rdef_value	_Data();
			rdef_value	_Parenthesized();
			rdef_value	_Identifier();
			rdef_value	_Typed(const rdef_type_def& type,
							const rdef_position& where);
			rdef_value	_Array();
			rdef_value	_Import();
			rdef_value	_Message();
			rdef_value	_Archive();
			void		_MessageFields(BMessage* message);
			void		_MessageField(BMessage* message);
			rdef_value	_Flattened(const BMessage& message,
							const rdef_position& where);
			std::string	_DataType();
			std::string	_Strings();
			int64		_SignedInteger();
			std::string	_ImportPath(const rdef_token& name);

	// Tokens.
			const rdef_token& _Peek(size_t ahead = 0);
			rdef_token	_Take();
			rdef_token	_Expect(rdef_token_kind kind, const char* what);
			void		_ExpectSymbol(char symbol);
			bool		_TakeSymbol(char symbol);
			bool		_IsCast();
	[[noreturn]] void	_Fail(const rdef_position& where,
							const std::string& message) const;
	[[noreturn]] void	_Expected(const char* what);

			TRdefTokenReader& fTokens;
			const TRdefSearchPath& fSearchPath;
			TRdefSymbols& fSymbols;
			TRdefConverter& fConverter;
			bool		fAutoNames;
			std::deque<rdef_token> fLookahead;
			int			fDepth = 0;
};

#endif	// T_RDEF_PARSER_H
