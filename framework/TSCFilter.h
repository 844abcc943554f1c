// A key filter that sends shortcut keys to the window instead of the
// focused control: anything typed with Control, and Enter, Escape and the
// function keys. The dialog windows turn them into button clicks and
// focus changes; every other key stays with the focused control.
#ifndef T_SC_FILTER_H
#define T_SC_FILTER_H

#include <MessageFilter.h>

class TSCFilter : public BMessageFilter {
public:
	// handler: where caught keys go (not owned); NULL for the looper the
	// filter is attached to.
							TSCFilter(BHandler* handler);
	virtual					~TSCFilter();

	// Never swallows a key: a caught key only changes its target.
	virtual	filter_result	Filter(BMessage* message, BHandler** target);

private:
	static	bool			_IsShortcut(int32 modifiers, int32 rawChar);

			BHandler*		fHandler;
};

#endif	// T_SC_FILTER_H
