/*
 * Implements a window as a looper that owns a tree of views, a pixel buffer and a display surface.
 * DispatchMessage takes mouse, key, activation, frame and sync messages to private handlers, which
 * call the hooks of the window and its views. Drawing goes from _Invalidate, which gathers one
 * dirty rectangle and queues an update message, through _Update, which lets the views draw, to
 * _Present, which passes the buffer's image to the display. A new window starts hidden and locked
 * by the thread that made it; the first Show starts the looper and gives that lock back.
 */
#include <Window.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include <Button.h>
#include <Control.h>
#include <Display.h>
#include <Message.h>
#include <Messenger.h>
#include <View.h>

#include "MouseHistory.h"
#include "WindowBuffer.h"
#include "WindowDesktop.h"
#include "WindowRegistry.h"

namespace BPrivate {

ShortcutTarget::~ShortcutTarget() = default;

}	// namespace BPrivate

namespace {

// The window's own request to draw what is invalid.
const uint32 kUpdateMessage = '_UPD';

// Modifiers that tell shortcuts apart.
const uint32 kShortcutModifiers = B_SHIFT_KEY | B_COMMAND_KEY
	| B_CONTROL_KEY | B_OPTION_KEY;


// Puts each edge on a whole number by itself, halves going away from zero: 10.5 becomes 11. As the
// edges are rounded apart, the width may change too: 0.4 to 10.5 is 10.1 wide before and 11 after.
BRect
rounded(BRect rect)
{
	return BRect(std::round(rect.left), std::round(rect.top),
		std::round(rect.right), std::round(rect.bottom));
}


// A window type is shorthand for a look and a feel; this gives the first half, feel_for the
// second, and BWindow::Type turns the pair back into a type. Types not listed get a titled window.
window_look
look_for(window_type type)
{
	switch (type) {
		case B_MODAL_WINDOW:
			return B_MODAL_WINDOW_LOOK;
		case B_DOCUMENT_WINDOW:
			return B_DOCUMENT_WINDOW_LOOK;
		case B_BORDERED_WINDOW:
			return B_BORDERED_WINDOW_LOOK;
		case B_FLOATING_WINDOW:
			return B_FLOATING_WINDOW_LOOK;
		default:
			return B_TITLED_WINDOW_LOOK;
	}
}


window_feel
feel_for(window_type type)
{
	switch (type) {
		case B_MODAL_WINDOW:
			return B_MODAL_APP_WINDOW_FEEL;
		case B_FLOATING_WINDOW:
			return B_FLOATING_APP_WINDOW_FEEL;
		default:
			return B_NORMAL_WINDOW_FEEL;
	}
}


bool
is_modal(window_feel feel)
{
	return feel == B_MODAL_APP_WINDOW_FEEL || feel == B_MODAL_ALL_WINDOW_FEEL
		|| feel == B_MODAL_SUBSET_WINDOW_FEEL;
}


// The views of a tree, parents before children, in the order they were
// added.
void
collect_views(BView* parent, std::vector<BView*>& views)
{
	for (int32 i = 0; i < parent->CountChildren(); i++) {
		BView* child = parent->ChildAt(i);
		views.push_back(child);
		collect_views(child, views);
	}
}


// Tells whether Tab may stop at a view. A control must also be enabled; for other views the flag
// and being visible are enough.
bool
is_navigable(BView* view)
{
	if ((view->Flags() & B_NAVIGABLE) == 0 || view->IsHidden(NULL))
		return false;
	BControl* control = dynamic_cast<BControl*>(view);
	return control == NULL || control->IsEnabled();
}


// A view counts as inside itself, so a jump group includes the view that heads it. A NULL view is
// inside nothing.
bool
is_inside(const BView* view, const BView* ancestor)
{
	for (; view != NULL; view = view->Parent()) {
		if (view == ancestor)
			return true;
	}
	return false;
}


// Calls the hook down the tree, each parent before its children. The view passed in is not told,
// which keeps the window's internal top view out of it.
void
tell_activated(BView* view, bool active)
{
	for (int32 i = 0; i < view->CountChildren(); i++) {
		BView* child = view->ChildAt(i);
		child->WindowActivated(active);
		tell_activated(child, active);
	}
}

}	// namespace


// One entry of the shortcut table. The key is kept in lower case and the modifiers always include
// B_COMMAND_KEY, so a lookup must bring its values into the same form before comparing.
struct BWindow::Shortcut {
	uint32			key;
	uint32			modifiers;
	BMessage		message;
	// Not owned. NULL stands for the window itself.
	BHandler*		target;
};


BWindow::BWindow(BRect frame, const char* title, window_type type,
	uint32 flags, uint32 workspace)
	:
	BLooper(title, B_DISPLAY_PRIORITY)
{
	_InitData(frame, title, look_for(type), feel_for(type), flags, workspace);
}


BWindow::BWindow(BRect frame, const char* title, window_look look,
	window_feel feel, uint32 flags, uint32 workspace)
	:
	BLooper(title, B_DISPLAY_PRIORITY)
{
	_InitData(frame, title, look, feel, flags, workspace);
}


// Taken down in the reverse of the order _InitData builds it: out of the registry first, then off
// the screen, then the views, and the surface last, so it still exists while views detach.
BWindow::~BWindow()
{
	BPrivate::WindowRegistry::Remove(this);
	BPrivate::Display* display = BPrivate::Display::Current();
	display->SetVisible(fSurface, false);

	// The views hear that they leave before any of them is deleted.
	fTopView->_Detach();
	delete fTopView;
	fTopView = NULL;

	display->DestroySurface(fSurface);
}


// Takes the lock if the caller does not hold it and gives up when that fails. The surface is
// hidden before BLooper::Quit, which ends and deletes the looper, so no member may be used after
// that call.
void
BWindow::Quit()
{
	if (!IsLocked() && !Lock())
		return;
	if (!IsHidden()) {
		fShowLevel = 1;
		BPrivate::Display::Current()->SetVisible(fSurface, false);
	}
	BLooper::Quit();
}


bool
BWindow::QuitRequested()
{
	return true;
}


// Every message passes here with the window locked, so the end of this method is the one place
// where leftover drawing is sure to be picked up.
void
BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (!_DispatchOwnMessage(message, handler))
		BLooper::DispatchMessage(message, handler);

	// Drawing done outside an update, and invalid areas whose update
	// could not be queued, reach the screen after each message.
	if (fInvalid.IsValid() && !fUpdatePosted)
		_Update();
	else if (fUnpresented.IsValid())
		_Present(fUnpresented);
}


// The messages the window handles itself; false for those that go the
// looper's way to their handler.
bool
BWindow::_DispatchOwnMessage(BMessage* message, BHandler* handler)
{
	switch (message->what) {
		case B_KEY_DOWN:
			_HandleKeyDown(message, handler);
			return true;
		case B_KEY_UP:
			return _HandleKeyUp(message, handler);
		case kUpdateMessage:
			// Only the window's own update request means anything.
			if (handler == this) {
				// Cleared before drawing, so that a view which invalidates itself while it draws
				// can queue a new update. Cleared afterwards, that request would be taken for one
				// already queued.
				fUpdatePosted = false;
				_Update();
			}
			return true;
	}

	if (handler != this)
		return false;
	switch (message->what) {
		case B_MOUSE_DOWN:
		case B_MOUSE_MOVED:
		case B_MOUSE_UP:
			_HandleMouse(message);
			return true;
		case B_SIMPLE_DATA:
			// A message sent to the window is no drop.
			if (!message->WasDropped())
				return false;
			_HandleDrop(message);
			return true;
		case B_WINDOW_ACTIVATED:
			_HandleActivation(message->FindBool("active"));
			return true;
		case B_WORKSPACE_ACTIVATED:
			WorkspaceActivated(message->FindInt32("workspace"),
				message->FindBool("active"));
			return true;
		case B_WINDOW_MOVED:
			_HandleMoved(message);
			return true;
		case B_WINDOW_RESIZED:
			_HandleResized(message);
			return true;
		case BPrivate::kDisplaySyncMessage:
			_HandleSync(message);
			return true;
		case BPrivate::kDesktopTitleMessage:
			_ShowDesktopTitle();
			return true;
	}
	return false;
}


// A view gets its key's bytes; a view without them gets nothing. Other
// handlers go the looper's way.
bool
BWindow::_HandleKeyUp(BMessage* message, BHandler* target)
{
	BView* view = dynamic_cast<BView*>(target);
	if (view == NULL)
		return false;
	const char* bytes = NULL;
	if (message->FindString("bytes", &bytes) == B_OK)
		view->KeyUp(bytes, int32(std::strlen(bytes)));
	return true;
}


void
BWindow::_HandleMoved(BMessage* message)
{
	// For a move of the window's own, the hook gets the frame as it is now and not the point in
	// the message. After two quick MoveTo calls both hooks report the second place.
	BPoint where = fFrame.LeftTop();
	// A move this window made itself already changed the frame.
	if (!message->FindBool("be:own")
		&& message->FindPoint("where", &where) == B_OK) {
		fFrame.OffsetTo(where);
	}
	FrameMoved(where);
}


void
BWindow::_HandleResized(BMessage* message)
{
	// Set first from the current frame, so that a resize of the window's own reports the newest
	// size even when several are queued.
	float width = fFrame.Width();
	float height = fFrame.Height();
	// A resize this window made itself already resized its content.
	if (!message->FindBool("be:own")) {
		message->FindFloat("width", &width);
		message->FindFloat("height", &height);
		_ResizeContent(width, height);
	}
	FrameResized(width, height);
}


void
BWindow::MessageReceived(BMessage* message)
{
	// A drop comes here when none of the views took it.
	if (message != NULL && message->what == B_SIMPLE_DATA
		&& message->WasDropped()) {
		fDropTaken = false;
	}
	BLooper::MessageReceived(message);
}


void
BWindow::FrameMoved(BPoint)
{
}


void
BWindow::FrameResized(float, float)
{
}


void
BWindow::WorkspacesChanged(uint32, uint32)
{
}


void
BWindow::WorkspaceActivated(int32, bool)
{
}


void
BWindow::WindowActivated(bool)
{
}


void
BWindow::MenusBeginning()
{
}


void
BWindow::MenusEnded()
{
}


void
BWindow::Zoom(BPoint, float, float)
{
}


void
BWindow::Minimize(bool minimize)
{
	fMinimized = minimize;
}


void
BWindow::ScreenChanged(BRect, color_space)
{
}


// #pragma mark - views


void
BWindow::AddChild(BView* child, BView* before)
{
	// Children of the window are really children of the top view, which fills the window and stays
	// hidden from callers.
	fTopView->AddChild(child, before);
}


bool
BWindow::RemoveChild(BView* child)
{
	return fTopView->RemoveChild(child);
}


int32
BWindow::CountChildren() const
{
	return fTopView->CountChildren();
}


BView*
BWindow::ChildAt(int32 index) const
{
	return fTopView->ChildAt(index);
}


// Searches depth first, one child of the window after another, and returns the first match. The
// top view's own name is not compared, so "_top_" does not find it.
BView*
BWindow::FindView(const char* viewName) const
{
	if (viewName == NULL)
		return NULL;
	for (int32 i = 0; i < fTopView->CountChildren(); i++) {
		if (BView* found = fTopView->ChildAt(i)->FindView(viewName))
			return found;
	}
	return NULL;
}


// A point that hits nothing but the top view gives NULL, so callers such as _HandleMouse see bare
// window background as no view at all.
BView*
BWindow::FindView(BPoint point) const
{
	BView* found = fTopView->_ViewAt(point);
	return found != fTopView ? found : NULL;
}


BView*
BWindow::CurrentFocus() const
{
	return fFocus;
}


BView*
BWindow::LastMouseMovedView() const
{
	return fLastMouseMoved;
}


// #pragma mark - showing


void
BWindow::Show()
{
	// Both states are read before the level changes. The level counts hides: it starts at 1, so
	// one Show brings it to 0 and the window appears, while after two Hide calls (level 2) it
	// takes two Show calls.
	const bool wasHidden = IsHidden();
	const bool first = Thread() < 0;
	fShowLevel--;
	if (wasHidden && !IsHidden()) {
		if (first)
			_KeepOnScreens();
		fMinimized = false;
		// Everything is drawn afresh; the update is queued before the
		// window appears.
		_Invalidate(Bounds());
		BPrivate::Display::Current()->SetVisible(fSurface, true);
	}
	// The looper starts even if the window is still hidden, as after a Hide before the first Show.
	// The construction lock is released after Run, so the new thread cannot handle a message
	// before this thread is done.
	if (Thread() < 0) {
		Run();
		_ReleaseConstructionLock();
	}
}


void
BWindow::Hide()
{
	// The display is told only on the step from shown to hidden. Further calls just raise the
	// level, which as many Show calls must bring down again.
	const bool wasShown = !IsHidden();
	fShowLevel++;
	if (wasShown && IsHidden())
		BPrivate::Display::Current()->SetVisible(fSurface, false);
}


bool
BWindow::IsHidden() const
{
	return fShowLevel > 0;
}


bool
BWindow::IsMinimized() const
{
	return fMinimized;
}


void
BWindow::Activate(bool active)
{
	// Asks the display and leaves fActive alone; that changes when the B_WINDOW_ACTIVATED message
	// arrives in _HandleActivation.
	if (active && !IsHidden())
		BPrivate::Display::Current()->Activate(fSurface);
}


bool
BWindow::IsActive() const
{
	return fActive;
}


bool
BWindow::IsFront() const
{
	return fActive;
}


// #pragma mark - frame


BRect
BWindow::Frame() const
{
	return fFrame;
}


// The window's own coordinates start at 0,0. A frame of (100, 50, 199, 99) gives bounds of (0, 0,
// 99, 49).
BRect
BWindow::Bounds() const
{
	return BRect(0, 0, fFrame.Width(), fFrame.Height());
}


void
BWindow::MoveBy(float dx, float dy)
{
	MoveTo(fFrame.left + dx, fFrame.top + dy);
}


void
BWindow::MoveTo(BPoint point)
{
	MoveTo(point.x, point.y);
}


void
BWindow::MoveTo(float x, float y)
{
	// Rounded before the comparison, so moving a window at 10 to 10.4 changes nothing and sends no
	// message.
	x = std::round(x);
	y = std::round(y);
	if (x == fFrame.left && y == fFrame.top)
		return;
	fFrame.OffsetTo(x, y);
	BPrivate::Display::Current()->SetFrame(fSurface, fFrame);
	BMessage moved(B_WINDOW_MOVED);
	moved.AddPoint("where", fFrame.LeftTop());
	// The frame is already changed here, so callers see the new place at once. The mark keeps
	// _HandleMoved from applying an older queued position over a newer one.
	moved.AddBool("be:own", true);
	PostMessage(&moved, this);
}


void
BWindow::ResizeBy(float dx, float dy)
{
	ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}


void
BWindow::ResizeTo(float width, float height)
{
	// std::clamp needs a minimum no larger than the maximum, which SetSizeLimits makes sure of. A
	// width of 50 with limits of 100 and 300 becomes 100.
	width = std::round(std::clamp(width, fMinWidth, fMaxWidth));
	height = std::round(std::clamp(height, fMinHeight, fMaxHeight));
	if (width == fFrame.Width() && height == fFrame.Height())
		return;
	_ResizeContent(width, height);
	BMessage resized(B_WINDOW_RESIZED);
	resized.AddFloat("width", width);
	resized.AddFloat("height", height);
	// The content already has its new size; the mark tells _HandleResized to call the hook without
	// resizing again.
	resized.AddBool("be:own", true);
	PostMessage(&resized, this);
}


void
BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight,
	float maxHeight)
{
	// A maximum below its minimum is raised to it: limits of 200 and 100 become 200 and 200. The
	// present size stays as it is; the limits take effect at the next ResizeTo.
	fMinWidth = std::max(0.0f, minWidth);
	fMaxWidth = std::max(fMinWidth, maxWidth);
	fMinHeight = std::max(0.0f, minHeight);
	fMaxHeight = std::max(fMinHeight, maxHeight);
}


void
BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
	float* maxHeight)
{
	if (minWidth != NULL)
		*minWidth = fMinWidth;
	if (maxWidth != NULL)
		*maxWidth = fMaxWidth;
	if (minHeight != NULL)
		*minHeight = fMinHeight;
	if (maxHeight != NULL)
		*maxHeight = fMaxHeight;
}


void
BWindow::SetTitle(const char* title)
{
	fTitle = title != NULL ? title : "";
	SetName(fTitle.c_str());
	_ShowDesktopTitle();
}


const char*
BWindow::Title() const
{
	return fTitle.c_str();
}


window_look
BWindow::Look() const
{
	return fLook;
}


window_feel
BWindow::Feel() const
{
	return fFeel;
}


// Worked out from look and feel, as the type itself is not stored. A pair that no type stands for
// is untyped: a document look with a modal feel gives B_UNTYPED_WINDOW. The floating look counts
// with whatever feel it has.
window_type
BWindow::Type() const
{
	if (fLook == B_MODAL_WINDOW_LOOK && is_modal(fFeel))
		return B_MODAL_WINDOW;
	if (fLook == B_DOCUMENT_WINDOW_LOOK && fFeel == B_NORMAL_WINDOW_FEEL)
		return B_DOCUMENT_WINDOW;
	if (fLook == B_BORDERED_WINDOW_LOOK && fFeel == B_NORMAL_WINDOW_FEEL)
		return B_BORDERED_WINDOW;
	if (fLook == B_FLOATING_WINDOW_LOOK)
		return B_FLOATING_WINDOW;
	if (fLook == B_TITLED_WINDOW_LOOK && fFeel == B_NORMAL_WINDOW_FEEL)
		return B_TITLED_WINDOW;
	return B_UNTYPED_WINDOW;
}


status_t
BWindow::SetLook(window_look look)
{
	fLook = look;
	_ShowDesktopTitle();
	return B_OK;
}


status_t
BWindow::SetFeel(window_feel feel)
{
	fFeel = feel;
	return B_OK;
}


status_t
BWindow::SetType(window_type type)
{
	fLook = look_for(type);
	fFeel = feel_for(type);
	_ShowDesktopTitle();
	return B_OK;
}


uint32
BWindow::Flags() const
{
	return fFlags;
}


status_t
BWindow::SetFlags(uint32 flags)
{
	fFlags = flags;
	return B_OK;
}


uint32
BWindow::Workspaces() const
{
	return fWorkspaces;
}


void
BWindow::SetWorkspaces(uint32 workspaces)
{
	fWorkspaces = workspaces;
}


// #pragma mark - default button and shortcuts


void
BWindow::SetDefaultButton(BButton* button)
{
	if (button == fDefaultButton)
		return;
	// The new button is stored before either button is told, so if MakeDefault calls back here
	// with that button, the test above ends the call at once.
	BButton* previous = fDefaultButton;
	fDefaultButton = button;
	if (previous != NULL && previous->IsDefault())
		previous->MakeDefault(false);
	if (button != NULL && !button->IsDefault())
		button->MakeDefault(true);
}


BButton*
BWindow::DefaultButton() const
{
	return fDefaultButton;
}


void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
	AddShortcut(key, modifiers, message, NULL);
}


void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message,
	BHandler* target)
{
	if (message == NULL)
		return;
	// The window takes over the message. The entry keeps a copy of it, and the caller's object is
	// deleted on leaving, so it must not be used after this call.
	std::unique_ptr<BMessage> owned(message);
	// An entry with the same key and modifiers is replaced, so the table holds at most one for
	// each combination.
	RemoveShortcut(key, modifiers);
	auto shortcut = std::make_unique<Shortcut>();
	shortcut->key = uint32(std::tolower(int(key)));
	// Command is implied and other bits, such as locks, are dropped. Adding 'S' with B_SHIFT_KEY
	// stores 's' with Shift and Command.
	shortcut->modifiers = (modifiers | B_COMMAND_KEY) & kShortcutModifiers;
	shortcut->message = *owned;
	shortcut->target = target;
	fShortcuts.push_back(std::move(shortcut));
}


void
BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
	// Brought into the form AddShortcut stores; without this, removing 'S' would miss the entry
	// kept as 's'.
	key = uint32(std::tolower(int(key)));
	modifiers = (modifiers | B_COMMAND_KEY) & kShortcutModifiers;
	fShortcuts.erase(std::remove_if(fShortcuts.begin(), fShortcuts.end(),
		[&](const std::unique_ptr<Shortcut>& shortcut) {
			return shortcut->key == key && shortcut->modifiers == modifiers;
		}), fShortcuts.end());
}


bool
BWindow::HasShortcut(uint32 key, uint32 modifiers)
{
	key = uint32(std::tolower(int(key)));
	modifiers = (modifiers | B_COMMAND_KEY) & kShortcutModifiers;
	for (const std::unique_ptr<Shortcut>& shortcut : fShortcuts) {
		if (shortcut->key == key && shortcut->modifiers == modifiers)
			return true;
	}
	return false;
}


// Targets are not owned. NULL and a target already listed are ignored, so one removal is enough,
// and _ViewDetached does it for a view that is a target.
void
BWindow::_AddShortcutTarget(BPrivate::ShortcutTarget* target)
{
	if (target != NULL && std::find(fShortcutTargets.begin(),
			fShortcutTargets.end(), target) == fShortcutTargets.end()) {
		fShortcutTargets.push_back(target);
	}
}


void
BWindow::_RemoveShortcutTarget(BPrivate::ShortcutTarget* target)
{
	fShortcutTargets.erase(std::remove(fShortcutTargets.begin(),
		fShortcutTargets.end(), target), fShortcutTargets.end());
}


int32
BWindow::_Surface() const
{
	return fSurface;
}


BPrivate::MouseHistory*
BWindow::_MouseHistory() const
{
	return fMouseHistory.get();
}


// #pragma mark - updates


void
BWindow::UpdateIfNeeded()
{
	// Drawing touches the views and the buffer, so a caller without the lock gets nothing done.
	if (!IsLocked())
		return;
	// Draws at once without waiting for the queued message. When that message arrives later it
	// finds nothing invalid and does no work.
	if (fInvalid.IsValid())
		_Update();
	else if (fUnpresented.IsValid())
		_Present(fUnpresented);
}


void
BWindow::Flush() const
{
	const_cast<BWindow*>(this)->UpdateIfNeeded();
}


void
BWindow::Sync() const
{
	const_cast<BWindow*>(this)->UpdateIfNeeded();
}


void
BWindow::DisableUpdates()
{
	// Calls nest. Invalid areas go on being gathered meanwhile, but none of them is drawn.
	fUpdatesDisabled++;
}


void
BWindow::EnableUpdates()
{
	// Only the call that brings the count back to 0 queues the gathered area. A call too many is
	// ignored, so the count cannot go below 0.
	if (fUpdatesDisabled > 0 && --fUpdatesDisabled == 0
		&& fInvalid.IsValid()) {
		_PostUpdate();
	}
}


bool
BWindow::NeedsUpdate() const
{
	return fInvalid.IsValid();
}


// #pragma mark - conversions


void
BWindow::ConvertToScreen(BPoint* point) const
{
	*point = ConvertToScreen(*point);
}


BPoint
BWindow::ConvertToScreen(BPoint point) const
{
	// Window coordinates differ from screen coordinates by the frame's corner alone: with the
	// window at (100, 50), point (10, 20) is (110, 70) on screen.
	return point + fFrame.LeftTop();
}


void
BWindow::ConvertFromScreen(BPoint* point) const
{
	*point = ConvertFromScreen(*point);
}


BPoint
BWindow::ConvertFromScreen(BPoint point) const
{
	return point - fFrame.LeftTop();
}


void
BWindow::ConvertToScreen(BRect* rect) const
{
	*rect = ConvertToScreen(*rect);
}


BRect
BWindow::ConvertToScreen(BRect rect) const
{
	return rect.OffsetByCopy(fFrame.LeftTop());
}


void
BWindow::ConvertFromScreen(BRect* rect) const
{
	*rect = ConvertFromScreen(*rect);
}


BRect
BWindow::ConvertFromScreen(BRect rect) const
{
	return rect.OffsetByCopy(B_ORIGIN - fFrame.LeftTop());
}


// #pragma mark - private


void
BWindow::_InitData(BRect frame, const char* title, window_look look,
	window_feel feel, uint32 flags, uint32 workspace)
{
	fTitle = title != NULL ? title : "";
	fFrame = rounded(frame);
	fLook = look;
	fFeel = feel;
	fFlags = flags;
	fWorkspaces = workspace;
	fMinWidth = 0;
	fMaxWidth = 32768;
	fMinHeight = 0;
	fMaxHeight = 32768;
	// Hidden at first: one Show takes this to 0.
	fShowLevel = 1;
	fActive = false;
	fMinimized = false;
	fFocus = NULL;
	fMouseView = NULL;
	fLastMouseMoved = NULL;
	fDefaultButton = NULL;
	fUpdatePosted = false;
	fInUpdate = false;
	fUpdatesDisabled = 0;
	fLastButtons = 0;
	fDropTaken = false;
	fMouseHistory = std::make_shared<BPrivate::MouseHistory>();
	fBuffer = std::make_unique<BPrivate::WindowBuffer>();
	// A rectangle includes both its edges, so a frame from 100 to 199 has a width of 99 but covers
	// 100 pixels. Hence the 1 added to each side.
	fBuffer->SetSize(fFrame.IntegerWidth() + 1, fFrame.IntegerHeight() + 1,
		BPrivate::Display::Current()->Scale());

	// As on the original, the thread that makes the window holds its lock
	// until it shows the window the first time.
	Lock();
	fConstructionLocker = find_thread(NULL);

	fTopView = new BView(Bounds(), "_top_", B_FOLLOW_ALL_SIDES, 0);
	fTopView->fIsTopView = true;
	fTopView->_Attach(this);

	BPrivate::SurfaceOptions options;
	options.frame = fFrame;
	options.title = _DesktopTitle();
	options.name = fTitle;
	options.popup = BPrivate::is_popup(look, feel);
	options.modal = is_modal(feel);
	options.avoidFocus = (flags & B_AVOID_FOCUS) != 0;
	// The surface stays resizable while one direction is free. B_NOT_H_RESIZABLE alone leaves it
	// so; both directional flags together act like B_NOT_RESIZABLE.
	options.resizable = (flags & B_NOT_RESIZABLE) == 0
		&& (flags & (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE))
			!= (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE);
	// Two addresses: the first reaches the window itself; the second names no handler, so its
	// messages go to the looper's preferred handler, which _SetFocus keeps on the focus view.
	options.window = BMessenger(this, this);
	options.focus = BMessenger(NULL, this);
	options.mouseHistory = fMouseHistory;
	fSurface = BPrivate::Display::Current()->CreateSurface(options);

	// Done last, when the surface and the views are there for whoever finds the window in the
	// registry.
	BPrivate::WindowRegistry::Add(this, options.window);
}


void
BWindow::_ReleaseConstructionLock()
{
	// The lock belongs to the thread that made the window, so no other can give it back.
	// Forgetting the thread makes sure this happens once and does not undo a lock taken later.
	if (fConstructionLocker == find_thread(NULL) && IsLocked()) {
		fConstructionLocker = -1;
		Unlock();
	}
}


void
BWindow::_HandleMouse(BMessage* message)
{
	BPoint where;
	if (message->FindPoint("where", &where) != B_OK)
		return;
	const uint32 buttons = uint32(message->FindInt32("buttons"));
	// A move or release that a view already took with GetMouse is not
	// seen again.
	int64 serial = 0;
	// Messages without a serial number are delivered. The buttons and the end of tracking are
	// recorded either way, as they describe the mouse and not the delivery.
	bool deliver = true;
	if (message->FindInt64("be:serial", &serial) == B_OK)
		deliver = fMouseHistory->Dispatching(serial);
	fLastButtons = buttons;

	BView* under = FindView(where);
	switch (message->what) {
		case B_MOUSE_DOWN:
			if (deliver && under != NULL) {
				// From window to screen to view coordinates, which works however deep the view is
				// nested. The message is changed as well, so a hook that reads the current message
				// finds the same point as its argument.
				const BPoint local = under->ConvertFromScreen(
					ConvertToScreen(where));
				message->ReplacePoint("where", local);
				under->MouseDown(local);
			}
			break;

		case B_MOUSE_MOVED:
			if (deliver)
				_MouseMoved(message, where, under);
			break;

		case B_MOUSE_UP:
		{
			// While a view tracks the mouse it gets the release even if the pointer has left it;
			// otherwise the view under the pointer does.
			BView* target = fMouseView != NULL ? fMouseView : under;
			if (deliver && target != NULL) {
				const BPoint local = target->ConvertFromScreen(
					ConvertToScreen(where));
				message->ReplacePoint("where", local);
				target->MouseUp(local);
			}
			// Tracking ends with the last button. If two are down and one is let go, buttons is
			// not yet 0 and the view keeps tracking. The pointer is tested again because the
			// MouseUp hook may have removed the view, and _ViewDetached then clears it.
			if (buttons == 0 && fMouseView != NULL) {
				// The mask asked for in MouseDown lasts until the release.
				fMouseView->fEventMask = 0;
				fMouseView = NULL;
			}
			break;
		}
	}
}


void
BWindow::_MouseMoved(BMessage* message, BPoint where, BView* under)
{
	auto tell = [&](BView* view, uint32 transit) {
		const BPoint local = view->ConvertFromScreen(ConvertToScreen(where));
		message->ReplacePoint("where", local);
		view->MouseMoved(local, transit, NULL);
	};

	if (fMouseView != NULL) {
		// The tracking view hears of every move, inside or not.
		BView* tracking = fMouseView;
		// Only the tracking view itself counts as inside; over one of its children the pointer is
		// outside. Going in, staying, leaving and staying out give entered, inside, exited and
		// outside in turn.
		const bool inside = under == tracking;
		const bool wasInside = fLastMouseMoved == tracking;
		fLastMouseMoved = inside ? tracking : NULL;
		if (inside)
			tell(tracking, wasInside ? B_INSIDE_VIEW : B_ENTERED_VIEW);
		else
			tell(tracking, wasInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
		return;
	}

	if (under != fLastMouseMoved) {
		BView* left = fLastMouseMoved;
		// Stored before the hooks run, so that _ViewDetached can clear it if a hook removes the
		// view. Going from one view to another tells the first it was left, then the second it was
		// entered; the next move there is B_INSIDE_VIEW.
		fLastMouseMoved = under;
		if (left != NULL)
			tell(left, B_EXITED_VIEW);
		// The exit hook may have taken the view away.
		if (under != NULL && under == fLastMouseMoved)
			tell(under, B_ENTERED_VIEW);
	} else if (under != NULL)
		tell(under, B_INSIDE_VIEW);
}


void
BWindow::_HandleKeyDown(BMessage* message, BHandler* target)
{
	const int32 rawChar = message->FindInt32("raw_char");
	const uint32 modifiers = uint32(message->FindInt32("modifiers"));
	const char* bytes = NULL;
	if (message->FindString("bytes", &bytes) != B_OK)
		bytes = "";
	const int32 length = int32(std::strlen(bytes));
	BView* view = dynamic_cast<BView*>(target);
	// A view that is no longer in this window is not given keys as a view; it is treated like any
	// other handler below.
	if (view != NULL && view->Window() != this)
		view = NULL;

	// Shortcuts come before navigation and the default button. A Command key that no shortcut
	// takes goes on as an ordinary key.
	if ((modifiers & B_COMMAND_KEY) != 0 && _HandleShortcut(message))
		return;

	// Tab moves the focus and does not reach the focus view's KeyDown; with Option, or with
	// Command and no shortcut for it, it does. Shift goes backward and Control jumps between
	// groups.
	if (rawChar == B_TAB && (modifiers & (B_COMMAND_KEY | B_OPTION_KEY)) == 0) {
		const bool control = (modifiers & B_CONTROL_KEY) != 0;
		// Control+Tab that a filter sent to the window is the window's.
		if (!control || view != NULL) {
			_Navigate(fFocus, (modifiers & B_SHIFT_KEY) != 0, control);
			return;
		}
	}

	if (view != NULL) {
		// Enter in a text field, say, presses the default button. A focused button keeps its own
		// Enter, so the user presses what has the focus.
		if (rawChar == B_ENTER && fDefaultButton != NULL
			&& fDefaultButton->IsEnabled() && view != fDefaultButton
			&& dynamic_cast<BButton*>(view) == NULL) {
			fDefaultButton->KeyDown(bytes, length);
			return;
		}
		view->KeyDown(bytes, length);
		return;
	}
	if (target != NULL)
		target->MessageReceived(message);
}


bool
BWindow::_HandleShortcut(BMessage* message)
{
	int32 rawChar = message->FindInt32("raw_char");
	// Without a raw character the first byte of the text stands in. The cast to uint8 keeps bytes
	// above 127 from turning negative before tolower.
	if (rawChar == 0) {
		const char* bytes = NULL;
		if (message->FindString("bytes", &bytes) == B_OK)
			rawChar = uint8(bytes[0]);
	}
	const uint32 key = uint32(std::tolower(rawChar));
	const uint32 modifiers = uint32(message->FindInt32("modifiers"))
		& kShortcutModifiers;

	// The window's own table comes first, then the shortcut targets, then the editing commands, so
	// an application can replace Command+C with a shortcut of its own. Modifiers must match
	// exactly.
	for (auto it = fShortcuts.rbegin(); it != fShortcuts.rend(); ++it) {
		const Shortcut& shortcut = **it;
		if (shortcut.key != key || shortcut.modifiers != modifiers)
			continue;
		// The stored message is a pattern for every press, so a copy is sent.
		BMessage copy(shortcut.message);
		if (shortcut.target == NULL || shortcut.target->Looper() == this)
			PostMessage(&copy, shortcut.target != NULL ? shortcut.target : this);
		else
			BMessenger(shortcut.target).SendMessage(&copy);
		return true;
	}

	// By index: a target may remove itself.
	for (size_t i = 0; i < fShortcutTargets.size(); i++) {
		if (fShortcutTargets[i]->ShortcutPressed(key, modifiers))
			return true;
	}

	// The editing commands every window knows, for its focus view.
	if (modifiers == B_COMMAND_KEY && fFocus != NULL) {
		uint32 command = 0;
		switch (key) {
			case 'x':
				command = B_CUT;
				break;
			case 'c':
				command = B_COPY;
				break;
			case 'v':
				command = B_PASTE;
				break;
			case 'a':
				command = B_SELECT_ALL;
				break;
		}
		if (command != 0) {
			// At once, not queued: the keys typed after it must find the
			// command done (a copy before the caret moves on).
			BMessage edit(command);
			DispatchMessage(&edit, fFocus);
			return true;
		}
	}
	return false;
}


bool
BWindow::_Navigate(BView* from, bool backward, bool jump)
{
	std::vector<BView*> views;
	// The order of this list is the order of navigation: a parent, then its children, then the
	// parent's next sibling.
	collect_views(fTopView, views);

	// Tab visits the navigable views; Control+Tab the first navigable
	// view of each jump group (a B_NAVIGABLE_JUMP view and all below it).
	std::vector<BView*> candidates;
	std::vector<BView*> groups;
	for (BView* view : views) {
		if (!jump) {
			if (is_navigable(view))
				candidates.push_back(view);
			continue;
		}
		if ((view->Flags() & B_NAVIGABLE_JUMP) == 0 || view->IsHidden(NULL))
			continue;
		// The first match in tree order stands for the group. A group with no view to stop at adds
		// nothing, and both lists grow together, so an index into one fits the other.
		for (BView* inner : views) {
			if (is_inside(inner, view) && is_navigable(inner)) {
				candidates.push_back(inner);
				groups.push_back(view);
				break;
			}
		}
	}
	if (candidates.empty())
		return false;

	// Where navigation starts from: the focus view, or in jump mode the
	// group that holds it.
	int32 current = -1;
	for (size_t i = 0; i < candidates.size(); i++) {
		const bool here = jump ? is_inside(from, groups[i])
			: candidates[i] == from;
		if (here) {
			current = int32(i);
			break;
		}
	}
	if (current < 0 && !jump && from != NULL) {
		// The focus view itself is not navigable: go on from its place in
		// the tree.
		auto place = std::find(views.begin(), views.end(), from);
		for (size_t i = 0; i < candidates.size() && place != views.end();
				i++) {
			auto at = std::find(views.begin(), views.end(), candidates[i]);
			if (at > place) {
				candidates[i]->MakeFocus(true);
				return true;
			}
		}
	}

	const int32 count = int32(candidates.size());
	int32 next;
	// With no start, begin at the first candidate, or the last when going backward. Otherwise wrap
	// around: of three, backward from 0 is (0 + 2) % 3 = 2 and forward from 2 is (2 + 1) % 3 = 0.
	// Adding count - 1 avoids a negative remainder.
	if (current < 0)
		next = backward ? count - 1 : 0;
	else
		next = (current + (backward ? count - 1 : 1)) % count;
	candidates[size_t(next)]->MakeFocus(true);
	return true;
}


void
BWindow::_HandleActivation(bool active)
{
	// Repeated messages are dropped, so the hooks run once for each change, the window's before
	// those of its views.
	if (active == fActive)
		return;
	fActive = active;
	WindowActivated(active);
	tell_activated(fTopView, active);
}


void
BWindow::_HandleSync(BMessage* message)
{
	// Draws what is pending before answering. An update message still in the queue keeps
	// fUpdatePosted set, so the reply says not idle until that message has been handled too.
	UpdateIfNeeded();
	BMessage reply(B_REPLY);
	reply.AddBool("idle", !IsMessageWaiting() && !fUpdatePosted
		&& !fInvalid.IsValid());
	message->SendReply(&reply);
}


void
BWindow::_SetFocus(BView* view)
{
	fFocus = view;
	// The preferred handler follows the focus, so keys sent to the focus messenger reach this view
	// without the sender knowing it.
	SetPreferredHandler(view);
}


// Drops each pointer the window holds to the view, as they are not owned and would outlive it. It
// must run while the view is still whole, since the dynamic_cast below needs its full type.
void
BWindow::_ViewDetached(BView* view)
{
	if (fFocus == view)
		_SetFocus(NULL);
	if (fMouseView == view)
		fMouseView = NULL;
	if (fLastMouseMoved == view)
		fLastMouseMoved = NULL;
	if (fDefaultButton == view)
		fDefaultButton = NULL;
	BPrivate::ShortcutTarget* target
		= dynamic_cast<BPrivate::ShortcutTarget*>(view);
	if (target != NULL)
		_RemoveShortcutTarget(target);
}


void
BWindow::_Invalidate(BRect windowRect)
{
	windowRect = rounded(windowRect) & Bounds();
	if (!windowRect.IsValid())
		return;
	// One rectangle around everything invalid: (0, 0, 10, 10) and (90, 90, 100, 100) become (0, 0,
	// 100, 100). More may be redrawn than needed, but one update message serves them all.
	fInvalid = fInvalid.IsValid() ? (fInvalid | windowRect) : windowRect;
	if (!fUpdatePosted && fUpdatesDisabled == 0)
		_PostUpdate();
}


void
BWindow::_PostUpdate()
{
	BMessage update(kUpdateMessage);
	// If the queue refuses the message this stays false, and DispatchMessage then updates directly
	// after the current message.
	fUpdatePosted = PostMessage(&update, this) == B_OK;
}


void
BWindow::_Update()
{
	// Returning here leaves fInvalid as it is, so the area is drawn once updates are possible
	// again.
	if (fUpdatesDisabled > 0 || fBuffer->Context() == NULL)
		return;
	// Clipped again, because the window may have become smaller since the area was gathered.
	const BRect dirty = fInvalid & Bounds();
	// Emptied before the views draw, so what they invalidate while drawing is kept for the next
	// update and not wiped afterwards.
	fInvalid = BRect();
	if (!dirty.IsValid())
		return;
	fInUpdate = true;
	fUpdateRect = dirty;
	fTopView->_Draw(dirty);
	fInUpdate = false;
	// Takes along earlier drawing not yet on screen, so one call to the display covers both.
	_Present(fUnpresented.IsValid() ? (dirty | fUnpresented) : dirty);
}


void
BWindow::_Present(BRect windowRect)
{
	// Nothing is lost by this, as callers pass a rectangle that covers fUnpresented. Some pass the
	// member itself, so the parameter must stay a copy: through a reference, this line would empty
	// it.
	fUnpresented = BRect();
	if (!windowRect.IsValid())
		return;
	BPrivate::Display::Current()->Present(fSurface, fBuffer->Image(),
		windowRect);
}


void
BWindow::_Drawn(BRect windowRect)
{
	// Gathers drawing that is in the buffer but not on screen, as one enclosing rectangle, until
	// the next _Present.
	fUnpresented = fUnpresented.IsValid() ? (fUnpresented | windowRect)
		: windowRect;
}


void
BWindow::_ResizeContent(float width, float height)
{
	// The changes are taken before the frame is overwritten. Going from 300 to 400 wide gives dh =
	// 100, which each child of the top view receives to follow by its resizing mode.
	const float dh = width - fFrame.Width();
	const float dv = height - fFrame.Height();
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	fBuffer->SetSize(fFrame.IntegerWidth() + 1, fFrame.IntegerHeight() + 1,
		BPrivate::Display::Current()->Scale());
	BPrivate::Display::Current()->SetFrame(fSurface, fFrame);
	fTopView->fFrame = Bounds();
	for (int32 i = 0; i < fTopView->CountChildren(); i++)
		fTopView->ChildAt(i)->_ParentResized(dh, dv);
	// The buffer has a new size, so the whole window is drawn again, not just the strip that was
	// added.
	_Invalidate(Bounds());
}
