#include "MenuWindow.h"

#include <Message.h>

#include "MenuPopupView.h"
#include "MenuSession.h"
#include "MenuSnapshot.h"
#include "MouseHistory.h"

namespace BPrivate {

MenuWindow::MenuWindow(std::shared_ptr<MenuSession> session,
	const MenuSnapshot* menu, BRect frame)
	:
	BWindow(frame, menu != NULL ? menu->name.c_str() : "",
		B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
		B_NOT_MOVABLE | B_NOT_CLOSABLE | B_NOT_RESIZABLE | B_AVOID_FOCUS
			| B_WILL_ACCEPT_FIRST_CLICK),
	fSession(std::move(session)),
	fView(NULL)
{
	fView = new MenuPopupView(Bounds(), menu);
	AddChild(fView);
}


MenuWindow::~MenuWindow() = default;


void
MenuWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	switch (message->what) {
		case B_MOUSE_DOWN:
		case B_MOUSE_MOVED:
		case B_MOUSE_UP:
		{
			// The session judges the pointer wherever it is; the queue
			// of moves GetMouse reads is kept in step.
			int64 serial = 0;
			if (message->FindInt64("be:serial", &serial) == B_OK)
				_MouseHistory()->Dispatching(serial);
			BPoint where;
			if (message->FindPoint("where", &where) != B_OK)
				return;
			fSession->Pointer(message->what, ConvertToScreen(where),
				uint32(message->FindInt32("buttons")));
			return;
		}
		case B_KEY_DOWN:
		{
			const char* bytes = NULL;
			message->FindString("bytes", &bytes);
			fSession->Key(message->FindInt32("raw_char"), bytes);
			return;
		}
		case B_KEY_UP:
			return;
	}
	BWindow::DispatchMessage(message, handler);
}


void
MenuWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMenuPopupSelect:
			fView->Select(message->FindInt32("index"));
			break;
		case kMenuPopupSetMenu:
		{
			const void* menu = NULL;
			BRect frame;
			if (message->FindPointer("menu", (void**)&menu) == B_OK
				&& message->FindRect("frame", &frame) == B_OK) {
				_ShowMenu(static_cast<const MenuSnapshot*>(menu), frame);
			}
			break;
		}
		case kMenuPopupClose:
			Quit();
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}


bool
MenuWindow::QuitRequested()
{
	// A popup goes when its session says so: a request to close it ends
	// the session, which then closes it. Asked from outside a message
	// (the application quitting), it goes at once.
	fSession->Close();
	return CurrentMessage() == NULL;
}


void
MenuWindow::_ShowMenu(const MenuSnapshot* menu, BRect frame)
{
	SetTitle(menu != NULL ? menu->name.c_str() : "");
	MoveTo(frame.LeftTop());
	ResizeTo(frame.Width(), frame.Height());
	fView->SetMenu(menu);
}

}	// namespace BPrivate
