// A rectangle of a window that draws itself and answers input, and the
// tree of such rectangles.
//
// Coordinates are the original's: inclusive rectangles (a frame from 0 to
// 99 covers 100 pixels), pixel centres at whole numbers. A view's frame is
// in its parent's coordinate system; its bounds are its own, their
// left-top the scrolled position (0, 0 until ScrollTo).
//
// A view is touched only by its window's thread or a thread holding the
// window's lock. Drawing calls work at any time while the view is attached:
// inside Draw they draw into the update the window is making; elsewhere
// they draw at once and reach the screen with the window's next update,
// Flush() or Sync().
//
// For the kit's own views (notes for the controls built on this core):
// - Invalidate() coalesces: the window draws every invalid area once, in
//   one pass, after the current message.
// - A view that tracks the pointer after a press calls
//   SetMouseEventMask(B_POINTER_EVENTS) in MouseDown; it then gets every
//   MouseMoved and the MouseUp, wherever the pointer goes, until the last
//   button is released.
// - MouseMoved's transit is B_ENTERED_VIEW, B_INSIDE_VIEW, B_EXITED_VIEW
//   or, for a view tracking the pointer from outside, B_OUTSIDE_VIEW.
// - A scroll bar attaches itself to its target with _SetScrollBar; the
//   target's ScrollTo then moves the bar's value (TargetScrolled).
#ifndef _VIEW_H
#define _VIEW_H

#include <vector>

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Point.h>
#include <Rect.h>

class BBitmap;
class BMessage;
class BScrollBar;
class BScrollView;
class BWindow;

namespace BPrivate {
class ViewDrawing;

// What a scroll bar offers its target view.
class ScrollBarLink {
public:
	virtual					~ScrollBarLink();
	// The target scrolled to value (in the bar's direction).
	virtual	void			TargetScrolled(float value) = 0;
};
}

// Resizing modes: which side of the parent each side of the view keeps
// its distance to when the parent is resized. One nibble for each side
// (top, left, bottom, right, from the high nibble down), each naming the
// parent's side it follows.
enum {
	_VIEW_TOP_ = 1,
	_VIEW_LEFT_ = 2,
	_VIEW_BOTTOM_ = 3,
	_VIEW_RIGHT_ = 4,
	_VIEW_CENTER_ = 5,
};

#define _rule_(top, left, bottom, right) \
	(((top) << 12) | ((left) << 8) | ((bottom) << 4) | (right))

#define B_FOLLOW_NONE			0
#define B_FOLLOW_ALL_SIDES		_rule_(_VIEW_TOP_, _VIEW_LEFT_, _VIEW_BOTTOM_, \
									_VIEW_RIGHT_)
#define B_FOLLOW_ALL			B_FOLLOW_ALL_SIDES
#define B_FOLLOW_LEFT			_rule_(0, _VIEW_LEFT_, 0, _VIEW_LEFT_)
#define B_FOLLOW_RIGHT			_rule_(0, _VIEW_RIGHT_, 0, _VIEW_RIGHT_)
#define B_FOLLOW_LEFT_RIGHT		_rule_(0, _VIEW_LEFT_, 0, _VIEW_RIGHT_)
#define B_FOLLOW_H_CENTER		_rule_(0, _VIEW_CENTER_, 0, _VIEW_CENTER_)
#define B_FOLLOW_TOP			_rule_(_VIEW_TOP_, 0, _VIEW_TOP_, 0)
#define B_FOLLOW_BOTTOM			_rule_(_VIEW_BOTTOM_, 0, _VIEW_BOTTOM_, 0)
#define B_FOLLOW_TOP_BOTTOM		_rule_(_VIEW_TOP_, 0, _VIEW_BOTTOM_, 0)
#define B_FOLLOW_V_CENTER		_rule_(_VIEW_CENTER_, 0, _VIEW_CENTER_, 0)

// View flags.
enum {
	B_FULL_UPDATE_ON_RESIZE = 0x80000000U,
	B_WILL_DRAW = 0x20000000U,
	B_PULSE_NEEDED = 0x10000000U,
	B_NAVIGABLE_JUMP = 0x08000000U,
	B_FRAME_EVENTS = 0x04000000U,
	B_NAVIGABLE = 0x02000000U,
	B_SUBPIXEL_PRECISE = 0x01000000U,
	B_DRAW_ON_CHILDREN = 0x00800000U,
	B_INPUT_METHOD_AWARE = 0x00400000U,
};

// MouseMoved transits.
enum {
	B_ENTERED_VIEW = 0,
	B_INSIDE_VIEW,
	B_EXITED_VIEW,
	B_OUTSIDE_VIEW,
};

// SetMouseEventMask.
enum {
	B_POINTER_EVENTS = 0x00000001,
	B_KEYBOARD_EVENTS = 0x00000002,
};

enum {
	B_LOCK_WINDOW_FOCUS = 0x00000001,
	B_SUSPEND_VIEW_FOCUS = 0x00000002,
	B_NO_POINTER_HISTORY = 0x00000004,
};

class BView : public BHandler {
public:
							BView(BRect frame, const char* name,
								uint32 resizingMode, uint32 flags);
	// From an archive: "_name", "_frame", "_resize_mode", "_flags" and
	// "_color" (the view colour); missing fields keep the defaults.
							BView(BMessage* archive);
	// Detaches the view when it is still attached, then deletes its
	// children.
	virtual					~BView();

	virtual	status_t		Archive(BMessage* archive, bool deep = true) const;

	// Hooks. AttachedToWindow runs for a view before its children,
	// AllAttached after all of them; DetachedFromWindow before the
	// children, AllDetached after them.
	virtual	void			AttachedToWindow();
	virtual	void			AllAttached();
	virtual	void			DetachedFromWindow();
	virtual	void			AllDetached();

	virtual	void			MessageReceived(BMessage* message);

	// The tree. A view added to a view of a window is attached at once.
			void			AddChild(BView* child, BView* before = NULL);
			bool			RemoveChild(BView* child);
			int32			CountChildren() const;
			BView*			ChildAt(int32 index) const;
			BView*			NextSibling() const;
			BView*			PreviousSibling() const;
			bool			RemoveSelf();

			BWindow*		Window() const;
	// NULL for a view placed directly in a window.
			BView*			Parent() const;
	// This view or a view below it with that name, depth first.
			BView*			FindView(const char* name) const;

	// Hooks for input and drawing. updateRect is in the view's
	// coordinates.
	virtual	void			Draw(BRect updateRect);
	virtual	void			DrawAfterChildren(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit,
								const BMessage* dragMessage);
	virtual	void			WindowActivated(bool state);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			KeyUp(const char* bytes, int32 numBytes);
	virtual	void			Pulse();
	virtual	void			FrameMoved(BPoint newPosition);
	virtual	void			FrameResized(float newWidth, float newHeight);
	virtual	void			TargetedByScrollView(BScrollView* scrollView);

	// The pointer in the view's coordinates and the buttons held. With
	// checkMessageQueue, the moves and releases still queued for the
	// window are taken first, one a call, in order (they are then not
	// dispatched); without, or when none is queued, the pointer now.
			void			GetMouse(BPoint* location, uint32* buttons,
								bool checkMessageQueue = true);
			void			SetMouseEventMask(uint32 mask,
								uint32 options = 0);
			uint32			EventMask() const { return fEventMask; }

	// Conversions; to and from the screen need a window.
			void			ConvertToScreen(BPoint* point) const;
			BPoint			ConvertToScreen(BPoint point) const;
			void			ConvertFromScreen(BPoint* point) const;
			BPoint			ConvertFromScreen(BPoint point) const;
			void			ConvertToScreen(BRect* rect) const;
			BRect			ConvertToScreen(BRect rect) const;
			void			ConvertFromScreen(BRect* rect) const;
			BRect			ConvertFromScreen(BRect rect) const;
			void			ConvertToParent(BPoint* point) const;
			BPoint			ConvertToParent(BPoint point) const;
			void			ConvertFromParent(BPoint* point) const;
			BPoint			ConvertFromParent(BPoint point) const;
			void			ConvertToParent(BRect* rect) const;
			BRect			ConvertToParent(BRect rect) const;
			void			ConvertFromParent(BRect* rect) const;
			BRect			ConvertFromParent(BRect rect) const;

			BRect			Bounds() const;
			BRect			Frame() const;

	// Scrolling moves the bounds' left-top, and the content with it.
			void			ScrollBy(float dh, float dv);
			void			ScrollTo(float x, float y);
	virtual	void			ScrollTo(BPoint where);
			BScrollBar*		ScrollBar(orientation posture) const;

	virtual	void			MakeFocus(bool focusState = true);
			bool			IsFocus() const;

	// Counted: each Hide needs a Show.
	virtual	void			Show();
	virtual	void			Hide();
			bool			IsHidden() const;
	// Hidden itself or through a parent (up to the window).
			bool			IsHidden(const BView* looking) const;

			uint32			Flags() const;
	virtual	void			SetFlags(uint32 flags);
			uint32			ResizingMode() const;
	virtual	void			SetResizingMode(uint32 mode);

			void			MoveBy(float dh, float dv);
			void			MoveTo(BPoint where);
			void			MoveTo(float x, float y);
			void			ResizeBy(float dh, float dv);
			void			ResizeTo(float width, float height);
	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();

	// Marks an area (view coordinates) for drawing in the window's next
	// update.
			void			Invalidate(BRect invalRect);
			void			Invalidate();
	// Draws what is invalid now (the window's UpdateIfNeeded).
			void			Flush() const;
			void			Sync() const;

	// Colours. The view colour fills the view before Draw;
	// B_TRANSPARENT_COLOR leaves what lies below.
	virtual	void			SetViewColor(rgb_color color);
			void			SetViewColor(uchar red, uchar green, uchar blue,
								uchar alpha = 255);
			rgb_color		ViewColor() const;
	virtual	void			SetHighColor(rgb_color color);
			void			SetHighColor(uchar red, uchar green, uchar blue,
								uchar alpha = 255);
			rgb_color		HighColor() const;
	virtual	void			SetLowColor(rgb_color color);
			void			SetLowColor(uchar red, uchar green, uchar blue,
								uchar alpha = 255);
			rgb_color		LowColor() const;

	// B_OP_COPY draws opaque colours; B_OP_OVER leaves the transparent
	// pixels of bitmaps (and the low colour of patterns) out; B_OP_ALPHA
	// blends by the source's alpha (B_PIXEL_ALPHA) or by the high colour's
	// alpha (B_CONSTANT_ALPHA).
	virtual	void			SetDrawingMode(drawing_mode mode);
			drawing_mode	DrawingMode() const;
			void			SetBlendingMode(source_alpha srcAlpha,
								alpha_function alphaFunc);
			void			GetBlendingMode(source_alpha* srcAlpha,
								alpha_function* alphaFunc) const;

	virtual	void			SetPenSize(float size);
			float			PenSize() const;
			void			MovePenTo(BPoint point);
			void			MovePenTo(float x, float y);
			void			MovePenBy(float x, float y);
			BPoint			PenLocation() const;

	// Saves and restores the colours, modes, pen and font.
			void			PushState();
			void			PopState();

	virtual	void			SetFont(const BFont* font,
								uint32 mask = B_FONT_ALL);
			void			GetFont(BFont* font) const;
			void			SetFontSize(float size);
			float			StringWidth(const char* string) const;
			float			StringWidth(const char* string,
								int32 length) const;
			void			GetFontHeight(font_height* height) const;

	// Lines and shapes, in the view's coordinates. A stroked rectangle's
	// outline lies on its edge pixels; a filled one covers them.
			void			StrokeLine(BPoint toPoint,
								::pattern p = B_SOLID_HIGH);
			void			StrokeLine(BPoint start, BPoint end,
								::pattern p = B_SOLID_HIGH);
			void			BeginLineArray(int32 count);
			void			AddLine(BPoint start, BPoint end,
								rgb_color color);
			void			EndLineArray();
			void			StrokeRect(BRect rect,
								::pattern p = B_SOLID_HIGH);
			void			FillRect(BRect rect, ::pattern p = B_SOLID_HIGH);
			void			StrokeRoundRect(BRect rect, float xRadius,
								float yRadius, ::pattern p = B_SOLID_HIGH);
			void			FillRoundRect(BRect rect, float xRadius,
								float yRadius, ::pattern p = B_SOLID_HIGH);
			void			StrokeEllipse(BPoint center, float xRadius,
								float yRadius, ::pattern p = B_SOLID_HIGH);
			void			StrokeEllipse(BRect rect,
								::pattern p = B_SOLID_HIGH);
			void			FillEllipse(BPoint center, float xRadius,
								float yRadius, ::pattern p = B_SOLID_HIGH);
			void			FillEllipse(BRect rect,
								::pattern p = B_SOLID_HIGH);
	// Angles in degrees, counter-clockwise from three o'clock.
			void			StrokeArc(BRect rect, float startAngle,
								float arcAngle, ::pattern p = B_SOLID_HIGH);
			void			FillArc(BRect rect, float startAngle,
								float arcAngle, ::pattern p = B_SOLID_HIGH);
			void			StrokeTriangle(BPoint point1, BPoint point2,
								BPoint point3, ::pattern p = B_SOLID_HIGH);
			void			FillTriangle(BPoint point1, BPoint point2,
								BPoint point3, ::pattern p = B_SOLID_HIGH);
			void			StrokePolygon(const BPoint* pointList,
								int32 numPoints, bool isClosed = true,
								::pattern p = B_SOLID_HIGH);
			void			FillPolygon(const BPoint* pointList,
								int32 numPoints, ::pattern p = B_SOLID_HIGH);
			void			InvertRect(BRect rect);

	// Text with its baseline at the pen (or at the point given), in the
	// high colour; the pen moves to the end of the text.
			void			DrawString(const char* string,
								escapement_delta* delta = NULL);
			void			DrawString(const char* string, BPoint location,
								escapement_delta* delta = NULL);
			void			DrawString(const char* string, int32 length,
								escapement_delta* delta = NULL);
			void			DrawString(const char* string, int32 length,
								BPoint location,
								escapement_delta* delta = NULL);

	// A bitmap at its own size with its left-top at where (the pen when
	// not given), or the source rectangle scaled into the destination.
			void			DrawBitmap(const BBitmap* bitmap);
			void			DrawBitmap(const BBitmap* bitmap, BPoint where);
			void			DrawBitmap(const BBitmap* bitmap, BRect dest);
			void			DrawBitmap(const BBitmap* bitmap, BRect source,
								BRect dest);
			void			DrawBitmapAsync(const BBitmap* bitmap);
			void			DrawBitmapAsync(const BBitmap* bitmap,
								BPoint where);
			void			DrawBitmapAsync(const BBitmap* bitmap,
								BRect dest);
			void			DrawBitmapAsync(const BBitmap* bitmap,
								BRect source, BRect dest);

	// For the scroll bars of this kit: attaches (or with NULL, detaches)
	// the bar that follows this view's scrolling in one direction.
			void			_SetScrollBar(orientation posture,
								BScrollBar* bar,
								BPrivate::ScrollBarLink* link);

private:
	friend class BWindow;
	friend class BPrivate::ViewDrawing;

	struct State {
		rgb_color		high;
		rgb_color		low;
		drawing_mode	mode;
		source_alpha	sourceAlpha;
		alpha_function	alphaFunction;
		float			penSize;
		BPoint			penLocation;
		BFont			font;
	};

							BView(const BView&) = delete;
			BView&			operator=(const BView&) = delete;

			void			_InitData(BRect frame, const char* name,
								uint32 resizingMode, uint32 flags);
			void			_Attach(BWindow* window);
			void			_CallAttached(bool all);
			void			_Detach();
			void			_CallDetached(bool all);
			void			_ForgetWindow();
			bool			_IsTopView() const;
			void			_ParentResized(float dh, float dv);
			void			_MovedBy(float dh, float dv);
			void			_ResizedBy(float dh, float dv);
	// Where the view's own coordinates (0, 0) lie in the window.
			BPoint			_OriginInWindow() const;
	// The part of the window the view shows (clipped by its parents), in
	// window coordinates; invalid when nothing of it is visible.
			BRect			_VisibleInWindow() const;
			BView*			_ViewAt(BPoint where);
			void			_Draw(BRect updateInWindow);
			void			_DrawString(const char* string, int32 length,
								BPoint location);
			void			_DrawBitmap(const BBitmap* bitmap, BRect source,
								BRect dest);

			BWindow*		fWindow;
			BView*			fParent;
			std::vector<BView*> fChildren;
			BRect			fFrame;
			BPoint			fScroll;
			uint32			fResizingMode;
			uint32			fFlags;
			int32			fHideLevel;
			rgb_color		fViewColor;
			State			fState;
			std::vector<State> fStateStack;
			uint32			fEventMask;
			uint32			fEventOptions;
			BScrollBar*		fScrollBars[2];
			BPrivate::ScrollBarLink* fScrollLinks[2];
			bool			fIsTopView;
};

#endif	// _VIEW_H
