#include <Alert.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include <Button.h>
#include <Invoker.h>
#include <Message.h>
#include <Messenger.h>
#include <Screen.h>
#include <TextView.h>

#include "AlertView.h"
#include "QuitSignals.h"

namespace BPrivate {

// The answer, shared between the alert's thread and the thread waiting in
// Go(): the alert deletes itself once answered, the answer outlives it.
struct AlertAnswer {
	std::mutex				lock;
	std::condition_variable	answered;
	bool					done = false;
	int32					which = -1;

	// The first answer counts; later ones change nothing.
	void Settle(int32 answer)
	{
		std::lock_guard<std::mutex> guard(lock);
		if (done)
			return;
		done = true;
		which = answer;
		answered.notify_all();
	}

	// The answer given so far, else fallback.
	int32 SettledOr(int32 fallback)
	{
		std::lock_guard<std::mutex> guard(lock);
		return done ? which : fallback;
	}
};

}	// namespace BPrivate

namespace {

const uint32 kButtonPressed = '_ALB';


// The alerts that are up, for the quit signals to answer.
struct AskingAlert {
	const BAlert*	alert;
	BMessenger		messenger;
	std::shared_ptr<BPrivate::AlertAnswer> answer;
	int32			cancel;
};

struct AskingAlerts {
	std::mutex					lock;
	std::vector<AskingAlert>	alerts;
	// Set for good by the first quit signal: the program is ending.
	bool						quitting = false;
};


// Never destroyed: alerts may still go away while the process ends.
AskingAlerts&
asking_alerts()
{
	static AskingAlerts* alerts = new AskingAlerts;
	return *alerts;
}


void
forget_alert(const BAlert* alert)
{
	AskingAlerts& asking = asking_alerts();
	std::lock_guard<std::mutex> lock(asking.lock);
	std::erase_if(asking.alerts,
		[alert](const AskingAlert& entry) { return entry.alert == alert; });
}


// Runs on the quit signals' thread: whoever waits in an alert's Go() goes
// on with the cancel button's index, and the alert hears the press of
// that button on its own thread, as from the user, and goes away. The
// answer is given here as well, since the alert may be quit before it
// sees the press.
void
answer_alerts_for_quit()
{
	std::vector<AskingAlert> alerts;
	{
		AskingAlerts& asking = asking_alerts();
		std::lock_guard<std::mutex> lock(asking.lock);
		asking.quitting = true;
		alerts = asking.alerts;
	}
	for (const AskingAlert& entry : alerts) {
		entry.answer->Settle(entry.cancel);
		BMessage pressed(kButtonPressed);
		pressed.AddInt32("which", entry.cancel);
		// An alert answered meanwhile is gone and its messenger fails;
		// one whose queue is full stays up, its caller answered already.
		entry.messenger.SendMessage(&pressed, static_cast<BHandler*>(NULL),
			0);
	}
}


const bool sAnswersQuitSignals
	= (BPrivate::QuitSignals::SetQuitComingHook(answer_alerts_for_quit), true);

// The original's measures: a window at least this wide, the usual
// button width, the margins around text and buttons.
const float kMinWidth = 310.0f;
const float kUsualButtonWidth = 75.0f;
const float kMargin = 10.0f;
const float kButtonGap = 10.0f;
const float kOffsetGap = 26.0f;
const float kTextLeftWithIcon = 55.0f;
// How often Go() on a window's thread lets that window draw.
const auto kUpdateInterval = std::chrono::milliseconds(50);

}	// namespace


BAlert::BAlert(const char* title, const char* text, const char* button0Label,
	const char* button1Label, const char* button2Label,
	button_width widthStyle, alert_type type)
	:
	BWindow(BRect(0, 0, kMinWidth, 100), title, B_MODAL_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL, B_NOT_CLOSABLE | B_NOT_RESIZABLE
			| B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_ASYNCHRONOUS_CONTROLS)
{
	_Init(text, button0Label, button1Label, button2Label, widthStyle,
		B_EVEN_SPACING, type);
}


BAlert::BAlert(const char* title, const char* text, const char* button0Label,
	const char* button1Label, const char* button2Label,
	button_width widthStyle, button_spacing spacing, alert_type type)
	:
	BWindow(BRect(0, 0, kMinWidth, 100), title, B_MODAL_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL, B_NOT_CLOSABLE | B_NOT_RESIZABLE
			| B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_ASYNCHRONOUS_CONTROLS)
{
	_Init(text, button0Label, button1Label, button2Label, widthStyle,
		spacing, type);
}


BAlert::~BAlert()
{
	forget_alert(this);
	// Nobody may wait for ever on an alert that went away unanswered.
	if (fAnswer != NULL)
		fAnswer->Settle(-1);
	delete fInvoker;
}


void
BAlert::SetShortcut(int32 index, char key)
{
	if (index >= 0 && index < fButtonCount)
		fKeys[index] = key;
}


char
BAlert::Shortcut(int32 index) const
{
	if (index < 0 || index >= fButtonCount)
		return 0;
	return fKeys[index];
}


int32
BAlert::Go()
{
	std::shared_ptr<BPrivate::AlertAnswer> answer = fAnswer;
	BWindow* caller = dynamic_cast<BWindow*>(
		BLooper::LooperForThread(find_thread(NULL)));
	if (caller == this)
		return -1;
	if (caller != NULL && !caller->IsLocked())
		caller = NULL;
	if (!_StartAsking())
		return _AnswerUnshown();

	// What the calling window changed before it asked is on the screen
	// before the alert is.
	if (caller != NULL)
		caller->UpdateIfNeeded();

	// From Show() on the alert runs on its own and may be gone any time.
	Show();

	std::unique_lock<std::mutex> lock(answer->lock);
	if (caller == NULL) {
		answer->answered.wait(lock, [&] { return answer->done; });
		return answer->which;
	}
	// A window's thread waits here in the middle of its message; what
	// it was asked to draw meanwhile is drawn, as the original did.
	while (!answer->done) {
		lock.unlock();
		caller->UpdateIfNeeded();
		lock.lock();
		answer->answered.wait_for(lock, kUpdateInterval,
			[&] { return answer->done; });
	}
	return answer->which;
}


status_t
BAlert::Go(BInvoker* invoker)
{
	delete fInvoker;
	fInvoker = invoker;
	if (!_StartAsking()) {
		_AnswerUnshown();
		return B_OK;
	}
	Show();
	return B_OK;
}


BButton*
BAlert::ButtonAt(int32 index) const
{
	if (index < 0 || index >= fButtonCount)
		return NULL;
	return fButtons[index];
}


BTextView*
BAlert::TextView() const
{
	return fTextView;
}


alert_type
BAlert::Type() const
{
	return fType;
}


void
BAlert::MessageReceived(BMessage* message)
{
	if (message->what == kButtonPressed) {
		int32 which = -1;
		if (message->FindInt32("which", &which) == B_OK)
			_Answer(which);
		return;
	}
	BWindow::MessageReceived(message);
}


void
BAlert::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message->what == B_KEY_DOWN && _TakeShortcut(message))
		return;
	BWindow::DispatchMessage(message, handler);
}


void
BAlert::FrameResized(float newWidth, float newHeight)
{
	BWindow::FrameResized(newWidth, newHeight);
}


bool
BAlert::QuitRequested()
{
	// The user answers with a button; a request from elsewhere (the
	// application quitting) ends the alert unanswered.
	if (CurrentMessage() != NULL
		&& CurrentMessage()->what == B_QUIT_REQUESTED) {
		return false;
	}
	return true;
}


// #pragma mark - private


void
BAlert::_Init(const char* text, const char* button0, const char* button1,
	const char* button2, button_width widthStyle, button_spacing spacing,
	alert_type type)
{
	fType = type;
	fAnswer = std::make_shared<BPrivate::AlertAnswer>();
	fInvoker = NULL;
	fAnswered = false;
	fButtonCount = 0;
	for (int32 i = 0; i < 3; i++) {
		fButtons[i] = NULL;
		fKeys[i] = 0;
	}

	fPanel = new BPrivate::AlertView(Bounds(), type);
	AddChild(fPanel);

	const float textLeft = type == B_EMPTY_ALERT ? kMargin : kTextLeftWithIcon;
	const BRect textFrame(textLeft, kMargin, Bounds().right - kMargin,
		kMargin + 20);
	fTextView = new BTextView(textFrame, "_tv_",
		textFrame.OffsetToCopy(B_ORIGIN), B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW);
	fTextView->MakeEditable(false);
	fTextView->MakeSelectable(false);
	fTextView->SetWordWrap(true);
	fTextView->SetViewColor(fPanel->ViewColor());
	fTextView->SetLowColor(fPanel->ViewColor());
	fTextView->SetText(text);
	fPanel->AddChild(fTextView);

	const char* labels[3] = { button0, button1, button2 };
	for (int32 i = 0; i < 3 && labels[i] != NULL; i++) {
		BMessage* pressed = new BMessage(kButtonPressed);
		pressed->AddInt32("which", i);
		fButtons[i] = new BButton(BRect(0, 0, kUsualButtonWidth, 24),
			"_b_", labels[i], pressed, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
		fPanel->AddChild(fButtons[i]);
		fButtonCount++;
	}
	if (fButtonCount > 0)
		SetDefaultButton(fButtons[fButtonCount - 1]);
	_Layout(widthStyle, spacing);
}


void
BAlert::_Layout(button_width widthStyle, button_spacing spacing)
{
	// Button sizes first: they decide how wide the window must be.
	float widths[3] = { 0, 0, 0 };
	float buttonHeight = 0;
	float widest = 0;
	for (int32 i = 0; i < fButtonCount; i++) {
		float width = 0;
		float height = 0;
		fButtons[i]->GetPreferredSize(&width, &height);
		widths[i] = std::ceil(width);
		widest = std::max(widest, widths[i]);
		buttonHeight = std::max(buttonHeight, std::ceil(height));
	}
	float buttonsWidth = 0;
	for (int32 i = 0; i < fButtonCount; i++) {
		switch (widthStyle) {
			case B_WIDTH_FROM_WIDEST:
				widths[i] = std::max(widest, kUsualButtonWidth);
				break;
			case B_WIDTH_FROM_LABEL:
				break;
			default:
				widths[i] = std::max(widths[i], kUsualButtonWidth);
				break;
		}
		buttonsWidth += widths[i];
	}
	if (fButtonCount > 1) {
		buttonsWidth += kButtonGap * float(fButtonCount - 1);
		if (spacing == B_OFFSET_SPACING)
			buttonsWidth += kOffsetGap - kButtonGap;
	}

	const float textLeft = fType == B_EMPTY_ALERT ? kMargin
		: kTextLeftWithIcon;
	const float width = std::max(kMinWidth, std::ceil(textLeft + buttonsWidth
		+ kMargin));

	// The text wraps in the room right of the icon.
	const float textWidth = width - textLeft - kMargin;
	fTextView->ResizeTo(textWidth, 20);
	fTextView->SetTextRect(BRect(0, 0, textWidth, 20));
	const float textHeight = std::ceil(fTextView->TextHeight(0,
		fTextView->CountLines() - 1));
	// The last line's descenders reach below its line: the view keeps
	// room for them under the text.
	font_height fontHeight;
	fTextView->GetFontHeight(&fontHeight);
	const float inkBelow = std::ceil(fontHeight.descent);
	fTextView->ResizeTo(textWidth, std::max(textHeight - 1, 1.0f) + inkBelow);
	fTextView->SetTextRect(BRect(0, 0, textWidth,
		std::max(textHeight - 1, 1.0f)));

	float contentBottom = kMargin + textHeight + inkBelow;
	if (fType != B_EMPTY_ALERT) {
		contentBottom = std::max(contentBottom, BPrivate::AlertView::kIconTop
			+ BPrivate::AlertView::kIconSize);
	}
	const float height = std::ceil(contentBottom + kMargin + buttonHeight
		+ kMargin);
	ResizeTo(width, height);
	fPanel->ResizeTo(width, height);

	// The buttons from the right: the last (the default) rightmost.
	float right = width - kMargin;
	for (int32 i = fButtonCount - 1; i >= 0; i--) {
		BButton* button = fButtons[i];
		button->ResizeTo(widths[i] - 1, buttonHeight - 1);
		button->MoveTo(right - widths[i] + 1, height - kMargin
			- buttonHeight + 1);
		right -= widths[i];
		if (i == 1 && spacing == B_OFFSET_SPACING)
			right -= kOffsetGap;
		else
			right -= kButtonGap;
	}

	// Centred on the screen.
	const BRect screen = BScreen(this).Frame();
	MoveTo(std::floor(screen.left + (screen.Width() - width) / 2),
		std::floor(screen.top + (screen.Height() - height) / 2));
}


void
BAlert::_Answer(int32 which)
{
	if (fAnswered)
		return;
	fAnswered = true;
	// A quit signal may have answered for the user already.
	which = fAnswer->SettledOr(which);
	_TellInvoker(which);
	// Whoever waits in Go() goes on with the alert off the screen.
	Hide();
	fAnswer->Settle(which);
	Quit();
}


int32
BAlert::_CancelIndex() const
{
	for (int32 i = 0; i < fButtonCount; i++) {
		if (fKeys[i] == B_ESCAPE)
			return i;
	}
	return 0;
}


bool
BAlert::_StartAsking()
{
	AskingAlerts& asking = asking_alerts();
	std::lock_guard<std::mutex> lock(asking.lock);
	if (asking.quitting)
		return false;
	asking.alerts.push_back({ this, BMessenger(this), fAnswer,
		_CancelIndex() });
	return true;
}


// The program is ending: the alert is answered with its cancel button
// and goes without having been shown.
int32
BAlert::_AnswerUnshown()
{
	const int32 which = _CancelIndex();
	_TellInvoker(which);
	Quit();
	return which;
}


void
BAlert::_TellInvoker(int32 which)
{
	if (fInvoker == NULL || fInvoker->Message() == NULL)
		return;
	BMessage copy(*fInvoker->Message());
	copy.AddInt32("which", which);
	fInvoker->Invoke(&copy);
}


bool
BAlert::_TakeShortcut(BMessage* message)
{
	const int32 modifiers = message->FindInt32("modifiers");
	if ((modifiers & B_COMMAND_KEY) != 0 || fAnswered)
		return false;
	const char* bytes = NULL;
	if (message->FindString("bytes", &bytes) != B_OK || bytes == NULL
		|| bytes[0] == '\0' || bytes[1] != '\0') {
		return false;
	}
	const char key = bytes[0];
	auto click = [&](int32 index) {
		BButton* button = fButtons[index];
		if (!button->IsEnabled())
			return;
		button->SetValue(B_CONTROL_ON);
		button->SetValue(B_CONTROL_OFF);
		button->Invoke();
	};
	for (int32 i = 0; i < fButtonCount; i++) {
		if (fKeys[i] == 0)
			continue;
		const bool letter = std::isalpha(uint8(key)) != 0;
		if (fKeys[i] == key || (letter
				&& std::tolower(uint8(fKeys[i])) == std::tolower(uint8(key)))) {
			click(i);
			return true;
		}
	}
	// Enter answers with the default button unless a focused button
	// takes it itself.
	if (key == B_ENTER && fButtonCount > 0
		&& dynamic_cast<BButton*>(CurrentFocus()) == NULL) {
		click(fButtonCount - 1);
		return true;
	}
	return false;
}
