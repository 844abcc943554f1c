// The display layer on its own: click counting, the key map, the mouse
// history, and the headless display's routing of input to surfaces, with
// plain loopers standing in for windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include <AppDefs.h>
#include <Entry.h>
#include <Message.h>

#include "AbsentDisplay.h"
#include "ClickCounter.h"
#include "HeadlessDisplay.h"
#include "KeyMap.h"
#include "MouseHistory.h"
#include "common/TestSupport.h"
#include "platform/interface/InterfaceTestSupport.h"

using BPrivate::AbsentDisplay;
using BPrivate::ClickCounter;
using BPrivate::HeadlessDisplay;
using pelko_test::HeadlessDriver;
using BPrivate::KeyMap;
using BPrivate::MouseHistory;
using BPrivate::SurfaceOptions;
using BPrivate::surface_id;
using pelko_test::MessageLog;
using pelko_test::ScopedLog;

namespace {

// The display answers sync round trips only through windows; these tests
// wait on the logs instead.
surface_id
make_surface(HeadlessDisplay& display, MessageLog* log, BRect frame,
	const char* title, bool popup = false, bool modal = false)
{
	SurfaceOptions options;
	options.frame = frame;
	options.title = title;
	options.popup = popup;
	options.modal = modal;
	// Both messengers end at the same log. The second names no handler, so it addresses the
	// looper's preferred handler, the way a real window's focus view is reached.
	options.window = BMessenger(log, log);
	options.focus = BMessenger(NULL, log);
	return display.CreateSurface(options);
}

}	// namespace


TEST(DisplayTest, ClickCounterCountsOnlyQuickPressesInPlace)
{
	struct Case {
		BPoint		where;
		uint32		buttons;
		bigtime_t	when;
		int32		clicks;
	};
	// The rows are one sequence, each judged against the press before it. The gap of 200000
	// microseconds from the first to the second row continues the count, while the 600000 between
	// the fifth and sixth starts it over and the 400000 after that continues again.
	const Case cases[] = {
		{ BPoint(10, 10), 1, 1000000, 1 },
		{ BPoint(11, 12), 1, 1200000, 2 },		// close, quick: double
		{ BPoint(11, 12), 1, 1400000, 3 },		// and triple
		{ BPoint(11, 12), 2, 1500000, 1 },		// another button
		{ BPoint(30, 12), 2, 1600000, 1 },		// too far
		{ BPoint(30, 12), 2, 2200000, 1 },		// too late
		{ BPoint(30, 12), 2, 2600000, 2 },
	};
	// One counter serves all rows; making it inside the loop would turn every expected count into
	// 1.
	ClickCounter counter;
	for (const Case& test : cases) {
		EXPECT_EQ(counter.Press(test.where, test.buttons, test.when),
			test.clicks) << "at " << test.when;
	}
}


TEST(DisplayTest, ClickCounterBoundaries)
{
	// The limits come from the counter itself, so the table stays right when the interval or the
	// slop is changed.
	const bigtime_t interval = ClickCounter::kDefaultInterval;
	const float slop = ClickCounter::kSlop;
	const BPoint first(100, 100);
	const bigtime_t start = 10000000;
	struct Case {
		const char*	name;
		BPoint		where;
		bigtime_t	when;
		int32		clicks;
	};
	// Both limits are inclusive: a press exactly at the interval or the slop still counts as the
	// second, one unit more starts over. A press whose time lies before the last one also starts
	// over, although its negative gap is smaller than the interval.
	const Case cases[] = {
		{ "exactly the interval", first, start + interval, 2 },
		{ "a microsecond past it", first, start + interval + 1, 1 },
		{ "exactly the slop across", BPoint(100 + slop, 100), start + 1, 2 },
		{ "exactly the slop down", BPoint(100, 100 - slop), start + 1, 2 },
		{ "a pixel past it across", BPoint(100 - slop - 1, 100), start + 1,
			1 },
		{ "a pixel past it down", BPoint(100, 100 + slop + 1), start + 1, 1 },
		{ "earlier than the last press", first, start - 1, 1 },
	};
	for (const Case& test : cases) {
		// A new counter for each row keeps the rows independent: each is the second press after
		// the same first one.
		ClickCounter counter;
		ASSERT_EQ(counter.Press(first, 1, start), 1);
		EXPECT_EQ(counter.Press(test.where, 1, test.when), test.clicks)
			<< test.name;
	}
}


TEST(DisplayTest, KeyMapGivesTheOriginalKeyCodes)
{
	struct Case {
		char	c;
		int32	key;
		char	rawChar;
		bool	shifted;
	};
	// A shifted character shares its key with the plain one: '1' and '!' both give 0x12 and raw
	// '1', and only the shifted flag tells them apart.
	const Case cases[] = {
		{ 'a', 0x3c, 'a', false },
		{ 'G', 0x40, 'g', true },
		{ '1', 0x12, '1', false },
		{ '!', 0x12, '1', true },
		{ 'y', 0x2c, 'y', false },
		{ ' ', BPrivate::kKeySpace, ' ', false },
		{ B_TAB, BPrivate::kKeyTab, B_TAB, false },
		{ B_ENTER, BPrivate::kKeyEnter, B_ENTER, false },
		{ B_ESCAPE, B_ESCAPE_KEY, B_ESCAPE, false },
	};
	for (const Case& test : cases) {
		int32 key = 0;
		char rawChar = 0;
		// Starts as true, so that a lookup that forgets to write the flag fails on the unshifted
		// rows.
		bool shifted = true;
		ASSERT_TRUE(KeyMap::KeyFor(test.c, &key, &rawChar, &shifted))
			<< int(test.c);
		EXPECT_EQ(key, test.key) << int(test.c);
		EXPECT_EQ(rawChar, test.rawChar) << int(test.c);
		EXPECT_EQ(shifted, test.shifted) << int(test.c);
	}
	int32 key;
	char rawChar;
	bool shifted;
	// A byte above ASCII has no key of its own. The results are left unset here, so only the
	// return value may be looked at.
	EXPECT_FALSE(KeyMap::KeyFor('\x80', &key, &rawChar, &shifted));
}


TEST(DisplayTest, MouseHistoryHandsOutQueuedEventsOnceAndStopsAtAPress)
{
	MouseHistory history;
	// Record returns the serial by which an event is known later, both when it is taken from the
	// queue and when its turn to be dispatched comes. Two events lie before the press and one
	// behind it.
	const int64 move = history.Record(B_MOUSE_MOVED, BPoint(1, 1), 1, 0);
	const int64 up = history.Record(B_MOUSE_UP, BPoint(2, 2), 0, 0);
	const int64 down = history.Record(B_MOUSE_DOWN, BPoint(3, 3), 1, 0);
	const int64 later = history.Record(B_MOUSE_UP, BPoint(4, 4), 0, 0);

	MouseHistory::Event event;
	// Events come out oldest first, each with the position and buttons it was recorded with.
	ASSERT_TRUE(history.TakeNext(&event));
	EXPECT_EQ(event.serial, move);
	EXPECT_EQ(event.where, BPoint(1, 1));
	ASSERT_TRUE(history.TakeNext(&event));
	EXPECT_EQ(event.what, uint32(B_MOUSE_UP));
	EXPECT_EQ(event.buttons, 0u);
	// The next press is not reached past.
	EXPECT_FALSE(history.TakeNext(&event));

	// What was taken is not dispatched again; the rest is.
	EXPECT_FALSE(history.Dispatching(move));
	EXPECT_FALSE(history.Dispatching(up));
	// The press was refused by TakeNext, not consumed, so it and the release behind it are still
	// due for dispatch.
	EXPECT_TRUE(history.Dispatching(down));
	EXPECT_TRUE(history.Dispatching(later));
}


TEST(DisplayTest, MouseGoesToTheSurfaceUnderThePointerInItsCoordinates)
{
	HeadlessDisplay display;
	ScopedLog back;
	ScopedLog front;
	const surface_id backID = make_surface(display, back.Get(),
		BRect(0, 0, 199, 199), "back");
	const surface_id frontID = make_surface(display, front.Get(),
		BRect(100, 100, 299, 299), "front");
	// The surfaces overlap from (100, 100) to (199, 199). The front one is shown last and so lies
	// on top there.
	display.SetVisible(backID, true);
	display.SetVisible(frontID, true);

	// The point lies in both surfaces. Less the front one's origin of (100, 100) it becomes (50,
	// 20).
	display.MouseDown(BPoint(150, 120), B_SECONDARY_MOUSE_BUTTON, 2,
		B_SHIFT_KEY);
	// Messages reach the log through its looper, so each check waits for the arrival before it
	// reads the last message.
	ASSERT_TRUE(front->WaitFor(B_MOUSE_DOWN));
	BMessage down = front->Last(B_MOUSE_DOWN);
	EXPECT_EQ(down.FindPoint("where"), BPoint(50, 20));
	EXPECT_EQ(down.FindInt32("buttons"), B_SECONDARY_MOUSE_BUTTON);
	EXPECT_EQ(down.FindInt32("clicks"), 2);
	EXPECT_EQ(down.FindInt32("modifiers"), B_SHIFT_KEY);
	EXPECT_GT(down.FindInt64("when"), 0);

	// The press holds the pointer for its surface, over the other one
	// too, until the release.
	display.MouseMove(BPoint(20, 20));
	display.MouseUp(BPoint(20, 20));
	ASSERT_TRUE(front->WaitFor(B_MOUSE_UP));
	// The position is not clamped to the surface: (20, 20) less the origin (100, 100) is (-80,
	// -80).
	EXPECT_EQ(front->Last(B_MOUSE_UP).FindPoint("where"), BPoint(-80, -80));
	EXPECT_EQ(front->Last(B_MOUSE_UP).FindInt32("buttons"), 0);
	EXPECT_EQ(back->Count(B_MOUSE_MOVED) + back->Count(B_MOUSE_UP), 0);

	// Released, the pointer belongs to what lies under it again; a press
	// there activates that surface first.
	display.MouseDown(BPoint(20, 20));
	ASSERT_TRUE(back->WaitFor(B_MOUSE_DOWN));
	// No release has been sent yet, so the press is the last entry and the activation must be the
	// one just before it.
	std::vector<uint32> whats = back->Whats();
	ASSERT_GE(whats.size(), 2u);
	EXPECT_EQ(whats[whats.size() - 2], uint32(B_WINDOW_ACTIVATED));
	// The front surface hears of activation twice: when it was shown and became active, and now
	// when it loses it.
	EXPECT_TRUE(front->WaitFor(B_WINDOW_ACTIVATED, 2));
	EXPECT_FALSE(front->Last(B_WINDOW_ACTIVATED).FindBool("active"));
	display.MouseUp(BPoint(20, 20));
}


TEST(DisplayTest, PopupsLieOnTopAndModalWindowsTakeTheInput)
{
	HeadlessDisplay display;
	HeadlessDriver driver(display);
	ScopedLog window;
	ScopedLog popup;
	ScopedLog modal;
	const surface_id windowID = make_surface(display, window.Get(),
		BRect(0, 0, 299, 299), "window");
	const surface_id popupID = make_surface(display, popup.Get(),
		BRect(10, 10, 59, 59), "menu", true);
	// The popup is shown first on purpose: by order of showing alone, the window would cover it at
	// (20, 20), which lies in both.
	display.SetVisible(popupID, true);
	display.SetVisible(windowID, true);

	// The popup stays above the window shown after it, and takes keys.
	driver.Click(BPoint(20, 20));
	ASSERT_TRUE(popup->WaitFor(B_MOUSE_UP));
	EXPECT_TRUE(driver.TypeChar('x'));
	ASSERT_TRUE(popup->WaitFor(B_KEY_DOWN));
	display.SetVisible(popupID, false);

	// A modal window takes the keys, the wheel and drops, and leaves
	// presses elsewhere unheard.
	const surface_id modalID = make_surface(display, modal.Get(),
		BRect(200, 200, 249, 249), "alert", false, true);
	display.SetVisible(modalID, true);
	// This point is inside the window but outside the modal surface, which covers 200 to 249 both
	// ways.
	driver.Click(BPoint(100, 100));
	display.TurnWheel(BPoint(100, 100), 0, 1);
	driver.TypeChar('y');
	// The key's release is the last event sent, so the click, the wheel turn and the key press
	// were all handed to the display before it.
	ASSERT_TRUE(modal->WaitFor(B_KEY_UP));
	EXPECT_EQ(window->Count(B_MOUSE_DOWN), 0);
	EXPECT_EQ(window->Count(B_MOUSE_WHEEL_CHANGED), 0);
	EXPECT_EQ(window->Count(B_KEY_DOWN), 0);
	// A delta of 2 differs from the 1 sent before, so the check below can tell this turn from the
	// earlier one.
	display.TurnWheel(BPoint(210, 210), 0, 2);
	driver.Click(BPoint(210, 210));
	// The release follows the wheel turn into the same log, so once it is there the wheel message
	// is too.
	EXPECT_TRUE(modal->WaitFor(B_MOUSE_UP));
	EXPECT_EQ(modal->Last(B_MOUSE_WHEEL_CHANGED).FindFloat(
		"be:wheel_delta_y"), 2.0f);
}


TEST(DisplayTest, AModalWindowKeepsActivationAndComesForward)
{
	HeadlessDisplay display;
	HeadlessDriver driver(display);
	ScopedLog window;
	ScopedLog other;
	ScopedLog modal;
	const surface_id windowID = make_surface(display, window.Get(),
		BRect(0, 0, 299, 299), "window");
	const surface_id otherID = make_surface(display, other.Get(),
		BRect(400, 0, 499, 99), "other");
	const surface_id modalID = make_surface(display, modal.Get(),
		BRect(200, 200, 249, 249), "alert", false, true);
	display.SetVisible(windowID, true);
	display.SetVisible(modalID, true);
	ASSERT_EQ(driver.ActiveWindow(), modal.Get());

	// Neither asking for activation nor showing another window takes
	// it from the modal window.
	display.Activate(windowID);
	display.SetVisible(otherID, true);
	EXPECT_EQ(driver.ActiveWindow(), modal.Get());

	// A press on a blocked window brings the modal one to the front: a
	// press where the two overlap then reaches the modal window.
	display.Activate(otherID);
	// Hiding and showing the modal surface makes it take activation anew, after the request for
	// the other window.
	display.SetVisible(modalID, false);
	display.SetVisible(modalID, true);
	driver.Click(BPoint(100, 100));
	// This point lies in both the window and the modal surface, so whichever is in front gets the
	// click.
	driver.Click(BPoint(220, 220));
	ASSERT_TRUE(modal->WaitFor(B_MOUSE_UP));
	EXPECT_EQ(window->Count(B_MOUSE_DOWN) + window->Count(B_MOUSE_UP), 0);
	EXPECT_EQ(other->Count(B_MOUSE_DOWN), 0);
	EXPECT_EQ(driver.ActiveWindow(), modal.Get());

	// Gone, it hands activation back.
	display.SetVisible(modalID, false);
	// Two ordinary windows are still visible; the test asks only that one of them becomes active,
	// not which. The click below then settles it, as its point lies in the first window alone.
	EXPECT_NE(driver.ActiveWindow(), modal.Get());
	EXPECT_NE(driver.ActiveWindow(), nullptr);
	driver.Click(BPoint(100, 100));
	ASSERT_TRUE(window->WaitFor(B_MOUSE_UP));
	EXPECT_EQ(driver.ActiveWindow(), window.Get());
	EXPECT_TRUE(window->Last(B_WINDOW_ACTIVATED).FindBool("active"));
}


TEST(DisplayTest, TypedKeysCarryTheOriginalFields)
{
	HeadlessDisplay display;
	HeadlessDriver driver(display);
	ScopedLog log;
	const surface_id id = make_surface(display, log.Get(),
		BRect(0, 0, 99, 99), "keys");
	display.SetVisible(id, true);

	struct Case {
		char		c;
		uint32		modifiers;
		const char*	bytes;
		int32		rawChar;
		uint32		sentModifiers;
	};
	// Shift works both ways: a capital typed without modifiers reports shift, and a small letter
	// typed with shift sends the capital. Control keeps the low five bits, so 'g' (0x67) sends
	// 0x07. The raw character stays the unmodified one throughout.
	const Case cases[] = {
		{ 'a', 0, "a", 'a', 0 },
		{ 'A', 0, "A", 'a', B_SHIFT_KEY },
		{ 'a', B_SHIFT_KEY, "A", 'a', B_SHIFT_KEY },
		{ 'g', B_CONTROL_KEY, "\x07", 'g', B_CONTROL_KEY },
		{ B_ENTER, 0, "\n", B_ENTER, 0 },
	};
	// The log keeps every key press, so this is a running total: 5 after the table and 6 after the
	// function key. The two composed characters make it 8 and the last key 9, written below as
	// expected + 2 and expected + 3.
	int32 expected = 0;
	for (const Case& test : cases) {
		ASSERT_TRUE(driver.TypeChar(test.c, test.modifiers));
		ASSERT_TRUE(log->WaitFor(B_KEY_DOWN, ++expected));
		BMessage key = log->Last(B_KEY_DOWN);
		EXPECT_STREQ(key.FindString("bytes"), test.bytes) << int(test.c);
		EXPECT_EQ(key.FindInt32("raw_char"), test.rawChar) << int(test.c);
		EXPECT_EQ(uint32(key.FindInt32("modifiers")), test.sentModifiers)
			<< int(test.c);
		// Besides the whole string, the first byte travels in a field of its own.
		EXPECT_EQ(key.FindInt8("byte"), int8(test.bytes[0]));
	}

	driver.TypeFunctionKey(1);
	ASSERT_TRUE(log->WaitFor(B_KEY_DOWN, ++expected));
	// The raw character says only that it is a function key; which one is told by the key code.
	EXPECT_EQ(log->Last(B_KEY_DOWN).FindInt32("raw_char"), B_FUNCTION_KEY);
	EXPECT_EQ(log->Last(B_KEY_DOWN).FindInt32("key"), B_F1_KEY);

	// Composed text: one key per character, its UTF-8 bytes.
	driver.InputText("日本");
	ASSERT_TRUE(log->WaitFor(B_KEY_DOWN, expected + 2));
	EXPECT_STREQ(log->Last(B_KEY_DOWN).FindString("bytes"), "本");

	// The held modifiers go with every event that does not name its own.
	display.HoldModifiers(B_COMMAND_KEY);
	EXPECT_EQ(display.Modifiers(), uint32(B_COMMAND_KEY));
	driver.TypeChar('q');
	ASSERT_TRUE(log->WaitFor(B_KEY_DOWN, expected + 3));
	EXPECT_EQ(log->Last(B_KEY_DOWN).FindInt32("modifiers"), B_COMMAND_KEY);
}


TEST(DisplayTest, DropsArriveAsRemoteDataWithTheirScreenPoint)
{
	HeadlessDisplay display;
	ScopedLog log;
	const surface_id id = make_surface(display, log.Get(),
		BRect(50, 50, 149, 149), "target");
	display.SetVisible(id, true);

	entry_ref first;
	entry_ref second;
	// Both paths exist on the system, so the test needs no files of its own.
	ASSERT_EQ(get_ref_for_path("/tmp", &first), B_OK);
	ASSERT_EQ(get_ref_for_path("/", &second), B_OK);
	display.DropFiles(BPoint(60, 70), { first, second });
	ASSERT_TRUE(log->WaitFor(B_SIMPLE_DATA));
	BMessage drop = log->Last(B_SIMPLE_DATA);
	EXPECT_TRUE(drop.WasDropped());
	EXPECT_TRUE(drop.IsSourceRemote());
	// The drop point stays in screen coordinates; relative to the surface it would be (10, 20).
	EXPECT_EQ(drop.DropPoint(), BPoint(60, 70));
	entry_ref ref;
	// Index 1 is the second file, which shows that the files keep their order.
	EXPECT_EQ(drop.FindRef("refs", 1, &ref), B_OK);
	EXPECT_EQ(ref, second);

	// Nothing under the point: nobody hears of it.
	display.DropFiles(BPoint(500, 500), { first });
	// The close request serves as a marker: it goes to the same log after the missed drop, so once
	// it has arrived, a drop sent by mistake would have been counted too.
	display.CloseWindow(log.Get());
	ASSERT_TRUE(log->WaitFor(B_QUIT_REQUESTED));
	EXPECT_EQ(log->Count(B_SIMPLE_DATA), 1);
}


TEST(DisplayTest, PresentedPixelsAreReadBackAndSaved)
{
	HeadlessDisplay display;
	HeadlessDriver driver(display);
	display.SetScreenSize(320, 240);
	// A BRect includes its right and bottom edges, so 320 by 240 pixels end at 319 and 239. For
	// the same reason the surface below, from (10, 20) to (13, 22), is 4 by 3.
	EXPECT_EQ(display.ScreenFrame(), BRect(0, 0, 319, 239));
	ScopedLog log;
	const surface_id id = make_surface(display, log.Get(),
		BRect(10, 20, 13, 22), "pixels");
	display.SetVisible(id, true);

	// A 4 x 3 frame whose pixels name their place; only the dirty part
	// is taken.
	std::vector<uint32> pixels(4 * 3);
	for (int32 i = 0; i < 12; i++)
		pixels[size_t(i)] = 0xff000000 | uint32(i);
	BPrivate::FrameImage image;
	image.bits = reinterpret_cast<const uint8*>(pixels.data());
	image.width = 4;
	image.height = 3;
	// Four pixels of four bytes each, with no padding between rows.
	image.bytesPerRow = 16;
	// The dirty rectangle covers columns 1 and 2 of rows 1 and 2, that is pixels 5, 6, 9 and 10.
	display.Present(id, image, BRect(1, 1, 2, 2));

	uint32 rgb = 0;
	// Row 1, column 2 is pixel 1 * 4 + 2 = 6; the alpha byte is not part of the value read back.
	ASSERT_TRUE(driver.PixelAt(log.Get(), BPoint(2, 1), &rgb));
	EXPECT_EQ(rgb, 6u);
	// This pixel lies outside the dirty part, so it is still white instead of the 0 in the source
	// frame.
	ASSERT_TRUE(driver.PixelAt(log.Get(), BPoint(0, 0), &rgb));
	EXPECT_EQ(rgb, 0xffffffu);
	// Column 4 is one past the right edge of the surface.
	EXPECT_FALSE(driver.PixelAt(log.Get(), BPoint(4, 0), &rgb));
	// On the screen (12, 22) is (2, 2) in the surface, which is pixel 2 * 4 + 2 = 10.
	ASSERT_TRUE(driver.ScreenPixelAt(BPoint(12, 22), &rgb));
	EXPECT_EQ(rgb, 10u);

	EXPECT_EQ(driver.FindWindow("pixels"), log.Get());
	EXPECT_EQ(driver.FindWindow("nothing"), nullptr);
	// A timeout of zero is enough for a window that is already there.
	EXPECT_EQ(driver.WaitForWindow("pixels", 0), log.Get());

	pelko_test::ScopedTempDir folder;
	const std::string path = folder.Join("window.png");
	ASSERT_EQ(driver.SaveWindowPNG(log.Get(), path.c_str()), B_OK);
	ASSERT_EQ(driver.SaveScreenPNG(folder.Join("screen.png").c_str()), B_OK);
	// A PNG file starts with one non-text byte, and the three letters follow it.
	EXPECT_EQ(pelko_test::ReadFile(path).substr(1, 3), "PNG");
	EXPECT_NE(driver.SaveWindowPNG(log.Get(), "/nonexistent/x.png"), B_OK);
}


TEST(DisplayTest, WithoutAChosenDisplayWindowsFailInsteadOfShowingNowhere)
{
	// The tests chose the headless display for their windows.
	ASSERT_NE(HeadlessDisplay::Get(), nullptr);

	AbsentDisplay display;
	SurfaceOptions options;
	options.frame = BRect(0, 0, 99, 99);
	// The error comes back in place of the surface's id, so a caller has to check the result
	// before using it as one.
	EXPECT_EQ(display.CreateSurface(options), B_NO_INIT);
	EXPECT_FALSE(display.ScreenFrame().IsValid());
	BMessage clipboard;
	EXPECT_EQ(display.GetClipboard(&clipboard), B_NO_INIT);
	EXPECT_EQ(display.SetClipboard(clipboard), B_NO_INIT);
	// Both start with other values, so the zeros below prove that GetPointer writes them even
	// without a display.
	BPoint where(5, 5);
	uint32 buttons = 1;
	display.GetPointer(&where, &buttons);
	EXPECT_EQ(where, BPoint(0, 0));
	EXPECT_EQ(buttons, 0u);
}
