// One item of a menu: a label, a message it sends to its target when the
// user chooses it, an optional Command+key shortcut (shown at the right of
// the label as the keys to press), a check mark, an enabled state, or a
// submenu that opens from it. An item without a target sends to the
// window of the menu bar it belongs to. The copy Invoke sends carries
// "when" (int64), "source" (the item) and "index" (its place in its menu).
//
// BSeparatorItem is the line between groups of items; it is never chosen.
#ifndef _MENU_ITEM_H
#define _MENU_ITEM_H

#include <string>

#include <Font.h>
#include <Invoker.h>
#include <Rect.h>

class BMenu;
class BMessage;

class BMenuItem : public BInvoker {
public:
	// Takes ownership of message. shortcut 0 is none; modifiers are added
	// to the Command key the shortcut always needs.
							BMenuItem(const char* label, BMessage* message,
								char shortcut = 0, uint32 modifiers = 0);
	// An item that opens menu, labelled with the menu's name; the item
	// owns the menu.
							BMenuItem(BMenu* menu, BMessage* message = NULL);
	// Deletes the submenu.
	virtual					~BMenuItem();

	virtual	void			SetLabel(const char* label);
			const char*		Label() const;

	virtual	void			SetEnabled(bool enabled);
	// An item of a disabled menu counts as disabled.
			bool			IsEnabled() const;
	virtual	void			SetMarked(bool marked);
			bool			IsMarked() const;
	virtual	void			SetTrigger(char trigger);
			char			Trigger() const;
	virtual	void			SetShortcut(char shortcut, uint32 modifiers);
			char			Shortcut(uint32* modifiers = NULL) const;

			BMenu*			Submenu() const;
	// The menu the item is in (NULL when in none).
			BMenu*			Menu() const;
	// In the menu's coordinates, once the menu has laid its items out.
			BRect			Frame() const;
			bool			IsSelected() const;

	virtual	status_t		Invoke(BMessage* message = NULL);

	// Drawing in the menu the item is in, and the room that takes.
	virtual	void			Draw();
	virtual	void			DrawContent();
	virtual	void			GetContentSize(float* width, float* height);
	virtual	void			Highlight(bool highlighted);

	// The shortcut as the keys to press, e.g. "Alt+Shift+G" ("" without
	// a shortcut).
			std::string		_ShortcutText() const;

private:
	friend class BMenu;

							BMenuItem(const BMenuItem&) = delete;
			BMenuItem&		operator=(const BMenuItem&) = delete;

			void			_SetMenu(BMenu* menu);
	// The label as the menu shows it: all of it, or, where it would be
	// wider than room, its beginning and its end around an ellipsis.
	// Label() and the message stay as they were.
			void			_FitLabel(const BFont& font, float room);
			const std::string& _ShownLabel() const;

			std::string		fLabel;
			std::string		fShownLabel;
			BFont			fShownFont;
			float			fShownRoom;
			bool			fShownFitted;
			BMenu*			fSubmenu;
			BMenu*			fMenu;
			BRect			fFrame;
			uint32			fModifiers;
			char			fShortcut;
			char			fTrigger;
			bool			fEnabled;
			bool			fMarked;
			bool			fSelected;
};


class BSeparatorItem : public BMenuItem {
public:
							BSeparatorItem();
	virtual					~BSeparatorItem();

	// A separator is never enabled.
	virtual	void			SetEnabled(bool enabled);
	virtual	void			Draw();
	virtual	void			GetContentSize(float* width, float* height);
};

#endif	// _MENU_ITEM_H
