// A frame around a target view with scroll bars beside it. The scroll view
// takes the target's place: its frame is the target's frame grown by the
// border and the bars, the target moves inside it, and the bars scroll it.
// The target keeps its resizing mode inside the scroll view.
#ifndef _SCROLL_VIEW_H
#define _SCROLL_VIEW_H

#include <View.h>

class BScrollBar;

class BScrollView : public BView {
public:
							BScrollView(const char* name, BView* target,
								uint32 resizingMode
									= B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = 0, bool horizontal = false,
								bool vertical = false,
								border_style border = B_FANCY_BORDER);
	virtual					~BScrollView();

			BScrollBar*		ScrollBar(orientation direction) const;
			BView*			Target() const;
	// Replaces the target (NULL removes it); the old one is not deleted.
			void			SetTarget(BView* target);

	virtual	void			SetBorder(border_style border);
			border_style	Border() const;
	// Draws the border in the keyboard-navigation colour, as the original
	// did while the target had the focus.
	virtual	status_t		SetBorderHighlighted(bool highlighted);
			bool			IsBorderHighlighted() const;

	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			FrameResized(float width, float height);
	virtual	void			WindowActivated(bool active);

	// The frame a scroll view built around a view of that frame has.
	static	BRect			_FrameFor(BRect targetFrame, bool horizontal,
								bool vertical, border_style border);

private:
	static	float			_BorderSize(border_style border);
			void			_Layout();

			BView*			fTarget;
			BScrollBar*		fHorizontal;
			BScrollBar*		fVertical;
			border_style	fBorder;
			bool			fHighlighted;
};

#endif	// _SCROLL_VIEW_H
