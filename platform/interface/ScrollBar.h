// A bar that scrolls its target view in one direction: arrows at both
// ends move by the small step, a click in the track by the large step,
// the thumb follows the pointer. Its value is the target's scrolled
// position in the bar's direction; the target's own ScrollTo moves the
// bar too. A bar whose range is empty (max not above min) is drawn
// without a thumb and does nothing.
#ifndef _SCROLL_BAR_H
#define _SCROLL_BAR_H

#include <View.h>

#define B_V_SCROLL_BAR_WIDTH	14.0f
#define B_H_SCROLL_BAR_HEIGHT	14.0f

namespace BPrivate {
class ScrollBarTargetLink;
}

class BScrollBar : public BView {
public:
							BScrollBar(BRect frame, const char* name,
								BView* target, float min, float max,
								orientation direction);
	virtual					~BScrollBar();

	virtual	void			AttachedToWindow();
	virtual	void			DetachedFromWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit,
								const BMessage* dragMessage);
	virtual	void			FrameResized(float width, float height);

	// Clamped to the range; scrolls the target and calls ValueChanged.
			void			SetValue(float value);
			float			Value() const;
	// The part of the whole that the target shows, 0 to 1: the thumb's
	// length.
			void			SetProportion(float proportion);
			float			Proportion() const;
			void			SetRange(float min, float max);
			void			GetRange(float* min, float* max) const;
			void			SetSteps(float smallStep, float largeStep);
			void			GetSteps(float* smallStep,
								float* largeStep) const;
	// NULL detaches the bar from its target.
			void			SetTarget(BView* target);
			void			SetTarget(const char* targetName);
			BView*			Target() const;
			orientation		Orientation() const;

	// Hook: scrolls the target to the new value.
	virtual	void			ValueChanged(float newValue);

private:
	friend class BPrivate::ScrollBarTargetLink;

	enum Part {
		kNothing,
		kDecrement,
		kIncrement,
		kTrackBefore,
		kTrackAfter,
		kThumb,
	};

			void			_TargetScrolled(float value);
			void			_SetValue(float value, bool scrollTarget);
			float			_ArrowLength() const;
			BRect			_TrackRect() const;
			BRect			_ThumbRect() const;
			Part			_PartAt(BPoint where) const;
			float			_Along(BPoint where) const;
			void			_DrawArrow(BRect rect, bool decrement,
								bool pressed, bool enabled);

			BView*			fTarget;
			BPrivate::ScrollBarTargetLink* fLink;
			orientation		fOrientation;
			float			fMin;
			float			fMax;
			float			fValue;
			float			fProportion;
			float			fSmallStep;
			float			fLargeStep;
			Part			fPressed;
			float			fGrabOffset;	// pointer to thumb start
			bool			fSettingFromTarget;
};

#endif	// _SCROLL_BAR_H
