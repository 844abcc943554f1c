// The desktop display with real windows: each test program runs a private
// Xvfb, opens the kit's windows on it through the desktop display, drives
// them with synthetic X input as a user would, and checks what the windows
// get and what the screen shows. The X server stands in for the desktop
// without a window manager, so the tests play the window manager's part
// (close box, moving and resizing by hand) themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL_keyboard.h>

#include <AppDefs.h>
#include <Button.h>
#include <Entry.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Messenger.h>
#include <String.h>
#include <TextControl.h>
#include <TextView.h>
#include <TypeConstants.h>
#include <View.h>
#include <Window.h>

#include "AppIcon.h"
#include "DesktopDisplay.h"
#include "SdlDisplay.h"
#include "SdlKeyboard.h"
#include "X11Monitor.h"
#include "common/TestSupport.h"
#include "desktop/DesktopTestSupport.h"

extern char** environ;

using BPrivate::AppIcon;
using BPrivate::SdlDisplay;
using BPrivate::SdlKeyboard;
using namespace pelko_test;

namespace {

// Fixture for the tests that need the screen. Desktop::Get() is asked once for each test, while
// the record is new each time, so entries from one test can't satisfy a wait in the next.
class DesktopDisplayTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		Desktop& desktop = Desktop::Get();
		// A server that didn't start skips the test, while one that started but isn't ready fails
		// it. Both leave SetUp before the record is made, and the test body then doesn't run, so
		// the bodies may use the record without checking it for null.
		if (!desktop.serverStarted)
			GTEST_SKIP() << "no X server for the desktop tests: " << desktop.why;
		ASSERT_TRUE(desktop.ready) << desktop.why;
		record = std::make_shared<Record>();
	}

	RecordRef record;
};

}	// namespace


// #pragma mark - Without a desktop


TEST(DesktopKeyboardTest, KeysReadAsTheOriginalKeyboardsKeys)
{
	// One keysym as SDL reports it and the three values that Translate must give for it.
	struct Case {
		SDL_Scancode	scancode;
		SDL_Keycode		keycode;
		uint16			modifiers;
		int32			key;
		int32			rawChar;
		bool			special;
	};
	// The key code follows the scancode and the character follows the keycode, as the Q row shows:
	// code 0x27 with the character 'a'. Keypad 7 stands twice because Num Lock changes its
	// meaning: without it the key is the special B_HOME, with it the key is not special and has no
	// raw character, yet the code stays 0x37. A scancode without a code of its own gives 0.
	const Case cases[] = {
		{ SDL_SCANCODE_A, SDLK_a, 0, 0x3c, 'a', false },
		// A French keyboard: the key's place, the layout's character.
		{ SDL_SCANCODE_Q, SDLK_a, 0, 0x27, 'a', false },
		{ SDL_SCANCODE_SLASH, SDLK_SLASH, 0, 0x55, '/', false },
		{ SDL_SCANCODE_F12, SDLK_F12, 0, 0x0d, B_FUNCTION_KEY, true },
		{ SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 0x47, B_ENTER, true },
		{ SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 0x5b, B_ENTER, true },
		{ SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 0x34, B_DELETE, true },
		{ SDL_SCANCODE_UP, SDLK_UP, 0, 0x57, B_UP_ARROW, true },
		{ SDL_SCANCODE_KP_7, SDLK_KP_7, 0, 0x37, B_HOME, true },
		{ SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, 0x37, 0, false },
		{ SDL_SCANCODE_LALT, SDLK_LALT, 0, 0x5d, 0, false },
		{ SDL_SCANCODE_INTERNATIONAL3, SDLK_UNKNOWN, 0, 0, 0, false },
	};
	for (const Case& test : cases) {
		SDL_Keysym keysym = {};
		keysym.scancode = test.scancode;
		keysym.sym = test.keycode;
		keysym.mod = test.modifiers;
		const SdlKeyboard::Key key = SdlKeyboard::Translate(keysym);
		// These are EXPECT checks, so one wrong row doesn't hide the rows after it; the scancode's
		// name in the message tells which row failed.
		EXPECT_EQ(key.key, test.key) << SDL_GetScancodeName(test.scancode);
		EXPECT_EQ(key.rawChar, test.rawChar)
			<< SDL_GetScancodeName(test.scancode);
		EXPECT_EQ(key.special, test.special)
			<< SDL_GetScancodeName(test.scancode);
	}

	// A modifier with two sides sets two bits, the general one and the one for its side, so left
	// Alt gives both B_COMMAND_KEY and B_LEFT_COMMAND_KEY. Caps Lock has no side and gives a
	// single bit. Alt plays Command here, and the GUI key below plays Option.
	EXPECT_EQ(SdlKeyboard::Modifiers(KMOD_LALT | KMOD_RCTRL | KMOD_LSHIFT
		| KMOD_CAPS), uint32(B_COMMAND_KEY | B_LEFT_COMMAND_KEY
			| B_CONTROL_KEY | B_RIGHT_CONTROL_KEY | B_SHIFT_KEY
			| B_LEFT_SHIFT_KEY | B_CAPS_LOCK));
	EXPECT_EQ(SdlKeyboard::Modifiers(KMOD_RGUI),
		uint32(B_OPTION_KEY | B_RIGHT_OPTION_KEY));

	const SdlKeyboard::Key g = { 0x40, 'g', false };
	// With Control a letter becomes its control character, the low five bits of its code: 'g' is
	// 0x67, which leaves 0x07.
	EXPECT_EQ(SdlKeyboard::CommandBytes(g, B_CONTROL_KEY, ""), "\x07");
	EXPECT_EQ(SdlKeyboard::CommandBytes(g, B_COMMAND_KEY | B_SHIFT_KEY, ""),
		"G");
	EXPECT_EQ(SdlKeyboard::CommandBytes(g, B_COMMAND_KEY, "g"), "g");
}


TEST(DesktopIconTest, IconPixelsComeThroughTheSystemColorMap)
{
	// Index 0 everywhere else must come out as opaque black, so a pixel that is only cleared to
	// zero would be noticed: it would read as transparent.
	std::vector<uint8> indices(size_t(AppIcon::kSize * AppIcon::kSize), 0);
	indices[1] = 215;		// white, the cube's last colour
	indices[2] = 255;		// transparent
	// The colour cube has six steps for each channel, with red weighing 36, green 6 and blue 1.
	// Full red is 5 * 36 = 180, and white above is 5 * 36 + 5 * 6 + 5 = 215.
	indices[3] = 36 * 5;	// full red
	std::vector<uint32> pixels;
	ASSERT_TRUE(AppIcon::FromColorMapped(indices.data(), indices.size(),
		&pixels));
	ASSERT_EQ(pixels.size(), indices.size());
	EXPECT_EQ(pixels[0], 0xff000000u);
	EXPECT_EQ(pixels[1], 0xffffffffu);
	EXPECT_EQ(pixels[2], 0x00000000u);
	EXPECT_EQ(pixels[3], 0xffff0000u);
	EXPECT_FALSE(AppIcon::FromColorMapped(indices.data(), 16 * 16, &pixels))
		<< "only the large icon's size";
}


// #pragma mark - Windows


TEST_F(DesktopDisplayTest, WindowShowsItsFrameTitleIconAndDrawing)
{
	const char* title = "みっぷるとんぺるこぉ Pelko";
	// A BRect includes its right and bottom edges, so this frame is 419 - 100 + 1 = 320 pixels
	// wide and 259 - 80 + 1 = 180 high. The screenshot further down is taken with these sizes.
	TestWindow* window = new TestWindow(BRect(100, 80, 419, 259), title,
		B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE, record);
	WindowScope scope(window, record);
	BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL,
		B_WILL_DRAW);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	window->AddChild(panel);
	panel->AddChild(new TestView(BRect(10, 10, 49, 29), "red", record, kRed));
	panel->AddChild(new TestView(BRect(60, 10, 309, 39), "label", record,
		ui_color(B_PANEL_BACKGROUND_COLOR), "画像ファイル Image files"));
	BButton* open = new BButton(BRect(10, 120, 129, 149), "open", "Open",
		new BMessage('open'));
	BButton* choose = new BButton(BRect(140, 120, 279, 149), "choose",
		"開く… Choose", new BMessage('chse'));
	panel->AddChild(open);
	panel->AddChild(choose);
	window->SetDefaultButton(choose);
	// The view tree is built before this call because a window's own thread starts with its first
	// Show. Once it runs, calls that read or change the views need the window's lock.
	ShowAndWait(window, *record);

	const uint64_t xWindow = XWindowOf(window);
	ASSERT_NE(xWindow, 0u);
	int x = 0;
	int y = 0;
	int width = 0;
	int height = 0;
	ASSERT_TRUE(X().Geometry(xWindow, &x, &y, &width, &height));
	// X gives a size in pixels while a BRect names the last pixel inside, hence the - 1: 100 + 320
	// - 1 = 419 and 80 + 180 - 1 = 259.
	EXPECT_EQ(BRect(x, y, x + width - 1, y + height - 1),
		BRect(100, 80, 419, 259)) << "the frame is the content area";
	EXPECT_EQ(X().Title(xWindow), title);
	EXPECT_TRUE(X().FixedSize(xWindow)) << "not resizable by hand";
	EXPECT_EQ(Desk().ScreenFrame(),
		BRect(0, 0, kScreenWidth - 1, kScreenHeight - 1));

	std::vector<uint32> expected;
	ASSERT_TRUE(AppIcon::Load(&expected))
		<< "the test program carries the application's resources";
	int iconWidth = 0;
	int iconHeight = 0;
	const std::vector<uint32_t> icon = X().Icon(xWindow, &iconWidth,
		&iconHeight);
	EXPECT_EQ(iconWidth, AppIcon::kSize);
	EXPECT_EQ(iconHeight, AppIcon::kSize);
	// The vector is built anew because the two sides name their pixel types differently. Comparing
	// inside EXPECT_TRUE keeps the pixel values out of a failure's output.
	EXPECT_TRUE(icon == std::vector<uint32_t>(expected.begin(),
		expected.end())) << "the program's own icon";

	// The grab covers just the window's content, so a position in the shot is the same as a
	// position in the window, and the checks below can use the views' own rectangles.
	const std::vector<uint32_t> shot = X().Grab(100, 80, 320, 180);
	ASSERT_EQ(shot.size(), size_t(320 * 180));
	const std::filesystem::path folder
		= std::filesystem::path(PELKO_BINARY_DIR) / "tests" / "screenshots";
	std::filesystem::create_directories(folder);
	EXPECT_TRUE(XClient::SavePNG(shot, 320, 180,
		(folder / "desktop-window.png").string()));

	// The red view covers 10 to 49 across and 10 to 29 down, both ends included. Its first and
	// last pixels must be red and the one diagonally past the last must be the panel's, which
	// catches a fill that is one pixel short or long.
	EXPECT_EQ(pixel(shot, 320, 10, 10), 0xff0000u);
	EXPECT_EQ(pixel(shot, 320, 49, 29), 0xff0000u);
	EXPECT_EQ(pixel(shot, 320, 50, 30), 0xd8d8d8u) << "the panel's grey";
	// Near the bottom right corner of the 320 by 180 content, so the panel must have filled the
	// whole window and not just the part around the views.
	EXPECT_EQ(pixel(shot, 320, 315, 175), 0xd8d8d8u);
	// Text is checked by a minimum of dark pixels and not by exact shapes, since those depend on
	// the font that is found.
	EXPECT_GT(dark_pixels(shot, 320, BRect(60, 10, 309, 39)), 100)
		<< "the label's text is drawn";
	// The rectangle lies five pixels inside the button's frame on each side, so that a drawn
	// border can't pass for the label.
	EXPECT_GT(dark_pixels(shot, 320, BRect(145, 125, 274, 144)), 60)
		<< "the button's label is drawn";
}


// The display answers for the screen before SDL has started from its own
// reading of the server: the answer must be the one SDL gives later.
TEST_F(DesktopDisplayTest, TheScreenReadBeforeSDLStartsIsTheScreenSDLTells)
{
	BPrivate::X11Monitor monitor;
	ASSERT_TRUE(monitor.Read());
	// The comparison below sets this one monitor against the whole screen frame, which makes sense
	// only when there is no second one.
	ASSERT_TRUE(monitor.IsSingle()) << "the test's server has one monitor";
	// Once SDL runs, the display asks SDL.
	Screen().Sync();
	// The monitor was read in the server's pixels, and the display tells its frame in desktop
	// units, so the reading goes through the display's scale before the two are compared.
	EXPECT_EQ(BPrivate::DesktopUnits(Desk().Scale()).ToFrame(monitor.Left(),
		monitor.Top(), monitor.Width(), monitor.Height()),
		Desk().ScreenFrame());
	EXPECT_EQ(Desk().ScreenFrames(),
		std::vector<BRect>({ Desk().ScreenFrame() }));
}


TEST_F(DesktopDisplayTest, PointerReachesTheViewsWithButtonsClicksAndWheel)
{
	TestWindow* window = new TestWindow(BRect(200, 150, 499, 349), "Mouse",
		B_TITLED_WINDOW, 0, record);
	WindowScope scope(window, record);
	window->AddChild(new TestView(BRect(50, 50, 149, 149), "target", record,
		kGreen));
	ShowAndWait(window, *record);

	// The window starts at (200, 150) and the view at (50, 50) in it, so the view's corner is at
	// (250, 200) on the screen and this point is (10, 10) in the view.
	X().MovePointer(260, 210);
	ASSERT_TRUE(record->WaitFor("moved:entered:target"));
	// Shift is held for the first two clicks only; the third must then report no modifiers, which
	// shows that the release was seen too.
	X().PressKey("Shift_L");
	X().Click(260, 210);
	X().Click(260, 210);
	X().ReleaseKey("Shift_L");
	// Button 3 is the right button in X's numbering. A press of another button starts a new click
	// count, so this one must report 1 and not 3.
	X().Click(270, 230, 3);
	// All three presses and releases are awaited before any message is read, since the checks
	// below take them by index, 0 to 2.
	ASSERT_TRUE(record->WaitFor("down:target", 3));
	ASSERT_TRUE(record->WaitFor("up:target", 3));

	const BMessage first = record->Message("down:target", 0);
	EXPECT_EQ(first.FindPoint("where"), BPoint(10, 10))
		<< "in the view's coordinates";
	EXPECT_EQ(first.FindInt32("buttons"), int32(B_PRIMARY_MOUSE_BUTTON));
	EXPECT_EQ(first.FindInt32("clicks"), 1);
	// The low byte holds the general modifier bits; the bits for the left and right keys lie above
	// it. Masking leaves B_SHIFT_KEY whichever Shift key was held.
	EXPECT_EQ(first.FindInt32("modifiers") & 0xff, int32(B_SHIFT_KEY));
	EXPECT_GT(first.FindInt64("when"), 0);
	EXPECT_EQ(record->Message("down:target", 1).FindInt32("clicks"), 2)
		<< "a double click";
	const BMessage right = record->Message("down:target", 2);
	EXPECT_EQ(right.FindInt32("buttons"), int32(B_SECONDARY_MOUSE_BUTTON));
	EXPECT_EQ(right.FindInt32("clicks"), 1);
	EXPECT_EQ(right.FindInt32("modifiers") & 0xff, 0);
	// A release tells the buttons still down after it, so for a single button the value is 0.
	EXPECT_EQ(record->Message("up:target", 0).FindInt32("buttons"), 0);

	// The wheel turned towards the user scrolls down.
	X().Click(270, 230, 5);
	ASSERT_TRUE(record->WaitFor("wheel"));
	// X reports the wheel as button presses, and button 5 is one notch down. One press must give a
	// delta of exactly 1, positive for downwards.
	EXPECT_EQ(record->Message("wheel").FindFloat("be:wheel_delta_y"), 1.0f);

	// The pointer and its buttons, wherever they are now.
	X().MovePointer(700, 600);
	// The button stays down until GetPointer has answered; released earlier, it would be missing
	// from the answer. The point lies outside the window, so the answer can't depend on the
	// pointer being over one of the program's views.
	X().PressButton(1);
	BPoint where;
	uint32 buttons = 0;
	Desk().GetPointer(&where, &buttons);
	X().ReleaseButton(1);
	EXPECT_EQ(where, BPoint(700, 600));
	EXPECT_EQ(buttons, uint32(B_PRIMARY_MOUSE_BUTTON));
	ASSERT_TRUE(record->WaitFor("moved:exited:target"));
}


TEST_F(DesktopDisplayTest, KeysCarryTheOriginalCodesCharactersAndModifiers)
{
	TestWindow* window = new TestWindow(BRect(100, 100, 299, 199), "Keys",
		B_TITLED_WINDOW, 0, record);
	WindowScope scope(window, record);
	TestView* field = new TestView(BRect(0, 0, 199, 99), "field", record,
		kWhite);
	window->AddChild(field);
	// Keys go to the window's focus view, so without this the view would record none of them.
	field->MakeFocus(true);
	ShowAndWait(window, *record);

	// One key press: the X key to type, the modifier key held meanwhile or null, and what the
	// message must then carry.
	struct Case {
		const char*	keysym;
		const char*	held;
		const char*	bytes;
		int32		key;
		int32		rawChar;
		uint32		modifiers;
	};
	// The bytes follow the modifiers but the raw character doesn't: Shift with b gives "B" and
	// Control with a gives 0x01, while raw_char stays 'b' and 'a'. Home gives the byte 0x01 as
	// well, so only the key code, 0x20 against 0x3c, and the other fields tell it from Control-A.
	const Case cases[] = {
		{ "a", nullptr, "a", 0x3c, 'a', 0 },
		{ "b", "Shift_L", "B", 0x50, 'b', B_SHIFT_KEY },
		{ "1", nullptr, "1", 0x12, '1', 0 },
		{ "space", nullptr, " ", 0x5e, ' ', 0 },
		{ "Return", nullptr, "\n", 0x47, B_ENTER, 0 },
		{ "BackSpace", nullptr, "\x08", 0x1e, B_BACKSPACE, 0 },
		{ "Left", nullptr, "\x1c", 0x61, B_LEFT_ARROW, 0 },
		{ "Home", nullptr, "\x01", 0x20, B_HOME, 0 },
		{ "F5", nullptr, "\x10", 0x06, B_FUNCTION_KEY, 0 },
		{ "Escape", nullptr, "\x1b", 0x01, B_ESCAPE, 0 },
		{ "a", "Control_L", "\x01", 0x3c, 'a', B_CONTROL_KEY },
	};
	int count = 0;
	for (const Case& test : cases) {
		if (test.held != nullptr)
			X().PressKey(test.held);
		X().TypeKey(test.keysym);
		if (test.held != nullptr)
			X().ReleaseKey(test.held);
		// Waiting after each key ties a message to its row: the nth row reads entry n - 1. This
		// relies on a held modifier adding no "key:" entry of its own, or the Shift row would
		// already read the wrong one.
		ASSERT_TRUE(record->WaitFor("key:", ++count)) << test.keysym;
		const BMessage down = record->Message("key:", count - 1);
		EXPECT_EQ(down.what, uint32(B_KEY_DOWN)) << test.keysym;
		EXPECT_STREQ(down.FindString("bytes"), test.bytes) << test.keysym;
		EXPECT_EQ(down.FindInt32("key"), test.key) << test.keysym;
		EXPECT_EQ(down.FindInt32("raw_char"), test.rawChar) << test.keysym;
		// Only the four general modifiers are compared; the bits for the left or right key and for
		// the locks are masked out, so the table needn't list them.
		EXPECT_EQ(uint32(down.FindInt32("modifiers"))
			& (B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY),
			test.modifiers) << test.keysym;
	}

	// modifiers() tells the keys held now.
	X().PressKey("Shift_L");
	X().TypeKey("c");
	// The arrival of the typed letter shows that the Shift press sent before it has been handled,
	// so modifiers() can be asked. The "d" below does the same for the release.
	ASSERT_TRUE(record->WaitFor("key:C"));
	EXPECT_NE(modifiers() & B_SHIFT_KEY, 0u);
	X().ReleaseKey("Shift_L");
	X().TypeKey("d");
	ASSERT_TRUE(record->WaitFor("key:d"));
	EXPECT_EQ(modifiers() & B_SHIFT_KEY, 0u);
}


TEST_F(DesktopDisplayTest, TextFromTheInputMethodReachesTheFocusView)
{
	TestWindow* window = new TestWindow(BRect(100, 100, 299, 199), "Text",
		B_TITLED_WINDOW, 0, record);
	WindowScope scope(window, record);
	TestView* field = new TestView(BRect(0, 0, 199, 99), "field", record,
		kWhite);
	window->AddChild(field);
	field->MakeFocus(true);
	ShowAndWait(window, *record);

	for (uint32_t character : kComposedCharacters)
		X().TypeCharacter(character);
	ASSERT_TRUE(record->WaitFor("key:", 2));
	EXPECT_EQ(record->Entries("key:"),
		(std::vector<std::string>{ "key:あ:field", "key:é:field" }));
	const BMessage composed = record->Message("key:");
	EXPECT_EQ(composed.FindInt32("key"), 0) << "no key of its own";
	// With no key behind the text, the raw character is the first byte of its UTF-8 form: あ is e3
	// 81 82, so 0xe3.
	EXPECT_EQ(composed.FindInt32("raw_char"), 0xe3);
}


TEST_F(DesktopDisplayTest, TypingTabEnterAndShortcutsWorkInTextFields)
{
	TestWindow* window = new TestWindow(BRect(100, 100, 399, 249), "Dialog",
		B_TITLED_WINDOW, B_NOT_RESIZABLE, record);
	WindowScope scope(window, record);
	BTextControl* first = new BTextControl(BRect(10, 10, 139, 39), "first",
		"名前", "", nullptr);
	BTextControl* second = new BTextControl(BRect(150, 10, 289, 39),
		"second", "ID", "", nullptr);
	BButton* ok = new BButton(BRect(190, 100, 289, 129), "ok", "OK",
		new BMessage('ok'));
	window->AddChild(first);
	window->AddChild(second);
	window->AddChild(ok);
	window->SetDefaultButton(ok);
	// A shortcut added with no modifiers still needs the Command key, which is why the test types
	// it with Alt held.
	window->AddShortcut('g', 0, new BMessage('go'));
	first->MakeFocus(true);
	ShowAndWait(window, *record);

	// The keys come in order: what Enter and the shortcut do comes after
	// all that was typed before them.
	X().TypeKey("a");
	X().TypeKey("b");
	X().TypeKey("Tab");
	X().TypeKey("c");
	X().TypeCharacter(kComposedCharacters[0]);
	X().TypeKey("Return");
	// Enter was typed last, so once the button has been invoked the fields hold all that came
	// before it and can be read without another wait.
	ASSERT_TRUE(record->WaitFor("invoked:ok"));
	window->Lock();
	EXPECT_STREQ(first->Text(), "ab");
	EXPECT_STREQ(second->Text(), "cあ");
	// A text control hands the focus to the text view inside it, so the window's focus is that
	// child and not the control.
	EXPECT_EQ(window->CurrentFocus(), static_cast<BView*>(second->TextView()));
	window->Unlock();

	X().PressKey("Shift_L");
	X().TypeKey("Tab");
	X().ReleaseKey("Shift_L");
	X().PressKey("Alt_L");
	X().TypeKey("g");
	X().ReleaseKey("Alt_L");
	ASSERT_TRUE(record->WaitFor("shortcut:go"));
	Settle(window);
	window->Lock();
	// Shift with Tab was typed before the shortcut, so the focus has already moved back when the
	// shortcut has arrived.
	EXPECT_EQ(window->CurrentFocus(), static_cast<BView*>(first->TextView()))
		<< "back a field";
	EXPECT_STREQ(first->Text(), "ab") << "the shortcut typed nothing";
	window->Unlock();
}


TEST_F(DesktopDisplayTest, ClipboardGoesBothWays)
{
	const std::string ours = "ぺるこ Pelko";
	BMessage data;
	// The length counts the text's bytes without a closing zero, which would otherwise end up in
	// what other programs paste.
	data.AddData("text/plain", B_MIME_TYPE, ours.data(), ssize_t(ours.size()));
	data.AddData("text/x-pelko", B_MIME_TYPE, "x", 1);
	ASSERT_EQ(Desk().SetClipboard(data), B_OK);

	std::string seen;
	ASSERT_TRUE(X().ReadClipboard(&seen));
	EXPECT_EQ(seen, ours) << "other programs paste the text";
	BMessage back;
	ASSERT_EQ(Desk().GetClipboard(&back), B_OK);
	// FindData points into the message's own memory, so the pointer holds only while that message
	// lives unchanged. It is set anew from the second message further down.
	const void* bytes = nullptr;
	ssize_t size = 0;
	EXPECT_EQ(back.FindData("text/x-pelko", B_MIME_TYPE, &bytes, &size), B_OK)
		<< "the program gets back all it put there";

	const std::string theirs = "外から from outside";
	// From here the test's own X client owns the clipboard, so the display has to ask it for the
	// text and can't answer from what the program put there before.
	ASSERT_TRUE(X().TakeClipboard());
	std::atomic<bool> done(false);
	BMessage pasted;
	// The read waits for the clipboard's owner, which is this test, so it runs on another thread
	// while this one serves the request; on one thread neither could go on. The message is looked
	// at only after get(). The future is declared after what the lambda refers to, so on an early
	// return its destructor waits for the thread before those variables go.
	std::future<status_t> reading = std::async(std::launch::async, [&] {
		const status_t status = Desk().GetClipboard(&pasted);
		done = true;
		return status;
	});
	EXPECT_TRUE(X().ServeClipboard(theirs, [&] { return !done.load(); },
		20000));
	ASSERT_EQ(reading.get(), B_OK);
	ASSERT_EQ(pasted.FindData("text/plain", B_MIME_TYPE, &bytes, &size), B_OK);
	// The string is made with its length because the data need not end with a zero.
	EXPECT_EQ(std::string(static_cast<const char*>(bytes), size_t(size)),
		theirs);
	EXPECT_NE(pasted.FindData("text/x-pelko", B_MIME_TYPE, &bytes, &size),
		B_OK) << "the program's own data went with the clipboard";
}


TEST_F(DesktopDisplayTest, FilesDroppedFromAFileManagerComeAsOneMessage)
{
	pelko_test::ScopedTempDir folder;
	// A space and characters outside ASCII have to be escaped in a URI, so these names come back
	// right only if the escapes are decoded.
	const std::vector<std::string> paths = { folder.Join("first.png"),
		folder.Join("two words.png"), folder.Join("画像 3.png") };
	for (const std::string& path : paths)
		std::ofstream(path) << "image";

	TestWindow* window = new TestWindow(BRect(300, 200, 599, 399), "Drops",
		B_TITLED_WINDOW, 0, record);
	WindowScope scope(window, record);
	window->AddChild(new TestView(BRect(0, 0, 149, 199), "left", record,
		kWhite));
	window->AddChild(new TestView(BRect(150, 0, 299, 199), "right", record,
		kGreen));
	ShowAndWait(window, *record);

	// The drop point comes first, in screen coordinates. The window starts at (300, 200), so (520,
	// 300) is (220, 100) in it, inside the right view, which begins at 150.
	std::vector<std::string> args = { "520", "300" };
	args.insert(args.end(), paths.begin(), paths.end());
	const ProgramResult source = run_program("xdnd_source", args,
		environment_with({}));
	ASSERT_EQ(source.status, 0) << source.errors;
	ASSERT_TRUE(record->WaitFor("drop:right"));
	Settle(window);
	// The prefix counts drops on both views, so this rules out a second message to the left view
	// as well as one message for each file.
	EXPECT_EQ(record->Count("drop:"), 1) << "one message for the drop";

	const BMessage drop = record->Message("drop:right");
	EXPECT_TRUE(drop.WasDropped());
	EXPECT_TRUE(drop.IsSourceRemote());
	// A drop point is told in screen coordinates, unlike a mouse message's "where", so it is
	// compared with the point passed to the source unchanged.
	EXPECT_EQ(drop.DropPoint(), BPoint(520, 300))
		<< "where the pointer let the files go";
	for (size_t i = 0; i < paths.size(); i++) {
		entry_ref expected;
		ASSERT_EQ(get_ref_for_path(paths[i].c_str(), &expected), B_OK);
		entry_ref found;
		ASSERT_EQ(drop.FindRef("refs", int32(i), &found), B_OK) << i;
		EXPECT_EQ(found, expected) << "in the order given: " << paths[i];
	}
	entry_ref extra;
	// Indices 0 to 2 were found above; with 3 missing, the message holds exactly the three files.
	EXPECT_NE(drop.FindRef("refs", 3, &extra), B_OK);
}


TEST_F(DesktopDisplayTest, FilesComeWhereverTheSourceOffersTheirList)
{
	pelko_test::ScopedTempDir folder;
	// The percent sign in the last name must itself be escaped as %25, so a name left undecoded or
	// decoded twice would not match.
	const std::vector<std::string> paths = { folder.Join("a b.png"),
		folder.Join("画像.png"), folder.Join("100%.png") };
	for (const std::string& path : paths)
		std::ofstream(path) << "image";

	TestWindow* window = new TestWindow(BRect(300, 200, 599, 399), "Offers",
		B_TITLED_WINDOW, 0, record);
	WindowScope scope(window, record);
	window->AddChild(new TestView(window->Bounds(), "target", record,
		kWhite));
	ShowAndWait(window, *record);

	// Text first, as GTK's drag code offers them: in the enter message
	// itself, and in the source's list of more than three.
	const char* const offers[] = {
		"text/plain;charset=utf-8,UTF8_STRING,text/uri-list",
		"text/plain;charset=utf-8,UTF8_STRING,text/plain,TEXT,text/uri-list",
	};
	int drops = 0;
	// Both drags go to the same window, so the second also shows that nothing of the first is left
	// over. The first pass waits for one drop and reads entry 0, the second waits for two and
	// reads entry 1.
	for (const char* offer : offers) {
		SCOPED_TRACE(offer);
		std::vector<std::string> args = { "--offer", offer, "400", "250" };
		args.insert(args.end(), paths.begin(), paths.end());
		const ProgramResult source = run_program("xdnd_source", args,
			environment_with({}));
		ASSERT_EQ(source.status, 0) << source.errors;
		ASSERT_TRUE(record->WaitFor("drop:target", ++drops));
		const BMessage drop = record->Message("drop:target", drops - 1);
		for (size_t i = 0; i < paths.size(); i++) {
			entry_ref expected;
			ASSERT_EQ(get_ref_for_path(paths[i].c_str(), &expected), B_OK);
			entry_ref found;
			ASSERT_EQ(drop.FindRef("refs", int32(i), &found), B_OK) << i;
			EXPECT_EQ(found, expected) << paths[i];
		}
	}
}


TEST_F(DesktopDisplayTest, ADropOfOddUrisBringsOnlyTheFilesTheyName)
{
	pelko_test::ScopedTempDir folder;
	const std::string first = folder.Join("first.png");
	const std::string second = folder.Join("100% 画像.png");
	std::ofstream(first) << "image";
	std::ofstream(second) << "image";
	// The folder's path goes into the URIs unescaped, which works as long as it holds no percent
	// sign.
	const std::string base = "file://" + folder.Path();
	// What a careless or hostile program may send: lines that are no
	// file URIs, other machines' files, escapes that would name another
	// file, a command for a shell, then a great many files.
	std::string list = std::string("relative-first\r\n")
		+ "# a comment\r\n"
		+ base + "/first.png\r\n"
		+ "http://example.com/first.png\r\n"
		+ base + "/first.png%00.exe\r\n"
		+ base + "/first.png%2\r\n"
		+ "file://other-host" + folder.Path() + "/first.png\r\n"
		+ base + "/%24%28touch%20pwned%29%3B%20rm%20first.png\r\n"
		+ "file://localhost" + folder.Path()
			+ "/100%25%20%E7%94%BB%E5%83%8F.png\n";
	// Each line takes about 20 bytes besides the folder's path, so the list passes 400,000 bytes
	// and has to arrive whole.
	const int kMany = 20000;
	for (int i = 0; i < kMany; i++)
		list += base + "/many-" + std::to_string(i) + "\r\n";
	const std::string listFile = folder.Join("list");
	// Binary mode keeps the line ends as they are: "\r\n" on most lines and a lone "\n" after the
	// localhost one, which must be accepted too.
	std::ofstream(listFile, std::ios::binary) << list;

	TestWindow* window = new TestWindow(BRect(300, 200, 599, 399), "Odd",
		B_TITLED_WINDOW, 0, record);
	WindowScope scope(window, record);
	window->AddChild(new TestView(window->Bounds(), "target", record,
		kWhite));
	ShowAndWait(window, *record);

	const ProgramResult source = run_program("xdnd_source",
		{ "--list", listFile, "400", "250" }, environment_with({}));
	ASSERT_EQ(source.status, 0) << source.errors;
	ASSERT_TRUE(record->WaitFor("drop:target"));
	Settle(window);
	EXPECT_EQ(record->Count("drop:"), 1);

	const BMessage drop = record->Message("drop:target");
	EXPECT_EQ(drop.DropPoint(), BPoint(400, 250));
	// Of the nine odd lines three name a local file, and they must come in the list's order: the
	// plain one, the one whose escapes decode to a shell command, taken as a mere name, and the
	// localhost one. Only the first and the last of these exist on disk; neither the middle one
	// nor the many after them were created, so a missing file is no reason to leave a name out.
	std::vector<std::string> paths = { first,
		folder.Join("$(touch pwned); rm first.png"), second };
	for (int i = 0; i < kMany; i++)
		paths.push_back(folder.Join("many-" + std::to_string(i)));
	type_code type = 0;
	int32 count = 0;
	ASSERT_EQ(drop.GetInfo("refs", &type, &count), B_OK);
	// The total must be 3 + 20000. The checks in the loop are ASSERTs so that a list shifted by
	// one entry stops at its first mismatch instead of reporting thousands.
	ASSERT_EQ(size_t(count), paths.size());
	for (size_t i = 0; i < paths.size(); i++) {
		entry_ref expected;
		ASSERT_EQ(get_ref_for_path(paths[i].c_str(), &expected), B_OK);
		entry_ref found;
		ASSERT_EQ(drop.FindRef("refs", int32(i), &found), B_OK) << i;
		ASSERT_EQ(found, expected) << paths[i];
	}
	EXPECT_TRUE(std::filesystem::exists(first)) << "nothing was run";
	// A shell would have created the file in its working directory, so both the folder and the
	// test's own directory are looked at.
	EXPECT_FALSE(std::filesystem::exists(folder.Join("pwned")));
	EXPECT_FALSE(std::filesystem::exists("pwned"));
}


TEST_F(DesktopDisplayTest, AnXErrorLeavesTheProgramRunning)
{
	// Xlib's default handler would end the process here.
	X().DestroyMissingWindow();

	// Xlib has one error handler for the whole process, so an error on any connection reaches it.
	// A window that opens afterwards shows that the display still works and not just that the
	// process lives.
	TestWindow* window = new TestWindow(BRect(100, 100, 199, 149), "After",
		B_TITLED_WINDOW, 0, record);
	WindowScope scope(window, record);
	ShowAndWait(window, *record);
	EXPECT_NE(XWindowOf(window), 0u);
}


TEST_F(DesktopDisplayTest, TheProgramAndTheHandMoveResizeAndCloseIt)
{
	TestWindow* window = new TestWindow(BRect(100, 100, 299, 199), "Hand",
		B_TITLED_WINDOW, 0, record);
	WindowScope scope(window, record);
	BView* content = new BView(window->Bounds(), "content", B_FOLLOW_ALL,
		B_WILL_DRAW);
	window->AddChild(content);
	// The window will turn down the first request to close, so that the test can go on with it
	// after that.
	window->mayQuit = false;
	ShowAndWait(window, *record);
	const uint64_t xWindow = XWindowOf(window);
	EXPECT_FALSE(X().FixedSize(xWindow));

	window->Lock();
	window->MoveTo(120, 110);
	// ResizeTo takes the distance to the last pixel, so 249 by 119 means 250 by 120 pixels, and
	// the frame must end at 120 + 249 = 369 and 110 + 119 = 229.
	window->ResizeTo(249, 119);
	window->SetTitle("ぺるこ Moved");
	window->Unlock();
	ASSERT_TRUE(record->WaitFor("moved"));
	ASSERT_TRUE(record->WaitFor("resized"));
	// The program's own messages can come before the server has carried out the change, so the
	// display is brought up to date before the X client reads the geometry.
	Screen().Sync();
	int x = 0;
	int y = 0;
	int width = 0;
	int height = 0;
	ASSERT_TRUE(X().Geometry(xWindow, &x, &y, &width, &height));
	EXPECT_EQ(BRect(x, y, x + width - 1, y + height - 1),
		BRect(120, 110, 369, 229));
	EXPECT_EQ(X().Title(xWindow), "ぺるこ Moved");

	X().CloseWindow(xWindow);
	ASSERT_TRUE(record->WaitFor("quit?"));
	Settle(window);
	// "quit?" shows only that the window was asked; settling first gives a wrong "gone" the chance
	// to appear before it is counted.
	EXPECT_EQ(record->Count("gone"), 0) << "the window said no";

	X().MoveWindow(xWindow, 250, 180);
	// The program's own move made the first entry, so the one by hand is the second, at index 1.
	// The same holds for the resize below.
	ASSERT_TRUE(record->WaitFor("moved", 2));
	EXPECT_EQ(record->Message("moved", 1).FindPoint("where"),
		BPoint(250, 180));
	X().ResizeWindow(xWindow, 300, 150);
	ASSERT_TRUE(record->WaitFor("resized", 2));
	// 300 pixels by hand are a width of 299 in the kit's terms.
	EXPECT_EQ(record->Message("resized", 1).FindFloat("width"), 299.0f);
	EXPECT_EQ(record->Message("resized", 1).FindFloat("height"), 149.0f);
	window->Lock();
	EXPECT_EQ(window->Frame(), BRect(250, 180, 549, 329));
	// The content view follows all four sides, so the new window size must have reached the views
	// as well.
	EXPECT_EQ(content->Frame(), BRect(0, 0, 299, 149));
	window->Unlock();

	window->mayQuit = true;
	X().CloseWindow(xWindow);
	// The window is destroyed in quitting, so its pointer must not be used after this.
	ASSERT_TRUE(record->WaitFor("gone"));
}


TEST_F(DesktopDisplayTest, ModalWindowStaysAboveAndTakesTheInput)
{
	TestWindow* main = new TestWindow(BRect(100, 100, 499, 399), "Main",
		B_TITLED_WINDOW, 0, record);
	WindowScope mainScope(main, record);
	main->AddChild(new TestView(main->Bounds(), "main", record, kWhite));
	ShowAndWait(main, *record);

	// The alert writes to a record of its own, so the test can tell which of the two windows got a
	// key, a click or an activation.
	RecordRef alertRecord = std::make_shared<Record>();
	TestWindow* alert = new TestWindow(BRect(200, 150, 399, 249), "Alert",
		B_MODAL_WINDOW, B_NOT_RESIZABLE, alertRecord);
	WindowScope alertScope(alert, alertRecord);
	TestView* answer = new TestView(alert->Bounds(), "answer", alertRecord,
		kGreen);
	alert->AddChild(answer);
	answer->MakeFocus(true);
	ShowAndWait(alert, *alertRecord);
	ASSERT_TRUE(record->WaitFor("activated:0"));

	// The stacking order runs from bottom to top, so a later place means further in front. Both
	// windows must be found first: a missing alert would give end(), which lies after any place
	// and would pass for being in front.
	auto above = [&] {
		const std::vector<uint64_t> order = X().StackingOrder();
		const auto mainAt = std::find(order.begin(), order.end(),
			XWindowOf(main));
		const auto alertAt = std::find(order.begin(), order.end(),
			XWindowOf(alert));
		return mainAt != order.end() && alertAt != order.end()
			&& alertAt > mainAt;
	};
	EXPECT_TRUE(above());

	// A click on the main window and its activation by the program leave
	// the alert in front; keys go to the alert.
	X().Click(120, 120);
	// The click before this hit (120, 120), which is on the main window but outside the alert,
	// whose frame starts at (200, 150).
	main->Lock();
	main->Activate();
	main->Unlock();
	// The pointer rests over the main window while the key is typed, so the key reaches the alert
	// by its focus and not by where the pointer is.
	X().MovePointer(150, 350);
	X().TypeKey("x");
	ASSERT_TRUE(alertRecord->WaitFor("key:x:answer"));
	Settle(main);
	Settle(alert);
	EXPECT_EQ(record->Count("down:"), 0);
	// The one entry dates from the main window's own showing; neither the click nor Activate() may
	// add another while the alert is up.
	EXPECT_EQ(record->Count("activated:1"), 1) << "only when it was shown";
	EXPECT_TRUE(above());
	EXPECT_EQ(X().FocusWindow(), XWindowOf(alert));

	alert->Lock();
	alert->Hide();
	alert->Unlock();
	ASSERT_TRUE(record->WaitFor("activated:1", 2)) << "back to the main window";
}


TEST_F(DesktopDisplayTest, PopupsLieAboveTakeTheKeysAndSeeClicksElsewhere)
{
	TestWindow* owner = new TestWindow(BRect(100, 100, 399, 299), "Owner",
		B_TITLED_WINDOW, 0, record);
	WindowScope ownerScope(owner, record);
	TestView* field = new TestView(owner->Bounds(), "field", record, kWhite);
	owner->AddChild(field);
	field->MakeFocus(true);
	ShowAndWait(owner, *record);

	RecordRef menuRecord = std::make_shared<Record>();
	TestWindow* menu = new TestWindow(BRect(150, 130, 249, 229), "menu",
		B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
		B_NOT_MOVABLE | B_NOT_RESIZABLE, menuRecord);
	WindowScope menuScope(menu, menuRecord);
	TestView* items = new TestView(menu->Bounds(), "items", menuRecord,
		kGreen);
	menu->AddChild(items);
	// This sets the focus inside the popup only. The owner keeps the X focus, and the display has
	// to pass its keys on to the popup, which the Escape below shows.
	items->MakeFocus(true);
	ShowAndWait(menu, *menuRecord, false);

	const uint64_t menuWindow = XWindowOf(menu);
	EXPECT_TRUE(X().IsOverrideRedirect(menuWindow))
		<< "no window manager decorates or moves it";
	const std::vector<uint64_t> order = X().StackingOrder();
	EXPECT_GT(std::find(order.begin(), order.end(), menuWindow),
		std::find(order.begin(), order.end(), XWindowOf(owner)));
	EXPECT_EQ(X().FocusWindow(), XWindowOf(owner))
		<< "the owner keeps the keyboard focus";

	X().TypeKey("Escape");
	ASSERT_TRUE(menuRecord->WaitFor("key:\x1b:items"));

	// While the menu holds the pointer, a click anywhere is its own.
	Desk().SetPointerCapture(menu->_Surface());
	// The capture must be in force before the click is sent, or the click would fall on the bare
	// screen and no window would see it.
	Screen().Sync();
	X().Click(800, 600);
	ASSERT_TRUE(menuRecord->WaitFor("window-down"));
	// The point is in the popup's coordinates, although it lies far outside its frame: 800 - 150 =
	// 650 and 600 - 130 = 470.
	EXPECT_EQ(menuRecord->Message("window-down").FindPoint("where"),
		BPoint(650, 470));
	// A surface id of 0 gives the pointer free again.
	Desk().SetPointerCapture(0);

	Settle(owner);
	// The Escape went to the popup alone, although the X focus was with the owner all along.
	EXPECT_EQ(record->Count("key:"), 0);
	EXPECT_EQ(record->Count("activated:0"), 0) << "the owner stays active";
	EXPECT_EQ(menuRecord->Count("activated:"), 0);
}


// A menu may open while the press that opened it is still down: the
// press ends as it began, and the program's next press is seen as well.
TEST_F(DesktopDisplayTest, APointerHeldDuringAPressIsTheMenusOnceThePressEnds)
{
	TestWindow* owner = new TestWindow(BRect(100, 100, 399, 299), "Owner",
		B_TITLED_WINDOW, 0, record);
	WindowScope ownerScope(owner, record);
	owner->AddChild(new TestView(owner->Bounds(), "field", record, kWhite));
	ShowAndWait(owner, *record);

	X().MovePointer(200, 200);
	X().PressButton(1);
	// The press must have arrived before the popup is made, so that the capture is asked for in
	// the middle of it.
	ASSERT_TRUE(record->WaitFor("down:field"));
	RecordRef menuRecord = std::make_shared<Record>();
	TestWindow* menu = new TestWindow(BRect(150, 130, 249, 229), "menu",
		B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
		B_NOT_MOVABLE | B_NOT_RESIZABLE, menuRecord);
	WindowScope menuScope(menu, menuRecord);
	menu->AddChild(new TestView(menu->Bounds(), "items", menuRecord,
		kGreen));
	ShowAndWait(menu, *menuRecord, false);
	Desk().SetPointerCapture(menu->_Surface());
	Screen().Sync();
	X().ReleaseButton(1);
	// The capture was asked for while the button was down and is awaited only after the release,
	// since it takes hold when the press has ended.
	ASSERT_EQ(Screen().WaitForCapture(kFrameTimeout), menu->_Surface());

	X().Click(800, 600);
	ASSERT_TRUE(menuRecord->WaitFor("window-down"));
	EXPECT_EQ(menuRecord->Message("window-down").FindPoint("where"),
		BPoint(650, 470));
	Desk().SetPointerCapture(0);
	// The next click is for the owner, so the capture must be gone first; sent too early, the
	// click could still go to the popup.
	ASSERT_TRUE(Screen().WaitForRelease(kFrameTimeout));

	X().Click(120, 120);
	ASSERT_TRUE(record->WaitFor("down:field", 2)) << "the next press";
	// The click before this one was at (800, 600), so a stale position would show here. The right
	// one is 120 - 100 = 20 in both directions.
	EXPECT_EQ(record->Message("down:field", 1).FindPoint("where"),
		BPoint(20, 20)) << "where the press was, not where SDL last saw "
			"the pointer";
	ASSERT_TRUE(record->WaitFor("up:field"));
}


TEST_F(DesktopDisplayTest, MenusOpenUnderTheTitleAndCloseByChoiceClickOrEscape)
{
	TestWindow* window = new TestWindow(BRect(100, 100, 399, 299), "Menus",
		B_TITLED_WINDOW, 0, record);
	WindowScope scope(window, record);
	BMenuBar* bar = new BMenuBar(BRect(0, 0, 0, 0), "bar");
	BMenu* menu = new BMenu("ファイル File");
	// The wanted item stands second, so a popup that simply chose its first item would be noticed.
	menu->AddItem(new BMenuItem("その他 Other", new BMessage('othr')));
	BMenuItem* go = new BMenuItem("実行 Go", new BMessage('go'), 'G');
	menu->AddItem(go);
	bar->AddItem(menu);
	window->AddChild(bar);
	ShowAndWait(window, *record);

	window->Lock();
	// The frames are read from the laid-out bar, as they depend on the font, and under the lock,
	// as the window's thread owns the views.
	const BRect title = bar->ConvertToScreen(bar->ItemAt(0)->Frame());
	const BRect barFrame = bar->ConvertToScreen(bar->Bounds());
	window->Unlock();
	// Half the sum of two whole edges may end in .5, and the pointer moves by whole pixels, so the
	// middle is rounded down.
	const BPoint titlePoint(title.left + 10,
		std::floor((title.top + title.bottom) / 2));
	// Opens the menu with a click on its title; the open menu holds the
	// pointer, and its popup is the surface that does.
	auto open = [&] {
		X().Click(int(titlePoint.x), int(titlePoint.y));
		return Screen().WaitForCapture(kFrameTimeout);
	};

	const BPrivate::surface_id popup = open();
	ASSERT_NE(popup, 0);
	// The popup holds the pointer before it need have drawn anything; its geometry is read only
	// once it has shown a frame.
	ASSERT_TRUE(Screen().WaitForFrames(popup, 1, kFrameTimeout));
	int x = 0;
	int y = 0;
	int width = 0;
	int height = 0;
	ASSERT_TRUE(X().Geometry(Screen().X11Window(popup), &x, &y, &width,
		&height));
	EXPECT_EQ(BPoint(x, y), BPoint(title.left, barFrame.bottom + 1))
		<< "below its title";
	// Laid out once open.
	window->Lock();
	// The item's frame is in the menu's coordinates, so the popup's place on the screen is added
	// to it for the click.
	const BRect item = go->Frame();
	window->Unlock();
	X().Click(x + int(item.left) + 20,
		y + int(std::floor((item.top + item.bottom) / 2)));
	ASSERT_TRUE(record->WaitFor("shortcut:go"));
	EXPECT_TRUE(Screen().WaitForRelease(kFrameTimeout)) << "closed";
	// The popup must be gone and the pointer free before the menu is opened again, or open() could
	// return at once with the capture of the old popup.
	ASSERT_TRUE(Screen().WaitForHidden(popup, kFrameTimeout));

	BPrivate::surface_id again = open();
	ASSERT_NE(again, 0);
	// This point lies outside both the window and its menu.
	X().Click(900, 700);
	EXPECT_TRUE(Screen().WaitForHidden(again, kFrameTimeout))
		<< "a click elsewhere closes it";
	again = open();
	ASSERT_NE(again, 0);
	X().TypeKey("Escape");
	EXPECT_TRUE(Screen().WaitForHidden(again, kFrameTimeout))
		<< "Escape closes it";
	ASSERT_TRUE(Screen().WaitForRelease(kFrameTimeout));

	// The item's shortcut with Alt, the Command key.
	X().PressKey("Alt_L");
	X().TypeKey("g");
	X().ReleaseKey("Alt_L");
	ASSERT_TRUE(record->WaitFor("shortcut:go", 2));
	Settle(window);
	// Two entries are right: the click on the item and the shortcut. Closing the menu by a click
	// elsewhere or by Escape must have chosen nothing.
	EXPECT_EQ(record->Count("shortcut:go"), 2) << "nothing else chose it";
}


TEST_F(DesktopDisplayTest, WithoutADesktopTheProgramSaysSoInOneLine)
{
	// The probe runs as a program of its own, since this process already has a display open. A
	// bare name in the list takes the variable out of the environment, while NAME=value sets it.
	ProgramResult result = run_program("display_probe", {},
		environment_with({ "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER" }));
	EXPECT_EQ(result.status, 1);
	EXPECT_EQ(result.errors,
		"CPelko: no desktop to show windows on (DISPLAY is not set)\n");

	result = run_program("display_probe", {},
		environment_with({ "DISPLAY=:65000", "SDL_VIDEODRIVER" }));
	EXPECT_EQ(result.status, 1);
	// rfind with position 0 matches only at the very start, so this checks a prefix; the reason in
	// the brackets is left open.
	EXPECT_EQ(result.errors.rfind("CPelko: cannot open the display :65000 (",
		0), 0u) << result.errors;
	// The message must be the only line, so neither a library nor the program may add another.
	EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1);

	// The same probe with the environment unchanged must succeed, which shows that the two
	// failures above came from the variables and not from the probe.
	result = run_program("display_probe", {}, environment_with({}));
	EXPECT_EQ(result.status, 0) << result.errors;
	EXPECT_EQ(result.output, "opened x11\n");
}
