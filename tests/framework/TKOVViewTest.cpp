// The framework view's mouse classification, driven by presses, moves and
// releases injected on the headless display.
#include "framework/TKOVView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <InterfaceDefs.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;
using Hooks = std::vector<std::string>;

namespace {

// Writes down every hook with the position it was given.
class HookView : public TKOVView {
public:
	HookView(BRect frame)
		:
		TKOVView(frame, "hooks", B_FOLLOW_NONE, B_WILL_DRAW)
	{
	}

	void MouseClickLeftDouble(BPoint where) override
		{ _Add("click left double", where); }
	void MouseClickLeftSingle(BPoint where) override
		{ _Add("click left single", where); }
	void MouseClickRightDouble(BPoint where) override
		{ _Add("click right double", where); }
	void MouseClickRightSingle(BPoint where) override
		{ _Add("click right single", where); }
	void MouseDownLeft(BPoint where) override
		{ _Add("down left", where); }
	void MouseDownRight(BPoint where) override
		{ _Add("down right", where); }
	void MouseDragLeft(BPoint where) override
		{ _Add("drag left", where); }
	void MouseDragRight(BPoint where) override
		{ _Add("drag right", where); }

	// Waits, without the window's lock, until a hook was called.
	bool WaitForHook(const char* hook)
	{
		std::unique_lock<std::mutex> lock(fLock);
		return fCalled.wait_for(lock, std::chrono::seconds(10), [&] {
			return std::find(hooks.begin(), hooks.end(), hook) != hooks.end();
		});
	}

	Hooks hooks;
	std::vector<BPoint> places;

private:
	void _Add(const char* hook, BPoint where)
	{
		std::lock_guard<std::mutex> lock(fLock);
		hooks.push_back(hook);
		places.push_back(where);
		fCalled.notify_all();
	}

	std::mutex				fLock;
	std::condition_variable	fCalled;
};


class TKOVViewTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new BWindow(BRect(100, 100, 299, 199), "Classify",
			B_TITLED_WINDOW, 0);
		fView = new HookView(BRect(20, 10, 119, 69));
		fWindow->AddChild(fView);
		fScope.reset(new ScopedWindow<BWindow>(fWindow));
		fScope->ShowAndWait();
	}

	void TearDown() override { fScope.reset(); }

	// One gesture at the view's point (30, 20): a press, the moves given
	// (relative to the press) and the release where the last move ended.
	// The window is held meanwhile, so it finds the whole gesture queued
	// when it gets to the press.
	Hooks Gesture(uint32 buttons, int32 clicks,
		std::vector<BPoint> moves = {})
	{
		const BPoint press(120 + 30, 110 + 20);
		BPoint end = press;
		fWindow->Lock();
		fView->hooks.clear();
		fView->places.clear();
		Screen().MouseDown(press, buttons, clicks, 0);
		for (const BPoint& move : moves) {
			end = press + move;
			Screen().MouseMove(end, 0);
		}
		Screen().MouseUp(end, 0xffffffff, 0);
		fWindow->Unlock();
		Screen().WaitUntilIdle(fWindow);

		fWindow->Lock();
		const Hooks hooks = fView->hooks;
		fWindow->Unlock();
		return hooks;
	}

	BWindow*	fWindow = nullptr;
	HookView*	fView = nullptr;
	std::unique_ptr<ScopedWindow<BWindow>> fScope;
};

}	// namespace


TEST_F(TKOVViewTest, PressesBecomeClickAndDragHooks)
{
	const uint32 left = B_PRIMARY_MOUSE_BUTTON;
	const uint32 right = B_SECONDARY_MOUSE_BUTTON;
	const BPoint nudge(0.25, 0);
	const struct {
		const char*				what;
		uint32					buttons;
		int32					clicks;
		std::vector<BPoint>		moves;
		Hooks					expected;
	} cases[] = {
		{ "left click", left, 1, {}, { "down left", "click left single" } },
		{ "right click", right, 1, {},
			{ "down right", "click right single" } },
		{ "second press of a left double click", left, 2, {},
			{ "click left double" } },
		{ "second press of a right double click", right, 2, {},
			{ "click right double" } },
		{ "triple click", left, 3, {}, { "down left" } },
		{ "triple right click", right, 3, {}, { "down right" } },
		{ "left drag by a fraction of a pixel", left, 1, { nudge },
			{ "down left", "drag left" } },
		{ "right drag", right, 1, { BPoint(0, 7), BPoint(5, 9) },
			{ "down right", "drag right" } },
		{ "drag on the second press of a double click", left, 2,
			{ BPoint(3, 0) }, {} },
		{ "both buttons", left | right, 1, {}, {} },
		{ "both buttons dragged", left | right, 1, { BPoint(4, 4) }, {} },
		{ "tertiary button", B_TERTIARY_MOUSE_BUTTON, 1, {}, {} },
	};
	for (const auto& c : cases)
		EXPECT_EQ(Gesture(c.buttons, c.clicks, c.moves), c.expected) << c.what;
}


TEST_F(TKOVViewTest, HooksGetThePressPositionInViewCoordinates)
{
	EXPECT_EQ(Gesture(B_PRIMARY_MOUSE_BUTTON, 1, { BPoint(9, 9) }),
		(Hooks{ "down left", "drag left" }));
	fWindow->Lock();
	EXPECT_EQ(fView->places, (std::vector<BPoint>{ BPoint(30, 20),
		BPoint(30, 20) })) << "a drag reports where it began";
	fWindow->Unlock();
}


TEST_F(TKOVViewTest, AHeldPressWaitsForTheRelease)
{
	// The press is being classified before the release exists: the view
	// keeps looking until the buttons change.
	const BPoint press(150, 130);
	Screen().MouseDown(press, B_PRIMARY_MOUSE_BUTTON, 1, 0);
	ASSERT_TRUE(fView->WaitForHook("down left"));
	Screen().MouseUp(press, 0xffffffff, 0);
	Screen().WaitUntilIdle(fWindow);

	fWindow->Lock();
	EXPECT_EQ(fView->hooks, (Hooks{ "down left", "click left single" }));
	fWindow->Unlock();
}
