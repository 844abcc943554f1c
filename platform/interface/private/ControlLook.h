// The kit's grey look, shared by the controls that have a label beside a
// mark (check boxes, radio buttons) and the other controls of this kit:
// where a label's baseline lies, how a label is drawn when enabled,
// disabled or focused, and the etched lines of frames.
#ifndef _PELKO_CONTROL_LOOK_H
#define _PELKO_CONTROL_LOOK_H

#include <GraphicsDefs.h>
#include <Rect.h>

class BFont;
class BView;

namespace BPrivate {

class ControlLook {
public:
	// The colour a control stands on: its view colour, or the panel's
	// when that is transparent.
	static	rgb_color		Background(const BView* view);
	// The baseline that centres one line of the view's font in rect.
	static	float			Baseline(const BView* view, BRect rect);
	// The font and baseline that show text whole inside rect: the view's
	// font, made smaller only when the text's ink is taller than rect,
	// on the centred baseline, moved up or down just enough to keep the
	// ink inside.
	static	float			FitText(const BView* view, const char* text,
								BRect rect, BFont* font);
	// Draws label with its left at x on baseline; focused (with the
	// window active) underlines it in the keyboard navigation colour.
	static	void			DrawLabel(BView* view, const char* label,
								float x, float baseline, bool enabled,
								bool focused);
	// Whether the view shows the keyboard focus now.
	static	bool			ShowsFocus(const BView* view);
	// A groove around rect: dark above and left, light below and right,
	// and the other way round one pixel inside.
	static	void			DrawGroove(BView* view, BRect rect,
								rgb_color background);
	// A control with a mark before its label (check box, radio button):
	// the mark's square in bounds, where the label starts, and the size
	// the mark and label need.
	static	BRect			MarkRect(BRect bounds);
	static	float			MarkLabelLeft(BRect bounds);
	static	void			MarkPreferredSize(BView* view,
								const char* label, float* width,
								float* height);
	// Draws the label of such a control.
	static	void			DrawMarkLabel(BView* view, const char* label,
								bool enabled);

	// The bevelled box of a check box or the field of a text control.
	static	void			DrawSunkenFrame(BView* view, BRect rect,
								rgb_color background, bool enabled);
};

}	// namespace BPrivate

#endif	// _PELKO_CONTROL_LOOK_H
