// The window manager's rules on their own: a stack of five surfaces (two
// windows, a modal window, a menu and a window that avoids the focus),
// driven step by step, with what the desktop and the windows are told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowStack.h"

using BPrivate::WindowStack;
using BPrivate::surface_id;

namespace {

// One kind of notice and the id of the surface it concerns; a step's notices are compared in the
// order they came.
typedef WindowStack::Change Change;

// No id here is 0, because the stack answers 0 where there is no surface. The frames overlap on
// purpose and include their last pixel: the main window and the other one share 100 to 199 in both
// directions, so a point there tells which lies above.
enum : surface_id {
	kMain = 1,		// 0, 0 to 199, 199
	kOther = 2,		// 100, 100 to 299, 299
	kModal = 3,		// 150, 150 to 249, 249
	kMenu = 4,		// a popup, 10, 10 to 59, 59
	kAvoid = 5,		// avoids the focus, 400, 400 to 449, 449
};

// Chosen against the frames above. 20, 80 is below the menu, which ends at 59, and left of the
// other window, which starts at 100, so it finds the main window in any stacking. 20, 20 lies in
// both the menu and the main window, and 200, 200 is one pixel past the main window but inside the
// other and the modal one.
const BPoint kOnMainOnly(20, 80);
const BPoint kOnMenu(20, 20);
const BPoint kOnModal(200, 200);
const BPoint kOnNothing(600, 600);


// Adding a surface does not show it: it is found by no point and blocks nothing until a step shows
// it. The three flags are, in order, popup, modal and avoiding the focus.
void
add_surfaces(WindowStack& stack)
{
	stack.Add(kMain, {}, BRect(0, 0, 199, 199));
	stack.Add(kOther, {}, BRect(100, 100, 299, 299));
	stack.Add(kModal, { false, true, false }, BRect(150, 150, 249, 249));
	stack.Add(kMenu, { true, false, false }, BRect(10, 10, 59, 59));
	stack.Add(kAvoid, { false, false, true }, BRect(400, 400, 449, 449));
}


// One call on the stack. A press uses only the point, the focus leaving the program uses neither
// value, and the other steps use only the id.
struct Step {
	enum What {
		kShow,
		kHide,
		kActivate,
		kRemove,
		kPress,			// at the point, then released
		kFocusGained,
		kFocusLeft,
	};
	Step(What what, surface_id id = 0, BPoint where = BPoint())
		: what(what), id(id), where(where) {}

	What		what;
	surface_id	id;
	BPoint		where;
};


// Leaves pressed alone unless the step is a press, so the caller has to set it to 0 first.
void
run(WindowStack& stack, const Step& step, WindowStack::Changes* changes,
	surface_id* pressed)
{
	switch (step.what) {
		case Step::kShow:
			stack.Show(step.id, changes);
			break;
		case Step::kHide:
			stack.Hide(step.id, changes);
			break;
		case Step::kActivate:
			stack.Activate(step.id, changes);
			break;
		case Step::kRemove:
			stack.Remove(step.id, changes);
			break;
		case Step::kPress:
			*pressed = stack.Press(stack.SurfaceAt(step.where), 1, changes);
			// Looks the point up again, since the press may have changed the stacking. The release
			// keeps no button held for later steps, and as it takes no list, the changes are those
			// of the press alone.
			stack.Release(stack.SurfaceAt(step.where), 1);
			break;
		case Step::kFocusGained:
			stack.FocusGained(step.id, changes);
			break;
		case Step::kFocusLeft:
			stack.FocusLeftProgram(changes);
			break;
	}
}


// Turns the changes into text, so that one comparison covers kind, id and order, and a failure
// prints readably. Raising and then focusing the main window gives "raised 1; focused 1; ", and no
// changes give an empty string.
std::string
describe(const WindowStack::Changes& changes)
{
	// Indexed by the kind's value, so the names must keep the order of that enumeration, and a new
	// kind needs its name here before a case can produce it.
	static const char* const kNames[] = { "raised", "focused",
		"deactivated", "activated" };
	std::string text;
	for (const Change& change : changes) {
		text += std::string(kNames[change.what]) + " "
			+ std::to_string(change.id) + "; ";
	}
	return text;
}

}	// namespace


TEST(WindowStackTest, ActivationFollowsTheWindowManagersRules)
{
	const Step showMain{ Step::kShow, kMain };
	const Step showOther{ Step::kShow, kOther };
	const Step showModal{ Step::kShow, kModal };
	// What the stack must answer after the last step. Active and keys differ when a menu shows
	// over an active window: the main window stays active while the menu gets the keys.
	struct Case {
		const char*			name;
		std::vector<Step>	steps;
		surface_id			active;
		surface_id			keys;
		// Of the last step; pressed is where its press went.
		WindowStack::Changes changes;
		surface_id			pressed;
	};
	// The order within each list matters: raising comes first, then the focus, then the window
	// that loses activation before the one that gains it. The focus is told again even where
	// activation stays put. When the desktop itself gives the focus to a window, no focus change
	// is expected for it, unless a modal window has to take it instead.
	const Case cases[] = {
		{ "a window shown becomes active", { showMain }, kMain, kMain,
			{ { Change::kRaised, kMain }, { Change::kFocused, kMain },
				{ Change::kActivated, kMain } }, 0 },
		{ "the next one takes activation from it", { showMain, showOther },
			kOther, kOther,
			{ { Change::kRaised, kOther }, { Change::kFocused, kOther },
				{ Change::kDeactivated, kMain },
				{ Change::kActivated, kOther } }, 0 },
		{ "a menu lies above and takes the keys, never activation",
			{ showMain, { Step::kShow, kMenu } }, kMain, kMenu,
			{ { Change::kRaised, kMenu }, { Change::kFocused, kMain } }, 0 },
		{ "a window raised later still lies below the menu",
			{ { Step::kShow, kMenu }, showMain }, kMain, kMenu,
			{ { Change::kRaised, kMain }, { Change::kRaised, kMenu },
				{ Change::kFocused, kMain }, { Change::kActivated, kMain } },
			0 },
		{ "a window that avoids the focus is shown, not activated",
			{ showMain, { Step::kShow, kAvoid } }, kMain, kMain,
			{ { Change::kRaised, kAvoid }, { Change::kFocused, kMain } }, 0 },
		{ "while a modal window shows, activation goes to it",
			{ showMain, showModal, { Step::kActivate, kMain } }, kModal,
			kModal, { { Change::kRaised, kMain }, { Change::kRaised, kModal },
				{ Change::kFocused, kModal } }, 0 },
		{ "a window shown behind a modal one does not take activation",
			{ showModal, showMain }, kModal, kModal,
			{ { Change::kRaised, kMain }, { Change::kRaised, kModal },
				{ Change::kFocused, kModal } }, 0 },
		{ "a press on a blocked window brings the modal one forward",
			{ showMain, showModal, { Step::kPress, 0, kOnMainOnly } },
			kModal, kModal,
			{ { Change::kRaised, kModal }, { Change::kFocused, kModal } },
			0 },
		{ "the modal window itself takes presses",
			{ showMain, showModal, { Step::kPress, 0, kOnModal } }, kModal,
			kModal,
			{ { Change::kRaised, kModal }, { Change::kFocused, kModal } },
			kModal },
		{ "a menu above a modal window takes presses",
			{ showMain, showModal, { Step::kShow, kMenu },
				{ Step::kPress, 0, kOnMenu } }, kModal, kMenu, {}, kMenu },
		{ "a press activates the window under it",
			{ showMain, showOther, { Step::kPress, 0, kOnMainOnly } }, kMain,
			kMain,
			{ { Change::kRaised, kMain }, { Change::kFocused, kMain },
				{ Change::kDeactivated, kOther },
				{ Change::kActivated, kMain } }, kMain },
		{ "a press on nothing goes nowhere",
			{ showMain, { Step::kPress, 0, kOnNothing } }, kMain, kMain, {},
			0 },
		{ "the active window hidden hands activation to the one below",
			{ showMain, showOther, { Step::kHide, kOther } }, kMain, kMain,
			{ { Change::kRaised, kMain }, { Change::kFocused, kMain },
				{ Change::kDeactivated, kOther },
				{ Change::kActivated, kMain } }, 0 },
		{ "a window hidden below leaves the focus where it is",
			{ showMain, showOther, { Step::kHide, kMain } }, kOther, kOther,
			{ { Change::kFocused, kOther } }, 0 },
		{ "the modal window hidden hands activation back",
			{ showMain, showModal, { Step::kHide, kModal } }, kMain, kMain,
			{ { Change::kRaised, kMain }, { Change::kFocused, kMain },
				{ Change::kDeactivated, kModal },
				{ Change::kActivated, kMain } }, 0 },
		{ "nobody hears that a removed window lost activation",
			{ showMain, showOther, { Step::kRemove, kOther } }, kMain, kMain,
			{ { Change::kRaised, kMain }, { Change::kFocused, kMain },
				{ Change::kActivated, kMain } }, 0 },
		{ "the last window hidden leaves none active",
			{ showMain, { Step::kHide, kMain } }, 0, 0,
			{ { Change::kDeactivated, kMain } }, 0 },
		{ "the desktop's focus on a blocked window goes to the modal one",
			{ showMain, showModal, { Step::kFocusGained, kMain } }, kModal,
			kModal,
			{ { Change::kRaised, kModal }, { Change::kFocused, kModal } },
			0 },
		{ "the desktop's focus on another window activates it",
			{ showMain, showOther, { Step::kFocusGained, kMain } }, kMain,
			kMain,
			{ { Change::kRaised, kMain }, { Change::kDeactivated, kOther },
				{ Change::kActivated, kMain } }, 0 },
		{ "the focus gone to another program leaves none active",
			{ showMain, { Step::kFocusLeft } }, 0, 0,
			{ { Change::kDeactivated, kMain } }, 0 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		// A new stack for each case, as stacking, activation and held buttons would otherwise
		// carry over.
		WindowStack stack;
		add_surfaces(stack);
		WindowStack::Changes changes;
		surface_id pressed = 0;
		for (const Step& step : test.steps) {
			// Drops what the earlier steps reported, so only the last step's changes are left to
			// compare.
			changes.clear();
			run(stack, step, &changes, &pressed);
		}
		EXPECT_EQ(stack.Active(), test.active);
		EXPECT_EQ(stack.KeyTarget(), test.keys);
		EXPECT_EQ(describe(changes), describe(test.changes));
		EXPECT_EQ(pressed, test.pressed);
	}
}


// One long sequence on one stack: each expectation relies on the buttons, capture and pointer
// position left by the calls before it, so lines can't be moved or dropped singly.
TEST(WindowStackTest, APressOrACaptureHoldsThePointer)
{
	WindowStack stack;
	add_surfaces(stack);
	WindowStack::Changes changes;
	stack.Show(kMain, &changes);
	stack.Show(kOther, &changes);

	// Over the other window first, then the press holds the pointer for
	// the main window wherever it goes, until the last button is up.
	surface_id left = 0;
	// Move returns the surface that gets the movement and stores the one the pointer has just
	// left, or 0 if it was over none.
	EXPECT_EQ(stack.Move(kOther, &left), kOther);
	EXPECT_EQ(left, 0);
	EXPECT_EQ(stack.Move(kMain, &left), kMain);
	EXPECT_EQ(left, kOther);
	EXPECT_EQ(stack.Press(kMain, 1, &changes), kMain);
	EXPECT_EQ(stack.Press(kOther, 2, &changes), kMain);
	// Buttons add up as bits: 1 and 2 held together give 3.
	EXPECT_EQ(stack.Buttons(), 3u);
	EXPECT_EQ(stack.Move(kOther, &left), kMain);
	// While a button is held, the pointer leaving the surface does not count as leaving.
	EXPECT_FALSE(stack.PointerLeft(kMain));
	// Button 2 is still down, so the hold outlasts this release, even with the pointer over
	// nothing. The last release still goes to the main window, and only the next move leaves it.
	EXPECT_EQ(stack.Release(kOther, 1), kMain);
	EXPECT_EQ(stack.Move(0, &left), kMain);
	EXPECT_EQ(stack.Release(0, 2), kMain);
	EXPECT_EQ(stack.Buttons(), 0u);
	EXPECT_EQ(stack.Move(kOther, &left), kOther);
	EXPECT_EQ(left, kMain);
	EXPECT_TRUE(stack.PointerLeft(kOther));
	EXPECT_EQ(stack.Move(kMain, &left), kMain);
	// The pointer had already left the other window through PointerLeft, so this move has no
	// surface to report as left.
	EXPECT_EQ(left, 0);

	// A capture takes every press, move, release and wheel turn; hidden,
	// the surface lets go of it.
	stack.Show(kMenu, &changes);
	stack.SetCapture(kMenu);
	EXPECT_EQ(stack.Move(kOther, &left), kMenu);
	EXPECT_EQ(stack.Press(kOther, 1, &changes), kMenu);
	EXPECT_EQ(stack.Release(kOther, 1), kMenu);
	EXPECT_EQ(stack.WheelTarget(kOther), kMenu);
	stack.Hide(kMenu, &changes);
	EXPECT_EQ(stack.Capture(), 0);
	// Button 1 stays down here on purpose, for the removal that follows.
	EXPECT_EQ(stack.Press(kOther, 1, &changes), kOther);

	// A surface removed while pressed holds nothing.
	stack.Remove(kOther, &changes);
	// The release goes to the surface under the pointer, since the one that held it is gone.
	EXPECT_EQ(stack.Release(kMain, 1), kMain);
	EXPECT_EQ(stack.SurfaceAt(BPoint(250, 250)), 0);
}


TEST(WindowStackTest, WheelDropsAndThePointFindTheRightSurface)
{
	WindowStack stack;
	add_surfaces(stack);
	WindowStack::Changes changes;
	stack.Show(kMain, &changes);
	stack.Show(kOther, &changes);
	stack.Show(kMenu, &changes);
	EXPECT_EQ(stack.SurfaceAt(kOnMenu), kMenu);
	// The modal window's frame covers this point too, but it is not shown yet. Of the two windows
	// that are, the one shown later wins.
	EXPECT_EQ(stack.SurfaceAt(BPoint(150, 150)), kOther);
	EXPECT_EQ(stack.SurfaceAt(kOnMainOnly), kMain);
	EXPECT_EQ(stack.SurfaceAt(kOnNothing), 0);
	// One pixel past the main window's right edge, 199.
	EXPECT_EQ(stack.SurfaceAt(BPoint(200, 0)), 0);
	EXPECT_EQ(stack.SurfaceAt(BPoint(199, 199)), kOther);

	struct Case {
		const char*	name;
		bool		modal;
		surface_id	under;
		surface_id	target;
	};
	const Case cases[] = {
		{ "a window", false, kMain, kMain },
		{ "nothing", false, 0, 0 },
		{ "a window blocked by a modal one", true, kMain, 0 },
		{ "the modal window", true, kModal, kModal },
		{ "a menu above a modal window", true, kMenu, kMenu },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		// Sets the modal window for every case, since the stack is shared between them. The last
		// case leaves it shown, which the focus checks after the loop rely on.
		if (test.modal)
			stack.Show(kModal, &changes);
		else
			stack.Hide(kModal, &changes);
		EXPECT_EQ(stack.WheelTarget(test.under), test.target);
		// No button is held, so a release follows the same rule as the wheel and a drop.
		EXPECT_EQ(stack.Release(test.under, 1), test.target);
		EXPECT_EQ(stack.DropTarget(test.under), test.target);
		// A target of 0 has two causes, and this tells them apart: a surface that is blocked, or
		// no surface at all.
		EXPECT_EQ(stack.BlockedByModal(test.under),
			test.under != 0 && test.target == 0);
	}
	EXPECT_EQ(stack.FocusOffered(kMain), kModal);
	// A menu is not offered the focus, with or without a modal window in the way.
	EXPECT_EQ(stack.FocusOffered(kMenu), 0);
	stack.Hide(kModal, &changes);
	EXPECT_EQ(stack.FocusOffered(kMain), kMain);
}
