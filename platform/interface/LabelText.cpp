/*
 * Keeps a label and a separate flag, so that NULL and an empty text stay distinct when set,
 * compared and returned.
 */
#include "LabelText.h"

#include <cstddef>

namespace BPrivate {

bool
LabelText::Set(const char* label)
{
	const bool set = label != NULL;
	if (set == fSet && (!set || fText == label))
		return false;
	fSet = set;
	fText = set ? label : "";
	return true;
}


const char*
LabelText::Get() const
{
	return fSet ? fText.c_str() : NULL;
}


bool
LabelText::IsEmpty() const
{
	return !fSet || fText.empty();
}

}	// namespace BPrivate
