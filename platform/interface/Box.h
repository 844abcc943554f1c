// A frame around a group of views, with an optional label in its top edge.
// B_FANCY_BORDER is an etched groove (a dark and a light line), so a box
// one or two pixels high or wide is a separator line; B_PLAIN_BORDER is one
// line; B_NO_BORDER draws only the label.
#ifndef _BOX_H
#define _BOX_H

#include <string>

#include <View.h>

#include "LabelText.h"

class BBox : public BView {
public:
							BBox(BRect frame, const char* name = NULL,
								uint32 resizingMode
									= B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS
									| B_NAVIGABLE_JUMP,
								border_style border = B_FANCY_BORDER);
	virtual					~BBox();

	virtual	void			SetBorder(border_style border);
			border_style	Border() const;

	// NULL removes the label.
			void			SetLabel(const char* label);
			const char*		Label() const;

	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			FrameResized(float width, float height);

private:
			float			_BorderTop() const;

			BPrivate::LabelText fLabel;
			border_style	fStyle;
};

#endif	// _BOX_H
