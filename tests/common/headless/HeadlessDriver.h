// The tests' driver of the headless display: it drives the program as a
// user would, clicking and typing, and reads back what the windows show.
// It builds on the input the display takes and on its view of the windows.
//
// Every injection returns once its messages are posted; WaitUntilIdle()
// waits (without sleeping) until a window has handled them.
#ifndef PELKO_HEADLESS_DRIVER_H
#define PELKO_HEADLESS_DRIVER_H

#include <string>
#include <vector>

#include <HeadlessDisplay.h>

namespace pelko_test {

class HeadlessDriver {
public:
	typedef BPrivate::HeadlessDisplay::KeyEvent KeyEvent;
	static constexpr uint32	kHeldModifiers
		= BPrivate::HeadlessDisplay::kHeldModifiers;
	static constexpr int32	kCountClicks
		= BPrivate::HeadlessDisplay::kCountClicks;

	explicit				HeadlessDriver(BPrivate::HeadlessDisplay& display);

	// The driver of the display in use when it is headless (installed
	// when no display is in use yet); nullptr when another display is in
	// use.
	static	HeadlessDriver*	Get();

			BPrivate::HeadlessDisplay& Display() { return fDisplay; }

	// --- What the display itself takes ---
			void			SetScreenSize(int32 width, int32 height)
								{ fDisplay.SetScreenSize(width, height); }
			status_t		SetScale(int32 scale)
								{ return fDisplay.SetScale(scale); }
			void			HoldModifiers(uint32 modifiers)
								{ fDisplay.HoldModifiers(modifiers); }
			void			MouseDown(BPoint where, uint32 buttons = 0x01,
								int32 clicks = 1,
								uint32 modifiers = kHeldModifiers)
								{ fDisplay.MouseDown(where, buttons, clicks,
									modifiers); }
			void			MouseMove(BPoint where,
								uint32 modifiers = kHeldModifiers)
								{ fDisplay.MouseMove(where, modifiers); }
			void			MouseUp(BPoint where,
								uint32 buttons = 0xffffffff,
								uint32 modifiers = kHeldModifiers)
								{ fDisplay.MouseUp(where, buttons,
									modifiers); }
			void			TurnWheel(BPoint where, float dx, float dy,
								uint32 modifiers = kHeldModifiers)
								{ fDisplay.TurnWheel(where, dx, dy,
									modifiers); }
			void			KeyDown(const KeyEvent& event)
								{ fDisplay.KeyDown(event); }
			void			KeyUp(const KeyEvent& event)
								{ fDisplay.KeyUp(event); }
			void			DropFiles(BPoint where,
								const std::vector<entry_ref>& refs)
								{ fDisplay.DropFiles(where, refs); }
			void			CloseWindow(BLooper* window)
								{ fDisplay.CloseWindow(window); }
			void			ActivateWorkspace(int32 workspace, bool active)
								{ fDisplay.ActivateWorkspace(workspace,
									active); }
			BRect			ScreenFrame() { return fDisplay.ScreenFrame(); }
			int32			Scale() { return fDisplay.Scale(); }
			status_t		SetPrimarySelection(const std::string& text)
								{ return fDisplay.SetPrimarySelection(text); }
			status_t		GetPrimarySelection(std::string* text)
								{ return fDisplay.GetPrimarySelection(text); }

	// --- The mouse and the keyboard, as a user works them ---
	// A press and its release at one point.
			void			Click(BPoint where, uint32 buttons = 0x01,
								int32 clicks = 1,
								uint32 modifiers = kHeldModifiers);
	// Down and up.
			void			TypeKey(const KeyEvent& event);
	// Types one ASCII character (or a special key's character: B_TAB,
	// B_ENTER, B_ESCAPE, B_BACKSPACE, the arrows...) as the US keyboard
	// would: its key code, Shift for shifted characters, and with
	// Control a letter types its control code. False (nothing typed)
	// for a character no key types.
			bool			TypeChar(char c,
								uint32 modifiers = kHeldModifiers);
	// Each character of text, with TypeChar.
			bool			TypeText(const char* text,
								uint32 modifiers = kHeldModifiers);
	// F1 to F12 (raw_char B_FUNCTION_KEY, the key code tells which).
			void			TypeFunctionKey(int32 number,
								uint32 modifiers = kHeldModifiers);
	// Text from an input method (composed characters, any script): one
	// B_KEY_DOWN per character, carrying its UTF-8 bytes, key code 0.
			void			InputText(const char* utf8);

	// --- Reading the windows ---
	// A window by title: the topmost visible one, else a hidden one;
	// nullptr when none has that title.
			BLooper*		FindWindow(const char* title);
	// Waits until a visible window has that title (timeout in
	// microseconds); nullptr when none appeared in time.
			BLooper*		WaitForWindow(const char* title,
								bigtime_t timeout = 10000000);
	// Waits until the window has handled everything queued so far,
	// including what that handling queued and its drawing. False when the
	// window is gone.
			bool			WaitUntilIdle(BLooper* window);
	// The same for every window.
			void			WaitUntilAllIdle();

			BLooper*		ActiveWindow();
			bool			IsVisible(BLooper* window);
	// The content area of the window on the screen; invalid when the
	// window has no surface.
			BRect			FrameOf(BLooper* window);
			std::string		TitleOf(BLooper* window);
			int32			CountVisibleWindows();

	// The pixel at a point of the window (window coordinates) or of the
	// screen, as 0x00RRGGBB; false outside. At a scale above 1, the
	// left-top pixel of the unit.
			bool			PixelAt(BLooper* window, BPoint where,
								uint32* rgb);
			bool			ScreenPixelAt(BPoint where, uint32* rgb);
	// A pixel of the window's image, counted in pixels from its left-top.
			bool			ImagePixelAt(BLooper* window, int32 x, int32 y,
								uint32* rgb);
	// The window's image, or the whole screen with every visible surface
	// in its place, as a PNG file (the display's scale of pixels a
	// unit).
			status_t		SaveWindowPNG(BLooper* window, const char* path);
			status_t		SaveScreenPNG(const char* path);

private:
	typedef BPrivate::HeadlessDisplay::WindowState WindowState;

			bool			_Find(BLooper* window, WindowState* state);
			uint32			_EventModifiers(uint32 modifiers);

			BPrivate::HeadlessDisplay& fDisplay;
};

}	// namespace pelko_test

#endif	// PELKO_HEADLESS_DRIVER_H
