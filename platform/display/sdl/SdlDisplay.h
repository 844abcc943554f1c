// The desktop display: every surface is a real window of the user's
// desktop (X11, or Wayland where SDL picks it), through SDL2.
//
// SDL belongs to one thread, the display's own: it pumps the desktop's
// events and makes every SDL call. The windows' calls reach it as commands
// in a queue; the few that answer something (CreateSurface, the screen,
// the pointer, the modifiers, the clipboard) wait for their answer, which
// never depends on a window, so no window can hold the display up.
// Present copies the frame at once and leaves the rest to the thread. The
// input messages go out through a poster thread of their own (see
// MessagePoster.h).
//
// Routing and activation follow the rules both displays share (see
// WindowStack.h); SetPointerCapture also holds the whole desktop's pointer
// (see SdlPointerHold.h), so that a click elsewhere is seen. A press in a
// window that is not active activates it, as a window manager would (and
// as none does under a bare X server).
//
// Keys: see SdlKeyInput.h.
//
// Windows: the first surface but a popup is the program's main window;
// every later one is a dialog the window manager keeps with it (see
// NativeWindow.h for the places and what the desktop is told).
//
// Drops: on X11 the display answers the drag-and-drop protocol itself
// (see NativeDrops.h): a drag is taken at a point over a window that may
// take drops now, and the source hears at the end whether one of the
// window's views took the files (Display::AnswerDrop).
//
// Opening: SDL takes tens of milliseconds to start on a desktop, most of
// the wait before a program's first frame. On an X server with one
// monitor Open reads what the windows need of the desktop (the scale, the
// screen) from the server itself and answers at once, while SDL starts on
// the display's thread: the windows are made, laid out and drawn
// meanwhile, their commands and frames waiting for SDL. Should SDL then
// fail after all, the program ends with the reason, as it would have when
// Open failed. Anywhere else Open waits for SDL.
//
// The class lives in four files by job: SdlDisplayStart.cpp has the
// opening and the start of the display's thread; SdlDisplay.cpp the
// calls of the windows, the display's loop, the frames and the window
// management; SdlDisplayEvents.cpp the translation of the desktop's
// events; SdlDisplayDrops.cpp the drops.
#ifndef _PELKO_SDL_DISPLAY_H
#define _PELKO_SDL_DISPLAY_H

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <Display.h>
#include <Entry.h>
#include <Message.h>

#include "ClickCounter.h"
#include "DesktopUnits.h"
#include "NativeDesktop.h"
#include "NativeDrops.h"
#include "SdlClipboard.h"
#include "SdlCommandQueue.h"
#include "SdlDisplayProbe.h"
#include "SdlDropAssembler.h"
#include "SdlKeyInput.h"
#include "WindowStack.h"

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_MouseWheelEvent;
struct SDL_Surface;
struct SDL_SysWMmsg;
struct SDL_TextInputEvent;
struct SDL_WindowEvent;

namespace BPrivate {

class MessagePoster;
class SdlPointerHold;
class SurfaceImage;

class SdlDisplay : public Display {
public:
	// Opens the desktop's display on a thread of its own. An error, with
	// a sentence for the user in reason, when there is no desktop to open.
	static	status_t		Open(std::unique_ptr<SdlDisplay>* display,
								std::string* reason);
	// Closes every window and lets SDL go.
							~SdlDisplay() override;

	// The display in use when it is this one, else nullptr.
	static	SdlDisplay*		Get();

	// Display
			surface_id		CreateSurface(const SurfaceOptions& options)
								override;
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
			std::vector<BRect> ScreenFrames() override;
			int32			Scale() override;
			uint32			Modifiers() override;
			void			GetPointer(BPoint* where, uint32* buttons)
								override;
			void			AnswerDrop(surface_id id, int64 drop, bool taken)
								override;
			status_t		SetClipboard(const BMessage& data) override;
			status_t		GetClipboard(BMessage* data) override;
			status_t		SetPrimarySelection(const std::string& text)
								override;
			status_t		GetPrimarySelection(std::string* text) override;

	// For the desktop tests and the benchmarks.
			SdlDisplayProbe& Probe() { return fProbe; }

private:
	struct Surface;

							SdlDisplay();

	// The display's thread.
			void			_Run();
			bool			_ReadX11Server();
	[[noreturn]] static void _GiveUp(const std::string& failure);
			std::string		_Initialize();
			void			_AcceptDrops();
			void			_Loop();
			void			_Shutdown();
			void			_Sync();

	// Frames, on the display's thread.
			void			_Flush();
			void			_FlushSurface(Surface* surface);
			void			_FlushRendered(Surface* surface);
			void			_MarkAllDirty(Surface* surface);

	// Events, on the display's thread.
			void			_HandleEvent(SDL_Event& event);
			void			_WindowEvent(const SDL_WindowEvent& event);
			void			_MouseMoved(const SDL_MouseMotionEvent& event);
			void			_MouseButton(const SDL_MouseButtonEvent& event);
			void			_MouseWheel(const SDL_MouseWheelEvent& event);
			void			_Moved(Surface* surface, BPoint where,
								bigtime_t when);
			void			_NativeEvent(const SDL_SysWMmsg* message,
								bigtime_t when);
			void			_NativePlace(Surface* surface,
								const SDL_SysWMmsg* message, bigtime_t when);
			void			_NativePointer(
								const NativeDesktop::PointerEvent& event);
			void			_HandBackRelease(
								const NativeDesktop::PointerEvent& release);
	// The pointer, from SDL or from the held pointer's own events: under
	// is the surface the desktop reported it over (or null), screen the
	// screen point.
			void			_PointerMoved(Surface* under, BPoint screen,
								bigtime_t when);
			void			_PointerLeft(Surface* surface, BPoint screen,
								bigtime_t when);
			void			_PointerButton(Surface* under, BPoint screen,
								uint32 button, bool pressed,
								bigtime_t when);
	// dx and dy as the original counts them: right and down.
			void			_PointerWheel(Surface* under, float dx,
								float dy, bigtime_t when);
			void			_KeyDown(const SDL_KeyboardEvent& event);
			void			_KeyUp(const SDL_KeyboardEvent& event);
			void			_TextInput(const SDL_TextInputEvent& event);
			void			_CheckFocusLost();

	// Drops, on the display's thread (SdlDisplayDrops.cpp).
			void			_DropStep(const NativeDrops::Step& step);
			bool			_TakesDropAt(Surface* target, BPoint where);
			void			_NativeDrop(Surface* target,
								const std::string& list);
			void			_DropComplete(uint32 windowID);
	// drop, when not 0, is what the window's answer names.
			void			_PostDrop(Surface* target,
								const std::vector<entry_ref>& refs,
								BPoint where, int64 drop = 0);
			void			_AnswerDrop(int64 drop, bool taken);
			void			_RefuseDropsOf(surface_id id);

	// Window management, on the display's thread.
			void			_CreateWindow(surface_id id);
			void			_DestroySurface(surface_id id);
			void			_SetVisible(surface_id id, bool visible);
			void			_SetFrame(surface_id id, BRect frame);
			void			_MoveWindow(Surface* surface, BPoint leftTop);
			void			_Apply(const WindowStack::Changes& changes);
			void			_SetCapture(surface_id id);
			void			_PublishShown(Surface* surface);
			void			_PublishCapture();

	// With fLock held, on any thread: the image of a surface, made or
	// still waiting for its window; nullptr when there is none.
			SurfaceImage*	_LockedImage(surface_id id);
	// Lookups, on the display's thread.
			Surface*		_Find(surface_id id);
			Surface*		_FindByWindowID(uint32 windowID);
			Surface*		_FindByX11Window(uint64 window);
			Surface*		_KeyTarget(uint32 windowID);
	static	surface_id		_IDOf(const Surface* surface);
			void			_ChooseScale(const char* driver);
			int32			_WaylandScale();
	static	uint32			_ButtonBit(uint8 sdlButton);
	static	uint32			_ButtonsFromMask(uint32 mask);
			BPoint			_ScreenPoint(uint32 windowID, int32 x, int32 y);
			BPoint			_GlobalPointer();
			BPoint			_Origin(Surface* surface);
			bigtime_t		_When(uint32 timestamp) const;
			uint32			_HeldModifiers() const;

	// Messages, on the display's thread.
			void			_Post(Surface* surface, bool toFocus,
								BMessage message);
			void			_PostMouse(Surface* surface, uint32 what,
								BPoint screen, int32 clicks, bigtime_t when);
	// Keys go to the window's preferred handler.
			void			_PostKeys(Surface* surface,
								const SdlKeyInput::Keys& keys,
								bigtime_t when);

			std::thread		fThread;
	// The display's thread tells Open how SDL started; Open tells the
	// thread whether it chose the scale itself.
			std::promise<std::string> fOpened;
			std::promise<bool> fScaleChosen;
	// Set before Open returns: whether Open answered before SDL started
	// (and with it, where the one monitor lies until SDL tells). The
	// display's thread keeps its own copy of the first.
			bool			fEarly = false;
			bool			fEarlyAnswered = false;
			BRect			fEarlyScreen;
			std::unique_ptr<MessagePoster> fPoster;
			SdlCommandQueue	fCommands;
			bool			fQuitting;
			SdlDisplayProbe	fProbe;

	// Guards the surfaces' images (see Surface) and the map itself
	// against the windows' threads; the display's thread is its only
	// writer and reads it without the lock.
			std::mutex		fLock;
			std::map<surface_id, std::unique_ptr<Surface>> fSurfaces;
	// Made by the windows' threads, their desktop windows not yet made by
	// the display's thread; always under fLock.
			std::map<surface_id, std::unique_ptr<Surface>> fPending;
			surface_id		fNextID;

	// The display's thread alone.
			WindowStack		fStack;
			std::map<uint32, surface_id> fByWindowID;
	// On X11 only: the desktop below SDL (see NativeDesktop.h).
			std::unique_ptr<NativeDesktop> fNative;
			std::unique_ptr<SdlPointerHold> fHold;
	// The server's window and point of the button event SDL reports
	// next.
			bool			fHasButtonPoint;
			uint64			fButtonWindow;
			BPoint			fButtonPoint;
			SdlKeyInput		fKeys;
			bool			fFocusLost;
			ClickCounter	fClicks;
			bigtime_t		fTimeBase;
	// Pixels a unit, and how SDL's coordinates count: in pixels on X11,
	// in units where SDL itself draws at the desktop's scale. Set before
	// Open returns, fixed afterwards.
			int32			fScale;
			DesktopUnits	fUnits;
			SDL_Surface*	fIcon;
			std::vector<uint32> fIconPixels;
			SdlDropAssembler fDrops;
			SdlClipboard	fClipboard;
	// The main window: the first surface but a popup, while it lives.
			surface_id		fMainSurface;
	// The launcher's startup notification, until a window shows.
			std::string		fStartupID;

	// The drag over the program's windows (X11): its source, whether it
	// offers files, where it is and whether they would be taken there,
	// and whether its list is on its way.
	struct Drag {
		uint64			source = 0;
		bool			offersFiles = false;
		bool			takes = false;
		bool			fetching = false;
		BPoint			where;
	};
			Drag			fDrag;
	// The drops handed to windows that the sources wait to hear of.
	struct DropAnswer {
		surface_id		surface = 0;
		uint64			source = 0;
	};
			std::map<int64, DropAnswer> fDropAnswers;
			int64			fNextDrop;
};

}	// namespace BPrivate

#endif	// _PELKO_SDL_DISPLAY_H
