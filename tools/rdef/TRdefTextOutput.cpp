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
	const char* data = fBuffer.data();
	size_t left = fBuffer.size();
	while (left > 0) {
		const ssize_t written = fTarget->Write(data, left);
		if (written <= 0) {
			fStatus = written < 0 ? status_t(written) : B_IO_ERROR;
			return;
		}
		data += written;
		left -= size_t(written);
	}
	fBuffer.clear();
}
