// BWindow on the headless display: its life, its frame, and how it hands
// the mouse, the keyboard and drops to its views.
#include <Window.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include <Application.h>
#include <Button.h>
#include <Control.h>
#include <Entry.h>
#include <MessageFilter.h>
#include <OS.h>
#include <View.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

// A view that writes down what reaches it.
class RecordingView : public BView {
public:
	// Navigable by default, so Tab can stop at such a view; a test passes other flags to leave it
	// out.
	RecordingView(BRect frame, const char* name,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE)
		:
		BView(frame, name, B_FOLLOW_NONE, flags)
	{
	}

	void MouseDown(BPoint where) override
	{
		events.push_back("down");
		downWhere = where;
		// Copied, because the current message is gone once it has been dispatched, while the test
		// reads it later.
		if (Window()->CurrentMessage() != NULL)
			downMessage = *Window()->CurrentMessage();
		if (trackInMouseDown) {
			// As the framework's click classification does: follow the
			// pointer through the queue until the buttons change.
			BPoint point;
			uint32 buttons = 0;
			do {
				// With true, GetMouse takes the next mouse event from the queue. The release ends
				// the loop but its position is recorded too, so the last entry of tracked is where
				// the button came up.
				GetMouse(&point, &buttons, true);
				tracked.push_back(point);
			} while (buttons != 0);
		}
		// Asks for pointer events outside the view as well, which lasts until the button is
		// released.
		if (askPointerEvents)
			SetMouseEventMask(B_POINTER_EVENTS);
	}

	void MouseUp(BPoint where) override
	{
		events.push_back("up");
		upWhere = where;
	}

	void MouseMoved(BPoint where, uint32 transit, const BMessage*) override
	{
		// Indexed by the transit code, so the order must match B_ENTERED_VIEW, B_INSIDE_VIEW,
		// B_EXITED_VIEW and B_OUTSIDE_VIEW, 0 to 3.
		static const char* kTransits[] = { "entered", "inside", "exited",
			"outside" };
		events.push_back(kTransits[transit]);
		movedWhere = where;
	}

	void KeyDown(const char* bytes, int32) override
	{
		events.push_back(std::string("key:") + bytes);
	}

	void MessageReceived(BMessage* message) override
	{
		// A view that takes no drops hands them to BView, which sends them on to the next handler,
		// its parent. Other messages are recorded and stop here.
		if (message->what == B_SIMPLE_DATA && !takesDrops) {
			BView::MessageReceived(message);
			return;
		}
		received.push_back(*message);
	}

	// The window's thread fills these fields while it runs, so tests lock the window before they
	// read or change them.
	std::vector<std::string>	events;
	std::vector<BMessage>		received;
	std::vector<BPoint>			tracked;
	BPoint						downWhere;
	BPoint						upWhere;
	BPoint						movedWhere;
	BMessage					downMessage;
	bool						trackInMouseDown = false;
	bool						askPointerEvents = false;
	bool						takesDrops = true;
};


// A window that writes down its own hooks and the keys that reach it.
class RecordingWindow : public BWindow {
public:
	RecordingWindow(BRect frame, const char* title)
		:
		BWindow(frame, title, B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		// Keys that end up at the window itself are recorded and go no further; the rest gets the
		// normal handling.
		if (message->what == B_KEY_DOWN)
			keys.push_back(message->FindInt32("raw_char"));
		else
			BWindow::MessageReceived(message);
	}

	void WindowActivated(bool active) override
	{
		activations.push_back(active);
	}

	void WorkspaceActivated(int32 workspace, bool active) override
	{
		// Leaving a workspace is noted as its negative number, so one list holds both directions
		// in order.
		workspaces.push_back(active ? workspace : -workspace);
	}

	// The answer depends on how it is asked. With mayQuit false, a request that arrives as a
	// message hides the window and refuses; a direct call from outside any message just refuses
	// and leaves it showing.
	bool QuitRequested() override
	{
		// As the framework's windows do when their close box is used.
		if (!mayQuit && CurrentMessage() != NULL) {
			Hide();
			return false;
		}
		return mayQuit;
	}

	std::vector<int32>	keys;
	std::vector<bool>	activations;
	std::vector<int32>	workspaces;
	bool				mayQuit = true;
};


// Catches Control keys for the window, as the framework's key filter does.
class ControlKeyFilter : public BMessageFilter {
public:
	ControlKeyFilter() : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE,
		B_KEY_DOWN) {}

	filter_result Filter(BMessage* message, BHandler** target) override
	{
		// Changing the target while still returning B_DISPATCH_MESSAGE sends the key to the
		// window's MessageReceived in place of the focus view's KeyDown.
		if ((message->FindInt32("modifiers") & B_CONTROL_KEY) != 0
			|| message->FindInt32("raw_char") == B_ENTER)
			*target = Looper();
		return B_DISPATCH_MESSAGE;
	}
};


class ShortcutCatcher : public BPrivate::ShortcutTarget {
public:
	// Returning true claims the key. The test relies on false for 'c' letting the window go on and
	// treat it as Copy.
	bool ShortcutPressed(uint32 key, uint32 modifiers) override
	{
		keys.push_back(key);
		lastModifiers = modifiers;
		return key == 'h';
	}

	std::vector<uint32>	keys;
	uint32				lastModifiers = 0;
};


template<typename T>
T
locked_read(BWindow* window, T (*read)(BWindow*))
{
	window->Lock();
	T value = read(window);
	window->Unlock();
	return value;
}

}	// namespace


TEST(WindowTest, MadeLockedAndHiddenShownByCountedShows)
{
	BWindow* window = new BWindow(BRect(10, 10, 109, 109), "Life",
		B_TITLED_WINDOW, 0);
	ScopedWindow<BWindow> scope(window);
	EXPECT_TRUE(window->IsLocked()) << "the maker holds the lock";
	EXPECT_TRUE(window->IsHidden());
	// There is no thread until the window is shown, and the negative value says so.
	EXPECT_LT(window->Thread(), 0);

	window->Show();
	EXPECT_GE(window->Thread(), 0);
	EXPECT_FALSE(window->IsLocked()) << "the first Show lets it go";
	Screen().WaitUntilIdle(window);
	EXPECT_TRUE(Screen().IsVisible(window));
	thread_info info;
	ASSERT_EQ(get_thread_info(window->Thread(), &info), B_OK);
	EXPECT_EQ(info.priority, B_DISPLAY_PRIORITY);

	window->Lock();
	window->Hide();
	window->Hide();
	// Hides are counted: two hides and one show leave one outstanding, so the window stays off the
	// screen until the next Show.
	window->Show();
	EXPECT_TRUE(window->IsHidden()) << "two hides need two shows";
	EXPECT_FALSE(Screen().IsVisible(window));
	window->Show();
	EXPECT_FALSE(window->IsHidden());
	window->Unlock();
	EXPECT_TRUE(Screen().IsVisible(window));
}


TEST(WindowTest, FrameTitleAndChildrenFollowChanges)
{
	ScopedWindow<BWindow> window(new BWindow(BRect(10, 20, 209, 119), "Old",
		B_TITLED_WINDOW, 0));
	BView* filler = new BView(BRect(0, 0, 199, 99), "filler",
		B_FOLLOW_ALL_SIDES, 0);
	window->AddChild(filler);
	window.ShowAndWait();

	window->Lock();
	EXPECT_EQ(window->Frame(), BRect(10, 20, 209, 119));
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 199, 99));
	window->MoveTo(30, 40);
	// A width of 299 covers 300 pixels: from x = 30 the frame ends at 329, and from y = 40 it ends
	// at 189. The filler follows all sides and grows with it.
	window->ResizeTo(299, 149);
	window->SetTitle("New");
	EXPECT_EQ(window->Frame(), BRect(30, 40, 329, 189));
	EXPECT_EQ(filler->Frame(), BRect(0, 0, 299, 149));
	EXPECT_STREQ(window->Title(), "New");
	EXPECT_EQ(window->ConvertToScreen(BPoint(1, 2)), BPoint(31, 42));
	window->Unlock();

	// Checks the display's own record, which has to agree with what the window reports about
	// itself.
	EXPECT_EQ(Screen().FrameOf(window.Get()), BRect(30, 40, 329, 189));
	EXPECT_EQ(Screen().FindWindow("New"), window.Get());
	EXPECT_EQ(Screen().FindWindow("Old"), nullptr);
}


TEST(WindowTest, PressesGoToTheViewUnderThePointerInItsCoordinates)
{
	ScopedWindow<BWindow> window(new BWindow(BRect(100, 100, 299, 199),
		"Mouse", B_TITLED_WINDOW, 0));
	RecordingView* outer = new RecordingView(BRect(10, 10, 109, 89), "outer");
	RecordingView* inner = new RecordingView(BRect(20, 20, 39, 39), "inner");
	outer->AddChild(inner);
	window->AddChild(outer);
	window.ShowAndWait();

	// On screen (135, 135); less the window's 100, outer's 10 and inner's 20 it is (5, 5) in the
	// inner view.
	Screen().MouseDown(BPoint(135, 135), B_SECONDARY_MOUSE_BUTTON, 2,
		B_SHIFT_KEY);
	Screen().MouseUp(BPoint(135, 135));
	// This is (12, 12) in the window and (2, 2) in outer, before inner begins at 20, so outer gets
	// the press.
	Screen().Click(BPoint(112, 112));
	Screen().WaitUntilIdle(window.Get());

	window->Lock();
	EXPECT_EQ(inner->downWhere, BPoint(5, 5));
	EXPECT_EQ(inner->downMessage.FindPoint("where"), BPoint(5, 5))
		<< "the current message carries view coordinates";
	EXPECT_EQ(inner->downMessage.FindInt32("buttons"),
		B_SECONDARY_MOUSE_BUTTON);
	EXPECT_EQ(inner->downMessage.FindInt32("clicks"), 2);
	EXPECT_EQ(inner->downMessage.FindInt32("modifiers"), B_SHIFT_KEY);
	EXPECT_EQ(inner->upWhere, BPoint(5, 5));
	EXPECT_EQ(outer->downWhere, BPoint(2, 2));
	// FindView takes window coordinates. Inner covers 30 to 49 there, and x = 150 is to the right
	// of outer's edge at 109.
	EXPECT_EQ(window->FindView(BPoint(35, 35)), inner);
	EXPECT_EQ(window->FindView(BPoint(150, 50)), nullptr);
	window->Unlock();
}


TEST(WindowTest, GetMouseTakesQueuedMovesAndReleasesInOrder)
{
	ScopedWindow<BWindow> window(new BWindow(BRect(0, 0, 199, 99), "Track",
		B_TITLED_WINDOW, 0));
	RecordingView* view = new RecordingView(BRect(0, 0, 199, 99), "view");
	view->trackInMouseDown = true;
	window->AddChild(view);
	window.ShowAndWait();

	// Held by the test, the window sees the whole gesture queued when it
	// gets to the press.
	window->Lock();
	Screen().MouseDown(BPoint(10, 10));
	// The half pixel must come through GetMouse unrounded, as the first tracked point shows.
	Screen().MouseMove(BPoint(10.5, 10));
	Screen().MouseMove(BPoint(30, 12));
	Screen().MouseUp(BPoint(30, 12));
	window->Unlock();
	Screen().WaitUntilIdle(window.Get());

	window->Lock();
	// Two moves and the release. The press is missing, as it was taken off the queue to call
	// MouseDown in the first place.
	EXPECT_EQ(view->tracked, (std::vector<BPoint>{ BPoint(10.5, 10),
		BPoint(30, 12), BPoint(30, 12) }));
	// The pointer came in before the press; what GetMouse took after it
	// is not dispatched again.
	EXPECT_EQ(view->events, (std::vector<std::string>{ "entered", "down" }));
	window->Unlock();

	// Without a queued event, GetMouse tells where the pointer is now.
	Screen().MouseMove(BPoint(50, 60));
	Screen().WaitUntilIdle(window.Get());
	window->Lock();
	BPoint where;
	// Starts as a value that cannot pass the check, so GetMouse has to write it.
	uint32 buttons = 99;
	view->GetMouse(&where, &buttons, false);
	EXPECT_EQ(where, BPoint(50, 60));
	EXPECT_EQ(buttons, 0u);
	window->Unlock();
}


TEST(WindowTest, MovesTellEnteringLeavingAndTrackingViews)
{
	ScopedWindow<BWindow> window(new BWindow(BRect(0, 0, 199, 99), "Moves",
		B_TITLED_WINDOW, 0));
	RecordingView* left = new RecordingView(BRect(0, 0, 49, 49), "left");
	RecordingView* right = new RecordingView(BRect(50, 0, 99, 49), "right");
	window->AddChild(left);
	window->AddChild(right);
	window.ShowAndWait();

	// Left covers x from 0 to 49 and right from 50 to 99. The moves enter left, stay in it, cross
	// to right at 60, and leave both at (150, 80).
	Screen().MouseMove(BPoint(10, 10));
	Screen().MouseMove(BPoint(20, 10));
	Screen().MouseMove(BPoint(60, 10));
	Screen().MouseMove(BPoint(150, 80));
	Screen().WaitUntilIdle(window.Get());
	window->Lock();
	EXPECT_EQ(left->events, (std::vector<std::string>{ "entered", "inside",
		"exited" }));
	EXPECT_EQ(right->events, (std::vector<std::string>{ "entered",
		"exited" }));
	// Just left's list is emptied; right keeps its earlier entries, so only its last one is looked
	// at below.
	left->events.clear();
	left->askPointerEvents = true;
	window->Unlock();

	// A view that asked for the pointer hears of it outside, and gets the
	// release there.
	Screen().MouseDown(BPoint(10, 10));
	// This is over the right view, but left holds the pointer: it hears "exited" here, "outside"
	// for the next move, and then the release.
	Screen().MouseMove(BPoint(70, 10));
	Screen().MouseMove(BPoint(80, 10));
	Screen().MouseUp(BPoint(80, 10));
	Screen().MouseMove(BPoint(90, 10));
	Screen().WaitUntilIdle(window.Get());
	window->Lock();
	EXPECT_EQ(left->events, (std::vector<std::string>{ "entered", "down",
		"exited", "outside", "up" }));
	// Left's origin is the window's, so x = 80 is its own coordinate, beyond its last column, 49.
	EXPECT_EQ(left->upWhere, BPoint(80, 10));
	EXPECT_EQ(right->events.back(), "entered") << "released, it is normal";
	window->Unlock();
}


TEST(WindowTest, KeysReachTheFocusViewThroughTheFilters)
{
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 199, 99),
		"Keys");
	ScopedWindow<RecordingWindow> scope(window);
	RecordingView* field = new RecordingView(BRect(0, 0, 49, 49), "field");
	window->AddChild(field);
	// A common filter sees messages for any handler of the window, so it can catch keys before the
	// focus view gets them.
	window->AddCommonFilter(new ControlKeyFilter);
	field->MakeFocus(true);
	EXPECT_TRUE(field->IsFocus());
	EXPECT_EQ(window->CurrentFocus(), field);
	scope.ShowAndWait();

	Screen().TypeText("ab");
	// Recorded by its raw character, so 'f' is expected below whatever byte Control makes of it.
	Screen().TypeChar('f', B_CONTROL_KEY);
	Screen().TypeChar(B_ENTER);
	Screen().TypeChar(B_ESCAPE);
	Screen().WaitUntilIdle(window);

	window->Lock();
	// Escape carries no Control and is not Enter, so the filter leaves it to the field.
	EXPECT_EQ(field->events, (std::vector<std::string>{ "key:a", "key:b",
		"key:\x1b" }));
	EXPECT_EQ(window->keys, (std::vector<int32>{ 'f', B_ENTER }))
		<< "what the filter retargets goes to the window";
	field->MakeFocus(false);
	EXPECT_EQ(window->CurrentFocus(), nullptr);
	window->Unlock();
}


TEST(WindowTest, TabVisitsNavigableViewsInTheOrderAdded)
{
	ScopedWindow<BWindow> window(new BWindow(BRect(0, 0, 299, 99), "Tabs",
		B_TITLED_WINDOW, 0));
	RecordingView* first = new RecordingView(BRect(0, 0, 9, 9), "first");
	RecordingView* plain = new RecordingView(BRect(10, 0, 19, 9), "plain",
		B_WILL_DRAW);
	RecordingView* hidden = new RecordingView(BRect(20, 0, 29, 9), "hidden");
	BControl* disabled = new BControl(BRect(30, 0, 39, 9), "disabled", NULL,
		NULL, B_FOLLOW_NONE, B_NAVIGABLE);
	// The box takes no focus, but the search still goes into it and finds nested.
	BView* box = new BView(BRect(40, 0, 99, 49), "box", B_FOLLOW_NONE, 0);
	RecordingView* nested = new RecordingView(BRect(0, 0, 9, 9), "nested");
	RecordingView* last = new RecordingView(BRect(100, 0, 109, 9), "last");
	box->AddChild(nested);
	// The casts give the list one element type; the range loop cannot deduce one from mixed
	// pointer types.
	for (BView* view : { (BView*)first, (BView*)plain, (BView*)hidden,
			(BView*)disabled, box, (BView*)last }) {
		window->AddChild(view);
	}
	hidden->Hide();
	disabled->SetEnabled(false);
	window.ShowAndWait();

	auto focus = [&]() {
		window->Lock();
		BView* view = window->CurrentFocus();
		window->Unlock();
		return view;
	};
	// Nothing has the focus at the start, so the first Tab goes to first. The plain, hidden and
	// disabled views are passed over, and the fourth Tab wraps round.
	const std::vector<BView*> forward = { first, nested, last, first };
	for (BView* expected : forward) {
		Screen().TypeChar(B_TAB);
		Screen().WaitUntilIdle(window.Get());
		EXPECT_EQ(focus(), expected) << expected->Name();
	}
	// Going backwards from first wraps to the end of the order.
	Screen().TypeChar(B_TAB, B_SHIFT_KEY);
	Screen().WaitUntilIdle(window.Get());
	EXPECT_EQ(focus(), last);
}


TEST(WindowTest, EnterClicksTheDefaultButtonUnlessAButtonHasTheFocus)
{
	ScopedLog log;
	ScopedWindow<BWindow> window(new BWindow(BRect(0, 0, 299, 99), "Enter",
		B_TITLED_WINDOW, 0));
	RecordingView* field = new RecordingView(BRect(0, 0, 49, 19), "field");
	BButton* go = new BButton(BRect(60, 0, 119, 24), "go", "Go",
		new BMessage('go'));
	BButton* other = new BButton(BRect(130, 0, 189, 24), "other", "Other",
		new BMessage('othr'));
	// Made the default before it is in any window; the window has to pick that up when the button
	// is added.
	go->MakeDefault(true);
	window->AddChild(field);
	window->AddChild(go);
	window->AddChild(other);
	go->SetTarget(log.Get());
	other->SetTarget(log.Get());
	EXPECT_EQ(window->DefaultButton(), go) << "remembered before attaching";
	// The field is no button, so Enter goes to the default button although the field has the
	// focus.
	field->MakeFocus(true);
	window.ShowAndWait();

	Screen().TypeChar(B_ENTER);
	ASSERT_TRUE(log->WaitFor('go'));
	window->Lock();
	// Now Enter presses the focused button and the default one stays untouched, so 'go' is still
	// counted once.
	other->MakeFocus(true);
	window->Unlock();
	Screen().TypeChar(B_ENTER);
	ASSERT_TRUE(log->WaitFor('othr'));
	EXPECT_EQ(log->Count('go'), 1);

	window->Lock();
	// A window has one default button: naming another takes the state from the first.
	window->SetDefaultButton(other);
	EXPECT_FALSE(go->IsDefault());
	EXPECT_TRUE(other->IsDefault());
	window->Unlock();
}


TEST(WindowTest, CommandKeysTriggerShortcuts)
{
	ScopedLog log;
	// The window is given the address of this local, so it is declared before the window and
	// removed again at the end of the test.
	ShortcutCatcher catcher;
	ScopedWindow<BWindow> window(new BWindow(BRect(0, 0, 99, 99), "Shortcuts",
		B_TITLED_WINDOW, 0));
	RecordingView* field = new RecordingView(BRect(0, 0, 49, 49), "field");
	window->AddChild(field);
	field->MakeFocus(true);
	// The letter's case does not matter here: HasShortcut finds it as 'g' below. Shift is told
	// apart by the modifiers, so the next shortcut is a separate one.
	window->AddShortcut('G', 0, new BMessage('go'), log.Get());
	window->AddShortcut('g', B_SHIFT_KEY, new BMessage('GO'), log.Get());
	window->_AddShortcutTarget(&catcher);
	EXPECT_TRUE(window->HasShortcut('g', 0));
	window.ShowAndWait();

	Screen().TypeChar('g', B_COMMAND_KEY);
	// Typing a capital implies Shift, so this triggers 'GO' and leaves the count of 'go' at one.
	Screen().TypeChar('G', B_COMMAND_KEY);
	Screen().TypeChar('h', B_COMMAND_KEY);
	// The catcher declines c, and the window turns it into B_COPY for the focus view.
	Screen().TypeChar('c', B_COMMAND_KEY);
	Screen().TypeChar('g');
	ASSERT_TRUE(log->WaitFor('GO'));
	Screen().WaitUntilIdle(window.Get());
	EXPECT_EQ(log->Count('go'), 1);

	window->Lock();
	// Neither Command+g press is here: the window's own shortcuts matched them before its targets
	// were asked.
	EXPECT_EQ(catcher.keys, (std::vector<uint32>{ 'h', 'c' }));
	EXPECT_EQ(catcher.lastModifiers, uint32(B_COMMAND_KEY));
	ASSERT_EQ(field->received.size(), 1u);
	EXPECT_EQ(field->received[0].what, uint32(B_COPY));
	// Only the g typed without Command arrives as an ordinary key.
	EXPECT_EQ(field->events, (std::vector<std::string>{ "key:g" }));
	window->RemoveShortcut('g', 0);
	EXPECT_FALSE(window->HasShortcut('g', 0));
	window->_RemoveShortcutTarget(&catcher);
	window->Unlock();
}


TEST(WindowTest, DropsReachTheViewUnderThePointAndGoUpTheTree)
{
	ScopedWindow<BWindow> window(new BWindow(BRect(100, 100, 299, 199),
		"Drops", B_TITLED_WINDOW, 0));
	RecordingView* parent = new RecordingView(BRect(0, 0, 99, 99), "parent");
	RecordingView* child = new RecordingView(BRect(10, 10, 29, 29), "child");
	// The child lies under the drop, at (15, 15) in the window, but passes it on, so the parent
	// must be the one to record it.
	child->takesDrops = false;
	parent->AddChild(child);
	window->AddChild(parent);
	window.ShowAndWait();

	entry_ref ref;
	ASSERT_EQ(get_ref_for_path("/tmp", &ref), B_OK);
	Screen().DropFiles(BPoint(115, 115), { ref });
	Screen().WaitUntilIdle(window.Get());

	window->Lock();
	EXPECT_TRUE(child->received.empty());
	// Stops the test on failure, as the next line takes the first element.
	ASSERT_EQ(parent->received.size(), 1u);
	const BMessage& drop = parent->received[0];
	EXPECT_EQ(drop.what, uint32(B_SIMPLE_DATA));
	EXPECT_TRUE(drop.WasDropped());
	EXPECT_TRUE(drop.IsSourceRemote());
	// The drop point stays in screen coordinates and is not converted for the view that receives
	// it.
	EXPECT_EQ(drop.DropPoint(), BPoint(115, 115));
	entry_ref found;
	EXPECT_EQ(drop.FindRef("refs", &found), B_OK);
	EXPECT_EQ(found, ref);
	window->Unlock();
}


TEST(WindowTest, ActivationWorkspacesAndTheCloseBox)
{
	RecordingWindow* first = new RecordingWindow(BRect(0, 0, 99, 99), "One");
	RecordingWindow* second = new RecordingWindow(BRect(200, 0, 299, 99),
		"Two");
	ScopedWindow<RecordingWindow> firstScope(first);
	ScopedWindow<RecordingWindow> secondScope(second);
	firstScope.ShowAndWait();
	secondScope.ShowAndWait();
	Screen().WaitUntilIdle(first);

	EXPECT_EQ(Screen().ActiveWindow(), second);
	first->Lock();
	EXPECT_FALSE(first->IsActive());
	// Being shown made the first window active; the second one, shown later, took that away.
	EXPECT_EQ(first->activations, (std::vector<bool>{ true, false }));
	first->Activate();
	first->Unlock();
	// Both windows are told of the change, each in its own thread, so both have to be idle before
	// they are asked.
	Screen().WaitUntilIdle(first);
	Screen().WaitUntilIdle(second);
	first->Lock();
	EXPECT_TRUE(first->IsActive());
	first->Unlock();
	second->Lock();
	EXPECT_FALSE(second->IsActive());
	second->Unlock();

	Screen().ActivateWorkspace(2, true);
	Screen().WaitUntilIdle(first);
	first->Lock();
	EXPECT_EQ(first->workspaces, (std::vector<int32>{ 2 }));
	// Makes QuitRequested refuse, so the close box leads to Hide and the object stays usable for
	// the checks below.
	first->mayQuit = false;
	first->Unlock();

	// The close box asks the window, which here only hides itself.
	Screen().CloseWindow(first);
	Screen().WaitUntilIdle(first);
	EXPECT_FALSE(Screen().IsVisible(first));
	first->Lock();
	EXPECT_TRUE(first->IsHidden());
	first->mayQuit = true;
	first->Unlock();
}


TEST(WindowTest, PostMessageReachesAView)
{
	ScopedWindow<BWindow> window(new BWindow(BRect(0, 0, 99, 99), "Post",
		B_TITLED_WINDOW, 0));
	RecordingView* view = new RecordingView(BRect(0, 0, 9, 9), "view");
	window->AddChild(view);
	window.ShowAndWait();
	BMessage message('ping');
	// Naming the view as handler sends the message straight to its MessageReceived. The queue gets
	// a copy, so the local message may go at any time.
	ASSERT_EQ(window->PostMessage(&message, view), B_OK);
	Screen().WaitUntilIdle(window.Get());
	window->Lock();
	ASSERT_EQ(view->received.size(), 1u);
	EXPECT_EQ(view->received[0].what, uint32('ping'));
	window->Unlock();
}


TEST(WindowTest, UpdateIfNeededDrawsAtOnceForTheLockHolder)
{
	ScopedWindow<BWindow> window(new BWindow(BRect(0, 0, 99, 99), "Update",
		B_TITLED_WINDOW, 0));
	BView* view = new BView(BRect(0, 0, 99, 99), "view", B_FOLLOW_NONE, 0);
	window->AddChild(view);
	window.ShowAndWait();
	// Holding the lock keeps the window's thread from drawing, so the new colour can reach the
	// pixels only through UpdateIfNeeded in this thread. That is why nothing waits before PixelAt.
	window->Lock();
	view->SetViewColor(0, 128, 0);
	view->Invalidate();
	EXPECT_TRUE(window->NeedsUpdate());
	window->UpdateIfNeeded();
	uint32 rgb = 0;
	EXPECT_TRUE(Screen().PixelAt(window.Get(), BPoint(5, 5), &rgb));
	EXPECT_EQ(rgb, 0x008000u);
	window->Unlock();
}


TEST(WindowTest, TheApplicationAsksEveryWindowBeforeQuitting)
{
	// Made before the windows, so that they belong to it and are counted.
	BApplication app("application/x-vnd.pelko-window-test");
	ASSERT_EQ(app.InitCheck(), B_OK);
	// Plain pointers without a ScopedWindow, because quitting the application does away with these
	// windows itself.
	RecordingWindow* willing = new RecordingWindow(BRect(0, 0, 99, 99),
		"Willing");
	RecordingWindow* reluctant = new RecordingWindow(BRect(0, 0, 99, 99),
		"Reluctant");
	reluctant->mayQuit = false;
	// Showing also gives up the lock that this thread has held since the window was made, so the
	// application can ask the window later.
	willing->Show();
	reluctant->Show();
	Screen().WaitUntilIdle(reluctant);

	EXPECT_EQ(app.CountWindows(), 2);
	EXPECT_EQ(app.WindowAt(0), willing);
	EXPECT_EQ(app.WindowAt(1), reluctant);
	EXPECT_EQ(app.WindowAt(2), nullptr);

	// Asked outside a message of its own, the reluctant window refuses;
	// the willing one has quit by then.
	EXPECT_FALSE(app.QuitRequested());
	// Windows are asked in the order they were made, and one that agrees is gone even though a
	// later one refuses. The pointer willing must not be followed after this.
	EXPECT_EQ(app.CountWindows(), 1);
	EXPECT_EQ(app.WindowAt(0), reluctant);

	reluctant->Lock();
	// Set under the lock, because the window is still running in its own thread.
	reluctant->mayQuit = true;
	reluctant->Unlock();
	EXPECT_TRUE(app.QuitRequested());
	EXPECT_EQ(app.CountWindows(), 0);
}
