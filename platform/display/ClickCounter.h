// Counts the presses of a multiple click: a press of the same buttons,
// close to the previous one and within the double-click interval, adds
// one; anything else starts again at 1. Every display implementation
// counts its "clicks" this way.
#ifndef _PELKO_CLICK_COUNTER_H
#define _PELKO_CLICK_COUNTER_H

#include <Point.h>
#include <SupportDefs.h>

namespace BPrivate {

class ClickCounter {
public:
	static constexpr bigtime_t	kDefaultInterval = 500000;
	static constexpr float		kSlop = 4.0f;

	explicit				ClickCounter(
								bigtime_t interval = kDefaultInterval);

	// The click count of a press at where (screen coordinates) at time
	// when (microseconds).
			int32			Press(BPoint where, uint32 buttons,
								bigtime_t when);
			void			Reset();

private:
			bigtime_t		fInterval;
			bigtime_t		fLastWhen = 0;
			BPoint			fLastWhere;
			uint32			fLastButtons = 0;
			int32			fCount = 0;
};

}	// namespace BPrivate

#endif	// _PELKO_CLICK_COUNTER_H
