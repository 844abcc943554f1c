// The text of a definition on its way into a file: gathered in a buffer of
// bounded size and written in large pieces, so that a definition of any
// length needs no more memory than one piece. The first failure is kept
// and ends all writing; the caller asks for it at the end.
#ifndef T_RDEF_TEXT_OUTPUT_H
#define T_RDEF_TEXT_OUTPUT_H

#include <SupportDefs.h>

#include <string>
#include <string_view>

class BDataIO;

class TRdefTextOutput {
public:
	explicit				TRdefTextOutput(BDataIO* target);

			void			Write(std::string_view text);
	// Writes what is gathered; the status of the first failure, or B_OK.
			status_t		Flush();
			status_t		Status() const { return fStatus; }

private:
			void			_WriteBuffer();

			BDataIO*		fTarget;
			std::string		fBuffer;
			status_t		fStatus = B_OK;
};

#endif	// T_RDEF_TEXT_OUTPUT_H
