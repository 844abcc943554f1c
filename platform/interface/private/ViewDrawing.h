// One drawing call of a view, as a scope: sets the window's cairo context
// up for the view (its origin, its visible part, the window's update), its
// colours and drawing mode, and puts everything back at the end. Drawing
// outside the window's update is remembered for the next presentation.
#ifndef _PELKO_VIEW_DRAWING_H
#define _PELKO_VIEW_DRAWING_H

#include <cairo.h>

#include <GraphicsDefs.h>
#include <Rect.h>

class BBitmap;
class BFont;
class BView;
class BWindow;

namespace BPrivate {

class ViewDrawing {
public:
	explicit				ViewDrawing(const BView* view);
							~ViewDrawing();
							ViewDrawing(const ViewDrawing&) = delete;
			ViewDrawing&	operator=(const ViewDrawing&) = delete;

	// False when there is nothing to draw into: the view is not attached,
	// hidden, or out of sight.
			bool			IsValid() const { return fContext != nullptr; }
			cairo_t*		Context() const { return fContext; }

	// The source for shapes in the view's pattern, colours and mode.
			void			SetPattern(const ::pattern& p);
	// The source for text: the high colour.
			void			SetTextColor();
	// Fills or strokes the current path with the view's pen; curves are
	// antialiased, straight lines and rectangles are not.
			void			Fill(bool smooth = false);
			void			Stroke(bool smooth = false);
	// Draws text in the high colour with its baseline at the bottom of the
	// pixel row at where.y; returns the advance.
			float			DrawString(const BFont& font, const char* text,
								int32 length, BPoint where);
	// The bitmap's pixels, source rectangle scaled into dest.
			void			DrawBitmap(const BBitmap* bitmap, BRect source,
								BRect dest);

private:
			void			_SetColor(rgb_color color, bool forText);
			void			_ApplyOperator();

			const BView*	fView = nullptr;
			BWindow*		fWindow = nullptr;
			cairo_t*		fContext = nullptr;
			BRect			fVisible;		// window coordinates
};

}	// namespace BPrivate

#endif	// _PELKO_VIEW_DRAWING_H
