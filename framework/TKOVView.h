// The view base class: a press of a mouse button becomes one of eight
// hooks, by the button (left or right) and by what the press turns out to
// be (the press itself, a single or double click, a drag).
#ifndef T_KOV_VIEW_H
#define T_KOV_VIEW_H

#include <View.h>

class TKOVView : public BView {
public:
							TKOVView(BRect frame, const char* name,
								uint32 resizingMode, uint32 flags);
							TKOVView(BMessage* archive);
	virtual					~TKOVView();

	// Classifies the press being dispatched. It keeps the window's thread
	// until the pointer moves or the buttons change, so the hooks come in
	// order: MouseDown* (odd click counts only), then one click or drag
	// hook. Pressing both buttons, or the tertiary one, calls no hook.
	virtual	void			MouseDown(BPoint where);

	// Hooks, each given the press position; nothing happens in this class.
	virtual	void			MouseClickLeftDouble(BPoint where);
	virtual	void			MouseClickLeftSingle(BPoint where);
	virtual	void			MouseClickRightDouble(BPoint where);
	virtual	void			MouseClickRightSingle(BPoint where);
	virtual	void			MouseDownLeft(BPoint where);
	virtual	void			MouseDownRight(BPoint where);
	virtual	void			MouseDragLeft(BPoint where);
	virtual	void			MouseDragRight(BPoint where);

private:
			void			_PressStarted(BPoint where, int32 buttons,
								int32 clicks);
	// Follows the pointer; true when it moved (a drag), false when the
	// buttons changed first (a click).
			bool			_TrackUntilMoveOrRelease(BPoint where,
								int32 buttons);
			void			_Dragged(BPoint where, int32 buttons,
								int32 clicks);
			void			_Clicked(BPoint where, int32 buttons,
								int32 clicks);
};

#endif	// T_KOV_VIEW_H
