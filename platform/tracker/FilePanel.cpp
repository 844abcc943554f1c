/*
 * Passes the public panel calls on to a FilePanelWindow that runs in a thread of its own. The
 * calls that touch the window's state take its lock through a BAutolock first, so they can come
 * from another thread while the window handles messages. The SetPanelDirectory overloads turn
 * their argument into a path and end in the one that takes a path. Reading the selection uses an
 * index kept here rather than in the window.
 */
#include <FilePanel.h>

#include <Application.h>
#include <Autolock.h>
#include <Directory.h>
#include <Entry.h>
#include <Path.h>

#include "FilePanelWindow.h"


BRefFilter::~BRefFilter() = default;


BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target,
	const entry_ref* directory, uint32 nodeFlavors,
	bool allowMultipleSelection, BMessage* message, BRefFilter* filter,
	bool modal, bool hideWhenDone)
	:
	fWindow(NULL),
	fNextSelected(0)
{
	BMessenger messenger = target != NULL ? *target : be_app_messenger;
	// The window lists its folder while it is built and calls SelectionChanged on this object. A
	// subclass is not constructed yet at that point, so the empty version below runs, not the
	// override.
	fWindow = new BPrivate::FilePanelWindow(this, mode, messenger, directory,
		nodeFlavors, allowMultipleSelection, message, filter, modal,
		hideWhenDone);
	// The window's thread runs from the start, hidden, so that the
	// program can set its priority before showing the panel.
	fWindow->Run();
	// A new window is locked by the thread that made it; until this unlock its own thread cannot
	// handle messages.
	fWindow->Unlock();
}


BFilePanel::~BFilePanel()
{
	// Quit needs the lock and deletes the window along with it, so no unlock follows.
	if (fWindow->Lock())
		fWindow->Quit();
}


void
BFilePanel::Show()
{
	BAutolock lock(fWindow);
	if (lock.IsLocked())
		fWindow->ShowPanel();
}


void
BFilePanel::Hide()
{
	BAutolock lock(fWindow);
	if (lock.IsLocked())
		fWindow->HidePanel();
}


bool
BFilePanel::IsShowing() const
{
	BAutolock lock(fWindow);
	// A window that cannot be locked counts as not showing.
	return lock.IsLocked() && !fWindow->IsHidden();
}


void
BFilePanel::WasHidden()
{
}


void
BFilePanel::SelectionChanged()
{
}


void
BFilePanel::SendMessage(const BMessenger* messenger, BMessage* message)
{
	if (messenger != NULL && message != NULL)
		messenger->SendMessage(message);
}


BWindow*
BFilePanel::Window() const
{
	return fWindow;
}


BMessenger
BFilePanel::Messenger() const
{
	BAutolock lock(fWindow);
	return fWindow->Target();
}


BRefFilter*
BFilePanel::RefFilter() const
{
	BAutolock lock(fWindow);
	return fWindow->RefFilter();
}


file_panel_mode
BFilePanel::PanelMode() const
{
	BAutolock lock(fWindow);
	return lock.IsLocked() ? fWindow->Mode() : B_OPEN_PANEL;
}


bool
BFilePanel::HidesWhenDone() const
{
	BAutolock lock(fWindow);
	return fWindow->HidesWhenDone();
}


void
BFilePanel::SetHideWhenDone(bool hideWhenDone)
{
	BAutolock lock(fWindow);
	fWindow->SetHideWhenDone(hideWhenDone);
}


void
BFilePanel::SetTarget(BMessenger target)
{
	BAutolock lock(fWindow);
	fWindow->SetTarget(target);
}


void
BFilePanel::SetMessage(BMessage* message)
{
	BAutolock lock(fWindow);
	fWindow->SetMessage(message);
}


void
BFilePanel::SetRefFilter(BRefFilter* filter)
{
	BAutolock lock(fWindow);
	fWindow->SetRefFilter(filter);
}


void
BFilePanel::SetSaveText(const char* text)
{
	BAutolock lock(fWindow);
	fWindow->SetSaveText(text);
}


void
BFilePanel::SetButtonLabel(file_panel_button button, const char* label)
{
	BAutolock lock(fWindow);
	fWindow->SetButtonLabel(button, label);
}


void
BFilePanel::SetPanelDirectory(const BEntry* entry)
{
	BPath path;
	// An entry that yields no path leaves the folder shown as it is.
	if (entry != NULL && entry->GetPath(&path) == B_OK)
		SetPanelDirectory(path.Path());
}


void
BFilePanel::SetPanelDirectory(const BDirectory* directory)
{
	BEntry entry;
	if (directory != NULL && directory->GetEntry(&entry) == B_OK)
		SetPanelDirectory(&entry);
}


void
BFilePanel::SetPanelDirectory(const entry_ref* ref)
{
	BPath path(ref);
	if (ref != NULL && path.InitCheck() == B_OK)
		SetPanelDirectory(path.Path());
}


void
BFilePanel::SetPanelDirectory(const char* path)
{
	BAutolock lock(fWindow);
	fWindow->SetDirectory(path);
}


void
BFilePanel::GetPanelDirectory(entry_ref* ref) const
{
	BAutolock lock(fWindow);
	fWindow->GetDirectory(ref);
}


void
BFilePanel::Refresh()
{
	BAutolock lock(fWindow);
	fWindow->Refresh();
}


status_t
BFilePanel::Rewind()
{
	fNextSelected = 0;
	return B_OK;
}


status_t
BFilePanel::GetNextSelectedRef(entry_ref* ref)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	BAutolock lock(fWindow);
	// The selection is read anew on each call, so the index counts into what is selected now. With
	// two entries selected, indexes 0 and 1 are handed out and the third call gives
	// B_ENTRY_NOT_FOUND until Rewind.
	const std::vector<entry_ref> refs = fWindow->SelectedRefs();
	if (fNextSelected < 0 || fNextSelected >= int32(refs.size()))
		return B_ENTRY_NOT_FOUND;
	*ref = refs[size_t(fNextSelected++)];
	return B_OK;
}
