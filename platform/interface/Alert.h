// A modal window that tells the user something and waits for one of up to
// three buttons. The buttons stand in a row at the bottom right, the last
// one rightmost and the window's default button (Enter). An alert of a
// type other than B_EMPTY_ALERT shows its icon at the left.
//
// Go() shows the alert and waits for the answer: the index of the button.
// Called on a window's thread, it keeps that window drawing while it
// waits, as the original did. Go(invoker) returns at once; the invoker's
// message is sent with the int32 "which" when the user answers (nothing
// when invoker is NULL). Either way the alert quits itself once answered:
// it belongs to the platform from Go() on and must not be touched after.
//
// SetShortcut(index, key): typing key (without Command) clicks that button,
// e.g. B_ESCAPE for a Cancel button.
//
// A quit signal (see QuitSignals.h) never waits for a person: every alert
// that is up is answered with its cancel button, the one whose shortcut is
// B_ESCAPE, else the first (for a one-button alert its only button), as if
// the user had pressed it; an alert asked after that signal answers the
// same at once, without being shown.
#ifndef _ALERT_H
#define _ALERT_H

#include <memory>

#include <Window.h>

class BBitmap;
class BButton;
class BInvoker;
class BTextView;

enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT,
	B_IDEA_ALERT,
	B_WARNING_ALERT,
	B_STOP_ALERT,
};

enum button_spacing {
	B_EVEN_SPACING = 0,
	B_OFFSET_SPACING,
};

// How wide the buttons are: at least the usual width, as wide as the
// widest label needs, or each as wide as its own label needs.
enum button_width {
	B_WIDTH_AS_USUAL = 0,
	B_WIDTH_FIXED,
	B_WIDTH_FROM_WIDEST,
	B_WIDTH_FROM_LABEL,
};

namespace BPrivate {
struct AlertAnswer;
}

class BAlert : public BWindow {
public:
							BAlert(const char* title, const char* text,
								const char* button0Label,
								const char* button1Label = NULL,
								const char* button2Label = NULL,
								button_width widthStyle = B_WIDTH_AS_USUAL,
								alert_type type = B_INFO_ALERT);
							BAlert(const char* title, const char* text,
								const char* button0Label,
								const char* button1Label,
								const char* button2Label,
								button_width widthStyle,
								button_spacing spacing,
								alert_type type = B_INFO_ALERT);
	virtual					~BAlert();

			void			SetShortcut(int32 index, char key);
			char			Shortcut(int32 index) const;

	// The button's index, or -1 when the alert could not be shown.
			int32			Go();
			status_t		Go(BInvoker* invoker);

			BButton*		ButtonAt(int32 index) const;
			BTextView*		TextView() const;
			alert_type		Type() const;

	virtual	void			MessageReceived(BMessage* message);
	virtual	void			DispatchMessage(BMessage* message,
								BHandler* handler);
	virtual	void			FrameResized(float newWidth, float newHeight);
	// The alert answers through its buttons only.
	virtual	bool			QuitRequested();

private:
			void			_Init(const char* text, const char* button0,
								const char* button1, const char* button2,
								button_width widthStyle,
								button_spacing spacing, alert_type type);
			void			_Layout(button_width widthStyle,
								button_spacing spacing);
			void			_Answer(int32 which);
			bool			_TakeShortcut(BMessage* message);
			int32			_CancelIndex() const;
	// Lists the alert among those a quit signal answers; false, listing
	// nothing, once a quit signal has come.
			bool			_StartAsking();
			int32			_AnswerUnshown();
			void			_TellInvoker(int32 which);

			BView*			fPanel;
			BTextView*		fTextView;
			BButton*		fButtons[3];
			char			fKeys[3];
			int32			fButtonCount;
			alert_type		fType;
			std::shared_ptr<BPrivate::AlertAnswer> fAnswer;
			BInvoker*		fInvoker;
			bool			fAnswered;
};

#endif	// _ALERT_H
