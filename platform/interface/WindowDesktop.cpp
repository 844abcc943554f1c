// The window's side toward the desktop: the title the desktop shows for
// it, its place on the present screens, and the answer to a drop from
// another program.
#include <Window.h>

#include <mutex>

#include <Display.h>
#include <Message.h>
#include <ScreenPlacement.h>
#include <View.h>

#include "WindowDesktop.h"
#include "WindowProgramName.h"
#include "WindowRegistry.h"

namespace {

std::mutex&
name_lock()
{
	// Never destroyed: window threads may still ask while the program's
	// static objects go.
	static std::mutex* sLock = new std::mutex;
	return *sLock;
}


std::string&
program_name()
{
	static std::string* sName = new std::string;
	return *sName;
}


bool
has_tab(window_look look)
{
	return look != B_MODAL_WINDOW_LOOK && look != B_BORDERED_WINDOW_LOOK
		&& look != B_NO_BORDER_WINDOW_LOOK;
}

}	// namespace


namespace BPrivate {

void
set_window_program_name(const char* name)
{
	{
		std::lock_guard<std::mutex> lock(name_lock());
		program_name() = name != NULL ? name : "";
	}
	for (const BMessenger& window : WindowRegistry::Messengers())
		window.SendMessage(kDesktopTitleMessage);
}


std::string
window_program_name()
{
	std::lock_guard<std::mutex> lock(name_lock());
	return program_name();
}


bool
is_popup(window_look look, window_feel feel)
{
	return look == B_NO_BORDER_WINDOW_LOOK && feel == B_FLOATING_ALL_WINDOW_FEEL;
}

}	// namespace BPrivate


std::string
BWindow::_DesktopTitle() const
{
	if (has_tab(fLook))
		return fTitle;
	const std::string name = BPrivate::window_program_name();
	return name.empty() ? fTitle : name;
}


void
BWindow::_ShowDesktopTitle()
{
	BPrivate::Display::Current()->SetTitle(fSurface, _DesktopTitle().c_str());
}


void
BWindow::_KeepOnScreens()
{
	if (BPrivate::is_popup(fLook, fFeel))
		return;
	const BRect placed = BPrivate::ScreenPlacement::Visible(fFrame,
		BPrivate::Display::Current()->ScreenFrames());
	if (placed.LeftTop() != fFrame.LeftTop())
		MoveTo(placed.LeftTop());
}


void
BWindow::_HandleDrop(BMessage* message)
{
	// The program that dropped the files waits to hear whether they were
	// taken; the drop reaches the window itself when no view took it.
	int64 drop = 0;
	const bool answer = message->FindInt64("be:drop", &drop) == B_OK;
	fDropTaken = true;
	BPoint where = ConvertFromScreen(message->DropPoint());
	BView* view = FindView(where);
	if (view != NULL)
		view->MessageReceived(message);
	else
		MessageReceived(message);
	if (answer)
		BPrivate::Display::Current()->AnswerDrop(fSurface, drop, fDropTaken);
}
