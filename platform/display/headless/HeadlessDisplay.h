// A display without a screen: windows exist only as images. Its input is
// what the tests inject, as a desktop would deliver it; the tests' driver
// (tests/common/headless) builds clicks, typing and the reading of the
// windows on it.
//
// Routing and activation follow the window manager's rules every display
// shares (see WindowStack.h): popups above, a visible modal window taking
// activation and blocking the others' input, a press holding the pointer.
//
// Every injection returns once its messages are posted. The headless
// display needs no thread of its own: injections post from the caller's
// thread.
//
// The test programs choose it as the display in use and reach it through
// Get(); a test of the display alone may make its own.
#ifndef _PELKO_HEADLESS_DISPLAY_H
#define _PELKO_HEADLESS_DISPLAY_H

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <Display.h>
#include <Entry.h>
#include <Message.h>

#include "ClickCounter.h"
#include "SurfaceImage.h"
#include "WindowStack.h"

class BLooper;

namespace BPrivate {

class HeadlessDisplay : public Display {
public:
	// An event's modifiers: this value stands for the held modifiers.
	static constexpr uint32	kHeldModifiers = 0xffffffff;
	// A press's click count: this value counts it with the double-click
	// interval, by the clock.
	static constexpr int32	kCountClicks = -1;

							HeadlessDisplay();
							~HeadlessDisplay() override;

	// The display in use when it is headless, installed here when no
	// display is in use yet; nullptr when another display is in use.
	static	HeadlessDisplay* Get();
	// For Display::SetMaker.
	static	std::unique_ptr<Display> Make();

	// Display
			surface_id		CreateSurface(const SurfaceOptions& options) override;
			void			DestroySurface(surface_id id) override;
			void			SetVisible(surface_id id, bool visible) override;
			void			SetFrame(surface_id id, BRect frame) override;
			void			SetTitle(surface_id id, const char* title)
								override;
			void			Activate(surface_id id) override;
			void			Present(surface_id id, const FrameImage& image,
								BRect dirty) override;
			void			SetPointerCapture(surface_id id) override;
			BRect			ScreenFrame() override;
			int32			Scale() override;
			uint32			Modifiers() override;
			void			GetPointer(BPoint* where, uint32* buttons)
								override;
			status_t		SetClipboard(const BMessage& data) override;
			status_t		GetClipboard(BMessage* data) override;
			status_t		SetPrimarySelection(const std::string& text)
								override;
			status_t		GetPrimarySelection(std::string* text) override;

	// --- The screen and the keyboard state ---
	// 1024 x 768 units until a test says otherwise.
			void			SetScreenSize(int32 width, int32 height);
	// Pixels a unit, as a high-density desktop asks for (1 until a test
	// says otherwise); only while no surface exists (B_NOT_ALLOWED
	// otherwise), since windows size their images by it.
			status_t		SetScale(int32 scale);
	// What modifiers() reports, and the modifiers of every event injected
	// with kHeldModifiers. An event's own modifiers do not change them.
			void			HoldModifiers(uint32 modifiers);

	// --- The mouse, at screen points ---
	// A press or release elsewhere than the pointer is moves it there
	// first, as a real pointer would.
			void			MouseDown(BPoint where,
								uint32 buttons = 0x01 /* primary */,
								int32 clicks = 1,
								uint32 modifiers = kHeldModifiers);
	// Moves the pointer with the buttons now held.
			void			MouseMove(BPoint where,
								uint32 modifiers = kHeldModifiers);
	// Releases the given buttons (all by default).
			void			MouseUp(BPoint where,
								uint32 buttons = 0xffffffff,
								uint32 modifiers = kHeldModifiers);
	// The wheel turned at a screen point, dx and dy as the original counts
	// them (right and down).
			void			TurnWheel(BPoint where, float dx, float dy,
								uint32 modifiers = kHeldModifiers);

	// --- The keyboard ---
	struct KeyEvent {
		int32			key = 0;		// the original's key code
		int32			rawChar = 0;	// the character without modifiers
		std::string		bytes;			// what the key types, UTF-8
		uint32			modifiers = kHeldModifiers;
	};
			void			KeyDown(const KeyEvent& event);
			void			KeyUp(const KeyEvent& event);

	// --- Other programs and the window manager ---
	// Files dropped at a screen point from another program.
			void			DropFiles(BPoint where,
								const std::vector<entry_ref>& refs);
	// The close box of the window.
			void			CloseWindow(BLooper* window);
	// B_WORKSPACE_ACTIVATED to every window.
			void			ActivateWorkspace(int32 workspace, bool active);

	// --- What the windows are, for the tests' driver ---
	struct WindowState {
		surface_id		id = 0;
		BLooper*		looper = nullptr;
		BMessenger		messenger;
		BRect			frame;
		std::string		title;
		// The window's own title, where the desktop is shown another.
		std::string		name;
		bool			visible = false;
		bool			popup = false;
		bool			active = false;
		bool			everShown = false;
	};
	// Every window, the topmost first; looper is nullptr for one whose
	// looper is gone.
			std::vector<WindowState> Windows();
	// The surface shown at a screen point; 0 for the desktop.
			surface_id		SurfaceAt(BPoint where);
	// Calls read with the surface's image, which no frame replaces
	// meanwhile; false (read not called) when there is no such surface.
	// read must not call the display.
			bool			ReadImage(surface_id id,
								const std::function<void(
									const SurfaceImage& image)>& read);
	// Waits until condition holds for the windows, asked again whenever
	// a window changes; false when it did not within timeout
	// (microseconds). condition must not call the display.
			bool			WaitForWindows(const std::function<bool(
								const std::vector<WindowState>& windows)>&
									condition, bigtime_t timeout);

private:
	struct Surface;
	struct Post;

			std::vector<WindowState> _Windows();
			Surface*		_Find(surface_id id);
			Surface*		_FindByLooper(BLooper* looper);
			void			_Tell(const WindowStack::Changes& changes,
								std::vector<Post>& posts);
			void			_MovePointer(BPoint where, uint32 modifiers,
								std::vector<Post>& posts);
			uint32			_EventModifiers(uint32 modifiers) const;
			void			_MouseMessage(Surface* surface, uint32 what,
								BPoint where, int32 clicks, uint32 modifiers,
								std::vector<Post>& posts);
			void			_Key(uint32 what, const KeyEvent& event);
	static	void			_Send(std::vector<Post>& posts);
	static	BLooper*		_LooperOf(const Surface& surface);

			std::mutex		fLock;
			std::condition_variable fChanged;
			std::map<surface_id, std::unique_ptr<Surface>> fSurfaces;
			WindowStack		fStack;
			surface_id		fNextID = 1;
			int32			fScreenWidth = 1024;
			int32			fScreenHeight = 768;
			int32			fScale = 1;
			uint32			fModifiers = 0;
			BPoint			fPointer;
			ClickCounter	fClicks;
			BMessage		fClipboard;
			std::string		fPrimarySelection;
};

}	// namespace BPrivate

#endif	// _PELKO_HEADLESS_DISPLAY_H
