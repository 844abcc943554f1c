// A point in the original platform's coordinate space: floats, y grows
// downwards.
#ifndef _POINT_H
#define _POINT_H

#include <SupportDefs.h>

// A declaration is enough for ConstrainTo's parameter. Rect.h includes this header, so including
// it here would be circular.
class BRect;

class BPoint {
public:
			float			x;
			float			y;

	constexpr				BPoint() : x(0.0f), y(0.0f) {}
	constexpr				BPoint(float X, float Y) : x(X), y(Y) {}
	constexpr				BPoint(const BPoint& other) = default;
			BPoint&			operator=(const BPoint& other) = default;

			void			Set(float X, float Y) { x = X; y = Y; }

	// Moves the point to the nearest place inside rect.
			void			ConstrainTo(BRect rect);

			void			PrintToStream() const;

			BPoint			operator-() const { return BPoint(-x, -y); }
			BPoint			operator+(const BPoint& other) const
								{ return BPoint(x + other.x, y + other.y); }
			BPoint			operator-(const BPoint& other) const
								{ return BPoint(x - other.x, y - other.y); }
			BPoint&			operator+=(const BPoint& other)
								{ x += other.x; y += other.y; return *this; }
			BPoint&			operator-=(const BPoint& other)
								{ x -= other.x; y -= other.y; return *this; }

			// Exact, without tolerance: points that differ only by rounding are unequal, and a
			// point with a NaN coordinate does not even equal itself.
			bool			operator==(const BPoint& other) const
								{ return x == other.x && y == other.y; }
			bool			operator!=(const BPoint& other) const
								{ return !(*this == other); }
};

// Being inline, this is one object shared by all sources that include the header.
inline constexpr BPoint B_ORIGIN(0.0f, 0.0f);

#endif	// _POINT_H
