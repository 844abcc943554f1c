/*
 * Paints the background panel of an alert: for a type other than B_EMPTY_ALERT, a darkened stripe
 * down the left edge and an icon over it, built from plain filled shapes. Draw works out the
 * icon's square from the class's constants and hands it to the one drawer for the type; the
 * warning and stop drawers share _DrawMark. The view's high colour is the state they all change,
 * so each shape sets its colour first, and dark outlines go down before the smaller faces that
 * cover them.
 */
#include "AlertView.h"

#include <cmath>

namespace BPrivate {

namespace {

const rgb_color kOutline = { 40, 40, 40, 255 };
const rgb_color kWhite = { 255, 255, 255, 255 };

}	// namespace


AlertView::AlertView(BRect frame, alert_type type)
	:
	BView(frame, "_alert_panel_", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fType(type)
{
	// BAlert reads this colour back for its text view right after construction, so it must be set
	// by then.
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
}


AlertView::~AlertView() = default;


void
AlertView::Draw(BRect)
{
	if (fType == B_EMPTY_ALERT)
		return;
	const BRect bounds = Bounds();
	SetHighColor(tint_color(ViewColor(), B_DARKEN_1_TINT));
	// A rectangle includes both its edges, hence the - 1: ten pixels from 0 end at 9.
	FillRect(BRect(bounds.left, bounds.top, bounds.left + kStripeWidth - 1,
		bounds.bottom));

	const BRect icon(kIconLeft, kIconTop, kIconLeft + kIconSize - 1,
		kIconTop + kIconSize - 1);
	switch (fType) {
		case B_INFO_ALERT:
			_DrawInfo(icon);
			break;
		case B_IDEA_ALERT:
			_DrawIdea(icon);
			break;
		case B_WARNING_ALERT:
			_DrawWarning(icon);
			break;
		case B_STOP_ALERT:
			_DrawStop(icon);
			break;
		default:
			break;
	}
}


void
AlertView::_DrawInfo(BRect icon)
{
	// A blue disc with a white "i".
	SetHighColor(kOutline);
	FillEllipse(icon);
	SetHighColor(make_color(40, 100, 220));
	FillEllipse(icon.InsetByCopy(1, 1));
	// Rounded down to a whole pixel: edges 10 and 41 give 25, and the stem covers 23 to 27.
	const float cx = std::floor((icon.left + icon.right) / 2);
	SetHighColor(kWhite);
	FillEllipse(BRect(cx - 2, icon.top + 6, cx + 2, icon.top + 10));
	FillRect(BRect(cx - 2, icon.top + 13, cx + 2, icon.bottom - 6));
	// The upper serif juts out on the left only, as it stops within the stem; the lower one juts
	// out on both sides.
	FillRect(BRect(cx - 4, icon.top + 13, cx + 1, icon.top + 14));
	FillRect(BRect(cx - 4, icon.bottom - 7, cx + 4, icon.bottom - 6));
}


void
AlertView::_DrawIdea(BRect icon)
{
	// A light bulb: a yellow globe over a grey screw base.
	const float cx = std::floor((icon.left + icon.right) / 2);
	const BRect globe(icon.left + 4, icon.top, icon.right - 4,
		icon.top + 22);
	SetHighColor(kOutline);
	FillEllipse(globe);
	SetHighColor(make_color(255, 220, 40));
	FillEllipse(globe.InsetByCopy(1, 1));
	SetHighColor(make_color(255, 250, 200));
	FillEllipse(BRect(globe.left + 5, globe.top + 4, globe.left + 10,
		globe.top + 9));
	SetHighColor(make_color(150, 150, 150));
	FillRect(BRect(cx - 5, icon.top + 22, cx + 5, icon.bottom - 3));
	SetHighColor(kOutline);
	StrokeRect(BRect(cx - 5, icon.top + 22, cx + 5, icon.bottom - 3));
	StrokeLine(BPoint(cx - 5, icon.top + 25), BPoint(cx + 5, icon.top + 25));
	StrokeLine(BPoint(cx - 5, icon.top + 28), BPoint(cx + 5, icon.top + 28));
	FillRect(BRect(cx - 2, icon.bottom - 2, cx + 2, icon.bottom));
}


void
AlertView::_DrawWarning(BRect icon)
{
	// A yellow triangle with a black "!".
	const float cx = (icon.left + icon.right) / 2;
	SetHighColor(kOutline);
	FillTriangle(BPoint(cx, icon.top), BPoint(icon.left, icon.bottom - 1),
		BPoint(icon.right, icon.bottom - 1));
	SetHighColor(make_color(255, 210, 0));
	FillTriangle(BPoint(cx, icon.top + 3),
		BPoint(icon.left + 3, icon.bottom - 3),
		BPoint(icon.right - 3, icon.bottom - 3));
	_DrawMark(BRect(icon.left, icon.top + 9, icon.right, icon.bottom - 5),
		kOutline);
}


void
AlertView::_DrawStop(BRect icon)
{
	// A red octagon with a white "!".
	const float c = 9;
	const BPoint outline[] = {
		BPoint(icon.left + c, icon.top), BPoint(icon.right - c, icon.top),
		BPoint(icon.right, icon.top + c), BPoint(icon.right, icon.bottom - c),
		BPoint(icon.right - c, icon.bottom), BPoint(icon.left + c, icon.bottom),
		BPoint(icon.left, icon.bottom - c), BPoint(icon.left, icon.top + c),
	};
	SetHighColor(kOutline);
	FillPolygon(outline, 8);
	const BRect inner = icon.InsetByCopy(2, 2);
	// The cut shrinks by one so that the slanted rim stays about as thick as the straight one:
	// 3/√2, about 2.1 pixels, against 2.
	const float d = c - 1;
	const BPoint face[] = {
		BPoint(inner.left + d, inner.top), BPoint(inner.right - d, inner.top),
		BPoint(inner.right, inner.top + d), BPoint(inner.right, inner.bottom - d),
		BPoint(inner.right - d, inner.bottom), BPoint(inner.left + d, inner.bottom),
		BPoint(inner.left, inner.bottom - d), BPoint(inner.left, inner.top + d),
	};
	SetHighColor(make_color(210, 30, 30));
	FillPolygon(face, 8);
	_DrawMark(icon.InsetByCopy(0, 5), kWhite);
}


// Only the middle of area's width counts. With top 9 and bottom 26 the bar fills rows 9 to 19 and
// the dot 22 to 26, so area must be more than 7 high to leave a bar.
void
AlertView::_DrawMark(BRect area, rgb_color color)
{
	// An exclamation mark: a bar and a dot, centred in area.
	const float cx = std::floor((area.left + area.right) / 2);
	SetHighColor(color);
	FillRect(BRect(cx - 2, area.top, cx + 2, area.bottom - 7));
	FillRect(BRect(cx - 2, area.bottom - 4, cx + 2, area.bottom));
}

}	// namespace BPrivate
