#include "SdlDisplay.h"

#include <algorithm>
#include <cstring>
#include <future>

#include <SDL.h>

#include <AppDefs.h>
#include <OS.h>

#include "InputMessage.h"
#include "MessagePoster.h"
#include "NativeDesktop.h"
#include "NativeWindow.h"
#include "SdlDisplaySurface.h"
#include "SdlKeyboard.h"
#include "SdlKeyInput.h"
#include "SdlPointerHold.h"
#include "SdlRenderedSurface.h"
#include "SurfaceImage.h"

namespace BPrivate {

namespace {

// The name the program's desktop entry, its icon and its windows go by,
// with which the desktop ties the windows to the entry.
const char kDesktopClass[] = "mippleton-pelko";

}	// namespace


SdlDisplay::SdlDisplay()
	:
	fQuitting(false),
	fProbe([this] { _Sync(); }),
	fNextID(1),
	fHasButtonPoint(false),
	fButtonWindow(0),
	fFocusLost(false),
	fTimeBase(0),
	fScale(1),
	fIcon(nullptr),
	fMainSurface(0),
	fNextDrop(1)
{
}


SdlDisplay::~SdlDisplay()
{
	if (fThread.joinable()) {
		fCommands.Queue([this] { fQuitting = true; });
		fThread.join();
	}
}


SdlDisplay*
SdlDisplay::Get()
{
	return dynamic_cast<SdlDisplay*>(Display::Current());
}


// #pragma mark - Display


// The surface takes frames at once; its desktop window follows on the
// display's thread. A window thus never waits for the desktop while it is
// built (nor, while the desktop starts, for SDL).
surface_id
SdlDisplay::CreateSurface(const SurfaceOptions& options)
{
	auto surface = std::make_unique<Surface>();
	surface->options = options;
	surface->frame = options.frame;
	surface->image.SetScale(fScale);
	surface->image.Fit(options.frame);
	surface_id id = 0;
	{
		std::lock_guard<std::mutex> lock(fLock);
		id = fNextID++;
		surface->id = id;
		fPending[id] = std::move(surface);
	}
	fProbe.PublishSurface(id, 0);
	fCommands.Queue([this, id] { _CreateWindow(id); });
	return id;
}


void
SdlDisplay::DestroySurface(surface_id id)
{
	fCommands.Queue([this, id] { _DestroySurface(id); });
}


void
SdlDisplay::SetVisible(surface_id id, bool visible)
{
	fCommands.Queue([this, id, visible] { _SetVisible(id, visible); });
}


void
SdlDisplay::SetFrame(surface_id id, BRect frame)
{
	{
		// At once: the window presents its new size right after this
		// call, before the display's thread gets to the command.
		std::lock_guard<std::mutex> lock(fLock);
		SurfaceImage* image = _LockedImage(id);
		if (image == nullptr)
			return;
		image->Fit(frame);
	}
	fCommands.Queue([this, id, frame] { _SetFrame(id, frame); });
}


void
SdlDisplay::SetTitle(surface_id id, const char* title)
{
	std::string copy = title != nullptr ? title : "";
	fCommands.Queue([this, id, copy] {
		if (Surface* surface = _Find(id))
			SDL_SetWindowTitle(surface->window, copy.c_str());
	});
}


void
SdlDisplay::Activate(surface_id id)
{
	fCommands.Queue([this, id] {
		WindowStack::Changes changes;
		fStack.Activate(id, &changes);
		_Apply(changes);
	});
}


void
SdlDisplay::Present(surface_id id, const FrameImage& image, BRect dirty)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		SurfaceImage* copy = _LockedImage(id);
		if (copy == nullptr || !copy->Copy(image, dirty).IsValid())
			return;
	}
	fCommands.Wake();
}


void
SdlDisplay::SetPointerCapture(surface_id id)
{
	fCommands.Queue([this, id] { _SetCapture(id); });
}


std::vector<BRect>
SdlDisplay::ScreenFrames()
{
	if (fEarly && !fCommands.Started())
		return { fEarlyScreen };
	return fCommands.Call<std::vector<BRect>>([this] {
		std::vector<BRect> frames;
		const int count = SDL_GetNumVideoDisplays();
		for (int i = 0; i < count; i++) {
			SDL_Rect bounds;
			if (SDL_GetDisplayBounds(i, &bounds) == 0) {
				frames.push_back(fUnits.ToFrame(bounds.x, bounds.y, bounds.w,
					bounds.h));
			}
		}
		return frames;
	});
}


BRect
SdlDisplay::ScreenFrame()
{
	if (fEarly && !fCommands.Started())
		return fEarlyScreen;
	return fCommands.Call<BRect>([this] {
		SDL_Rect bounds;
		if (SDL_GetDisplayBounds(0, &bounds) != 0)
			return BRect();
		return fUnits.ToFrame(bounds.x, bounds.y, bounds.w, bounds.h);
	});
}


int32
SdlDisplay::Scale()
{
	return fScale;
}


uint32
SdlDisplay::Modifiers()
{
	return fCommands.Call<uint32>([] {
		// What the desktop has told so far, not what the queue still holds.
		SDL_PumpEvents();
		return SdlKeyboard::Modifiers(uint16(SDL_GetModState()));
	});
}


void
SdlDisplay::GetPointer(BPoint* where, uint32* buttons)
{
	struct Pointer {
		BPoint	where;
		uint32	buttons;
	};
	const Pointer pointer = fCommands.Call<Pointer>([this] {
		for (const auto& [id, surface] : fSurfaces) {
			int32 x = 0;
			int32 y = 0;
			uint32 buttons = 0;
			if (surface->window != nullptr && NativeDesktop::QueryPointer(
					surface->window, &x, &y, &buttons)) {
				return Pointer{ fUnits.ToWholeUnits(x, y), buttons };
			}
		}
		int x = 0;
		int y = 0;
		const uint32 mask = SDL_GetGlobalMouseState(&x, &y);
		return Pointer{ fUnits.ToWholeUnits(x, y),
			_ButtonsFromMask(mask) };
	});
	if (where != nullptr)
		*where = pointer.where;
	if (buttons != nullptr)
		*buttons = pointer.buttons;
}


void
SdlDisplay::AnswerDrop(surface_id, int64 drop, bool taken)
{
	fCommands.Queue([this, drop, taken] { _AnswerDrop(drop, taken); });
}


status_t
SdlDisplay::SetClipboard(const BMessage& data)
{
	return fCommands.Call<status_t>([&] { return fClipboard.Set(data); });
}


status_t
SdlDisplay::GetClipboard(BMessage* data)
{
	if (data == nullptr)
		return B_BAD_VALUE;
	return fCommands.Call<status_t>([&] { return fClipboard.Get(data); });
}


status_t
SdlDisplay::SetPrimarySelection(const std::string& text)
{
	return fCommands.Call<status_t>([&] {
		return fClipboard.SetPrimary(text);
	});
}


status_t
SdlDisplay::GetPrimarySelection(std::string* text)
{
	if (text == nullptr)
		return B_BAD_VALUE;
	return fCommands.Call<status_t>([&] { return fClipboard.GetPrimary(text); });
}


// #pragma mark - The display's thread


void
SdlDisplay::_Loop()
{
	// What the windows asked for while SDL started.
	fCommands.RunAll();
	_Flush();
	while (!fQuitting) {
		SDL_Event event;
		if (SDL_WaitEvent(&event) != 0) {
			_HandleEvent(event);
			while (SDL_PollEvent(&event) != 0)
				_HandleEvent(event);
		}
		_CheckFocusLost();
		fCommands.RunAll();
		_Flush();
		// Another client held the pointer when it was asked for; SDL's
		// own hold for a press ends with the release it reports.
		if (fHold->Pending()) {
			Surface* holder = _Find(fStack.Capture());
			if (fHold->Retry(holder != nullptr ? holder->window : nullptr))
				_PublishCapture();
		}
	}
}


void
SdlDisplay::_Shutdown()
{
	std::vector<surface_id> ids;
	for (auto& [id, surface] : fSurfaces)
		ids.push_back(id);
	for (surface_id id : ids)
		_DestroySurface(id);
	fHold.reset();
	fNative.reset();
	if (fIcon != nullptr)
		SDL_FreeSurface(fIcon);
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	SDL_Quit();
}


void
SdlDisplay::_Sync()
{
	// Everything asked before has run by the time this does; what it
	// asked of the server has reached it when the server answers.
	fCommands.Call<bool>([this] {
		_Flush();
		for (const auto& [id, surface] : fSurfaces) {
			if (NativeDesktop::SyncServer(surface->window))
				break;
		}
		return true;
	});
}


// #pragma mark - Frames


void
SdlDisplay::_Flush()
{
	for (auto& [id, surface] : fSurfaces) {
		if (fStack.IsVisible(id))
			_FlushSurface(surface.get());
	}
}


void
SdlDisplay::_FlushSurface(Surface* surface)
{
	if (surface->rendered != nullptr) {
		_FlushRendered(surface);
		return;
	}
	SDL_Surface* screen = SDL_GetWindowSurface(surface->window);
	SDL_Rect rect;
	{
		std::lock_guard<std::mutex> lock(fLock);
		SurfaceImage& image = surface->image;
		if (!image.Dirty().IsValid() || !image.Presented())
			return;
		if (screen == nullptr) {
			// Tried again with the next frame.
			return;
		}
		const BRect dirty = image.TakeDirty(BRect(0, 0,
			std::min(image.Width(), screen->w) - 1,
			std::min(image.Height(), screen->h) - 1));
		if (!dirty.IsValid())
			return;
		rect.x = int(dirty.left);
		rect.y = int(dirty.top);
		rect.w = int(dirty.right) - rect.x + 1;
		rect.h = int(dirty.bottom) - rect.y + 1;
		if (SDL_MUSTLOCK(screen))
			SDL_LockSurface(screen);
		const uint32* source = image.Bits()
			+ size_t(rect.y) * size_t(image.Width()) + size_t(rect.x);
		uint8* target = static_cast<uint8*>(screen->pixels)
			+ size_t(rect.y) * size_t(screen->pitch)
			+ size_t(rect.x) * screen->format->BytesPerPixel;
		SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_RGB888, source,
			image.Width() * 4, screen->format->format, target,
			screen->pitch);
		if (SDL_MUSTLOCK(screen))
			SDL_UnlockSurface(screen);
	}
	// Sends the pixels and waits for the server to have them, so that a
	// frame counted as shown is on the screen.
	SDL_UpdateWindowSurfaceRects(surface->window, &rect, 1);
	fProbe.PublishFrameShown(surface->id);
}


void
SdlDisplay::_FlushRendered(Surface* surface)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		SurfaceImage& image = surface->image;
		if (!image.Dirty().IsValid() || !image.Presented())
			return;
		surface->rendered->Take(image, image.TakeDirty(BRect(0, 0,
			image.Width() - 1, image.Height() - 1)));
	}
	surface->rendered->Show();
	fProbe.PublishFrameShown(surface->id);
}


void
SdlDisplay::_MarkAllDirty(Surface* surface)
{
	std::lock_guard<std::mutex> lock(fLock);
	surface->image.MarkAllDirty();
}


// #pragma mark - Window management


void
SdlDisplay::_CreateWindow(surface_id id)
{
	// The surface stays where the windows' threads find its image until
	// it is in fSurfaces: frames keep coming while SDL makes the window.
	// Its other members are the display thread's alone.
	Surface* surface = nullptr;
	{
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fPending.find(id);
		if (found == fPending.end())
			return;
		surface = found->second.get();
	}
	const SurfaceOptions& options = surface->options;
	uint32 flags = SDL_WINDOW_HIDDEN;
	// Where SDL counts in units, its window surface holds the pixels.
	if (fScale > 1 && fUnits.PerUnit() == 1)
		flags |= SDL_WINDOW_ALLOW_HIGHDPI;
	if (options.popup) {
		flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU
			| SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
	} else if (options.resizable)
		flags |= SDL_WINDOW_RESIZABLE;
	// The program's first window is its main window; every later one
	// but the popups is a dialog the window manager keeps with it.
	surface->dialog = !options.popup
		&& (options.modal || _Find(fMainSurface) != nullptr);
	if (surface->dialog)
		SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
	surface->window = SDL_CreateWindow(options.title.c_str(),
		fUnits.ToDesktop(options.frame.left),
		fUnits.ToDesktop(options.frame.top),
		fUnits.DesktopWidth(options.frame), fUnits.DesktopHeight(options.frame),
		flags);
	if (surface->dialog)
		SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
	if (surface->window == nullptr) {
		// The window's frames go nowhere; its calls find no surface.
		{
			std::lock_guard<std::mutex> lock(fLock);
			fPending.erase(id);
		}
		fProbe.PublishGone(id);
		return;
	}
	if (fIcon != nullptr)
		SDL_SetWindowIcon(surface->window, fIcon);
	NativeWindow::Hints hints;
	hints.className = kDesktopClass;
	hints.modal = options.modal;
	hints.startupID = fStartupID;
	NativeWindow::Prepare(surface->window, hints);
	if ((flags & SDL_WINDOW_ALLOW_HIGHDPI) != 0)
		surface->rendered = std::make_unique<SdlRenderedSurface>(surface->window);
	surface->windowID = SDL_GetWindowID(surface->window);
	if (fNative != nullptr)
		fNative->TakeDropProtocol(surface->window);

	fByWindowID[surface->windowID] = id;
	if (!options.popup && !surface->dialog)
		fMainSurface = id;
	fStack.Add(id, { options.popup, options.modal, options.avoidFocus },
		options.frame);
	fProbe.PublishSurface(id, NativeDesktop::X11Window(surface->window));
	std::lock_guard<std::mutex> lock(fLock);
	auto pending = fPending.find(id);
	fSurfaces[id] = std::move(pending->second);
	fPending.erase(pending);
}


void
SdlDisplay::_DestroySurface(surface_id id)
{
	Surface* surface = _Find(id);
	if (surface == nullptr)
		return;
	_SetVisible(id, false);
	if (fStack.Capture() == id)
		_SetCapture(0);
	_RefuseDropsOf(id);
	if (fMainSurface == id)
		fMainSurface = 0;
	SDL_Window* window = surface->window;
	fByWindowID.erase(surface->windowID);
	WindowStack::Changes changes;
	fStack.Remove(id, &changes);
	{
		std::lock_guard<std::mutex> lock(fLock);
		fSurfaces.erase(id);
	}
	_Apply(changes);
	fProbe.PublishGone(id);
	SDL_DestroyWindow(window);
}


void
SdlDisplay::_SetVisible(surface_id id, bool visible)
{
	Surface* surface = _Find(id);
	if (surface == nullptr || fStack.IsVisible(id) == visible)
		return;
	WindowStack::Changes changes;
	if (!visible) {
		SDL_HideWindow(surface->window);
		if (fStack.Capture() == id)
			_SetCapture(0);
		fStack.Hide(id, &changes);
		_Apply(changes);
		// Told once the pointer a hidden menu held is let go, so that the
		// next click is the desktop's again.
		_PublishShown(surface);
		return;
	}
	// Kept with the main window, above it and out of the task bar.
	if (Surface* main = _Find(fMainSurface); main != nullptr
		&& surface->dialog) {
		SDL_SetWindowModalFor(surface->window, main->window);
	}
	fStack.Show(id, &changes);
	_PublishShown(surface);
	SDL_ShowWindow(surface->window);
	// The launcher waits until the program shows a window.
	if (!fStartupID.empty() && !surface->options.popup) {
		NativeWindow::EndStartup(surface->window, fStartupID);
		fStartupID.clear();
	}
	_MarkAllDirty(surface);
	_Apply(changes);
}


void
SdlDisplay::_SetFrame(surface_id id, BRect frame)
{
	Surface* surface = _Find(id);
	if (surface == nullptr)
		return;
	const BRect old = surface->frame;
	surface->frame = frame;
	fStack.SetFrame(id, frame);
	const bool moved = frame.LeftTop() != old.LeftTop();
	const bool resized = frame.Width() != old.Width()
		|| frame.Height() != old.Height();
	if (resized) {
		SDL_SetWindowSize(surface->window, fUnits.DesktopWidth(frame),
			fUnits.DesktopHeight(frame));
	}
	// SDL moves a window that may not be resized along with its new size,
	// to the place less the frame: the content's place is given again.
	if (moved || (resized && !surface->options.resizable))
		_MoveWindow(surface, frame.LeftTop());
}


void
SdlDisplay::_MoveWindow(Surface* surface, BPoint leftTop)
{
	const int32 x = fUnits.ToDesktop(leftTop.x);
	const int32 y = fUnits.ToDesktop(leftTop.y);
	if (!NativeWindow::MoveTo(surface->window, x, y))
		SDL_SetWindowPosition(surface->window, x, y);
}


void
SdlDisplay::_SetCapture(surface_id id)
{
	Surface* previous = _Find(fStack.Capture());
	Surface* surface = _Find(id);
	if (surface == previous)
		return;
	// The whole desktop's pointer, so that a click outside the program
	// reaches the surface too.
	if (previous != nullptr)
		fHold->Release();
	fStack.SetCapture(_IDOf(surface));
	if (surface != nullptr)
		fHold->Hold(surface->window);
	_PublishCapture();
}


void
SdlDisplay::_Apply(const WindowStack::Changes& changes)
{
	for (const WindowStack::Change& change : changes) {
		Surface* surface = _Find(change.id);
		if (surface == nullptr)
			continue;
		switch (change.what) {
			case WindowStack::Change::kRaised:
				SDL_RaiseWindow(surface->window);
				break;
			case WindowStack::Change::kFocused:
				SDL_SetWindowInputFocus(surface->window);
				break;
			case WindowStack::Change::kDeactivated:
			case WindowStack::Change::kActivated:
				_Post(surface, false, InputMessage::Activation(
					change.what == WindowStack::Change::kActivated,
					system_time()));
				break;
		}
	}
}


void
SdlDisplay::_PublishShown(Surface* surface)
{
	fProbe.PublishShown(surface->id, fStack.IsVisible(surface->id));
}


void
SdlDisplay::_PublishCapture()
{
	// Told once the server holds the pointer, or let go of it.
	fProbe.PublishCapture(fHold->Pending() ? 0 : fStack.Capture());
}


// #pragma mark - Lookups


SurfaceImage*
SdlDisplay::_LockedImage(surface_id id)
{
	auto found = fSurfaces.find(id);
	if (found != fSurfaces.end())
		return &found->second->image;
	auto pending = fPending.find(id);
	return pending != fPending.end() ? &pending->second->image : nullptr;
}


SdlDisplay::Surface*
SdlDisplay::_Find(surface_id id)
{
	auto found = fSurfaces.find(id);
	return found != fSurfaces.end() ? found->second.get() : nullptr;
}


SdlDisplay::Surface*
SdlDisplay::_FindByWindowID(uint32 windowID)
{
	auto found = fByWindowID.find(windowID);
	return found != fByWindowID.end() ? _Find(found->second) : nullptr;
}


SdlDisplay::Surface*
SdlDisplay::_FindByX11Window(uint64 window)
{
	if (window == 0)
		return nullptr;
	for (auto& [id, surface] : fSurfaces) {
		if (fProbe.X11Window(id) == window)
			return surface.get();
	}
	return nullptr;
}


SdlDisplay::Surface*
SdlDisplay::_KeyTarget(uint32 windowID)
{
	if (Surface* target = _Find(fStack.KeyTarget()))
		return target;
	return _FindByWindowID(windowID);
}


surface_id
SdlDisplay::_IDOf(const Surface* surface)
{
	return surface != nullptr ? surface->id : 0;
}


BPoint
SdlDisplay::_ScreenPoint(uint32 windowID, int32 x, int32 y)
{
	SDL_Window* window = SDL_GetWindowFromID(windowID);
	if (window == nullptr)
		return _GlobalPointer();
	int left = 0;
	int top = 0;
	SDL_GetWindowPosition(window, &left, &top);
	return fUnits.ToUnits(left + x, top + y);
}


BPoint
SdlDisplay::_GlobalPointer()
{
	int x = 0;
	int y = 0;
	SDL_GetGlobalMouseState(&x, &y);
	return fUnits.ToUnits(x, y);
}


BPoint
SdlDisplay::_Origin(Surface* surface)
{
	int left = 0;
	int top = 0;
	SDL_GetWindowPosition(surface->window, &left, &top);
	return fUnits.ToUnits(left, top);
}


bigtime_t
SdlDisplay::_When(uint32 timestamp) const
{
	return fTimeBase + bigtime_t(timestamp) * 1000;
}


uint32
SdlDisplay::_HeldModifiers() const
{
	return fKeys.HeldModifiers();
}


// #pragma mark - Messages


void
SdlDisplay::_Post(Surface* surface, bool toFocus, BMessage message)
{
	fPoster->Post(toFocus ? surface->options.focus : surface->options.window,
		std::move(message));
}


void
SdlDisplay::_PostMouse(Surface* surface, uint32 what, BPoint screen,
	int32 clicks, bigtime_t when)
{
	_Post(surface, false, InputMessage::Mouse(what,
		DesktopUnits::Whole(screen - _Origin(surface)), fStack.Buttons(), clicks,
		_HeldModifiers(), when, surface->options.mouseHistory.get()));
}


void
SdlDisplay::_PostKeys(Surface* surface, const SdlKeyInput::Keys& keys,
	bigtime_t when)
{
	if (surface == nullptr)
		return;
	for (const SdlKeyInput::Key& key : keys) {
		_Post(surface, true, InputMessage::Key(key.what, key.key,
			key.rawChar, key.bytes, key.modifiers, when));
	}
}


}	// namespace BPrivate
