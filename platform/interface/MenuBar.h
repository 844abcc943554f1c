// The row of menus across the top of a window. Pressing a menu's title
// opens it in a popup window below; the pointer then goes to the open
// menus (across them and back to the bar) until an item is chosen, the
// user clicks outside, or presses Escape. With a menu open the keys
// move through it: Up and Down, Left and Right (to the neighbouring menu
// or into and out of submenus), Enter or space to choose, Escape to close.
// Command+Escape opens the first menu from the keyboard.
//
// The items' Command+key shortcuts work while the bar is in a window:
// the window asks the bar for every Command key that its own shortcuts do
// not take, and the bar invokes the enabled item with that shortcut. The
// window hears MenusBeginning() before a menu opens or a shortcut is
// looked up, and MenusEnded() after.
#ifndef _MENU_BAR_H
#define _MENU_BAR_H

#include <memory>

#include <Menu.h>
#include <Window.h>

enum menu_bar_border {
	B_BORDER_FRAME,
	B_BORDER_CONTENTS,
	B_BORDER_EACH_ITEM,
};

class BMenuBar : public BMenu, public BPrivate::ShortcutTarget {
public:
							BMenuBar(BRect frame, const char* title,
								uint32 resizingMode = B_FOLLOW_LEFT_RIGHT
									| B_FOLLOW_TOP,
								menu_layout layout = B_ITEMS_IN_ROW,
								bool resizeToFit = true);
	virtual					~BMenuBar();

	virtual	void			SetBorder(menu_bar_border border);
			menu_bar_border	Border() const;

	virtual	void			AttachedToWindow();
	virtual	void			DetachedFromWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit,
								const BMessage* dragMessage);
	virtual	void			MessageReceived(BMessage* message);
	virtual	void			WindowActivated(bool state);

	// BPrivate::ShortcutTarget
	virtual	bool			ShortcutPressed(uint32 key, uint32 modifiers);

	// Whether a menu of this bar is open.
			bool			_IsTracking() const;

protected:
	virtual	void			_ItemsChanged();

private:
			void			_Open(int32 index, bool byKeyboard,
								BPoint pointer);
			void			_Invoke(BMessage* message);
			void			_TrackingEnded();
			void			_FitToWindow();
			BMenuItem*		_FindShortcut(BMenu* menu, uint32 key,
								uint32 modifiers) const;

			menu_bar_border	fBorder;
			std::shared_ptr<BPrivate::MenuSession> fSession;
			bool			fTrackingPress;
			bool			fResizeToFit;
};

#endif	// _MENU_BAR_H
