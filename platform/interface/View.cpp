/*
 * Implements a tree of rectangular views inside a window. Each view keeps its frame in its
 * parent's coordinates, a scroll offset and a drawing state (colours, pen, font) that PushState
 * and PopState save and restore. Changes to the tree, frame or scroll position mark window areas
 * through Invalidate or the window's own _Invalidate; _Draw later walks the tree from parent to
 * child, clears each background and calls the Draw hook. Drawing calls make a short-lived
 * ViewDrawing and put cairo paths into it, doing nothing visible when it is not valid. Joining or
 * leaving a window goes through _Attach and _Detach, which set or clear the window pointer for a
 * whole subtree around the hook calls.
 */
#include <View.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <Bitmap.h>
#include <Display.h>
#include <Message.h>
#include <Window.h>

#include "MouseHistory.h"
#include "ViewDrawing.h"

namespace BPrivate {

ScrollBarLink::~ScrollBarLink() = default;

}	// namespace BPrivate

namespace {

const rgb_color kBlack = { 0, 0, 0, 255 };
const rgb_color kWhite = { 255, 255, 255, 255 };


// How much one side moves when the parent grows by delta, by the rule of
// that side (see the resizing modes in View.h).
float
side_shift(uint32 rule, float delta)
{
	// With a delta of 10 the right or bottom rule moves the side by 10 and the centre rule by 5.
	// Any other rule leaves the side where it is, measured from the parent's left or top.
	switch (rule) {
		case _VIEW_RIGHT_:
		case _VIEW_BOTTOM_:
			return delta;
		case _VIEW_CENTER_:
			return delta / 2;
		default:
			return 0.0f;
	}
}


// Rounds each side by itself, so the size can change too: 0.4 to 10.6 becomes 0 to 11. Frames
// start on whole pixels here, and MoveBy and ResizeBy keep them there by rounding their deltas.
BRect
rounded(BRect rect)
{
	return BRect(std::round(rect.left), std::round(rect.top),
		std::round(rect.right), std::round(rect.bottom));
}

}	// namespace


BView::BView(BRect frame, const char* name, uint32 resizingMode,
	uint32 flags)
	:
	BHandler(name)
{
	_InitData(frame, name, resizingMode, flags);
}


BView::BView(BMessage* archive)
	:
	BHandler(archive)
{
	// These values stand when there is no archive: a frame at the origin that follows the parent's
	// left and top, with no flags.
	BRect frame(0, 0, 0, 0);
	int32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP;
	int32 flags = 0;
	if (archive != NULL) {
		archive->FindRect("_frame", &frame);
		archive->FindInt32("_resize_mode", &resizingMode);
		archive->FindInt32("_flags", &flags);
	}
	_InitData(frame, Name(), uint32(resizingMode), uint32(flags));
	// Has to come after _InitData, which resets the view colour to white. The bytes are copied
	// only when their size is exactly that of one rgb_color.
	const void* color = NULL;
	ssize_t size = 0;
	if (archive != NULL
		&& archive->FindData("_color", B_RGB_COLOR_TYPE, &color, &size) == B_OK
		&& size == sizeof(rgb_color)) {
		std::memcpy(&fViewColor, color, sizeof(rgb_color));
	}
}


// Takes the view out of its parent, or off its window if it has no parent, then deletes the
// children it still owns. The subclass part is already gone at this point, so the detach hooks
// called for this view are BView's own; a subclass that relies on its hooks has to be removed
// before it is deleted.
BView::~BView()
{
	if (fParent != NULL)
		fParent->RemoveChild(this);
	else if (fWindow != NULL)
		_Detach();
	// Each child is unlinked before it is deleted. With fParent cleared, its destructor does not
	// call RemoveChild on this half-destroyed parent and change the list during the loop.
	while (!fChildren.empty()) {
		BView* child = fChildren.back();
		fChildren.pop_back();
		child->fParent = NULL;
		delete child;
	}
}


// Each field is added only if the ones before it succeeded, and the first error is returned. The
// field names and types must match those the archive constructor looks for.
status_t
BView::Archive(BMessage* archive, bool deep) const
{
	status_t status = BHandler::Archive(archive, deep);
	if (status == B_OK)
		status = archive->AddRect("_frame", fFrame);
	if (status == B_OK)
		status = archive->AddInt32("_resize_mode", int32(fResizingMode));
	if (status == B_OK)
		status = archive->AddInt32("_flags", int32(fFlags));
	if (status == B_OK) {
		status = archive->AddData("_color", B_RGB_COLOR_TYPE, &fViewColor,
			sizeof(rgb_color));
	}
	return status;
}


void
BView::AttachedToWindow()
{
}


void
BView::AllAttached()
{
}


void
BView::DetachedFromWindow()
{
}


void
BView::AllDetached()
{
}


void
BView::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}


// #pragma mark - the tree


void
BView::AddChild(BView* child, BView* before)
{
	// A view lives in one place of one tree.
	if (child == NULL || child == this || child->fParent != NULL
		|| child->fWindow != NULL) {
		// The refused child is left untouched and still belongs to the caller.
		return;
	}
	// If before is not among the children, find gives the end, so the child is added last, as with
	// NULL. Later children are drawn later and hit first by the mouse, so the position decides
	// what lies on top.
	auto at = std::find(fChildren.begin(), fChildren.end(), before);
	fChildren.insert(before != NULL ? at : fChildren.end(), child);
	child->fParent = this;
	// The window pointer is set in the whole subtree before the first hook runs, so a hook can
	// already use the window from any view below it. Then come two passes: AttachedToWindow,
	// parents first, and AllAttached, children first.
	if (fWindow != NULL) {
		child->_Attach(fWindow);
		child->_CallAttached(false);
		child->_CallAttached(true);
		child->Invalidate();
	}
}


// Unlinks the child without deleting it; the caller owns it again. Returns false if child is NULL
// or has another parent.
bool
BView::RemoveChild(BView* child)
{
	if (child == NULL || child->fParent != this)
		return false;
	// The area is worked out while the child is still linked, because _VisibleInWindow climbs
	// through fParent. The detach hooks also run before the unlinking, so they still see the
	// parent and the window.
	if (fWindow != NULL) {
		const BRect visible = child->_VisibleInWindow();
		if (visible.IsValid())
			fWindow->_Invalidate(visible);
		child->_Detach();
	}
	// Looked up only now, since the detach hooks may have changed fChildren and made an earlier
	// iterator invalid.
	fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
	child->fParent = NULL;
	return true;
}


int32
BView::CountChildren() const
{
	return int32(fChildren.size());
}


BView*
BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= CountChildren())
		return NULL;
	return fChildren[size_t(index)];
}


BView*
BView::NextSibling() const
{
	if (fParent == NULL)
		return NULL;
	const std::vector<BView*>& siblings = fParent->fChildren;
	auto at = std::find(siblings.begin(), siblings.end(), this);
	if (at == siblings.end() || at + 1 == siblings.end())
		return NULL;
	return *(at + 1);
}


BView*
BView::PreviousSibling() const
{
	if (fParent == NULL)
		return NULL;
	const std::vector<BView*>& siblings = fParent->fChildren;
	auto at = std::find(siblings.begin(), siblings.end(), this);
	if (at == siblings.end() || at == siblings.begin())
		return NULL;
	return *(at - 1);
}


bool
BView::RemoveSelf()
{
	if (fParent == NULL)
		return false;
	return fParent->RemoveChild(this);
}


BWindow*
BView::Window() const
{
	return fWindow;
}


// Hides the window's top view: a view directly below it reports no parent. Code here that needs
// the real tree, such as the coordinate conversions, reads fParent instead.
BView*
BView::Parent() const
{
	if (fParent == NULL || fParent->fIsTopView)
		return NULL;
	return fParent;
}


// Searches depth first, starting with the view itself and then its children in list order. When
// several views share a name, the first one met wins.
BView*
BView::FindView(const char* name) const
{
	if (name == NULL)
		return NULL;
	if (Name() != NULL && std::strcmp(Name(), name) == 0)
		return const_cast<BView*>(this);
	for (BView* child : fChildren) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return NULL;
}


// #pragma mark - hooks


void
BView::Draw(BRect)
{
}


void
BView::DrawAfterChildren(BRect)
{
}


void
BView::MouseDown(BPoint)
{
}


void
BView::MouseUp(BPoint)
{
}


void
BView::MouseMoved(BPoint, uint32, const BMessage*)
{
}


void
BView::WindowActivated(bool)
{
}


void
BView::KeyDown(const char*, int32)
{
}


void
BView::KeyUp(const char*, int32)
{
}


void
BView::Pulse()
{
}


void
BView::FrameMoved(BPoint)
{
}


void
BView::FrameResized(float, float)
{
}


void
BView::TargetedByScrollView(BScrollView*)
{
}


// #pragma mark - the mouse


void
BView::GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue)
{
	BPoint where;
	uint32 held = 0;
	BPrivate::MouseHistory* history
		= fWindow != NULL ? fWindow->_MouseHistory() : NULL;
	// A recorded event gives its own position and buttons; without one, or when the queue is not
	// to be checked, the display is asked for the present state. The event's place is in window
	// coordinates and goes by way of the screen, so both branches end with the same conversion
	// into the view.
	BPrivate::MouseHistory::Event event;
	if (checkMessageQueue && history != NULL && history->TakeNext(&event)) {
		where = ConvertFromScreen(fWindow->ConvertToScreen(event.where));
		held = event.buttons;
	} else {
		BPoint screen;
		BPrivate::Display::Current()->GetPointer(&screen, &held);
		where = ConvertFromScreen(screen);
	}
	if (location != NULL)
		*location = where;
	if (buttons != NULL)
		*buttons = held;
}


// The mask and options are always stored, but the window learns of the view only if it is attached
// at the time of the call and asks for pointer events.
void
BView::SetMouseEventMask(uint32 mask, uint32 options)
{
	fEventMask = mask;
	fEventOptions = options;
	if (fWindow != NULL && (mask & B_POINTER_EVENTS) != 0)
		fWindow->fMouseView = this;
}


// #pragma mark - coordinates


void
BView::ConvertToScreen(BPoint* point) const
{
	*point = ConvertToScreen(*point);
}


// The conversion adds the place of the view's (0, 0) in the window, with all scrolling included.
// For a view without a window the result stays relative to the root of its tree.
BPoint
BView::ConvertToScreen(BPoint point) const
{
	const BPoint inWindow = point + _OriginInWindow();
	return fWindow != NULL ? fWindow->ConvertToScreen(inWindow) : inWindow;
}


void
BView::ConvertFromScreen(BPoint* point) const
{
	*point = ConvertFromScreen(*point);
}


BPoint
BView::ConvertFromScreen(BPoint point) const
{
	const BPoint inWindow = fWindow != NULL
		? fWindow->ConvertFromScreen(point) : point;
	return inWindow - _OriginInWindow();
}


void
BView::ConvertToScreen(BRect* rect) const
{
	*rect = ConvertToScreen(*rect);
}


// Views are only shifted against the screen, never scaled, so moving the rectangle by the image of
// the origin converts all four sides.
BRect
BView::ConvertToScreen(BRect rect) const
{
	const BPoint shift = ConvertToScreen(B_ORIGIN);
	return rect.OffsetByCopy(shift);
}


void
BView::ConvertFromScreen(BRect* rect) const
{
	*rect = ConvertFromScreen(*rect);
}


BRect
BView::ConvertFromScreen(BRect rect) const
{
	const BPoint shift = ConvertFromScreen(B_ORIGIN);
	return rect.OffsetByCopy(shift);
}


void
BView::ConvertToParent(BPoint* point) const
{
	*point = ConvertToParent(*point);
}


// Takes off the scroll offset and adds the frame's corner. With a frame starting at x 20 and
// scrolled by 5, x 12 in the view is 12 - 5 + 20 = 27 in the parent; ConvertFromParent turns 27
// back into 12.
BPoint
BView::ConvertToParent(BPoint point) const
{
	return point - fScroll + fFrame.LeftTop();
}


void
BView::ConvertFromParent(BPoint* point) const
{
	*point = ConvertFromParent(*point);
}


BPoint
BView::ConvertFromParent(BPoint point) const
{
	return point - fFrame.LeftTop() + fScroll;
}


void
BView::ConvertToParent(BRect* rect) const
{
	*rect = ConvertToParent(*rect);
}


BRect
BView::ConvertToParent(BRect rect) const
{
	return rect.OffsetByCopy(fFrame.LeftTop() - fScroll);
}


void
BView::ConvertFromParent(BRect* rect) const
{
	*rect = ConvertFromParent(*rect);
}


BRect
BView::ConvertFromParent(BRect rect) const
{
	return rect.OffsetByCopy(fScroll - fFrame.LeftTop());
}


// The part of the view's own coordinates now shown, which moves with scrolling: a height of 100
// scrolled down by 30 gives 30 to 130. A hook that draws must not assume that it starts at 0.
BRect
BView::Bounds() const
{
	return BRect(fScroll.x, fScroll.y, fScroll.x + fFrame.Width(),
		fScroll.y + fFrame.Height());
}


BRect
BView::Frame() const
{
	return fFrame;
}


// #pragma mark - scrolling


void
BView::ScrollBy(float dh, float dv)
{
	ScrollTo(BPoint(fScroll.x + dh, fScroll.y + dv));
}


void
BView::ScrollTo(float x, float y)
{
	ScrollTo(BPoint(x, y));
}


void
BView::ScrollTo(BPoint where)
{
	where.x = std::round(where.x);
	where.y = std::round(where.y);
	// Compared after rounding, so going from 10 to 10.4 does nothing. The check also ends the
	// round trip when a scroll bar answers TargetScrolled by scrolling the view to the same place.
	if (where == fScroll)
		return;
	// The new offset is stored before the links are told, so whatever they call back into sees the
	// final position. Only the direction that really changed is reported.
	const BPoint old = fScroll;
	fScroll = where;
	Invalidate();
	if (where.x != old.x && fScrollLinks[B_HORIZONTAL] != NULL)
		fScrollLinks[B_HORIZONTAL]->TargetScrolled(where.x);
	if (where.y != old.y && fScrollLinks[B_VERTICAL] != NULL)
		fScrollLinks[B_VERTICAL]->TargetScrolled(where.y);
}


BScrollBar*
BView::ScrollBar(orientation posture) const
{
	if (posture != B_HORIZONTAL && posture != B_VERTICAL)
		return NULL;
	return fScrollBars[posture];
}


void
BView::_SetScrollBar(orientation posture, BScrollBar* bar,
	BPrivate::ScrollBarLink* link)
{
	if (posture != B_HORIZONTAL && posture != B_VERTICAL)
		return;
	fScrollBars[posture] = bar;
	// The link goes together with its bar; otherwise ScrollTo would go on calling the link of a
	// bar that has been taken away.
	fScrollLinks[posture] = bar != NULL ? link : NULL;
}


// #pragma mark - focus, visibility, flags


void
BView::MakeFocus(bool focusState)
{
	// A view without a window cannot take the focus, and the request is not remembered for later.
	if (fWindow == NULL)
		return;
	// The old focus view is told through its virtual MakeFocus(false), so its override can react,
	// before the window gets the new one. Asking again for a view that already has the focus
	// returns early and repeats nothing.
	if (focusState) {
		BView* previous = fWindow->fFocus;
		if (previous == this)
			return;
		if (previous != NULL)
			previous->MakeFocus(false);
		fWindow->_SetFocus(this);
	} else if (fWindow->fFocus == this)
		fWindow->_SetFocus(NULL);
}


bool
BView::IsFocus() const
{
	return fWindow != NULL && fWindow->fFocus == this;
}


// Hiding is counted: after two calls of Hide one Show leaves the view hidden, and only the second
// brings the level to 0 and causes a redraw.
void
BView::Show()
{
	fHideLevel--;
	if (fHideLevel == 0)
		Invalidate();
}


void
BView::Hide()
{
	// Only the step from 0 to 1 takes anything off the screen, so only then is the area marked for
	// redrawing.
	if (fHideLevel == 0 && fWindow != NULL) {
		const BRect visible = _VisibleInWindow();
		if (visible.IsValid())
			fWindow->_Invalidate(visible);
	}
	fHideLevel++;
}


bool
BView::IsHidden() const
{
	if (IsHidden(NULL))
		return true;
	return fWindow != NULL && fWindow->IsHidden();
}


bool
BView::IsHidden(const BView* looking) const
{
	// looking itself is tested before the walk stops, so a hidden looking counts. NULL matches no
	// view and the walk goes up to the root.
	for (const BView* view = this; view != NULL; view = view->fParent) {
		if (view->fHideLevel > 0)
			return true;
		if (view == looking)
			break;
	}
	return false;
}


uint32
BView::Flags() const
{
	return fFlags;
}


void
BView::SetFlags(uint32 flags)
{
	fFlags = flags;
}


uint32
BView::ResizingMode() const
{
	return fResizingMode;
}


void
BView::SetResizingMode(uint32 mode)
{
	fResizingMode = mode;
}


// #pragma mark - frame


void
BView::MoveBy(float dh, float dv)
{
	// A move of less than half a pixel rounds to 0 and is dropped; it is not saved up for the next
	// call.
	dh = std::round(dh);
	dv = std::round(dv);
	if (dh == 0 && dv == 0)
		return;
	_MovedBy(dh, dv);
	// The hook runs last, when the frame is already the new one, and only for attached views that
	// asked for frame events.
	if ((fFlags & B_FRAME_EVENTS) != 0 && fWindow != NULL)
		FrameMoved(fFrame.LeftTop());
}


void
BView::MoveTo(BPoint where)
{
	MoveBy(where.x - fFrame.left, where.y - fFrame.top);
}


void
BView::MoveTo(float x, float y)
{
	MoveTo(BPoint(x, y));
}


void
BView::ResizeBy(float dh, float dv)
{
	dh = std::round(dh);
	dv = std::round(dv);
	if (dh == 0 && dv == 0)
		return;
	// The children have been moved and resized by the time FrameResized is called, so the hook can
	// rely on their new frames.
	_ResizedBy(dh, dv);
	if ((fFlags & B_FRAME_EVENTS) != 0 && fWindow != NULL)
		FrameResized(fFrame.Width(), fFrame.Height());
}


void
BView::ResizeTo(float width, float height)
{
	ResizeBy(width - fFrame.Width(), height - fFrame.Height());
}


void
BView::GetPreferredSize(float* width, float* height)
{
	if (width != NULL)
		*width = fFrame.Width();
	if (height != NULL)
		*height = fFrame.Height();
}


void
BView::ResizeToPreferred()
{
	float width = 0;
	float height = 0;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}


// #pragma mark - updates


void
BView::Invalidate(BRect invalRect)
{
	if (fWindow == NULL || !invalRect.IsValid() || IsHidden(NULL))
		return;
	// The rectangle is moved into window coordinates and cut to what the view's ancestors let
	// through. An area that is scrolled out of sight therefore causes no redraw.
	const BRect visible = _VisibleInWindow();
	const BRect area = invalRect.OffsetByCopy(_OriginInWindow()) & visible;
	if (area.IsValid())
		fWindow->_Invalidate(area);
}


void
BView::Invalidate()
{
	Invalidate(Bounds());
}


void
BView::Flush() const
{
	if (fWindow != NULL)
		fWindow->Flush();
}


void
BView::Sync() const
{
	if (fWindow != NULL)
		fWindow->Sync();
}


// #pragma mark - colours and drawing state


void
BView::SetViewColor(rgb_color color)
{
	fViewColor = color;
}


void
BView::SetViewColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetViewColor(make_color(red, green, blue, alpha));
}


rgb_color
BView::ViewColor() const
{
	return fViewColor;
}


void
BView::SetHighColor(rgb_color color)
{
	fState.high = color;
}


void
BView::SetHighColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetHighColor(make_color(red, green, blue, alpha));
}


rgb_color
BView::HighColor() const
{
	return fState.high;
}


void
BView::SetLowColor(rgb_color color)
{
	fState.low = color;
}


void
BView::SetLowColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetLowColor(make_color(red, green, blue, alpha));
}


rgb_color
BView::LowColor() const
{
	return fState.low;
}


void
BView::SetDrawingMode(drawing_mode mode)
{
	fState.mode = mode;
}


drawing_mode
BView::DrawingMode() const
{
	return fState.mode;
}


void
BView::SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc)
{
	fState.sourceAlpha = srcAlpha;
	fState.alphaFunction = alphaFunc;
}


void
BView::GetBlendingMode(source_alpha* srcAlpha,
	alpha_function* alphaFunc) const
{
	if (srcAlpha != NULL)
		*srcAlpha = fState.sourceAlpha;
	if (alphaFunc != NULL)
		*alphaFunc = fState.alphaFunction;
}


void
BView::SetPenSize(float size)
{
	fState.penSize = std::max(size, 0.0f);
}


float
BView::PenSize() const
{
	return fState.penSize;
}


void
BView::MovePenTo(BPoint point)
{
	fState.penLocation = point;
}


void
BView::MovePenTo(float x, float y)
{
	MovePenTo(BPoint(x, y));
}


void
BView::MovePenBy(float x, float y)
{
	fState.penLocation += BPoint(x, y);
}


BPoint
BView::PenLocation() const
{
	return fState.penLocation;
}


// Saves a copy of the whole drawing state, with font, pen location, colours and modes. The view
// colour and the scroll offset are not part of it.
void
BView::PushState()
{
	fStateStack.push_back(fState);
}


void
BView::PopState()
{
	if (fStateStack.empty())
		return;
	fState = fStateStack.back();
	fStateStack.pop_back();
}


void
BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == NULL)
		return;
	// A full mask copies the font as a whole. Otherwise only the attributes named in the mask are
	// taken over and the rest of the view's font stays.
	if (mask == B_FONT_ALL) {
		fState.font = *font;
		return;
	}
	BFont& own = fState.font;
	if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
		font_family family;
		font_style style;
		font->GetFamilyAndStyle(&family, &style);
		own.SetFamilyAndStyle(family, style);
	}
	if ((mask & B_FONT_SIZE) != 0)
		own.SetSize(font->Size());
	if ((mask & B_FONT_SHEAR) != 0)
		own.SetShear(font->Shear());
	if ((mask & B_FONT_ROTATION) != 0)
		own.SetRotation(font->Rotation());
	if ((mask & B_FONT_SPACING) != 0)
		own.SetSpacing(font->Spacing());
	if ((mask & B_FONT_ENCODING) != 0)
		own.SetEncoding(font->Encoding());
	if ((mask & B_FONT_FACE) != 0)
		own.SetFace(font->Face());
	if ((mask & B_FONT_FLAGS) != 0)
		own.SetFlags(font->Flags());
}


void
BView::GetFont(BFont* font) const
{
	if (font != NULL)
		*font = fState.font;
}


void
BView::SetFontSize(float size)
{
	fState.font.SetSize(size);
}


float
BView::StringWidth(const char* string) const
{
	return fState.font.StringWidth(string);
}


float
BView::StringWidth(const char* string, int32 length) const
{
	return fState.font.StringWidth(string, length);
}


void
BView::GetFontHeight(font_height* height) const
{
	fState.font.GetHeight(height);
}


// #pragma mark - drawing


void
BView::StrokeLine(BPoint toPoint, ::pattern p)
{
	StrokeLine(fState.penLocation, toPoint, p);
}


void
BView::StrokeLine(BPoint start, BPoint end, ::pattern p)
{
	// The pen moves even if nothing can be drawn, for example without a window, so a chain of
	// StrokeLine calls keeps its positions.
	fState.penLocation = end;
	BPrivate::ViewDrawing drawing(this);
	if (!drawing.IsValid())
		return;
	cairo_t* context = drawing.Context();
	drawing.SetPattern(p);
	if (start == end) {
		// A line of one point is that pixel.
		const float size = std::max(fState.penSize, 1.0f);
		cairo_rectangle(context, start.x + 0.5 - size / 2,
			start.y + 0.5 - size / 2, size, size);
		drawing.Fill();
		return;
	}
	// The half pixel puts the path on pixel centres. A line one pixel wide then covers one full
	// row or column instead of half of two.
	cairo_move_to(context, start.x + 0.5, start.y + 0.5);
	cairo_line_to(context, end.x + 0.5, end.y + 0.5);
	drawing.Stroke();
}


void
BView::BeginLineArray(int32)
{
}


void
BView::AddLine(BPoint start, BPoint end, rgb_color color)
{
	// Drawn at once: the result is the same as drawing the array at its
	// end, line by line.
	const rgb_color high = fState.high;
	// StrokeLine moves the pen and draws in the high colour; both are put back so that adding
	// lines leaves the caller's state as it was.
	const BPoint pen = fState.penLocation;
	fState.high = color;
	StrokeLine(start, end);
	fState.high = high;
	fState.penLocation = pen;
}


void
BView::EndLineArray()
{
}


void
BView::StrokeRect(BRect rect, ::pattern p)
{
	if (!rect.IsValid())
		return;
	BPrivate::ViewDrawing drawing(this);
	if (!drawing.IsValid())
		return;
	drawing.SetPattern(p);
	// The outline runs through the centres of the edge pixels: a rect from 0 to 9 has Width() 9
	// and a path from 0.5 to 9.5, which covers pixels 0 and 9.
	cairo_rectangle(drawing.Context(), rect.left + 0.5, rect.top + 0.5,
		rect.Width(), rect.Height());
	drawing.Stroke();
}


void
BView::FillRect(BRect rect, ::pattern p)
{
	if (!rect.IsValid())
		return;
	BPrivate::ViewDrawing drawing(this);
	if (!drawing.IsValid())
		return;
	drawing.SetPattern(p);
	// Both edges belong to the rectangle, so a rect from 0 to 9 is ten pixels wide although its
	// Width() is 9.
	cairo_rectangle(drawing.Context(), rect.left, rect.top, rect.Width() + 1,
		rect.Height() + 1);
	drawing.Fill();
}


namespace {

void
round_rect_path(cairo_t* context, double left, double top, double width,
	double height, double xRadius, double yRadius)
{
	// Radii are cut to half the side so that opposite corners cannot overlap. If either is then 0
	// or less, the path is a plain rectangle.
	xRadius = std::min(xRadius, width / 2);
	yRadius = std::min(yRadius, height / 2);
	if (xRadius <= 0 || yRadius <= 0) {
		cairo_rectangle(context, left, top, width, height);
		return;
	}
	// Each corner is a quarter of a unit circle, stretched to the two radii. The matrix is
	// restored before anything is stroked, so the stretching shapes the path but not the pen.
	auto corner = [&](double cx, double cy, double from, double to) {
		cairo_save(context);
		cairo_translate(context, cx, cy);
		cairo_scale(context, xRadius, yRadius);
		cairo_arc(context, 0, 0, 1, from, to);
		cairo_restore(context);
	};
	const double right = left + width;
	const double bottom = top + height;
	// Starts afresh so that the first arc is not joined to an older point. Cairo links each
	// following arc to the previous one with a straight line, which makes the sides; the order
	// runs clockwise on screen and closing adds the left side.
	cairo_new_sub_path(context);
	corner(right - xRadius, top + yRadius, -M_PI / 2, 0);
	corner(right - xRadius, bottom - yRadius, 0, M_PI / 2);
	corner(left + xRadius, bottom - yRadius, M_PI / 2, M_PI);
	corner(left + xRadius, top + yRadius, M_PI, 3 * M_PI / 2);
	cairo_close_path(context);
}


void
ellipse_path(cairo_t* context, double cx, double cy, double rx, double ry)
{
	// A radius of 0 would give cairo a matrix that cannot be inverted and put the context into an
	// error state, so no path is made.
	if (rx <= 0 || ry <= 0)
		return;
	cairo_save(context);
	cairo_translate(context, cx, cy);
	cairo_scale(context, rx, ry);
	cairo_new_sub_path(context);
	cairo_arc(context, 0, 0, 1, 0, 2 * M_PI);
	cairo_restore(context);
}


// Angles as the original gave them: degrees, counter-clockwise from three
// o'clock, with y growing downwards.
void
arc_path(cairo_t* context, double cx, double cy, double rx, double ry,
	float startAngle, float arcAngle, bool pie)
{
	if (rx <= 0 || ry <= 0)
		return;
	// Cairo's angles grow clockwise when y points down, so both are negated. A start of 0 with an
	// arc of 90 becomes 0 to -pi/2: from three o'clock up to twelve.
	const double start = -startAngle * M_PI / 180.0;
	const double end = -(startAngle + arcAngle) * M_PI / 180.0;
	cairo_save(context);
	cairo_translate(context, cx, cy);
	cairo_scale(context, rx, ry);
	// Starting at the centre makes cairo draw a line from there to the start of the arc; closing
	// the path below adds the line back and completes the slice.
	if (pie)
		cairo_move_to(context, 0, 0);
	// The direction has to follow the sign of the arc. Cairo shifts the end angle by full turns to
	// suit the function called, so the wrong one would draw the other 270 degrees of a 90 degree
	// arc.
	if (arcAngle >= 0)
		cairo_arc_negative(context, 0, 0, 1, start, end);
	else
		cairo_arc(context, 0, 0, 1, start, end);
	if (pie)
		cairo_close_path(context);
	cairo_restore(context);
}

}	// namespace


void
BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius,
	::pattern p)
{
	if (!rect.IsValid())
		return;
	BPrivate::ViewDrawing drawing(this);
	if (!drawing.IsValid())
		return;
	drawing.SetPattern(p);
	round_rect_path(drawing.Context(), rect.left + 0.5, rect.top + 0.5,
		rect.Width(), rect.Height(), xRadius, yRadius);
	drawing.Stroke(true);
}


void
BView::FillRoundRect(BRect rect, float xRadius, float yRadius, ::pattern p)
{
	if (!rect.IsValid())
		return;
	BPrivate::ViewDrawing drawing(this);
	if (!drawing.IsValid())
		return;
	drawing.SetPattern(p);
	round_rect_path(drawing.Context(), rect.left, rect.top, rect.Width() + 1,
		rect.Height() + 1, xRadius, yRadius);
	drawing.Fill(true);
}


void
BView::StrokeEllipse(BPoint center, float xRadius, float yRadius,
	::pattern p)
{
	StrokeEllipse(BRect(center.x - xRadius, center.y - yRadius,
		center.x + xRadius, center.y + yRadius), p);
}


void
BView::StrokeEllipse(BRect rect, ::pattern p)
{
	if (!rect.IsValid())
		return;
	BPrivate::ViewDrawing drawing(this);
	if (!drawing.IsValid())
		return;
	drawing.SetPattern(p);
	// Centre and radii follow the pixel centres of the edge: for 0 to 10 the centre is 5.5 and the
	// radius 5, so the path touches 0.5 and 10.5.
	ellipse_path(drawing.Context(), (rect.left + rect.right) / 2 + 0.5,
		(rect.top + rect.bottom) / 2 + 0.5, rect.Width() / 2,
		rect.Height() / 2);
	drawing.Stroke(true);
}


void
BView::FillEllipse(BPoint center, float xRadius, float yRadius, ::pattern p)
{
	FillEllipse(BRect(center.x - xRadius, center.y - yRadius,
		center.x + xRadius, center.y + yRadius), p);
}


void
BView::FillEllipse(BRect rect, ::pattern p)
{
	if (!rect.IsValid())
		return;
	BPrivate::ViewDrawing drawing(this);
	if (!drawing.IsValid())
		return;
	drawing.SetPattern(p);
	// The filled shape reaches the outer borders of the edge pixels: for 0 to 10 the centre is 5.5
	// and the radius 5.5, which spans 0 to 11, pixels 0 to 10 in full.
	ellipse_path(drawing.Context(), (rect.left + rect.right + 1) / 2,
		(rect.top + rect.bottom + 1) / 2, (rect.Width() + 1) / 2,
		(rect.Height() + 1) / 2);
	drawing.Fill(true);
}


void
BView::StrokeArc(BRect rect, float startAngle, float arcAngle, ::pattern p)
{
	if (!rect.IsValid())
		return;
	BPrivate::ViewDrawing drawing(this);
	if (!drawing.IsValid())
		return;
	drawing.SetPattern(p);
	arc_path(drawing.Context(), (rect.left + rect.right) / 2 + 0.5,
		(rect.top + rect.bottom) / 2 + 0.5, rect.Width() / 2,
		rect.Height() / 2, startAngle, arcAngle, false);
	drawing.Stroke(true);
}


void
BView::FillArc(BRect rect, float startAngle, float arcAngle, ::pattern p)
{
	if (!rect.IsValid())
		return;
	BPrivate::ViewDrawing drawing(this);
	if (!drawing.IsValid())
		return;
	drawing.SetPattern(p);
	// Same box as FillEllipse, but closed through the centre, so the result is a slice of pie and
	// not a segment cut off by a chord.
	arc_path(drawing.Context(), (rect.left + rect.right + 1) / 2,
		(rect.top + rect.bottom + 1) / 2, (rect.Width() + 1) / 2,
		(rect.Height() + 1) / 2, startAngle, arcAngle, true);
	drawing.Fill(true);
}


void
BView::StrokeTriangle(BPoint point1, BPoint point2, BPoint point3,
	::pattern p)
{
	const BPoint points[] = { point1, point2, point3 };
	StrokePolygon(points, 3, true, p);
}


void
BView::FillTriangle(BPoint point1, BPoint point2, BPoint point3,
	::pattern p)
{
	const BPoint points[] = { point1, point2, point3 };
	FillPolygon(points, 3, p);
}


void
BView::StrokePolygon(const BPoint* pointList, int32 numPoints, bool isClosed,
	::pattern p)
{
	if (pointList == NULL || numPoints < 2)
		return;
	BPrivate::ViewDrawing drawing(this);
	if (!drawing.IsValid())
		return;
	cairo_t* context = drawing.Context();
	drawing.SetPattern(p);
	cairo_move_to(context, pointList[0].x + 0.5, pointList[0].y + 0.5);
	for (int32 i = 1; i < numPoints; i++)
		cairo_line_to(context, pointList[i].x + 0.5, pointList[i].y + 0.5);
	if (isClosed)
		cairo_close_path(context);
	drawing.Stroke();
}


void
BView::FillPolygon(const BPoint* pointList, int32 numPoints, ::pattern p)
{
	// Fewer than three points enclose no area, whereas StrokePolygon accepts two.
	if (pointList == NULL || numPoints < 3)
		return;
	BPrivate::ViewDrawing drawing(this);
	if (!drawing.IsValid())
		return;
	cairo_t* context = drawing.Context();
	drawing.SetPattern(p);
	// The outline's pixels belong to the filled shape, as they did on the
	// original: fill the inside, then the edge.
	auto path = [&]() {
		cairo_move_to(context, pointList[0].x + 0.5, pointList[0].y + 0.5);
		for (int32 i = 1; i < numPoints; i++)
			cairo_line_to(context, pointList[i].x + 0.5, pointList[i].y + 0.5);
		cairo_close_path(context);
	};
	// cairo_fill uses up the path, so the same outline is built once for the inside and again for
	// the edge.
	path();
	cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
	cairo_fill(context);
	cairo_set_line_width(context, 1.0);
	path();
	drawing.Stroke();
}


void
BView::InvertRect(BRect rect)
{
	if (!rect.IsValid())
		return;
	BPrivate::ViewDrawing drawing(this);
	if (!drawing.IsValid())
		return;
	cairo_t* context = drawing.Context();
	// The difference with white turns each colour channel c into 1 - c, so 0.2 becomes 0.8.
	// Inverting the same rectangle twice brings the old picture back.
	cairo_set_operator(context, CAIRO_OPERATOR_DIFFERENCE);
	cairo_set_source_rgb(context, 1.0, 1.0, 1.0);
	cairo_rectangle(context, rect.left, rect.top, rect.Width() + 1,
		rect.Height() + 1);
	drawing.Fill();
}


void
BView::DrawString(const char* string, escapement_delta* delta)
{
	DrawString(string, -1, fState.penLocation, delta);
}


void
BView::DrawString(const char* string, BPoint location,
	escapement_delta* delta)
{
	DrawString(string, -1, location, delta);
}


void
BView::DrawString(const char* string, int32 length, escapement_delta* delta)
{
	DrawString(string, length, fState.penLocation, delta);
}


void
BView::DrawString(const char* string, int32 length, BPoint location,
	escapement_delta*)
{
	if (string == NULL)
		return;
	_DrawString(string, length, location);
}


void
BView::DrawBitmap(const BBitmap* bitmap)
{
	DrawBitmap(bitmap, fState.penLocation);
}


void
BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	if (bitmap == NULL)
		return;
	// Using the bitmap's own bounds for source and size draws it unscaled, with its top left
	// corner at where.
	const BRect bounds = bitmap->Bounds();
	_DrawBitmap(bitmap, bounds, bounds.OffsetToCopy(where));
}


void
BView::DrawBitmap(const BBitmap* bitmap, BRect dest)
{
	if (bitmap == NULL)
		return;
	_DrawBitmap(bitmap, bitmap->Bounds(), dest);
}


void
BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect dest)
{
	_DrawBitmap(bitmap, source, dest);
}


// The Async variants go straight to DrawBitmap, so nothing is put off until a later Sync.
void
BView::DrawBitmapAsync(const BBitmap* bitmap)
{
	DrawBitmap(bitmap);
}


void
BView::DrawBitmapAsync(const BBitmap* bitmap, BPoint where)
{
	DrawBitmap(bitmap, where);
}


void
BView::DrawBitmapAsync(const BBitmap* bitmap, BRect dest)
{
	DrawBitmap(bitmap, dest);
}


void
BView::DrawBitmapAsync(const BBitmap* bitmap, BRect source, BRect dest)
{
	DrawBitmap(bitmap, source, dest);
}


// #pragma mark - private


void
BView::_InitData(BRect frame, const char*, uint32 resizingMode, uint32 flags)
{
	// Both constructors rely on this to give the plain members their first values. The name is not
	// needed, as BHandler has already received it.
	fWindow = NULL;
	fParent = NULL;
	fFrame = rounded(frame);
	fScroll = B_ORIGIN;
	fResizingMode = resizingMode;
	fFlags = flags;
	fHideLevel = 0;
	fViewColor = kWhite;
	fState.high = kBlack;
	fState.low = kWhite;
	fState.mode = B_OP_COPY;
	fState.sourceAlpha = B_PIXEL_ALPHA;
	fState.alphaFunction = B_ALPHA_OVERLAY;
	fState.penSize = 1.0f;
	fState.penLocation = B_ORIGIN;
	// Copies the font, so later changes to the view's font leave be_plain_font alone. The pointer
	// is followed without a test: the global fonts must exist before the first view is made.
	fState.font = *be_plain_font;
	fEventMask = 0;
	fEventOptions = 0;
	fScrollBars[0] = fScrollBars[1] = NULL;
	fScrollLinks[0] = fScrollLinks[1] = NULL;
	fIsTopView = false;
}


void
BView::_Attach(BWindow* window)
{
	fWindow = window;
	window->AddHandler(this);
	// What a view does not understand goes up the tree, then to the
	// window.
	if (fParent != NULL && !fParent->fIsTopView)
		SetNextHandler(fParent);
	for (BView* child : fChildren)
		child->_Attach(window);
}


void
BView::_CallAttached(bool all)
{
	// Children added by a hook get their own calls from AddChild.
	const std::vector<BView*> children = fChildren;
	// The two passes differ in order: AttachedToWindow runs before the children's, AllAttached
	// after them. A view's AllAttached can thus count on the hooks of the children visited before
	// it.
	if (!all)
		AttachedToWindow();
	for (BView* child : children) {
		// The list is a copy, so a child that an earlier hook has moved elsewhere is still in it;
		// the test leaves such a child out.
		if (child->fParent == this && child->fWindow == fWindow)
			child->_CallAttached(all);
	}
	if (all)
		AllAttached();
}


void
BView::_Detach()
{
	if (fWindow == NULL)
		return;
	// The hooks come first, while Window() still answers; only then is the window forgotten in the
	// whole subtree. A view that is not attached gets no hooks.
	_CallDetached(false);
	_CallDetached(true);
	_ForgetWindow();
}


void
BView::_CallDetached(bool all)
{
	const std::vector<BView*> children = fChildren;
	if (!all)
		DetachedFromWindow();
	for (BView* child : children) {
		if (child->fParent == this && child->fWindow != NULL)
			child->_CallDetached(all);
	}
	if (all)
		AllDetached();
}


void
BView::_ForgetWindow()
{
	// Goes from the bottom up. Each view is reported to its window and removed as a handler while
	// fWindow is still set, and its next handler is cleared so that no message goes on to a former
	// parent.
	for (BView* child : fChildren)
		child->_ForgetWindow();
	if (fWindow == NULL)
		return;
	fWindow->_ViewDetached(this);
	fWindow->RemoveHandler(this);
	SetNextHandler(NULL);
	fWindow = NULL;
}


bool
BView::_IsTopView() const
{
	return fIsTopView;
}


void
BView::_ParentResized(float dh, float dv)
{
	// The mode holds one rule for each side in four bits: top in bits 12 to 15, left in 8 to 11,
	// bottom in 4 to 7 and right in 0 to 3.
	const uint32 top = (fResizingMode >> 12) & 0xf;
	const uint32 left = (fResizingMode >> 8) & 0xf;
	const uint32 bottom = (fResizingMode >> 4) & 0xf;
	const uint32 right = fResizingMode & 0xf;
	const float leftShift = side_shift(left, dh);
	const float rightShift = side_shift(right, dh);
	const float topShift = side_shift(top, dv);
	const float bottomShift = side_shift(bottom, dv);
	// The shift of the left and top sides is a move, and what the opposite sides shift beyond that
	// is growth. If the parent widens by 10, a view fixed left and right moves 0 and widens by 10;
	// one following only the right moves 10 and keeps its width.
	MoveBy(leftShift, topShift);
	ResizeBy(rightShift - leftShift, bottomShift - topShift);
}


void
BView::_MovedBy(float dh, float dv)
{
	// The old place has to be marked before the frame changes, or the view's former image would
	// stay on screen. The Invalidate below marks the new place.
	if (fWindow != NULL && fParent != NULL) {
		const BRect before = _VisibleInWindow();
		if (before.IsValid())
			fWindow->_Invalidate(before);
	}
	fFrame.OffsetBy(dh, dv);
	Invalidate();
}


void
BView::_ResizedBy(float dh, float dv)
{
	if (fWindow != NULL && fParent != NULL) {
		const BRect before = _VisibleInWindow();
		if (before.IsValid())
			fWindow->_Invalidate(before);
	}
	fFrame.right += dh;
	fFrame.bottom += dv;
	// Each child may pass the change on to its own children through ResizeBy and call frame hooks.
	// The loop therefore uses an index and reads the size anew each time, which holds up if a hook
	// adds views.
	for (size_t i = 0; i < fChildren.size(); i++)
		fChildren[i]->_ParentResized(dh, dv);
	Invalidate();
}


BPoint
BView::_OriginInWindow() const
{
	BPoint origin = B_ORIGIN;
	// Every step takes off that view's scroll offset and adds its frame corner. A view at x 10 in
	// a parent that starts at 20 and is scrolled by 5 gets 10 - 5 + 20 = 25.
	for (const BView* view = this; view != NULL; view = view->fParent)
		origin = view->ConvertToParent(origin);
	return origin;
}


BRect
BView::_VisibleInWindow() const
{
	// Cuts the view's bounds with those of every ancestor, all in window coordinates. Nothing left
	// over shows as an invalid rect, so callers test IsValid() first. Hidden views and siblings
	// lying on top are not taken into account.
	BRect visible = Bounds().OffsetByCopy(_OriginInWindow());
	for (const BView* view = fParent; view != NULL; view = view->fParent)
		visible = visible & view->Bounds().OffsetByCopy(view->_OriginInWindow());
	return visible;
}


BView*
BView::_ViewAt(BPoint where)
{
	// where is in the parent's coordinates; the last child lies on top.
	if (fHideLevel > 0 || !fFrame.Contains(where))
		return NULL;
	// The children's frames are in this view's scrolled coordinates, so the point is converted
	// before they are asked. A child that sticks out of its parent is not found there, because the
	// parent's frame has already been tested.
	const BPoint local = ConvertFromParent(where);
	for (auto it = fChildren.rbegin(); it != fChildren.rend(); ++it) {
		if (BView* found = (*it)->_ViewAt(local))
			return found;
	}
	return this;
}


void
BView::_Draw(BRect updateInWindow)
{
	// Returning here leaves out the children too, so hiding a view hides everything below it.
	if (fHideLevel > 0)
		return;
	const BRect visible = _VisibleInWindow() & updateInWindow;
	if (!visible.IsValid())
		return;
	const BRect update = visible.OffsetByCopy(B_ORIGIN - _OriginInWindow());
	// Clears the background to the view colour unless that is transparent. The source operator
	// replaces the old pixels instead of blending with them. The inner block ends this drawing
	// before the Draw hook starts its own.
	if (fViewColor != B_TRANSPARENT_COLOR) {
		BPrivate::ViewDrawing drawing(this);
		if (drawing.IsValid()) {
			cairo_t* context = drawing.Context();
			cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
			cairo_set_source_rgb(context, fViewColor.red / 255.0,
				fViewColor.green / 255.0, fViewColor.blue / 255.0);
			cairo_rectangle(context, update.left, update.top,
				update.Width() + 1, update.Height() + 1);
			drawing.Fill();
		}
	}
	if ((fFlags & B_WILL_DRAW) != 0)
		Draw(update);
	// Children come after their parent and in list order, so they cover it and the last one lies
	// on top. They get the area in window coordinates and cut it to their own visible part.
	for (size_t i = 0; i < fChildren.size(); i++)
		fChildren[i]->_Draw(updateInWindow);
	if ((fFlags & B_DRAW_ON_CHILDREN) != 0)
		DrawAfterChildren(update);
}


void
BView::_DrawString(const char* string, int32 length, BPoint location)
{
	// The pen ends up behind the text even if nothing could be drawn; the width is then measured
	// from the font. Text 42 wide drawn at x 10 leaves the pen at 52, where the next DrawString
	// without a location goes on.
	float advance = 0;
	{
		BPrivate::ViewDrawing drawing(this);
		if (drawing.IsValid())
			advance = drawing.DrawString(fState.font, string, length, location);
		else
			advance = fState.font.StringWidth(string, length);
	}
	fState.penLocation = BPoint(location.x + advance, location.y);
}


void
BView::_DrawBitmap(const BBitmap* bitmap, BRect source, BRect dest)
{
	// The overload with source and dest passes its bitmap on unchecked, so NULL has to be caught
	// here as well.
	if (bitmap == NULL || !bitmap->IsValid() || !source.IsValid()
		|| !dest.IsValid()) {
		return;
	}
	BPrivate::ViewDrawing drawing(this);
	if (drawing.IsValid())
		drawing.DrawBitmap(bitmap, source, dest);
}
