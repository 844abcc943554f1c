// A list of menu items, laid out in a row (B_ITEMS_IN_ROW, as a menu bar)
// or a column (B_ITEMS_IN_COLUMN). The menu owns its items, and an item
// owns its submenu, so deleting a menu bar deletes the whole tree.
//
// A menu that is a submenu is not in any window of the program's own: it
// opens, when its item is chosen, in a popup window of its own above every
// window (see MenuBar.h). Items are changed only on the thread of the
// window whose menu bar holds them (or with that window locked).
#ifndef _MENU_H
#define _MENU_H

#include <memory>
#include <string>
#include <vector>

#include <Messenger.h>
#include <View.h>

class BList;
class BMenuItem;

namespace BPrivate {
struct MenuSnapshot;
class MenuSession;
}

enum menu_layout {
	B_ITEMS_IN_ROW = 0,
	B_ITEMS_IN_COLUMN,
	B_ITEMS_IN_MATRIX,
};

class BMenu : public BView {
public:
							BMenu(const char* name,
								menu_layout layout = B_ITEMS_IN_COLUMN);
	// Deletes the items (and with them their submenus).
	virtual					~BMenu();

	// False for NULL, an item already in a menu, or an index out of
	// 0..CountItems().
			bool			AddItem(BMenuItem* item);
			bool			AddItem(BMenuItem* item, int32 index);
	// Adds an item for submenu, labelled with the submenu's name.
			bool			AddItem(BMenu* submenu);
			bool			AddItem(BMenu* submenu, int32 index);
			bool			AddList(BList* list, int32 index);
			bool			AddSeparatorItem();
	// The removed item is the caller's.
			bool			RemoveItem(BMenuItem* item);
			BMenuItem*		RemoveItem(int32 index);
			bool			RemoveItems(int32 index, int32 count,
								bool deleteItems = false);
	// Removes the item that holds submenu; the item is deleted, the
	// submenu becomes the caller's.
			bool			RemoveItem(BMenu* submenu);

			BMenuItem*		ItemAt(int32 index) const;
			BMenu*			SubmenuAt(int32 index) const;
			int32			CountItems() const;
			int32			IndexOf(BMenuItem* item) const;
			int32			IndexOf(BMenu* submenu) const;
	// Searched through the submenus too.
			BMenuItem*		FindItem(uint32 command) const;
			BMenuItem*		FindItem(const char* label) const;

	// Every item of this menu (not of its submenus).
	virtual	status_t		SetTargetForItems(BHandler* target);
	virtual	status_t		SetTargetForItems(BMessenger messenger);

	virtual	void			SetEnabled(bool enabled);
			bool			IsEnabled() const;
	// In radio mode marking an item unmarks the others.
	virtual	void			SetRadioMode(bool flag);
			bool			IsRadioMode() const;
			BMenuItem*		FindMarked();

			BMenu*			Supermenu() const;
			BMenuItem*		Superitem() const;
			menu_layout		Layout() const;

	virtual	void			AttachedToWindow();
	virtual	void			DetachedFromWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			FrameResized(float width, float height);
	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();

	// For the kit: the items' frames, laid out for the menu's font.
			void			_LayoutItems();
	// An immutable copy of the tree below this menu, for a popup.
			std::unique_ptr<BPrivate::MenuSnapshot> _Snapshot();
	// The item at a path of indexes from this menu down its submenus,
	// NULL when the tree changed.
			BMenuItem*		_ItemAtPath(const std::vector<int32>& path,
								const std::string& label) const;
	// The window that items without a target send to.
			BMessenger		_DefaultTarget() const;

protected:
	// The items' frames were laid out again.
	virtual	void			_ItemsChanged();
	// The highlighted item (-1: none), as a menu bar shows it.
			void			_SetSelectedIndex(int32 index);
			int32			_SelectedIndex() const;

private:
	friend class BMenuItem;

			void			_ItemChanged(BMenuItem* item);
			void			_MarkChanged(BMenuItem* item);
			void			_Changed();

			std::vector<BMenuItem*> fItems;
			BMenuItem*		fSuperitem;
			menu_layout		fLayout;
			int32			fSelected;
			float			fPreferredWidth;
			float			fPreferredHeight;
			bool			fEnabled;
			bool			fRadioMode;
			bool			fLaidOut;
};

#endif	// _MENU_H
