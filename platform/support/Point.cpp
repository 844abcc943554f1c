#include <Point.h>

#include <Rect.h>

#include <algorithm>
#include <cstdio>


void
BPoint::ConstrainTo(BRect rect)
{
	// max before min: an invalid rectangle pins the point to its
	// right / bottom edge instead of failing.
	x = std::min(std::max(x, rect.left), rect.right);
	y = std::min(std::max(y, rect.top), rect.bottom);
}


void
BPoint::PrintToStream() const
{
	printf("BPoint(x:%.0f, y:%.0f)\n", x, y);
}
