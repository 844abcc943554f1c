// Services of the desktop for every window of the program: one-button
// alerts, the help document and web pages in the user's preferred
// applications, the Deskbar entry's label, button presses made visible,
// and controls fitted to their labels.
//
// Everything runs in the caller's thread. The alerts block it until they
// are answered; the functions that touch views need the caller to hold
// their window's lock. The desktop's opener is never waited for: how it
// ends reaches the application's loop.
#ifndef KOV_DESKTOP_H
#define KOV_DESKTOP_H

#include <Alert.h>
#include <Rect.h>
#include <SupportDefs.h>

class BButton;
class BCheckBox;
class BMessage;
class BRadioButton;
class BStringView;
class BTextControl;
class BWindow;

// The label of the alerts' one button when the caller names none, in
// every language.
extern const char gcDefaultButtonLabel[];

// An alert titled "Title" with text1, two line breaks and text2, and one
// button (gcDefaultButtonLabel for a null or empty label); answers the
// index of the button pressed, 0.
int32 show_msg(const char* text1, const char* text2,
	const char* button = NULL, alert_type type = B_INFO_ALERT);

// Opens the document file of the program's folder (a name beginning with
// "/" is a whole path) with the application preferred for it; true once
// the opener runs. When it cannot be started, a warning alert with
// heading and failure followed by the path where the document was looked
// for; false. When it ends with a failure later, the same alert comes
// from the application's loop (see KOV_OPENER_FAILED).
bool show_help(const char* file, const char* heading, const char* failure);

// Opens url in the application preferred for "text/html", as show_help
// opens its document; the alert names the url. The address is passed
// whole, however long: a shortened one would be another address.
bool show_url(const char* url, const char* heading, const char* failure);

// What the application gets when an opener that show_help or show_url
// started has ended with a failure: the strings "kvHd" (the heading) and
// "kvTx" (the text) of its alert. The application's MessageReceived hands
// it to show_opener_failure.
enum {
	KOV_OPENER_FAILED = '_opf'
};

// Shows the warning alert that such a notice carries and answers true;
// false, and nothing shown, for any other message.
bool show_opener_failure(const BMessage* msg);

// Asks the Deskbar to relabel the entry labelled oldTitle as newTitle;
// true when it replied. Where no Deskbar runs, false and nothing else.
bool set_deskbar_title(const char* oldTitle, const char* newTitle);

// Presses the button visibly (drawn pressed for a moment), then invokes
// it; nothing for no button.
void click_button(BButton* button);

// Fitting controls to their labels; the height stays. The text control
// gets a label column just wide enough, the others a new width.
void adjust_txtctrl_width(BTextControl* control);
void adjust_strview_width(BStringView* view);
void adjust_rbutton_width(BRadioButton* button);
void adjust_cbox_width(BCheckBox* box);
void adjust_button_width(BButton* button);

// Where a window of the size bounds, wanted with its top-left corner at
// leftTop, lies inside the main screen: moved back so that its right and
// bottom keep a margin of 5 from the screen's edges, then forward so that
// its left and top are at least minLeft and minTop.
BPoint fit_into_screen(BPoint leftTop, BRect bounds, float minLeft,
	float minTop);

// Moves the window inside the main screen, keeping margins of 5 at the
// left, right and bottom and of 24 at the top. Answers the new left and
// top with the right and bottom of the frame before the move.
BRect move_window_into_screen(BWindow* window);

#endif	// KOV_DESKTOP_H
