// The desktop display's translation of the desktop's events into the
// windows' messages: window events, the pointer (from SDL and from the
// held pointer below it), keys and text; the drops have a file of their
// own. See SdlDisplay.h.
#include "SdlDisplay.h"

#include <SDL.h>

#include <AppDefs.h>
#include <OS.h>

#include "InputMessage.h"
#include "NativeDesktop.h"
#include "NativeWindow.h"
#include "SdlDisplaySurface.h"
#include "SdlPointerHold.h"

namespace BPrivate {


// #pragma mark - Events


void
SdlDisplay::_HandleEvent(SDL_Event& event)
{
	switch (event.type) {
		case SDL_WINDOWEVENT:
			_WindowEvent(event.window);
			break;
		case SDL_MOUSEMOTION:
			_MouseMoved(event.motion);
			break;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
			_MouseButton(event.button);
			break;
		case SDL_MOUSEWHEEL:
			_MouseWheel(event.wheel);
			break;
		case SDL_KEYDOWN:
			_KeyDown(event.key);
			break;
		case SDL_KEYUP:
			_KeyUp(event.key);
			break;
		case SDL_TEXTINPUT:
			_TextInput(event.text);
			break;
		case SDL_TEXTEDITING:
			// While the input method composes, the keys are its own.
			fKeys.Composing(event.edit.text);
			break;
		case SDL_DROPBEGIN:
			fDrops.Begin(event.drop.windowID);
			break;
		case SDL_DROPFILE:
			fDrops.AddFile(event.drop.windowID, event.drop.file);
			break;
		case SDL_DROPTEXT:
			SDL_free(event.drop.file);
			break;
		case SDL_DROPCOMPLETE:
			_DropComplete(event.drop.windowID);
			break;
		case SDL_SYSWMEVENT:
			_NativeEvent(event.syswm.msg, _When(event.syswm.timestamp));
			break;
		default:
			// The wake-up event, SDL_QUIT (the program quits through its
			// windows) and what the kit has no message for.
			break;
	}
}


void
SdlDisplay::_WindowEvent(const SDL_WindowEvent& event)
{
	Surface* surface = _FindByWindowID(event.windowID);
	if (surface == nullptr)
		return;
	switch (event.event) {
		case SDL_WINDOWEVENT_EXPOSED:
			_MarkAllDirty(surface);
			break;

		case SDL_WINDOWEVENT_MOVED:
			// On X11 the place comes from the server (see NativeWindow.h).
			if (fNative == nullptr) {
				_Moved(surface, fUnits.ToWholeUnits(event.data1, event.data2),
					_When(event.timestamp));
			}
			break;

		case SDL_WINDOWEVENT_SIZE_CHANGED:
		{
			// Whole units: a size between two leaves the last pixels
			// undrawn.
			const BRect size = fUnits.ToFrame(0, 0, event.data1, event.data2);
			const float width = size.Width();
			const float height = size.Height();
			_MarkAllDirty(surface);
			if (width == surface->frame.Width()
				&& height == surface->frame.Height()) {
				break;
			}
			surface->frame.right = surface->frame.left + width;
			surface->frame.bottom = surface->frame.top + height;
			fStack.SetFrame(surface->id, surface->frame);
			BMessage resized(B_WINDOW_RESIZED);
			resized.AddInt64("when", _When(event.timestamp));
			resized.AddFloat("width", width);
			resized.AddFloat("height", height);
			_Post(surface, false, resized);
			break;
		}

		case SDL_WINDOWEVENT_CLOSE:
			_Post(surface, false, BMessage(B_QUIT_REQUESTED));
			break;

		case SDL_WINDOWEVENT_TAKE_FOCUS:
		{
			const surface_id taker = fStack.FocusOffered(surface->id);
			if (fStack.IsVisible(taker))
				SDL_SetWindowInputFocus(_Find(taker)->window);
			break;
		}

		case SDL_WINDOWEVENT_FOCUS_GAINED:
		{
			// Popups never become active; without a window manager SDL
			// hands them the focus when they appear, which changes
			// nothing for the program.
			WindowStack::Changes changes;
			fStack.FocusGained(surface->id, &changes);
			_Apply(changes);
			break;
		}

		case SDL_WINDOWEVENT_FOCUS_LOST:
			// Decided once the events at hand are handled: the focus may
			// only move to another window of the program.
			if (surface->id == fStack.Active())
				fFocusLost = true;
			break;

		case SDL_WINDOWEVENT_LEAVE:
			_PointerLeft(surface, _GlobalPointer(), _When(event.timestamp));
			break;

		default:
			break;
	}
}


void
SdlDisplay::_Moved(Surface* surface, BPoint where, bigtime_t when)
{
	if (where == surface->frame.LeftTop())
		return;
	// Moved by the user or the window manager: the window learns its new
	// place.
	surface->frame.OffsetTo(where);
	fStack.SetFrame(surface->id, surface->frame);
	BMessage moved(B_WINDOW_MOVED);
	moved.AddInt64("when", when);
	moved.AddPoint("where", where);
	_Post(surface, false, moved);
}


void
SdlDisplay::_CheckFocusLost()
{
	if (!fFocusLost)
		return;
	fFocusLost = false;
	// The focus went to another program.
	if (SDL_GetKeyboardFocus() == nullptr) {
		WindowStack::Changes changes;
		fStack.FocusLeftProgram(&changes);
		_Apply(changes);
	}
}


void
SdlDisplay::_MouseMoved(const SDL_MouseMotionEvent& event)
{
	if (event.which == SDL_TOUCH_MOUSEID)
		return;
	_PointerMoved(_FindByWindowID(event.windowID),
		_ScreenPoint(event.windowID, event.x, event.y),
		_When(event.timestamp));
}


void
SdlDisplay::_MouseButton(const SDL_MouseButtonEvent& event)
{
	// The server's point belongs to this report alone.
	const bool hasButtonPoint = fHasButtonPoint;
	fHasButtonPoint = false;
	// SDL reports a button only when its own state of it changes.
	if (event.type == SDL_MOUSEBUTTONDOWN)
		fHold->SdlPressed(event.button, event.windowID);
	else if (!fHold->SdlReleased(event.button))
		return;
	if (event.which == SDL_TOUCH_MOUSEID)
		return;
	const uint32 button = _ButtonBit(event.button);
	if (button == 0)
		return;
	Surface* under = _FindByWindowID(event.windowID);
	BPoint screen = _ScreenPoint(event.windowID, event.x, event.y);
	if (hasButtonPoint) {
		screen = fButtonPoint;
		if (Surface* server = _FindByX11Window(fButtonWindow))
			under = server;
	}
	_PointerButton(under, screen, button,
		event.type == SDL_MOUSEBUTTONDOWN, _When(event.timestamp));
}


void
SdlDisplay::_MouseWheel(const SDL_MouseWheelEvent& event)
{
	if (event.which == SDL_TOUCH_MOUSEID)
		return;
	float dx = event.preciseX;
	float dy = event.preciseY;
	if (event.direction == SDL_MOUSEWHEEL_FLIPPED) {
		dx = -dx;
		dy = -dy;
	}
	// SDL counts upwards, the original downwards.
	_PointerWheel(_FindByWindowID(event.windowID), dx, -dy,
		_When(event.timestamp));
}


void
SdlDisplay::_NativeEvent(const SDL_SysWMmsg* message, bigtime_t when)
{
	if (fNative == nullptr)
		return;
	uint64 moved = 0;
	if (NativeWindow::MayHaveMoved(message, &moved)) {
		_NativePlace(_FindByX11Window(moved), message, when);
		return;
	}
	int32 x = 0;
	int32 y = 0;
	uint64 buttonWindow = 0;
	if (NativeDesktop::ButtonPoint(message, &buttonWindow, &x, &y)) {
		fHasButtonPoint = true;
		fButtonWindow = buttonWindow;
		fButtonPoint = fUnits.ToUnits(x, y);
		return;
	}
	NativeDrops::Step step;
	if (NativeDrops::ReadStep(message, &step)) {
		_DropStep(step);
		return;
	}
	uint64 window = 0;
	std::string list;
	// The held pointer's events come another way (see NativeDesktop.h).
	if (NativeDesktop::DroppedList(message, &window, &list))
		_NativeDrop(_FindByX11Window(window), list);
}


void
SdlDisplay::_NativePlace(Surface* surface, const SDL_SysWMmsg* message,
	bigtime_t when)
{
	// A window the program hid has no place on the screen: what the
	// window manager does as it lets the window go (moving it inside its
	// frame, putting it back on the root) is no move of the user's, and
	// the window is shown again where it was.
	if (surface == nullptr || !fStack.IsVisible(surface->id))
		return;
	int32 x = 0;
	int32 y = 0;
	if (NativeWindow::PlaceAfter(message, surface->window, &x, &y))
		_Moved(surface, fUnits.ToWholeUnits(x, y), when);
}


void
SdlDisplay::_NativePointer(const NativeDesktop::PointerEvent& event)
{
	const BPoint screen = fUnits.ToUnits(event.x, event.y);
	const bigtime_t when = event.when;
	if (event.kind == NativeDesktop::PointerEvent::kReleased)
		_HandBackRelease(event);
	// While a surface holds the pointer it gets all of them. Those the
	// server sent before the hold ended go where SDL would have sent
	// them; a release goes only to the surface pressed.
	Surface* under = nullptr;
	if (fStack.Capture() == 0
		&& event.kind != NativeDesktop::PointerEvent::kReleased) {
		under = _Find(fStack.SurfaceAt(DesktopUnits::Whole(screen)));
	}
	if (event.kind == NativeDesktop::PointerEvent::kMoved) {
		_PointerMoved(under, screen, when);
		return;
	}
	const bool pressed = event.kind == NativeDesktop::PointerEvent::kPressed;
	// The server's numbering; the wheel is buttons 4 to 7, a step a press.
	switch (event.button) {
		case 1:
			_PointerButton(under, screen, kPrimaryButton, pressed, when);
			break;
		case 2:
			_PointerButton(under, screen, kTertiaryButton, pressed, when);
			break;
		case 3:
			_PointerButton(under, screen, kSecondaryButton, pressed, when);
			break;
		case 4:
		case 5:
			if (pressed)
				_PointerWheel(under, 0, event.button == 4 ? -1 : 1, when);
			break;
		case 6:
		case 7:
			if (pressed)
				_PointerWheel(under, event.button == 6 ? -1 : 1, 0, when);
			break;
		default:
			break;
	}
}


void
SdlDisplay::_HandBackRelease(const NativeDesktop::PointerEvent& release)
{
	if (!fHold->NeedsHandBack(release))
		return;
	Surface* pressed = _FindByWindowID(fHold->PressWindow());
	if (pressed == nullptr && !fSurfaces.empty())
		pressed = fSurfaces.begin()->second.get();
	if (pressed != nullptr)
		fHold->HandBack(release, pressed->window);
}


void
SdlDisplay::_PointerMoved(Surface* under, BPoint screen, bigtime_t when)
{
	surface_id left = 0;
	Surface* target = _Find(fStack.Move(_IDOf(under), &left));
	if (Surface* former = _Find(left))
		_PostMouse(former, B_MOUSE_MOVED, screen, 0, when);
	if (target != nullptr)
		_PostMouse(target, B_MOUSE_MOVED, screen, 0, when);
}


void
SdlDisplay::_PointerLeft(Surface* surface, BPoint screen, bigtime_t when)
{
	// The window the pointer left hears of it once more, so that its
	// views see the pointer go; a pressed or holding surface hears of
	// every move anyway.
	if (fStack.PointerLeft(surface->id))
		_PostMouse(surface, B_MOUSE_MOVED, screen, 0, when);
}


void
SdlDisplay::_PointerButton(Surface* under, BPoint screen, uint32 button,
	bool pressed, bigtime_t when)
{
	if (!pressed) {
		if (Surface* target = _Find(fStack.Release(_IDOf(under), button)))
			_PostMouse(target, B_MOUSE_UP, screen, 0, when);
		return;
	}
	WindowStack::Changes changes;
	Surface* target = _Find(fStack.Press(_IDOf(under), button, &changes));
	_Apply(changes);
	if (target == nullptr)
		return;
	const int32 clicks = fClicks.Press(screen, fStack.Buttons(), when);
	_PostMouse(target, B_MOUSE_DOWN, screen, clicks, when);
}


void
SdlDisplay::_PointerWheel(Surface* under, float dx, float dy, bigtime_t when)
{
	if (Surface* target = _Find(fStack.WheelTarget(_IDOf(under)))) {
		_Post(target, false, InputMessage::Wheel(dx, dy, _HeldModifiers(),
			when));
	}
}


void
SdlDisplay::_KeyDown(const SDL_KeyboardEvent& event)
{
	Surface* target = _KeyTarget(event.windowID);
	_PostKeys(target, fKeys.Pressed(event, target != nullptr),
		_When(event.timestamp));
}


void
SdlDisplay::_KeyUp(const SDL_KeyboardEvent& event)
{
	const SdlKeyInput::Keys keys = fKeys.Released(event);
	_PostKeys(_KeyTarget(event.windowID), keys, _When(event.timestamp));
}


void
SdlDisplay::_TextInput(const SDL_TextInputEvent& event)
{
	const SdlKeyInput::Keys keys = fKeys.Typed(event.text);
	_PostKeys(_KeyTarget(event.windowID), keys, _When(event.timestamp));
}


// #pragma mark - Buttons


uint32
SdlDisplay::_ButtonBit(uint8 sdlButton)
{
	switch (sdlButton) {
		case SDL_BUTTON_LEFT:
			return kPrimaryButton;
		case SDL_BUTTON_RIGHT:
			return kSecondaryButton;
		case SDL_BUTTON_MIDDLE:
			return kTertiaryButton;
		case SDL_BUTTON_X1:
			return 0x08;
		case SDL_BUTTON_X2:
			return 0x10;
		default:
			return 0;
	}
}


uint32
SdlDisplay::_ButtonsFromMask(uint32 mask)
{
	uint32 buttons = 0;
	for (uint8 button = SDL_BUTTON_LEFT; button <= SDL_BUTTON_X2; button++) {
		if ((mask & SDL_BUTTON(button)) != 0)
			buttons |= _ButtonBit(button);
	}
	return buttons;
}

}	// namespace BPrivate
