// An open menu: the state of one trip through a menu bar's menus, from
// the press (or Command+Escape) that opened it until an item is chosen or
// the menus close. The pointer and the keys of that time come here from
// the bar's window (until the first popup has the pointer) and from the
// popup windows, each on its own thread; one lock orders them.
//
// The session never touches the menus themselves (they belong to the
// bar's window's thread): the popups show a snapshot, and the session
// tells the bar by message what to highlight, which item was chosen (by
// its path of indexes) and when it is over. It never locks a window
// either: windows are told by message, so no lock is held in two places.
//
// The first popup is the sink: it has the pointer captured for the whole
// trip and shows whichever of the bar's menus is open; deeper popups
// (submenus) come and go.
#ifndef _PELKO_MENU_SESSION_H
#define _PELKO_MENU_SESSION_H

#include <memory>
#include <mutex>
#include <vector>

#include <Messenger.h>
#include <Rect.h>

#include "MenuSnapshot.h"

namespace BPrivate {

// What the session tells the bar and the popups.
enum {
	kMenuBarSelect = '_mbs',	// "index" int32 (-1: none)
	kMenuBarInvoke = '_mbi',	// "path" int32s, "label" string
	kMenuBarEnded = '_mbe',
	kMenuPopupSelect = '_mps',	// "index" int32
	kMenuPopupSetMenu = '_mpm',	// "menu" pointer, "frame" rect (screen)
	kMenuPopupClose = '_mpc',
};

class MenuSession : public std::enable_shared_from_this<MenuSession> {
public:
	// bar: the menu bar as a handler; root: its snapshot; barFrame: the
	// bar on the screen.
							MenuSession(BMessenger bar,
								std::shared_ptr<const MenuSnapshot> root,
								BRect barFrame);
							~MenuSession();

	// Opens the bar's item index (from the bar's window's thread). The
	// session that was open anywhere before closes.
			void			Open(int32 index, bool byKeyboard);
	// The pointer, in screen coordinates.
			void			Pointer(uint32 what, BPoint where,
								uint32 buttons);
			void			Key(int32 rawChar, const char* bytes);
	// Closes every popup and tells the bar.
			void			Close();
			bool			IsOver();

private:
	struct Level {
		const MenuSnapshot*	menu = nullptr;
		BMessenger			window;
		int32				surface = 0;
		BRect				frame;		// on the screen
		int32				selected = -1;
		int32				parentItem = -1;
	};

	enum HitKind {
		kHitNothing,
		kHitBar,
		kHitLevel,
	};

	struct Hit {
		HitKind		kind = kHitNothing;
		int32		level = -1;
		int32		item = -1;
	};

			Hit				_HitAt(BPoint where) const;
			void			_SwitchBar(int32 index, bool byKeyboard);
			void			_Select(int32 level, int32 item,
								bool openSubmenu);
			void			_OpenSubmenu(int32 level, int32 item,
								bool byKeyboard);
			void			_CloseFrom(int32 level);
			void			_Choose(int32 level, int32 item);
			void			_ChooseBarItem(int32 index);
			void			_Close();
			BRect			_Place(BRect bounds, BPoint leftTop,
								BRect avoid, bool beside) const;
			void			_TellBar(uint32 what, int32 index);
			BMessenger		_NewPopup(const MenuSnapshot* menu,
								BRect frame, int32* surface);
			void			_ClosePopup(const BMessenger& window,
								int32 surface);

			std::mutex		fLock;
			BMessenger		fBar;
			std::shared_ptr<const MenuSnapshot> fRoot;
			BRect			fBarFrame;
			BRect			fScreen;
			int32			fBarSelected;
			BMessenger		fSink;
			int32			fSinkSurface;
			std::vector<Level> fLevels;	// [0] in the sink while open
			bool			fOpeningPress;	// the press that opened is held
			bool			fOver;
};

}	// namespace BPrivate

#endif	// _PELKO_MENU_SESSION_H
