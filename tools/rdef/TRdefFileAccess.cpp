/*
 * Gives the file access interface its virtual destructor, which does nothing.
 */
#include "TRdefFileAccess.h"


TRdefFileAccess::~TRdefFileAccess()
{
}
