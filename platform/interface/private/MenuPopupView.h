// What a menu popup shows: the items of a menu snapshot, one of them
// highlighted.
#ifndef _PELKO_MENU_POPUP_VIEW_H
#define _PELKO_MENU_POPUP_VIEW_H

#include <View.h>

namespace BPrivate {

struct MenuSnapshot;

class MenuPopupView : public BView {
public:
							MenuPopupView(BRect frame,
								const MenuSnapshot* menu);
	virtual					~MenuPopupView();

			void			SetMenu(const MenuSnapshot* menu);
			void			Select(int32 index);
			int32			Selected() const;

	virtual	void			Draw(BRect updateRect);

private:
			const MenuSnapshot* fMenu;
			int32			fSelected;
};

}	// namespace BPrivate

#endif	// _PELKO_MENU_POPUP_VIEW_H
