// A rectangle with the original platform's inclusive coordinates: the
// rectangle 0..99 covers 100 pixels, yet Width() is 99. The default
// rectangle (0, 0, -1, -1) is invalid, i.e. empty.
#ifndef _RECT_H
#define _RECT_H

#include <Point.h>

class BRect {
public:
			float			left;
			float			top;
			float			right;
			float			bottom;

	constexpr				BRect()
								: left(0.0f), top(0.0f), right(-1.0f),
								  bottom(-1.0f) {}
	constexpr				BRect(float l, float t, float r, float b)
								: left(l), top(t), right(r), bottom(b) {}
	constexpr				BRect(BPoint leftTop, BPoint rightBottom)
								: left(leftTop.x), top(leftTop.y),
								  right(rightBottom.x),
								  bottom(rightBottom.y) {}
	constexpr				BRect(const BRect& other) = default;
			BRect&			operator=(const BRect& other) = default;

			void			Set(float l, float t, float r, float b)
								{ left = l; top = t; right = r; bottom = b; }

			void			PrintToStream() const;

	// Corners
			BPoint			LeftTop() const { return BPoint(left, top); }
			BPoint			RightBottom() const
								{ return BPoint(right, bottom); }
			BPoint			LeftBottom() const { return BPoint(left, bottom); }
			BPoint			RightTop() const { return BPoint(right, top); }

			void			SetLeftTop(const BPoint point);
			void			SetRightBottom(const BPoint point);
			void			SetLeftBottom(const BPoint point);
			void			SetRightTop(const BPoint point);

	// Insetting shrinks every side by dx, dy (negative values grow it).
			void			InsetBy(BPoint point);
			void			InsetBy(float dx, float dy);
			void			OffsetBy(BPoint point);
			void			OffsetBy(float dx, float dy);
	// Moves the left-top corner to the point, keeping the size.
			void			OffsetTo(BPoint point);
			void			OffsetTo(float x, float y);

			BRect&			InsetBySelf(BPoint point);
			BRect&			InsetBySelf(float dx, float dy);
			BRect			InsetByCopy(BPoint point) const;
			BRect			InsetByCopy(float dx, float dy) const;
			BRect&			OffsetBySelf(BPoint point);
			BRect&			OffsetBySelf(float dx, float dy);
			BRect			OffsetByCopy(BPoint point) const;
			BRect			OffsetByCopy(float dx, float dy) const;
			BRect&			OffsetToSelf(BPoint point);
			BRect&			OffsetToSelf(float x, float y);
			BRect			OffsetToCopy(BPoint point) const;
			BRect			OffsetToCopy(float x, float y) const;

	// Comparison, intersection (&) and the enclosing rectangle (|)
			bool			operator==(BRect other) const;
			bool			operator!=(BRect other) const;
			BRect			operator&(BRect other) const;
			BRect			operator|(BRect other) const;

			bool			IsValid() const
								{ return left <= right && top <= bottom; }
			float			Width() const { return right - left; }
			int32			IntegerWidth() const;
			float			Height() const { return bottom - top; }
			int32			IntegerHeight() const;

	// Edges count as inside. Invalid rectangles intersect nothing.
			bool			Intersects(BRect rect) const;
			bool			Contains(BPoint point) const;
			bool			Contains(BRect rect) const;
};

#endif	// _RECT_H
