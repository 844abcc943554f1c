#include "TRdefError.h"


TRdefError::TRdefError(const rdef_position& position,
	const std::string& message)
	:
	fPosition(position),
	fMessage(message)
{
}


std::string
TRdefError::Line() const
{
	return fPosition.ToString() + ": " + fMessage;
}
