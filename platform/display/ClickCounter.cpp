/*
 * Compares each press with the one just before it, not with the first of the series, so a slow
 * drift can still count up.
 */
#include "ClickCounter.h"

#include <cmath>

namespace BPrivate {

ClickCounter::ClickCounter(bigtime_t interval)
	:
	fInterval(interval)
{
}


int32
ClickCounter::Press(BPoint where, uint32 buttons, bigtime_t when)
{
	// With the defaults, presses 500000 microseconds and 4 units apart still continue; a time that
	// runs backwards starts again at 1.
	const bool continues = fCount > 0 && buttons == fLastButtons
		&& when >= fLastWhen && when - fLastWhen <= fInterval
		&& std::fabs(where.x - fLastWhere.x) <= kSlop
		&& std::fabs(where.y - fLastWhere.y) <= kSlop;
	fCount = continues ? fCount + 1 : 1;
	fLastWhen = when;
	fLastWhere = where;
	fLastButtons = buttons;
	return fCount;
}


void
ClickCounter::Reset()
{
	fCount = 0;
}

}	// namespace BPrivate
