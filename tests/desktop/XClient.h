// The desktop tests' own connection to the X server: the user's hands
// (synthetic input through XTEST), the window manager's part (the close
// box, moving and resizing by hand), another program on the clipboard,
// and eyes on the screen. No X header leaks out of it: windows are their
// X ids as plain numbers.
#ifndef PELKO_X_CLIENT_H
#define PELKO_X_CLIENT_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace pelko_test {

class XClient {
public:
	// Opens the display DISPLAY names.
							XClient();
							~XClient();
							XClient(const XClient&) = delete;
	XClient&				operator=(const XClient&) = delete;

	bool					IsOpen() const { return fDisplay != nullptr; }
	// Waits until the server has handled every request so far.
	void					Sync();
	// Asks the server to destroy a window that does not exist, as an
	// answer to a drag source that has quit does: the server replies
	// with an error, which goes to this process's X error handler.
	void					DestroyMissingWindow();

	// --- The user's hands ---
	void					MovePointer(int x, int y);
	// Buttons 1 (primary), 2 (middle), 3 (secondary); 4 and 5 turn the
	// wheel up and down.
	void					PressButton(int button);
	void					ReleaseButton(int button);
	void					Click(int x, int y, int button = 1);
	// Keys by their keysym names ("a", "Tab", "Return", "Shift_L").
	void					PressKey(const char* keysym);
	void					ReleaseKey(const char* keysym);
	void					TypeKey(const char* keysym);
	// Gives spare keys characters the layout has no key for. Done before
	// the program under test connects, which then knows these keys from
	// the start.
	void					MapCharacters(
								const std::vector<uint32_t>& codePoints);
	// Types such a character, as an input method hands its text over: no
	// key of the program's keyboard types it.
	void					TypeCharacter(uint32_t codePoint);

	// --- The window manager's part ---
	void					CloseWindow(uint64_t window);
	void					MoveWindow(uint64_t window, int x, int y);
	void					ResizeWindow(uint64_t window, int width,
								int height);
	// Gives the window the keyboard, as a task bar does where no window
	// manager runs.
	void					Focus(uint64_t window);

	// --- The session's part ---
	// The X resources programs read when they connect (the root window's
	// RESOURCE_MANAGER), as a session sets "Xft.dpi:\t192".
	void					SetResources(const std::string& text);

	// --- Reading the server ---
	// The top-level windows, bottom to top.
	std::vector<uint64_t>	StackingOrder();
	uint64_t				FocusWindow();
	std::string				Title(uint64_t window);
	bool					IsOverrideRedirect(uint64_t window);
	bool					IsShown(uint64_t window);
	// A shown top-level window with that title, or 0.
	uint64_t				ShownWindow(const std::string& title);
	// Its first frame is on the screen: the server shows black before it.
	bool					IsDrawn(uint64_t window);
	// The window's place on the screen and its size.
	bool					Geometry(uint64_t window, int* x, int* y,
								int* width, int* height);
	// The size hints a window manager reads: whether the user may resize.
	bool					FixedSize(uint64_t window);
	// The first icon of _NET_WM_ICON, 0xAARRGGBB pixels.
	std::vector<uint32_t>	Icon(uint64_t window, int* width, int* height);

	// --- What a window manager reads ---
	// The programs' windows, bottom to top: the top-level windows, or
	// under a window manager the windows inside its frames.
	std::vector<uint64_t>	ClientWindows();
	// WM_TRANSIENT_FOR, 0 when there is none.
	uint64_t				TransientFor(uint64_t window);
	// The names of the atoms a property lists (_NET_WM_WINDOW_TYPE,
	// _NET_WM_STATE).
	std::vector<std::string> AtomNames(uint64_t window, const char* property);
	// A shown window modal for owner (transient for it, in the modal
	// state): how an alert is found, whose desktop title is the program's
	// name in the language of the moment. 0 when there is none.
	uint64_t				ShownModalFor(uint64_t owner);
	// WM_CLASS as "name/class".
	std::string				Class(uint64_t window);
	// The numbers of a CARDINAL property (_NET_WM_PID,
	// _NET_FRAME_EXTENTS); empty without.
	std::vector<long>		Cardinals(uint64_t window, const char* property);
	// Whether a window manager runs (it announces itself on the root).
	bool					HasWindowManager();
	// Whether the window manager has taken the window into its frame:
	// the window sits in it where the frame's borders end, as
	// _NET_FRAME_EXTENTS announces. Until then the window may be seen
	// mapped and drawn at the frame's corner.
	bool					IsFramed(uint64_t window);

	// --- Waiting ---
	// Waits until done is true, reading the server's events between the
	// checks (the windows' arrival, their properties, the root's),
	// never longer than timeoutMs.
	bool					WaitUntil(const std::function<bool()>& done,
								int timeoutMs = 20000);
	// The startup notification messages sent to the root since this
	// client first waited, each whole.
	const std::vector<std::string>& StartupMessages() const
								{ return fStartupMessages; }

	// The screen's pixels in a rectangle, 0x00RRGGBB, rows top to bottom.
	std::vector<uint32_t>	Grab(int x, int y, int width, int height);
	static bool				SavePNG(const std::vector<uint32_t>& pixels,
								int width, int height,
								const std::string& path);

	// --- Another program on the clipboard ---
	// Asks the clipboard's owner for its text (UTF-8); false when there is
	// none or no answer came.
	bool					ReadClipboard(std::string* text);
	// The same for another selection ("PRIMARY").
	bool					ReadSelection(const char* selection,
								std::string* text);
	// Takes the clipboard; false when the server gave it to no one.
	bool					TakeClipboard();
	// Answers the requests for the clipboard with text while busy returns
	// true; false when that took longer than timeoutMs.
	bool					ServeClipboard(const std::string& text,
								const std::function<bool()>& busy,
								int timeoutMs);

private:
	unsigned char			_Keycode(const char* keysym);
	uint64_t				_OwnWindow();
	void					_Watch();
	void					_ReadEvents();

	Display*				fDisplay = nullptr;
	uint64_t				fWindow = 0;
	bool					fWatching = false;
	std::string				fStartupText;
	std::vector<std::string> fStartupMessages;
};

}	// namespace pelko_test

#endif	// PELKO_X_CLIENT_H
