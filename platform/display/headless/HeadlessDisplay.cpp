/*
 * Simulates a desktop in memory: callers play the user through the mouse, keyboard and drop
 * methods, and the windows are sent the messages that follow. fStack decides order, activation and
 * input targets, while fSurfaces holds the options, titles and pixels under the same ids; both
 * change under fLock. A method that has something to tell the windows gathers Post entries while
 * it holds the lock and passes them to _Send after releasing it. Creating, destroying, showing,
 * hiding, reframing or retitling a surface also wakes WaitForWindows through fChanged.
 */
#include "HeadlessDisplay.h"

#include <algorithm>
#include <string>

#include <AppDefs.h>
#include <Errors.h>
#include <Looper.h>
#include <OS.h>

#include "InputMessage.h"

namespace BPrivate {

struct HeadlessDisplay::Surface {
	surface_id			id = 0;
	SurfaceOptions		options;
	BRect				frame;
	std::string			title;
	// The window's own title, where the desktop is shown another.
	std::string			name;
	// Set by the first SetVisible that shows the surface and not cleared by hiding it, so a window
	// hidden again can be told from one never shown.
	bool				everShown = false;
	SurfaceImage		image;
};


// One message with its receiver, built under fLock and sent after it is released. It holds its own
// messenger, so sending needs no look at the surface, which may be gone by then.
struct HeadlessDisplay::Post {
	BMessenger	target;
	BMessage	message;
};


HeadlessDisplay::HeadlessDisplay() = default;


HeadlessDisplay::~HeadlessDisplay() = default;


HeadlessDisplay*
HeadlessDisplay::Get()
{
	// The cast gives null when the current display is of another class.
	return dynamic_cast<HeadlessDisplay*>(Display::CurrentOr(&Make));
}


std::unique_ptr<Display>
HeadlessDisplay::Make()
{
	return std::make_unique<HeadlessDisplay>();
}


// #pragma mark - Display


surface_id
HeadlessDisplay::CreateSurface(const SurfaceOptions& options)
{
	std::lock_guard<std::mutex> lock(fLock);
	auto surface = std::make_unique<Surface>();
	surface->id = fNextID++;
	surface->options = options;
	surface->frame = options.frame;
	surface->title = options.title;
	surface->name = options.name;
	// The scale has to be in place before Fit, which sizes the image in pixels from a frame given
	// in units.
	surface->image.SetScale(fScale);
	surface->image.Fit(options.frame);
	const surface_id id = surface->id;
	fSurfaces[id] = std::move(surface);
	// The stack adds it hidden and reports no changes, so nothing is posted here.
	fStack.Add(id, { options.popup, options.modal, options.avoidFocus },
		options.frame);
	fChanged.notify_all();
	return id;
}


void
HeadlessDisplay::DestroySurface(surface_id id)
{
	std::vector<Post> posts;
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (_Find(id) == nullptr)
			return;
		WindowStack::Changes changes;
		fStack.Remove(id, &changes);
		// Erased before _Tell runs, so a change that names this surface finds nothing and is
		// skipped; only the surfaces that remain are told, such as one that activation passed to.
		fSurfaces.erase(id);
		_Tell(changes, posts);
		fChanged.notify_all();
	}
	_Send(posts);
}


void
HeadlessDisplay::SetVisible(surface_id id, bool visible)
{
	std::vector<Post> posts;
	{
		std::lock_guard<std::mutex> lock(fLock);
		Surface* surface = _Find(id);
		// Showing a surface that is already visible does nothing, so it neither raises nor
		// activates it again; Activate is the call for that.
		if (surface == nullptr || fStack.IsVisible(id) == visible)
			return;
		WindowStack::Changes changes;
		if (visible) {
			surface->everShown = true;
			fStack.Show(id, &changes);
		} else
			fStack.Hide(id, &changes);
		_Tell(changes, posts);
		fChanged.notify_all();
	}
	_Send(posts);
}


void
HeadlessDisplay::SetFrame(surface_id id, BRect frame)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (Surface* surface = _Find(id)) {
		surface->frame = frame;
		surface->image.Fit(frame);
		// The frame is kept in three places: here for window coordinates, in the image for its
		// size and in the stack for hit testing. They must change together, or presses would land
		// by the old frame.
		fStack.SetFrame(id, frame);
		fChanged.notify_all();
	}
}


void
HeadlessDisplay::SetTitle(surface_id id, const char* title)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (Surface* surface = _Find(id)) {
		// A null title counts as an empty one. The window's own name stays as it was at creation.
		surface->title = title != nullptr ? title : "";
		fChanged.notify_all();
	}
}


void
HeadlessDisplay::Activate(surface_id id)
{
	std::vector<Post> posts;
	{
		std::lock_guard<std::mutex> lock(fLock);
		WindowStack::Changes changes;
		fStack.Activate(id, &changes);
		_Tell(changes, posts);
	}
	_Send(posts);
}


void
HeadlessDisplay::Present(surface_id id, const FrameImage& image, BRect dirty)
{
	// Pixels are no part of WindowState, so no waiter is woken.
	std::lock_guard<std::mutex> lock(fLock);
	if (Surface* surface = _Find(id))
		surface->image.Copy(image, dirty);
}


void
HeadlessDisplay::SetPointerCapture(surface_id id)
{
	std::lock_guard<std::mutex> lock(fLock);
	fStack.SetCapture(id);
}


BRect
HeadlessDisplay::ScreenFrame()
{
	std::lock_guard<std::mutex> lock(fLock);
	// BRect's edges are inclusive: a width of 800 gives a right edge of 799.
	return BRect(0, 0, fScreenWidth - 1, fScreenHeight - 1);
}


int32
HeadlessDisplay::Scale()
{
	std::lock_guard<std::mutex> lock(fLock);
	return fScale;
}


uint32
HeadlessDisplay::Modifiers()
{
	std::lock_guard<std::mutex> lock(fLock);
	return fModifiers;
}


void
HeadlessDisplay::GetPointer(BPoint* where, uint32* buttons)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (where != nullptr)
		*where = fPointer;
	if (buttons != nullptr)
		*buttons = fStack.Buttons();
}


status_t
HeadlessDisplay::SetClipboard(const BMessage& data)
{
	std::lock_guard<std::mutex> lock(fLock);
	fClipboard = data;
	return B_OK;
}


status_t
HeadlessDisplay::GetClipboard(BMessage* data)
{
	if (data == nullptr)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(fLock);
	*data = fClipboard;
	return B_OK;
}


status_t
HeadlessDisplay::SetPrimarySelection(const std::string& text)
{
	std::lock_guard<std::mutex> lock(fLock);
	fPrimarySelection = text;
	return B_OK;
}


status_t
HeadlessDisplay::GetPrimarySelection(std::string* text)
{
	if (text == nullptr)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(fLock);
	*text = fPrimarySelection;
	return B_OK;
}


// #pragma mark - The screen and the keyboard state


void
HeadlessDisplay::SetScreenSize(int32 width, int32 height)
{
	std::lock_guard<std::mutex> lock(fLock);
	// At least one pixel each way keeps ScreenFrame valid; a size of 1 gives an edge of 0.
	fScreenWidth = std::max<int32>(1, width);
	fScreenHeight = std::max<int32>(1, height);
}


status_t
HeadlessDisplay::SetScale(int32 scale)
{
	if (scale < 1)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(fLock);
	// A surface takes over fScale when it is created, so a later change would leave its image at a
	// different scale from the display's.
	if (!fSurfaces.empty())
		return B_NOT_ALLOWED;
	fScale = scale;
	return B_OK;
}


void
HeadlessDisplay::HoldModifiers(uint32 modifiers)
{
	std::lock_guard<std::mutex> lock(fLock);
	fModifiers = modifiers;
}


// #pragma mark - The mouse


void
HeadlessDisplay::MouseDown(BPoint where, uint32 buttons, int32 clicks,
	uint32 modifiers)
{
	std::vector<Post> posts;
	{
		std::lock_guard<std::mutex> lock(fLock);
		// A real pointer gets to the place of the press first.
		if (where != fPointer)
			_MovePointer(where, _EventModifiers(modifiers), posts);
		// kCountClicks asks for the count to be worked out from the place, button and time of the
		// press; another value is passed on as given.
		if (clicks == kCountClicks)
			clicks = fClicks.Press(where, buttons, system_time());
		WindowStack::Changes changes;
		Surface* target = _Find(fStack.Press(fStack.SurfaceAt(where),
			buttons, &changes));
		// Activation is queued ahead of the press, so a window that the press activates hears of
		// that first.
		_Tell(changes, posts);
		if (target != nullptr) {
			_MouseMessage(target, B_MOUSE_DOWN, where, clicks,
				_EventModifiers(modifiers), posts);
		}
	}
	_Send(posts);
}


void
HeadlessDisplay::MouseMove(BPoint where, uint32 modifiers)
{
	std::vector<Post> posts;
	{
		std::lock_guard<std::mutex> lock(fLock);
		_MovePointer(where, _EventModifiers(modifiers), posts);
	}
	_Send(posts);
}


void
HeadlessDisplay::MouseUp(BPoint where, uint32 buttons, uint32 modifiers)
{
	std::vector<Post> posts;
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (where != fPointer)
			_MovePointer(where, _EventModifiers(modifiers), posts);
		// Release comes before the message is built, because _MouseMessage reads the buttons from
		// the stack and B_MOUSE_UP must carry those still held.
		Surface* target = _Find(fStack.Release(fStack.SurfaceAt(where),
			buttons));
		if (target != nullptr) {
			_MouseMessage(target, B_MOUSE_UP, where, 0,
				_EventModifiers(modifiers), posts);
		}
	}
	_Send(posts);
}


void
HeadlessDisplay::TurnWheel(BPoint where, float dx, float dy,
	uint32 modifiers)
{
	std::vector<Post> posts;
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (where != fPointer)
			_MovePointer(where, _EventModifiers(modifiers), posts);
		Surface* target = _Find(fStack.WheelTarget(fStack.SurfaceAt(where)));
		if (target != nullptr) {
			posts.push_back({ target->options.window, InputMessage::Wheel(dx,
				dy, _EventModifiers(modifiers), system_time()) });
		}
	}
	_Send(posts);
}


// #pragma mark - The keyboard


void
HeadlessDisplay::KeyDown(const KeyEvent& event)
{
	_Key(B_KEY_DOWN, event);
}


void
HeadlessDisplay::KeyUp(const KeyEvent& event)
{
	_Key(B_KEY_UP, event);
}


// #pragma mark - Other programs and the window manager


void
HeadlessDisplay::DropFiles(BPoint where, const std::vector<entry_ref>& refs)
{
	std::vector<Post> posts;
	{
		std::lock_guard<std::mutex> lock(fLock);
		// Only the stored position changes; unlike the mouse methods, a drop posts no
		// B_MOUSE_MOVED. The point also stays in screen coordinates, as InputMessage::Drop
		// expects.
		fPointer = where;
		Surface* target = _Find(fStack.DropTarget(fStack.SurfaceAt(where)));
		if (target == nullptr)
			return;
		posts.push_back({ target->options.window,
			InputMessage::Drop(refs, where) });
	}
	_Send(posts);
}


void
HeadlessDisplay::CloseWindow(BLooper* window)
{
	std::vector<Post> posts;
	{
		std::lock_guard<std::mutex> lock(fLock);
		Surface* surface = _FindByLooper(window);
		if (surface == nullptr)
			return;
		Post post;
		post.target = surface->options.window;
		// This only asks the window to quit. Its surface stays until DestroySurface is called.
		post.message.what = B_QUIT_REQUESTED;
		posts.push_back(std::move(post));
	}
	_Send(posts);
}


void
HeadlessDisplay::ActivateWorkspace(int32 workspace, bool active)
{
	std::vector<Post> posts;
	{
		std::lock_guard<std::mutex> lock(fLock);
		for (auto& [id, surface] : fSurfaces) {
			if (surface->options.popup)
				continue;
			Post post;
			post.target = surface->options.window;
			post.message.what = B_WORKSPACE_ACTIVATED;
			post.message.AddInt64("when", system_time());
			post.message.AddInt32("workspace", workspace);
			post.message.AddBool("active", active);
			posts.push_back(std::move(post));
		}
	}
	_Send(posts);
}


// #pragma mark - What the windows are


std::vector<HeadlessDisplay::WindowState>
HeadlessDisplay::Windows()
{
	std::lock_guard<std::mutex> lock(fLock);
	return _Windows();
}


surface_id
HeadlessDisplay::SurfaceAt(BPoint where)
{
	std::lock_guard<std::mutex> lock(fLock);
	return fStack.SurfaceAt(where);
}


bool
HeadlessDisplay::ReadImage(surface_id id,
	const std::function<void(const SurfaceImage& image)>& read)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _Find(id);
	if (surface == nullptr)
		return false;
	// The callback runs with fLock held, so the image can't change under it. It must not call the
	// display's locking methods, since std::mutex is not recursive and the thread would block
	// itself, nor keep the reference after it returns.
	read(surface->image);
	return true;
}


bool
HeadlessDisplay::WaitForWindows(const std::function<bool(
	const std::vector<WindowState>& windows)>& condition, bigtime_t timeout)
{
	std::unique_lock<std::mutex> lock(fLock);
	// The condition is tested at once, after each wake-up and a last time at the timeout, and that
	// last result is returned. It also runs with fLock held, so it should use the list it is given
	// rather than call Windows().
	return fChanged.wait_for(lock, std::chrono::microseconds(timeout),
		[&]() { return condition(_Windows()); });
}


// #pragma mark - private


std::vector<HeadlessDisplay::WindowState>
HeadlessDisplay::_Windows()
{
	// Needs fLock held by the caller. The list runs from the topmost surface down, hidden ones
	// included.
	std::vector<WindowState> windows;
	for (surface_id id : fStack.Order()) {
		// Not checked for null: surfaces enter and leave fStack and fSurfaces under one hold of
		// the lock, so an id in the order has its surface.
		Surface* surface = _Find(id);
		WindowState state;
		state.id = id;
		state.looper = _LooperOf(*surface);
		state.messenger = surface->options.window;
		state.frame = surface->frame;
		state.title = surface->title;
		state.name = surface->name;
		state.visible = fStack.IsVisible(id);
		state.popup = surface->options.popup;
		state.active = id == fStack.Active();
		state.everShown = surface->everShown;
		windows.push_back(std::move(state));
	}
	return windows;
}



HeadlessDisplay::Surface*
HeadlessDisplay::_Find(surface_id id)
{
	auto found = fSurfaces.find(id);
	return found != fSurfaces.end() ? found->second.get() : nullptr;
}


HeadlessDisplay::Surface*
HeadlessDisplay::_FindByLooper(BLooper* looper)
{
	// Without this test, null would match the first surface whose messenger yields no looper.
	if (looper == nullptr)
		return nullptr;
	for (surface_id id : fStack.Order()) {
		Surface* surface = _Find(id);
		if (_LooperOf(*surface) == looper)
			return surface;
	}
	return nullptr;
}


void
HeadlessDisplay::_Tell(const WindowStack::Changes& changes,
	std::vector<Post>& posts)
{
	// The desktop's own order and focus are the stack's; only the windows
	// hear of anything.
	for (const WindowStack::Change& change : changes) {
		const bool activated = change.what == WindowStack::Change::kActivated;
		// Raise and focus changes have no message for a window, so they are dropped here.
		if (!activated && change.what != WindowStack::Change::kDeactivated)
			continue;
		if (Surface* surface = _Find(change.id)) {
			posts.push_back({ surface->options.window,
				InputMessage::Activation(activated, system_time()) });
		}
	}
}


void
HeadlessDisplay::_MovePointer(BPoint where, uint32 modifiers,
	std::vector<Post>& posts)
{
	fPointer = where;
	surface_id left = 0;
	// Move both picks the receiver and reports the surface left behind, so it must run once for
	// each pointer move.
	Surface* target = _Find(fStack.Move(fStack.SurfaceAt(where), &left));
	// The window the pointer left hears of it once more, so that its views
	// see the pointer go.
	if (Surface* former = _Find(left))
		_MouseMessage(former, B_MOUSE_MOVED, where, 0, modifiers, posts);
	if (target != nullptr)
		_MouseMessage(target, B_MOUSE_MOVED, where, 0, modifiers, posts);
}


uint32
HeadlessDisplay::_EventModifiers(uint32 modifiers) const
{
	// Modifiers given with an event apply to that event alone and leave the held ones as they are.
	return modifiers == kHeldModifiers ? fModifiers : modifiers;
}


void
HeadlessDisplay::_MouseMessage(Surface* surface, uint32 what, BPoint where,
	int32 clicks, uint32 modifiers, std::vector<Post>& posts)
{
	// The point becomes relative to the window: (130, 75) on a frame starting at (100, 50) is sent
	// as (30, 25). Buttons come from the stack, so callers update it first. Building the message
	// also records it in the window's mouse history, if it has one, which has to happen before it
	// is posted.
	posts.push_back({ surface->options.window, InputMessage::Mouse(what,
		where - surface->frame.LeftTop(), fStack.Buttons(), clicks,
		modifiers, system_time(), surface->options.mouseHistory.get()) });
}


void
HeadlessDisplay::_Key(uint32 what, const KeyEvent& event)
{
	std::vector<Post> posts;
	{
		std::lock_guard<std::mutex> lock(fLock);
		Surface* target = _Find(fStack.KeyTarget());
		if (target == nullptr)
			return;
		// Keys are sent to the surface's focus messenger, while mouse, wheel and drop messages go
		// to its window messenger.
		posts.push_back({ target->options.focus, InputMessage::Key(what,
			event.key, event.rawChar, event.bytes,
			_EventModifiers(event.modifiers), system_time()) });
	}
	_Send(posts);
}


void
HeadlessDisplay::_Send(std::vector<Post>& posts)
{
	// Outside the display's lock: a full queue may make the sender wait.
	for (Post& post : posts)
		post.target.SendMessage(&post.message);
}


BLooper*
HeadlessDisplay::_LooperOf(const Surface& surface)
{
	BLooper* looper = nullptr;
	surface.options.window.Target(&looper);
	return looper;
}

}	// namespace BPrivate
