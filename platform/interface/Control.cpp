/*
 * Keeps the state of a control and ties it to drawing and messaging. SetValue and SetEnabled
 * redraw only on a real change, and KeyDown goes through SetValue and then Invoke, which hands a
 * stamped copy of the message to BInvoker. Several hooks only pass the call on to BView.
 */
#include <Control.h>

#include <Message.h>
#include <OS.h>
#include <Window.h>

BControl::BControl(BRect frame, const char* name, const char* label,
	BMessage* message, uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	BInvoker(message, NULL, NULL),
	fValue(B_CONTROL_OFF),
	fEnabled(true),
	fFocusChanging(false),
	fTracking(false)
{
	fLabel.Set(label);
}


BControl::~BControl() = default;


void
BControl::WindowActivated(bool active)
{
	BView::WindowActivated(active);
	// A control draws the focus of a view inside it too, as a text
	// control frames its field: that look changes with the activation.
	BView* focus = Window() != NULL ? Window()->CurrentFocus() : NULL;
	// Walks up from the focused view, so the control is redrawn whether it has the focus itself or
	// merely contains the view that has it.
	for (BView* view = focus; view != NULL; view = view->Parent()) {
		if (view == this) {
			Invalidate();
			return;
		}
	}
}


void
BControl::AttachedToWindow()
{
	if (Parent() != NULL) {
		SetViewColor(Parent()->ViewColor());
		SetLowColor(Parent()->ViewColor());
	}
	// A valid target set before attaching is kept; the window is only the fallback.
	if (!Messenger().IsValid())
		SetTarget(Window());
	BView::AttachedToWindow();
}


void
BControl::DetachedFromWindow()
{
	BView::DetachedFromWindow();
}


void
BControl::AllAttached()
{
	BView::AllAttached();
}


void
BControl::AllDetached()
{
	BView::AllDetached();
}


void
BControl::MessageReceived(BMessage* message)
{
	BView::MessageReceived(message);
}


void
BControl::MakeFocus(bool focused)
{
	if (focused == IsFocus())
		return;
	// The flag is up while BView changes the focus, so code called from there can ask
	// IsFocusChanging, and KeyDown will not toggle the value meanwhile.
	fFocusChanging = true;
	BView::MakeFocus(focused);
	Invalidate();
	fFocusChanging = false;
}


void
BControl::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && (bytes[0] == B_ENTER || bytes[0] == B_SPACE)
		&& IsEnabled() && !fFocusChanging) {
		// The value changes before the message goes out, so a receiver that asks the control sees
		// the new state. Any value other than B_CONTROL_OFF toggles to off.
		SetValue(Value() != B_CONTROL_OFF ? B_CONTROL_OFF : B_CONTROL_ON);
		Invoke();
		return;
	}
	BView::KeyDown(bytes, numBytes);
}


void
BControl::MouseDown(BPoint where)
{
	BView::MouseDown(where);
}


void
BControl::MouseUp(BPoint where)
{
	BView::MouseUp(where);
}


void
BControl::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	BView::MouseMoved(where, transit, dragMessage);
}


void
BControl::SetLabel(const char* label)
{
	if (fLabel.Set(label))
		Invalidate();
}


const char*
BControl::Label() const
{
	return fLabel.Get();
}


void
BControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}


int32
BControl::Value() const
{
	return fValue;
}


void
BControl::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	Invalidate();
}


bool
BControl::IsEnabled() const
{
	return fEnabled;
}


void
BControl::GetPreferredSize(float* width, float* height)
{
	BView::GetPreferredSize(width, height);
}


void
BControl::ResizeToPreferred()
{
	BView::ResizeToPreferred();
}


status_t
BControl::Invoke(BMessage* message)
{
	if (message == NULL)
		message = Message();
	if (message == NULL)
		return B_BAD_VALUE;
	// The fields go into a copy because adding to a BMessage appends: stamping the stored message
	// would leave one more "when" and "source" in it after each invocation.
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	return BInvoker::Invoke(&copy);
}


bool
BControl::IsFocusChanging() const
{
	return fFocusChanging;
}


bool
BControl::IsTracking() const
{
	return fTracking;
}


void
BControl::SetTracking(bool state)
{
	fTracking = state;
}


// Stores the value without a redraw; a caller whose look depends on the value must invalidate the
// view itself.
void
BControl::SetValueNoUpdate(int32 value)
{
	fValue = value;
}
