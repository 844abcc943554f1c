#include "lib/KOVDesktop.h"

#include "lib/TBaseDir.h"

#include <Alert.h>
#include <Application.h>
#include <Button.h>
#include <CheckBox.h>
#include <Deskbar.h>
#include <Entry.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <Path.h>
#include <RadioButton.h>
#include <Roster.h>
#include <Screen.h>
#include <String.h>
#include <StringView.h>
#include <TextControl.h>
#include <Window.h>

#include <cmath>

const char gcDefaultButtonLabel[] = "ＯＫ";

namespace {

const char kAlertTitle[] = "Title";
const char kDeskbarSignature[] = "application/x-vnd.Be-TSKB";

// The fields of KOV_OPENER_FAILED.
const char kFailureHeading[] = "kvHd";
const char kFailureText[] = "kvTx";

// How long a button pressed from the keyboard is drawn pressed.
const bigtime_t kPressTime = 50000;

// Room for the mark of a check box or radio button beside its label.
const float kMarkWidth = 20;
// The little room every label keeps after its last pixel.
const float kLabelSlack = 2;

// Margins that fit_into_screen keeps at the right and the bottom, and
// that move_window_into_screen also keeps at the left and the top.
const float kScreenMargin = 5;
const float kScreenTopMargin = 24;


const char*
text_or_empty(const char* text)
{
	return text != NULL ? text : "";
}


bool
launch_succeeded(status_t status)
{
	return status == B_OK || status == B_ALREADY_RUNNING;
}


// What the application's loop gets should the opener fail once it runs.
BMessage
opener_failure(const char* heading, const BString& text)
{
	BMessage notice(KOV_OPENER_FAILED);
	notice.AddString(kFailureHeading, text_or_empty(heading));
	notice.AddString(kFailureText, text.String());
	return notice;
}


// A launch that did not even start is told here and now.
bool
opened_or_told(status_t status, const char* heading, const BString& text)
{
	if (launch_succeeded(status))
		return true;
	show_msg(heading, text.String(), gcDefaultButtonLabel, B_WARNING_ALERT);
	return false;
}


// The width the text takes in the view's font, up to the next whole
// pixel.
float
label_width(const BView* view, const char* text)
{
	return std::ceil(view->StringWidth(text_or_empty(text)));
}


void
resize_width(BView* view, float width)
{
	view->ResizeTo(width, view->Bounds().bottom);
}


// The path the document was looked for at, as the user should read it.
BString
document_path(const BEntry& entry, const char* file)
{
	BPath path;
	if (entry.InitCheck() == B_OK && entry.GetPath(&path) == B_OK)
		return BString(path.Path());
	return BString(text_or_empty(file));
}


// The index of the bar view among the Deskbar's views, by where the
// Deskbar stands; -1 where it has none.
int32
bar_view_index(deskbar_location location)
{
	switch (location) {
		case B_DESKBAR_TOP:
		case B_DESKBAR_BOTTOM:
			return 1;
		case B_DESKBAR_LEFT_TOP:
		case B_DESKBAR_RIGHT_TOP:
		case B_DESKBAR_LEFT_BOTTOM:
		case B_DESKBAR_RIGHT_BOTTOM:
			return 2;
	}
	return -1;
}

}	// namespace


int32
show_msg(const char* text1, const char* text2, const char* button,
	alert_type type)
{
	BString text;
	text << text_or_empty(text1) << "\n\n" << text_or_empty(text2);
	const char* label = button != NULL && button[0] != '\0'
		? button : gcDefaultButtonLabel;

	// The alert deletes itself when it is answered.
	BAlert* alert = new BAlert(kAlertTitle, text.String(), label, NULL, NULL,
		B_WIDTH_AS_USUAL, B_OFFSET_SPACING, type);
	return alert->Go();
}


bool
show_help(const char* file, const char* heading, const char* failure)
{
	// A document that cannot be placed fails to open below, and the
	// alert then names it as it was given.
	BEntry entry;
	get_entry(file, &entry, BD_APP_DIR, NULL);
	BString text(text_or_empty(failure));
	text << document_path(entry, file);

	entry_ref ref;
	status_t status = entry.GetRef(&ref);
	if (status == B_OK) {
		status = be_roster->Launch(&ref, be_app_messenger,
			opener_failure(heading, text));
	}
	return opened_or_told(status, heading, text);
}


bool
show_url(const char* url, const char* heading, const char* failure)
{
	const BString address(text_or_empty(url));
	BString text(text_or_empty(failure));
	text << address;

	const char* arguments[] = { address.String() };
	const status_t status = be_roster->Launch("text/html", 1, arguments,
		be_app_messenger, opener_failure(heading, text));
	return opened_or_told(status, heading, text);
}


bool
show_opener_failure(const BMessage* msg)
{
	const char* heading = NULL;
	const char* text = NULL;
	if (msg == NULL || msg->what != KOV_OPENER_FAILED
		|| msg->FindString(kFailureHeading, &heading) != B_OK
		|| msg->FindString(kFailureText, &text) != B_OK) {
		return false;
	}
	show_msg(heading, text, gcDefaultButtonLabel, B_WARNING_ALERT);
	return true;
}


bool
set_deskbar_title(const char* oldTitle, const char* newTitle)
{
	// The Deskbar resolves the specifiers from the last one added to the
	// first: its window, the bar view, the view holding the entries, the
	// entry's menu, and the menu's label.
	BMessage request(B_SET_PROPERTY);
	request.AddSpecifier("Label");
	request.AddSpecifier("Menu", text_or_empty(oldTitle));
	const int32 index = bar_view_index(BDeskbar().Location());
	if (index >= 0)
		request.AddSpecifier("View", index);
	request.AddSpecifier("View", "BarView");
	request.AddSpecifier("Window", "Deskbar");
	request.AddString("data", text_or_empty(newTitle));

	// Without a Deskbar the reply stays empty.
	BMessenger deskbar(kDeskbarSignature);
	BMessage reply;
	deskbar.SendMessage(&request, &reply, B_INFINITE_TIMEOUT,
		B_INFINITE_TIMEOUT);
	return reply.what == B_REPLY;
}


void
click_button(BButton* button)
{
	if (button == NULL)
		return;
	button->SetValue(B_CONTROL_ON);
	snooze(kPressTime);
	button->SetValue(B_CONTROL_OFF);
	button->Invoke();
}


void
adjust_txtctrl_width(BTextControl* control)
{
	if (control == NULL)
		return;
	control->SetDivider(label_width(control, control->Label()) + kLabelSlack);
}


void
adjust_strview_width(BStringView* view)
{
	if (view == NULL)
		return;
	resize_width(view, label_width(view, view->Text()) + kLabelSlack);
}


void
adjust_rbutton_width(BRadioButton* button)
{
	if (button == NULL)
		return;
	resize_width(button,
		label_width(button, button->Label()) + kMarkWidth + kLabelSlack);
}


void
adjust_cbox_width(BCheckBox* box)
{
	if (box == NULL)
		return;
	resize_width(box,
		label_width(box, box->Label()) + kMarkWidth + kLabelSlack);
}


void
adjust_button_width(BButton* button)
{
	if (button == NULL)
		return;
	float width = 0;
	float height = 0;
	button->GetPreferredSize(&width, &height);
	resize_width(button, std::ceil(width));
}


BPoint
fit_into_screen(BPoint leftTop, BRect bounds, float minLeft, float minTop)
{
	const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BPoint fitted = leftTop;
	if (fitted.x + bounds.right > screen.right - kScreenMargin)
		fitted.x = screen.right - bounds.right - kScreenMargin;
	if (fitted.x < minLeft)
		fitted.x = minLeft;
	if (fitted.y + bounds.bottom > screen.bottom - kScreenMargin)
		fitted.y = screen.bottom - bounds.bottom - kScreenMargin;
	if (fitted.y < minTop)
		fitted.y = minTop;
	return fitted;
}


BRect
move_window_into_screen(BWindow* window)
{
	if (window == NULL)
		return BRect();

	const BRect frame = window->Frame();
	const BPoint leftTop = fit_into_screen(frame.LeftTop(), window->Bounds(),
		kScreenMargin, kScreenTopMargin);
	window->MoveTo(leftTop);
	return BRect(leftTop.x, leftTop.y, frame.right, frame.bottom);
}
