/*
 * Turns presses on the bar and Command keys into menu sessions and invoked items. A press on an
 * item, or Command+Escape, takes a snapshot of the menus and hands it to a new MenuSession, which
 * runs the popups and posts its results back as messages. MessageReceived matches those against
 * fSession by the session pointer they carry, then moves the highlight, ends tracking or invokes
 * the chosen item. Other Command keys open no session and are looked up in the live items.
 */
#include <MenuBar.h>

#include <cctype>

#include <MenuItem.h>
#include <Message.h>

#include "MenuDrawing.h"
#include "MenuSession.h"
#include "MenuSnapshot.h"

namespace {

// The modifier bits that count when an item's shortcut is compared; other bits set on the item are
// masked out.
const uint32 kShortcutModifiers = B_SHIFT_KEY | B_COMMAND_KEY
	| B_CONTROL_KEY | B_OPTION_KEY;

}	// namespace


BMenuBar::BMenuBar(BRect frame, const char* title, uint32 resizingMode,
	menu_layout layout, bool resizeToFit)
	:
	BMenu(title, layout),
	fBorder(B_BORDER_FRAME),
	fTrackingPress(false),
	fResizeToFit(resizeToFit)
{
	SetResizingMode(resizingMode);
	MoveTo(frame.LeftTop());
	ResizeTo(frame.Width(), frame.Height());
}


BMenuBar::~BMenuBar()
{
	// Closing a session that is already over does nothing, so this needs no IsOver() check.
	if (fSession != NULL)
		fSession->Close();
}


void
BMenuBar::SetBorder(menu_bar_border border)
{
	fBorder = border;
	Invalidate();
}


menu_bar_border
BMenuBar::Border() const
{
	return fBorder;
}


void
BMenuBar::AttachedToWindow()
{
	BMenu::AttachedToWindow();
	Window()->_AddShortcutTarget(this);
	if (fResizeToFit)
		_FitToWindow();
}


void
BMenuBar::DetachedFromWindow()
{
	if (fSession != NULL) {
		// Close() is what takes the popups off the screen; dropping the pointer alone would not.
		fSession->Close();
		fSession.reset();
	}
	if (Window() != NULL)
		Window()->_RemoveShortcutTarget(this);
	BMenu::DetachedFromWindow();
}


void
BMenuBar::Draw(BRect updateRect)
{
	BMenu::Draw(updateRect);
}


void
BMenuBar::MouseDown(BPoint where)
{
	// A finished session can linger in fSession until its kMenuBarEnded is handled, so only a
	// running one blocks the press.
	if (fSession != NULL && !fSession->IsOver())
		return;
	for (int32 i = 0; i < CountItems(); i++) {
		if (ItemAt(i)->Frame().Contains(where)) {
			fTrackingPress = true;
			// Keeps moves and the release coming to the bar after the pointer has left it.
			SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
			_Open(i, false, ConvertToScreen(where));
			return;
		}
	}
}


void
BMenuBar::MouseUp(BPoint where)
{
	if (!fTrackingPress)
		return;
	fTrackingPress = false;
	if (fSession != NULL) {
		// With no current message this stays 0, which the session reads as all buttons released.
		uint32 buttons = 0;
		if (Window() != NULL && Window()->CurrentMessage() != NULL)
			buttons = uint32(Window()->CurrentMessage()->FindInt32("buttons"));
		fSession->Pointer(B_MOUSE_UP, ConvertToScreen(where), buttons);
	}
}


void
BMenuBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!fTrackingPress || fSession == NULL)
		return;
	uint32 buttons = 0;
	if (Window() != NULL && Window()->CurrentMessage() != NULL)
		buttons = uint32(Window()->CurrentMessage()->FindInt32("buttons"));
	fSession->Pointer(B_MOUSE_MOVED, ConvertToScreen(where), buttons);
}


void
BMenuBar::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case BPrivate::kMenuBarSelect:
		case BPrivate::kMenuBarEnded:
		case BPrivate::kMenuBarInvoke:
		{
			// Only the session open now speaks for the bar.
			void* session = NULL;
			message->FindPointer("be:session", &session);
			// A chosen item's session posts kMenuBarEnded before kMenuBarInvoke, so fSession is
			// normally already reset when the invoke arrives. An invoke from a session that is no
			// longer current is therefore still carried out, while its late select and ended
			// messages are dropped.
			if (fSession == NULL || session != fSession.get()) {
				if (message->what == BPrivate::kMenuBarInvoke
					&& session != NULL)
					_Invoke(message);
				return;
			}
			if (message->what == BPrivate::kMenuBarSelect)
				_SetSelectedIndex(message->FindInt32("index"));
			else if (message->what == BPrivate::kMenuBarEnded)
				_TrackingEnded();
			else
				_Invoke(message);
			return;
		}
	}
	BMenu::MessageReceived(message);
}


void
BMenuBar::WindowActivated(bool state)
{
	BMenu::WindowActivated(state);
}


bool
BMenuBar::ShortcutPressed(uint32 key, uint32 modifiers)
{
	if (key == B_ESCAPE && modifiers == B_COMMAND_KEY) {
		if (CountItems() == 0 || (fSession != NULL && !fSession->IsOver()))
			return false;
		_Open(0, true, BPoint());
		return true;
	}
	BWindow* window = Window();
	if (window == NULL)
		return false;
	// Called before the lookup so that the window can still enable or change items that the key
	// may match.
	window->MenusBeginning();
	BMenuItem* item = _FindShortcut(this, key, modifiers);
	if (item != NULL && item->IsEnabled())
		item->Invoke();
	window->MenusEnded();
	// A disabled item keeps its key from doing anything else.
	return item != NULL;
}


bool
BMenuBar::_IsTracking() const
{
	return fSession != NULL;
}


void
BMenuBar::_ItemsChanged()
{
	BMenu::_ItemsChanged();
}


// #pragma mark - private


void
BMenuBar::_Open(int32 index, bool byKeyboard, BPoint)
{
	BWindow* window = Window();
	if (window == NULL)
		return;
	// Has to come before the snapshot, or changes the window makes to its items here would not
	// show in the popups.
	window->MenusBeginning();
	std::shared_ptr<const BPrivate::MenuSnapshot> snapshot(_Snapshot());
	// Must be owned by a shared_ptr before Open() runs, because Open() calls shared_from_this().
	// The bar's frame goes over in screen coordinates, as do the pointer positions.
	fSession = std::make_shared<BPrivate::MenuSession>(BMessenger(this),
		snapshot, ConvertToScreen(Bounds()));
	fSession->Open(index, byKeyboard);
}


void
BMenuBar::_Invoke(BMessage* message)
{
	// One index per menu level, from the bar down: 1, 3 is item 3 in the menu of bar item 1.
	std::vector<int32> path;
	int32 index = 0;
	for (int32 i = 0; message->FindInt32("path", i, &index) == B_OK; i++)
		path.push_back(index);
	const char* label = NULL;
	if (path.empty() || message->FindString("label", &label) != B_OK)
		return;
	BMenuItem* item = _ItemAtPath(path, label);
	// Checked on the live item, which may have been disabled since the snapshot was taken.
	if (item != NULL && item->IsEnabled())
		item->Invoke();
}


void
BMenuBar::_TrackingEnded()
{
	fSession.reset();
	fTrackingPress = false;
	_SetSelectedIndex(-1);
	if (Window() != NULL)
		Window()->MenusEnded();
}


void
BMenuBar::_FitToWindow()
{
	float width = 0;
	float height = 0;
	GetPreferredSize(&width, &height);
	const BRect frame = Frame();
	const float windowWidth = Window()->Bounds().Width();
	const uint32 horizontal = ResizingMode() & 0x0f0f;
	// A bar that follows both sides spans the window.
	if (horizontal == (B_FOLLOW_LEFT_RIGHT & 0x0f0f))
		width = windowWidth - frame.left;
	ResizeTo(width, height);
}


// Searches depth first and returns the first match, enabled or not. The key must arrive in lower
// case, and Command is implied for the item: one with 'S' and B_SHIFT_KEY matches key 's' with
// exactly Shift and Command.
BMenuItem*
BMenuBar::_FindShortcut(BMenu* menu, uint32 key, uint32 modifiers) const
{
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		uint32 itemModifiers = 0;
		const char shortcut = item->Shortcut(&itemModifiers);
		if (shortcut != 0
			&& uint32(std::tolower(uint8(shortcut))) == key
			&& ((itemModifiers | B_COMMAND_KEY) & kShortcutModifiers)
				== modifiers) {
			return item;
		}
		if (item->Submenu() != NULL) {
			if (BMenuItem* found = _FindShortcut(item->Submenu(), key,
					modifiers)) {
				return found;
			}
		}
	}
	return NULL;
}
