// Where text puts its ink when nothing clips it. While a probe runs, every
// string a view draws is drawn once more, alone, on a scratch image larger
// than the view, and the pixels that got ink are kept beside the part of
// the view that shows. A label whose frame cuts its text is found this way
// although the window's image never shows the lost rows.
#ifndef _PELKO_TEXT_INK_PROBE_H
#define _PELKO_TEXT_INK_PROBE_H

typedef struct _cairo cairo_t;

#include <mutex>
#include <string>
#include <vector>

#include <Font.h>
#include <Rect.h>

class BView;

namespace BPrivate {

struct TextInk {
	std::string		view;		// the view's name
	std::string		root;		// the name of its window's top view
	std::string		text;
	// In pixels of the window's image, both edges inside: the part of the
	// view that shows, and where the text's ink lies (invalid: no ink).
	BRect			frame;
	BRect			ink;
	// The view's content scrolls (in a scroll view, or a field being
	// typed in): what lies beyond its edge is out of sight, not lost.
	bool			scrolls = false;

	bool			Fits() const;
};

class TextInkProbe {
public:
	// Only a pixel covered at least this much counts as ink: the faint
	// edge of a smoothed glyph is lost unseen.
	static constexpr int	kInkAlpha = 96;

							TextInkProbe();
							~TextInkProbe();
							TextInkProbe(const TextInkProbe&) = delete;
			TextInkProbe&	operator=(const TextInkProbe&) = delete;

	// What was drawn since the probe started or was last read.
			std::vector<TextInk> Take();

	// Whether a probe runs: the drawing of a string asks this first, so
	// that without one it costs no more than the question.
	static	bool			IsRunning();
	// Called by the drawing of every string while a probe runs: context is set up for the
	// view (its origin, the window's scale), visible is the part of the
	// view that shows, in window coordinates.
	static	void			Drew(const BView* view, cairo_t* context,
								const BFont& font, const char* text,
								int32 length, double x, double y,
								BRect visible);
};

}	// namespace BPrivate

#endif	// _PELKO_TEXT_INK_PROBE_H
