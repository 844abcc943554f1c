// The popup window of an open menu: no border, above every window, never
// active. It shows a snapshot of the menu and hands all its input (the
// pointer in screen coordinates, the keys) to the menu session.
#ifndef _PELKO_MENU_WINDOW_H
#define _PELKO_MENU_WINDOW_H

#include <memory>

#include <Window.h>

namespace BPrivate {

class MenuPopupView;
class MenuSession;
struct MenuSnapshot;

class MenuWindow : public BWindow {
public:
							MenuWindow(std::shared_ptr<MenuSession> session,
								const MenuSnapshot* menu, BRect frame);
	virtual					~MenuWindow();

	virtual	void			DispatchMessage(BMessage* message,
								BHandler* handler);
	virtual	void			MessageReceived(BMessage* message);
	virtual	bool			QuitRequested();

private:
			void			_ShowMenu(const MenuSnapshot* menu, BRect frame);

			std::shared_ptr<MenuSession> fSession;
			MenuPopupView*	fView;
};

}	// namespace BPrivate

#endif	// _PELKO_MENU_WINDOW_H
