// A window: a looper with its own thread that owns a tree of views, draws
// them into its own image and hands the finished frames to the display.
//
// As on the original platform, a new window is hidden and locked by the
// thread that constructed it; its first Show() starts its thread and lets
// that lock go. Show and Hide are counted. A window that was shown is
// ended with Quit() (the caller holds the lock), never deleted.
//
// Dispatching (DispatchMessage):
// - mouse messages go to the view under the pointer (or to the view
//   that asked for B_POINTER_EVENTS), their "where" converted into that
//   view's coordinates; CurrentMessage() is the message meanwhile;
// - keys come to the focus view (the preferred handler), so that common
//   filters can retarget them; on the way: Command+key shortcuts, then
//   Tab / Shift+Tab navigation over the B_NAVIGABLE views in tree order
//   (Control+Tab jumps between B_NAVIGABLE_JUMP groups), then Enter to the
//   default button unless the focus view is a button. A key retargeted to
//   the window itself goes to MessageReceived;
// - a drop from another program goes to the view under the drop point,
//   which passes what it does not take to its parent, as handlers do.
//
// For the menu kit (notes for the menus built on this core):
// - AddShortcut registers a message for Command+key; a menu bar that
//   rather invokes its items registers a BPrivate::ShortcutTarget with
//   _AddShortcutTarget, asked for every Command key no shortcut took.
// - A window of B_NO_BORDER_WINDOW_LOOK and B_FLOATING_ALL_WINDOW_FEEL is
//   a popup for the display (an open menu): above every window, given the
//   keys while it is shown, never activated. _Surface() names it to the
//   display, e.g. to capture the pointer (Display::SetPointerCapture);
//   _MouseHistory() is what GetMouse reads.
// - A modal feel (B_MODAL_APP_WINDOW_FEEL...) makes the display keep the
//   input of the program's other windows from them while it is shown.
#ifndef _WINDOW_H
#define _WINDOW_H

#include <memory>
#include <string>
#include <vector>

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Rect.h>

class BButton;
class BMessage;
class BView;

namespace BPrivate {
class MouseHistory;
class ViewDrawing;
class WindowBuffer;

// A receiver of Command+key presses, asked on the window's thread with
// the window locked; true when it took the key.
class ShortcutTarget {
public:
	virtual					~ShortcutTarget();
	virtual	bool			ShortcutPressed(uint32 key, uint32 modifiers) = 0;
};
}

enum window_type {
	B_UNTYPED_WINDOW = 0,
	B_TITLED_WINDOW = 1,
	B_MODAL_WINDOW = 3,
	B_DOCUMENT_WINDOW = 11,
	B_BORDERED_WINDOW = 20,
	B_FLOATING_WINDOW = 21,
};

enum window_look {
	B_BORDERED_WINDOW_LOOK = 20,
	B_NO_BORDER_WINDOW_LOOK = 19,
	B_TITLED_WINDOW_LOOK = 1,
	B_DOCUMENT_WINDOW_LOOK = 11,
	B_MODAL_WINDOW_LOOK = 3,
	B_FLOATING_WINDOW_LOOK = 7,
};

enum window_feel {
	B_NORMAL_WINDOW_FEEL = 0,
	B_MODAL_SUBSET_WINDOW_FEEL = 2,
	B_MODAL_APP_WINDOW_FEEL = 1,
	B_MODAL_ALL_WINDOW_FEEL = 3,
	B_FLOATING_SUBSET_WINDOW_FEEL = 5,
	B_FLOATING_APP_WINDOW_FEEL = 4,
	B_FLOATING_ALL_WINDOW_FEEL = 6,
};

enum {
	B_NOT_MOVABLE = 0x00000001,
	B_NOT_CLOSABLE = 0x00000020,
	B_NOT_ZOOMABLE = 0x00000040,
	B_NOT_MINIMIZABLE = 0x00004000,
	B_NOT_RESIZABLE = 0x00000002,
	B_NOT_H_RESIZABLE = 0x00000004,
	B_NOT_V_RESIZABLE = 0x00000008,
	B_AVOID_FRONT = 0x00000080,
	B_AVOID_FOCUS = 0x00002000,
	B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
	B_OUTLINE_RESIZE = 0x00001000,
	B_NO_WORKSPACE_ACTIVATION = 0x00000100,
	B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
	B_ASYNCHRONOUS_CONTROLS = 0x00080000,
	B_QUIT_ON_WINDOW_CLOSE = 0x00100000,
	B_CLOSE_ON_ESCAPE = 0x00800000,
};

#define B_CURRENT_WORKSPACE	0
#define B_ALL_WORKSPACES	0xffffffff

class BWindow : public BLooper {
public:
	// frame is the content area in screen coordinates.
							BWindow(BRect frame, const char* title,
								window_type type, uint32 flags,
								uint32 workspace = B_CURRENT_WORKSPACE);
							BWindow(BRect frame, const char* title,
								window_look look, window_feel feel,
								uint32 flags,
								uint32 workspace = B_CURRENT_WORKSPACE);
	// Detaches and deletes the views, then closes the window's surface.
	virtual					~BWindow();

	// Hides the window, then quits the looper (see Looper.h). The caller
	// holds the lock.
	virtual	void			Quit();
	virtual	bool			QuitRequested();

	virtual	void			DispatchMessage(BMessage* message,
								BHandler* handler);
	virtual	void			MessageReceived(BMessage* message);

	// Hooks.
	virtual	void			FrameMoved(BPoint newPosition);
	virtual	void			FrameResized(float newWidth, float newHeight);
	virtual	void			WorkspacesChanged(uint32 oldWorkspaces,
								uint32 newWorkspaces);
	virtual	void			WorkspaceActivated(int32 workspace, bool state);
	virtual	void			WindowActivated(bool state);
	virtual	void			MenusBeginning();
	virtual	void			MenusEnded();
	virtual	void			Zoom(BPoint origin, float width, float height);
	virtual	void			Minimize(bool minimize);
	virtual	void			ScreenChanged(BRect screenSize,
								color_space depth);

	// The views directly in the window.
			void			AddChild(BView* child, BView* before = NULL);
			bool			RemoveChild(BView* child);
			int32			CountChildren() const;
			BView*			ChildAt(int32 index) const;
			BView*			FindView(const char* viewName) const;
	// The deepest visible view under a point (window coordinates).
			BView*			FindView(BPoint point) const;
			BView*			CurrentFocus() const;
			BView*			LastMouseMovedView() const;

	// Show and Hide are counted; the window is shown while the count is
	// not above zero. The first Show starts the thread.
	virtual	void			Show();
	virtual	void			Hide();
			bool			IsHidden() const;
			bool			IsMinimized() const;

			void			Activate(bool active = true);
			bool			IsActive() const;
			bool			IsFront() const;

	// The content area, in screen coordinates, and in the window's own.
			BRect			Frame() const;
			BRect			Bounds() const;
			void			MoveBy(float dx, float dy);
			void			MoveTo(BPoint point);
			void			MoveTo(float x, float y);
			void			ResizeBy(float dx, float dy);
			void			ResizeTo(float width, float height);
			void			SetSizeLimits(float minWidth, float maxWidth,
								float minHeight, float maxHeight);
			void			GetSizeLimits(float* minWidth, float* maxWidth,
								float* minHeight, float* maxHeight);

			void			SetTitle(const char* title);
			const char*		Title() const;

			window_look		Look() const;
			window_feel		Feel() const;
			window_type		Type() const;
			status_t		SetLook(window_look look);
			status_t		SetFeel(window_feel feel);
			status_t		SetType(window_type type);
			uint32			Flags() const;
			status_t		SetFlags(uint32 flags);
			uint32			Workspaces() const;
			void			SetWorkspaces(uint32 workspaces);

	// The button Enter clicks when the focus view does not take Enter.
			void			SetDefaultButton(BButton* button);
			BButton*		DefaultButton() const;

	// Command+key (key compared without case; modifiers among Shift,
	// Control and Option must match, Command is implied) posts a copy of
	// message to target, or to the window when target is NULL. The window
	// owns message.
			void			AddShortcut(uint32 key, uint32 modifiers,
								BMessage* message);
			void			AddShortcut(uint32 key, uint32 modifiers,
								BMessage* message, BHandler* target);
			void			RemoveShortcut(uint32 key, uint32 modifiers);
			bool			HasShortcut(uint32 key, uint32 modifiers);

	// Draws every invalid area now; from another thread, with the lock
	// held, as well.
			void			UpdateIfNeeded();
			void			Flush() const;
			void			Sync() const;
			void			DisableUpdates();
			void			EnableUpdates();
			bool			NeedsUpdate() const;

	// Point conversions between the window and the screen.
			void			ConvertToScreen(BPoint* point) const;
			BPoint			ConvertToScreen(BPoint point) const;
			void			ConvertFromScreen(BPoint* point) const;
			BPoint			ConvertFromScreen(BPoint point) const;
			void			ConvertToScreen(BRect* rect) const;
			BRect			ConvertToScreen(BRect rect) const;
			void			ConvertFromScreen(BRect* rect) const;
			BRect			ConvertFromScreen(BRect rect) const;

	// Platform extensions for this kit's own classes.
			void			_AddShortcutTarget(
								BPrivate::ShortcutTarget* target);
			void			_RemoveShortcutTarget(
								BPrivate::ShortcutTarget* target);
			int32			_Surface() const;
			BPrivate::MouseHistory* _MouseHistory() const;

private:
	friend class BView;
	friend class BPrivate::ViewDrawing;

	struct Shortcut;

							BWindow(const BWindow&) = delete;
			BWindow&		operator=(const BWindow&) = delete;

			void			_InitData(BRect frame, const char* title,
								window_look look, window_feel feel,
								uint32 flags, uint32 workspace);
			void			_ReleaseConstructionLock();

			bool			_DispatchOwnMessage(BMessage* message,
								BHandler* handler);
			void			_HandleMouse(BMessage* message);
			void			_MouseMoved(BMessage* message, BPoint where,
								BView* under);
			void			_HandleKeyDown(BMessage* message,
								BHandler* target);
			bool			_HandleShortcut(BMessage* message);
			bool			_Navigate(BView* from, bool backward, bool jump);
			bool			_HandleKeyUp(BMessage* message,
								BHandler* target);
	// WindowDesktop.cpp: what the desktop shows of the window and where.
			void			_HandleDrop(BMessage* message);
			std::string		_DesktopTitle() const;
			void			_ShowDesktopTitle();
			void			_KeepOnScreens();
			void			_HandleMoved(BMessage* message);
			void			_HandleResized(BMessage* message);
			void			_HandleActivation(bool active);
			void			_HandleSync(BMessage* message);

			void			_SetFocus(BView* view);
			void			_ViewDetached(BView* view);
			void			_Invalidate(BRect windowRect);
			void			_PostUpdate();
			void			_Update();
			void			_Present(BRect windowRect);
			void			_Drawn(BRect windowRect);
			void			_FrameChanged(BRect oldFrame);
			void			_ResizeContent(float width, float height);

			BView*			fTopView;
			BView*			fFocus;
			BView*			fMouseView;		// tracking B_POINTER_EVENTS
			BView*			fLastMouseMoved;
			BButton*		fDefaultButton;
			std::vector<std::unique_ptr<Shortcut>> fShortcuts;
			std::vector<BPrivate::ShortcutTarget*> fShortcutTargets;

			std::string		fTitle;
			BRect			fFrame;
			window_look		fLook;
			window_feel		fFeel;
			uint32			fFlags;
			uint32			fWorkspaces;
			float			fMinWidth;
			float			fMaxWidth;
			float			fMinHeight;
			float			fMaxHeight;

			int32			fShowLevel;
			bool			fActive;
			bool			fMinimized;
			thread_id		fConstructionLocker;

			int32			fSurface;
			std::shared_ptr<BPrivate::MouseHistory> fMouseHistory;
			std::unique_ptr<BPrivate::WindowBuffer> fBuffer;
			BRect			fInvalid;		// window coordinates
			BRect			fUnpresented;	// drawn, not yet presented
			bool			fUpdatePosted;
			bool			fInUpdate;
			BRect			fUpdateRect;
			int32			fUpdatesDisabled;
			uint32			fLastButtons;
	// While a drop is handed to the views: whether one took it.
			bool			fDropTaken;
};

#endif	// _WINDOW_H
