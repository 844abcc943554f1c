/*
 * Text collects in fBuffer until it reaches kPiece and then goes to fTarget whole; a shorter
 * remainder goes out only in Flush, so the caller must end with it.
 */
#include "TRdefTextOutput.h"

#include <DataIO.h>
#include <Errors.h>

namespace {

const size_t kPiece = 1024 * 1024;

}	// namespace


TRdefTextOutput::TRdefTextOutput(BDataIO* target)
	:
	fTarget(target)
{
	fBuffer.reserve(kPiece);
}


void
TRdefTextOutput::Write(std::string_view text)
{
	if (fStatus != B_OK)
		return;
	fBuffer.append(text);
	if (fBuffer.size() >= kPiece)
		_WriteBuffer();
}


status_t
TRdefTextOutput::Flush()
{
	if (fStatus == B_OK)
		_WriteBuffer();
	return fStatus;
}


void
TRdefTextOutput::_WriteBuffer()
{
	fStatus = fTarget->WriteExactly(fBuffer.data(), fBuffer.size());
	if (fStatus == B_OK)
		fBuffer.clear();
}
