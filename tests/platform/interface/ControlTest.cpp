// BControl: label, value, enabled state, and what it takes from its
// window and parent when attached.
#include <Control.h>

#include <gtest/gtest.h>

#include <InterfaceDefs.h>
#include <Window.h>

#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

const uint32 kToggled = 'togl';

// Records the messages its window gets that the looper does not know.
class TargetWindow : public BWindow {
public:
	TargetWindow()
		:
		BWindow(BRect(0, 0, 199, 99), "Controls", B_TITLED_WINDOW, 0)
	{
	}

	// Runs in the window's thread with the window locked, which is why the test takes the same
	// lock before it reads the counter. Other messages must go on to BWindow, or the window would
	// lose its normal handling.
	void MessageReceived(BMessage* message) override
	{
		if (message->what == kToggled)
			toggled++;
		else
			BWindow::MessageReceived(message);
	}

	int32 toggled = 0;
};

}	// namespace


TEST(ControlTest, ValueLabelAndEnabledState)
{
	// This control never joins a window, so its state can be changed without any locking.
	BControl control(BRect(0, 0, 49, 19), "control", "Label",
		new BMessage(kToggled), B_FOLLOW_NONE, B_NAVIGABLE);
	EXPECT_STREQ(control.Label(), "Label");
	EXPECT_EQ(control.Value(), B_CONTROL_OFF);
	EXPECT_TRUE(control.IsEnabled());
	// No label and an empty label are different states: NULL reads back as a null pointer, "" as
	// an empty string.
	control.SetLabel(NULL);
	EXPECT_EQ(control.Label(), nullptr);
	control.SetLabel("");
	EXPECT_STREQ(control.Label(), "");
	control.SetValue(B_CONTROL_ON);
	EXPECT_EQ(control.Value(), B_CONTROL_ON);
	control.SetEnabled(false);
	EXPECT_FALSE(control.IsEnabled());
	EXPECT_EQ(control.Command(), kToggled);
}


TEST(ControlTest, AttachedItTakesTheWindowAndTheParentsColour)
{
	// Allocated with new because the scope ends the window with Quit, which deletes it.
	TargetWindow* window = new TargetWindow;
	ScopedWindow<TargetWindow> scope(window);
	BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL, 0);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	BControl* control = new BControl(BRect(10, 10, 59, 29), "control",
		"Toggle", new BMessage(kToggled), B_FOLLOW_NONE,
		B_WILL_DRAW | B_NAVIGABLE);
	panel->AddChild(control);
	// The control is already inside the panel here, so this one call attaches both, and only now
	// can it take the panel's colour and the window as target.
	window->AddChild(panel);
	EXPECT_EQ(control->ViewColor(), ui_color(B_PANEL_BACKGROUND_COLOR));
	BLooper* looper = nullptr;
	EXPECT_EQ(control->Target(&looper), window);
	control->MakeFocus(true);
	scope.ShowAndWait();

	// SetValue changes the value and sends nothing; space toggles and
	// invokes.
	window->Lock();
	// Starting from on makes the space below turn the control off, so the value shows a real
	// toggle and the count of 1 shows that this call sent nothing.
	control->SetValue(B_CONTROL_ON);
	// The lock must be free before typing: the window's thread needs it to handle the key.
	window->Unlock();
	Screen().TypeChar(' ');
	Screen().WaitUntilIdle(window);
	window->Lock();
	EXPECT_EQ(control->Value(), B_CONTROL_OFF);
	EXPECT_EQ(window->toggled, 1);
	control->SetEnabled(false);
	window->Unlock();

	Screen().TypeChar(' ');
	Screen().WaitUntilIdle(window);
	window->Lock();
	EXPECT_EQ(window->toggled, 1) << "a disabled control does nothing";
	EXPECT_EQ(control->Value(), B_CONTROL_OFF);
	window->Unlock();
}
