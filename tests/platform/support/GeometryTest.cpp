/*
 * Fixes the arithmetic of points and of rectangles whose right and bottom edges belong to them.
 * Results are compared as whole rectangles, so an edge that moves by mistake shows up too.
 */
#include <Point.h>
#include <Rect.h>

#include <gtest/gtest.h>

TEST(GeometryTest, DefaultRectIsInvalidAndSizesAreInclusive)
{
	BRect none;
	EXPECT_FALSE(none.IsValid());
	EXPECT_EQ(none, BRect(0, 0, -1, -1));

	BRect rect(0, 0, 99, 49);
	EXPECT_TRUE(rect.IsValid());
	EXPECT_FLOAT_EQ(rect.Width(), 99);
	EXPECT_EQ(rect.IntegerWidth(), 99);
	EXPECT_FLOAT_EQ(rect.Height(), 49);
	// A fractional width rounds up, 10.2 to 11.
	EXPECT_EQ(BRect(0, 0, 10.2f, 0).IntegerWidth(), 11);
	EXPECT_EQ(rect.LeftTop(), BPoint(0, 0));
	EXPECT_EQ(rect.RightBottom(), BPoint(99, 49));
	EXPECT_EQ(rect.LeftBottom(), BPoint(0, 49));
	EXPECT_EQ(rect.RightTop(), BPoint(99, 0));
}


TEST(GeometryTest, InsetAndOffsetMoveTheEdges)
{
	BRect rect(10, 10, 50, 30);
	// A positive inset moves all four edges inwards: 10 + 5, 10 + 2, 50 - 5, 30 - 2.
	rect.InsetBy(5, 2);
	EXPECT_EQ(rect, BRect(15, 12, 45, 28));
	rect.OffsetBy(-15, 8);
	EXPECT_EQ(rect, BRect(0, 20, 30, 36));
	rect.OffsetTo(BPoint(100, 200));
	EXPECT_EQ(rect, BRect(100, 200, 130, 216));
	// The Copy calls leave rect at (100, 200), which is where OffsetBySelf starts from.
	EXPECT_EQ(rect.InsetByCopy(-1, -1), BRect(99, 199, 131, 217));
	EXPECT_EQ(rect.OffsetToCopy(0, 0), BRect(0, 0, 30, 16));
	EXPECT_EQ(rect.OffsetBySelf(1, 1), BRect(101, 201, 131, 217));
	// Moves one corner only; right and bottom stay, so the rectangle grows.
	rect.SetLeftTop(BPoint(0, 0));
	EXPECT_EQ(rect, BRect(0, 0, 131, 217));
}


TEST(GeometryTest, IntersectionUnionAndContainment)
{
	BRect a(0, 0, 10, 10);
	BRect b(5, 5, 20, 20);
	EXPECT_EQ(a & b, BRect(5, 5, 10, 10));
	EXPECT_EQ(a | b, BRect(0, 0, 20, 20));
	EXPECT_TRUE(a.Intersects(b));
	// Inclusive edges touch.
	EXPECT_TRUE(a.Intersects(BRect(10, 10, 12, 12)));
	EXPECT_FALSE(a.Intersects(BRect(11, 0, 12, 10)));
	EXPECT_FALSE((a & BRect(11, 0, 12, 10)).IsValid());
	EXPECT_FALSE(a.Intersects(BRect()));

	EXPECT_TRUE(a.Contains(BPoint(10, 0)));
	EXPECT_FALSE(a.Contains(BPoint(10.5f, 0)));
	EXPECT_TRUE(a.Contains(BRect(1, 1, 10, 10)));
	EXPECT_FALSE(a.Contains(b));
	// Comparing edges alone would accept the default rectangle, as 0 >= 0 and -1 <= 10, so
	// validity must count as well.
	EXPECT_FALSE(a.Contains(BRect()));
}


TEST(GeometryTest, PointArithmeticAndConstraint)
{
	BPoint p(3, 4);
	p += BPoint(1, 1);
	EXPECT_EQ(p, BPoint(4, 5));
	EXPECT_EQ(p - BPoint(4, 5), B_ORIGIN);
	EXPECT_EQ(p + BPoint(-4, 0), BPoint(0, 5));
	EXPECT_NE(p, BPoint(5, 4));
	// Each coordinate is clamped by itself: 4 drops to 2, while 5 already fits.
	p.ConstrainTo(BRect(0, 0, 2, 10));
	EXPECT_EQ(p, BPoint(2, 5));
	p.Set(-3, 20);
	p.ConstrainTo(BRect(0, 0, 2, 10));
	EXPECT_EQ(p, BPoint(0, 10));
}
