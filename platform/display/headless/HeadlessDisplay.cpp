#include "HeadlessDisplay.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include <cairo.h>

#include <AppDefs.h>
#include <Errors.h>
#include <Looper.h>
#include <OS.h>
#include <UTF8.h>

#include "InputMessage.h"
#include "KeyMap.h"
#include "SurfaceImage.h"

namespace BPrivate {

namespace {

// How long a sync round trip may take before the window counts as stuck
// (a test then fails instead of hanging).
constexpr bigtime_t kSyncTimeout = 20000000;
// Enough rounds for any chain of messages a window posts to itself.
constexpr int32 kMaxSyncRounds = 1000;

const uint32 kDesktopRGB = 0x336698;


status_t
write_png(const std::vector<uint32>& pixels, int32 width, int32 height,
	const char* path)
{
	if (path == nullptr || width <= 0 || height <= 0)
		return B_BAD_VALUE;
	// cairo reads the pixels in place; it never writes them here.
	cairo_surface_t* surface = cairo_image_surface_create_for_data(
		(unsigned char*)pixels.data(), CAIRO_FORMAT_RGB24, width, height,
		width * 4);
	// Written beside the file and renamed into place, so that a reader
	// (or another writer of the same name) never sees half an image.
	const std::string partial = std::string(path) + ".part-"
		+ std::to_string(getpid()) + "-" + std::to_string(find_thread(NULL));
	cairo_status_t status = cairo_surface_write_to_png(surface,
		partial.c_str());
	cairo_surface_destroy(surface);
	if (status == CAIRO_STATUS_SUCCESS
		&& std::rename(partial.c_str(), path) == 0) {
		return B_OK;
	}
	const int renameError = errno;
	std::remove(partial.c_str());
	if (status == CAIRO_STATUS_SUCCESS)
		return be_status_from_errno(renameError);
	return status == CAIRO_STATUS_WRITE_ERROR ? B_IO_ERROR : B_ERROR;
}

}	// namespace


struct HeadlessDisplay::Surface {
	surface_id			id = 0;
	SurfaceOptions		options;
	BRect				frame;
	std::string			title;
	// The window's own title, where the desktop is shown another.
	std::string			name;
	bool				everShown = false;
	SurfaceImage		image;
};


struct HeadlessDisplay::Post {
	BMessenger	target;
	BMessage	message;
};


HeadlessDisplay::HeadlessDisplay() = default;


HeadlessDisplay::~HeadlessDisplay() = default;


HeadlessDisplay*
HeadlessDisplay::Get()
{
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
	surface->image.SetScale(fScale);
	surface->image.Fit(options.frame);
	const surface_id id = surface->id;
	fSurfaces[id] = std::move(surface);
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
		fStack.SetFrame(id, frame);
		fChanged.notify_all();
	}
}


void
HeadlessDisplay::SetTitle(surface_id id, const char* title)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (Surface* surface = _Find(id)) {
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
	fScreenWidth = std::max<int32>(1, width);
	fScreenHeight = std::max<int32>(1, height);
}


status_t
HeadlessDisplay::SetScale(int32 scale)
{
	if (scale < 1)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(fLock);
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
		if (clicks == kCountClicks)
			clicks = fClicks.Press(where, buttons, system_time());
		WindowStack::Changes changes;
		Surface* target = _Find(fStack.Press(fStack.SurfaceAt(where),
			buttons, &changes));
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


void
HeadlessDisplay::Click(BPoint where, uint32 buttons, int32 clicks,
	uint32 modifiers)
{
	MouseDown(where, buttons, clicks, modifiers);
	MouseUp(where, buttons, modifiers);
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


void
HeadlessDisplay::TypeKey(const KeyEvent& event)
{
	KeyDown(event);
	KeyUp(event);
}


bool
HeadlessDisplay::TypeChar(char c, uint32 modifiers)
{
	int32 key = 0;
	char rawChar = 0;
	bool shifted = false;
	if (!KeyMap::KeyFor(c, &key, &rawChar, &shifted))
		return false;

	KeyEvent event;
	event.key = key;
	event.rawChar = uint8(rawChar);
	{
		std::lock_guard<std::mutex> lock(fLock);
		event.modifiers = _EventModifiers(modifiers);
	}
	if (shifted)
		event.modifiers |= B_SHIFT_KEY;

	char typed = c;
	const bool letter = std::isalpha(uint8(rawChar)) != 0;
	if (letter && (event.modifiers & B_CONTROL_KEY) != 0)
		typed = char(rawChar - 'a' + 1);
	else if (letter && (event.modifiers & B_SHIFT_KEY) != 0)
		typed = char(std::toupper(uint8(rawChar)));
	event.bytes.assign(1, typed);
	TypeKey(event);
	return true;
}


bool
HeadlessDisplay::TypeText(const char* text, uint32 modifiers)
{
	if (text == nullptr)
		return false;
	for (const char* c = text; *c != '\0'; c++) {
		if (!TypeChar(*c, modifiers))
			return false;
	}
	return true;
}


void
HeadlessDisplay::TypeFunctionKey(int32 number, uint32 modifiers)
{
	KeyEvent event;
	event.key = kKeyF1 + std::clamp<int32>(number, 1, 12) - 1;
	event.rawChar = B_FUNCTION_KEY;
	event.bytes.assign(1, char(B_FUNCTION_KEY));
	event.modifiers = modifiers;
	TypeKey(event);
}


void
HeadlessDisplay::InputText(const char* utf8)
{
	if (utf8 == nullptr)
		return;
	while (*utf8 != '\0') {
		const int32 length = utf8_char_length(utf8);
		KeyEvent event;
		event.key = 0;
		event.rawChar = uint8(utf8[0]);
		event.bytes.assign(utf8, size_t(length));
		TypeKey(event);
		utf8 += length;
	}
}


// #pragma mark - Other programs and the window manager


void
HeadlessDisplay::DropFiles(BPoint where, const std::vector<entry_ref>& refs)
{
	std::vector<Post> posts;
	{
		std::lock_guard<std::mutex> lock(fLock);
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


// #pragma mark - Reading the windows


BLooper*
HeadlessDisplay::FindWindow(const char* title)
{
	if (title == nullptr)
		return nullptr;
	std::lock_guard<std::mutex> lock(fLock);
	BLooper* hidden = nullptr;
	for (surface_id id : fStack.Order()) {
		Surface* surface = _Find(id);
		if (surface->title != title)
			continue;
		BLooper* looper = _LooperOf(*surface);
		if (looper == nullptr)
			continue;
		if (fStack.IsVisible(id))
			return looper;
		if (hidden == nullptr)
			hidden = looper;
	}
	return hidden;
}


BLooper*
HeadlessDisplay::WaitForWindow(const char* title, bigtime_t timeout)
{
	if (title == nullptr)
		return nullptr;
	std::unique_lock<std::mutex> lock(fLock);
	BLooper* found = nullptr;
	auto appeared = [&]() {
		for (surface_id id : fStack.Order()) {
			Surface* surface = _Find(id);
			if (fStack.IsVisible(id)
				&& (surface->title == title || surface->name == title)) {
				found = _LooperOf(*surface);
				if (found != nullptr)
					return true;
			}
		}
		return false;
	};
	fChanged.wait_for(lock, std::chrono::microseconds(timeout), appeared);
	return found;
}


bool
HeadlessDisplay::WaitUntilIdle(BLooper* window)
{
	BMessenger messenger;
	{
		std::lock_guard<std::mutex> lock(fLock);
		Surface* surface = _FindByLooper(window);
		if (surface == nullptr)
			return false;
		messenger = surface->options.window;
	}
	for (int32 round = 0; round < kMaxSyncRounds; round++) {
		BMessage sync(kDisplaySyncMessage);
		BMessage reply;
		if (messenger.SendMessage(&sync, &reply, B_INFINITE_TIMEOUT,
				kSyncTimeout) != B_OK || reply.what != B_REPLY) {
			return false;
		}
		bool idle = true;
		reply.FindBool("idle", &idle);
		if (idle)
			return true;
	}
	return true;
}


void
HeadlessDisplay::WaitUntilAllIdle()
{
	std::vector<BLooper*> windows;
	{
		std::lock_guard<std::mutex> lock(fLock);
		for (auto& [id, surface] : fSurfaces) {
			if (!surface->everShown)
				continue;
			if (BLooper* looper = _LooperOf(*surface))
				windows.push_back(looper);
		}
	}
	for (BLooper* window : windows)
		WaitUntilIdle(window);
}


BLooper*
HeadlessDisplay::ActiveWindow()
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _Find(fStack.Active());
	return surface != nullptr ? _LooperOf(*surface) : nullptr;
}


bool
HeadlessDisplay::IsVisible(BLooper* window)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _FindByLooper(window);
	return surface != nullptr && fStack.IsVisible(surface->id);
}


BRect
HeadlessDisplay::FrameOf(BLooper* window)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _FindByLooper(window);
	return surface != nullptr ? surface->frame : BRect();
}


std::string
HeadlessDisplay::TitleOf(BLooper* window)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _FindByLooper(window);
	return surface != nullptr ? surface->title : std::string();
}


int32
HeadlessDisplay::CountVisibleWindows()
{
	std::lock_guard<std::mutex> lock(fLock);
	int32 count = 0;
	for (auto& [id, surface] : fSurfaces) {
		if (fStack.IsVisible(id) && !surface->options.popup)
			count++;
	}
	return count;
}


bool
HeadlessDisplay::PixelAt(BLooper* window, BPoint where, uint32* rgb)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _FindByLooper(window);
	return surface != nullptr
		&& surface->image.PixelAt(int32(where.x) * fScale,
			int32(where.y) * fScale, rgb);
}


bool
HeadlessDisplay::ScreenPixelAt(BPoint where, uint32* rgb)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (rgb == nullptr || where.x < 0 || where.y < 0
		|| where.x >= fScreenWidth || where.y >= fScreenHeight) {
		return false;
	}
	Surface* surface = _Find(fStack.SurfaceAt(where));
	if (surface == nullptr) {
		*rgb = kDesktopRGB;
		return true;
	}
	return surface->image.PixelAt(
		int32(where.x - surface->frame.left) * fScale,
		int32(where.y - surface->frame.top) * fScale, rgb);
}


bool
HeadlessDisplay::ImagePixelAt(BLooper* window, int32 x, int32 y, uint32* rgb)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _FindByLooper(window);
	return surface != nullptr && surface->image.PixelAt(x, y, rgb);
}


status_t
HeadlessDisplay::SaveWindowPNG(BLooper* window, const char* path)
{
	std::vector<uint32> pixels;
	int32 width = 0;
	int32 height = 0;
	{
		std::lock_guard<std::mutex> lock(fLock);
		Surface* surface = _FindByLooper(window);
		if (surface == nullptr)
			return B_BAD_VALUE;
		const SurfaceImage& image = surface->image;
		pixels.assign(image.Bits(),
			image.Bits() + size_t(image.Width()) * size_t(image.Height()));
		width = image.Width();
		height = image.Height();
	}
	return write_png(pixels, width, height, path);
}


status_t
HeadlessDisplay::SaveScreenPNG(const char* path)
{
	std::vector<uint32> screen;
	int32 width = 0;
	int32 height = 0;
	{
		std::lock_guard<std::mutex> lock(fLock);
		width = fScreenWidth * fScale;
		height = fScreenHeight * fScale;
		screen.assign(size_t(width) * size_t(height), kDesktopRGB);
		// Bottom to top, so that the topmost surface ends up in front.
		const std::vector<surface_id> order = fStack.Order();
		for (auto it = order.rbegin(); it != order.rend(); ++it) {
			Surface* surface = _Find(*it);
			if (!fStack.IsVisible(*it))
				continue;
			const SurfaceImage& image = surface->image;
			const int32 left = int32(surface->frame.left) * fScale;
			const int32 top = int32(surface->frame.top) * fScale;
			for (int32 y = 0; y < image.Height(); y++) {
				const int32 screenY = top + y;
				if (screenY < 0 || screenY >= height)
					continue;
				const uint32* row = image.Bits()
					+ size_t(y) * size_t(image.Width());
				for (int32 x = 0; x < image.Width(); x++) {
					const int32 screenX = left + x;
					if (screenX < 0 || screenX >= width)
						continue;
					screen[size_t(screenY) * size_t(width) + size_t(screenX)]
						= row[x];
				}
			}
		}
	}
	return write_png(screen, width, height, path);
}


// #pragma mark - private


HeadlessDisplay::Surface*
HeadlessDisplay::_Find(surface_id id)
{
	auto found = fSurfaces.find(id);
	return found != fSurfaces.end() ? found->second.get() : nullptr;
}


HeadlessDisplay::Surface*
HeadlessDisplay::_FindByLooper(BLooper* looper)
{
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
	return modifiers == kHeldModifiers ? fModifiers : modifiers;
}


void
HeadlessDisplay::_MouseMessage(Surface* surface, uint32 what, BPoint where,
	int32 clicks, uint32 modifiers, std::vector<Post>& posts)
{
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
