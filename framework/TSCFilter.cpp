/*
 * Redirects shortcut key-downs by changing their target during dispatch, leaving the message
 * itself as it was.
 */
#include "framework/TSCFilter.h"

#include <AppDefs.h>
#include <Looper.h>
#include <Message.h>


TSCFilter::TSCFilter(BHandler* handler)
	:
	BMessageFilter(B_KEY_DOWN),
	fHandler(handler)
{
}


TSCFilter::~TSCFilter()
{
}


filter_result
TSCFilter::Filter(BMessage* message, BHandler** target)
{
	const int32 modifiers = message->FindInt32("modifiers");
	const int32 rawChar = message->FindInt32("raw_char");
	// The looper is looked up for each key because the filter has none until it is attached.
	if (_IsShortcut(modifiers, rawChar))
		*target = fHandler != NULL ? fHandler : Looper();
	return B_DISPATCH_MESSAGE;
}


bool
TSCFilter::_IsShortcut(int32 modifiers, int32 rawChar)
{
	if ((modifiers & B_CONTROL_KEY) != 0)
		return true;
	return rawChar == B_ENTER || rawChar == B_ESCAPE
		|| rawChar == B_FUNCTION_KEY;
}
