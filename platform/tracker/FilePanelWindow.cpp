/*
 * Builds the panel's window, lists one folder in it and turns clicks, keys and typed paths into
 * messages for the target. The controls post private codes to the window, and MessageReceived
 * hands each to a method here. A change of folder goes through SetDirectory, which sets fDirectory
 * and has Refresh fill the list again. A choice ends in _ChooseRefs or _Save; both send through
 * the panel's SendMessage hook and then let _Done hide the window if that is wanted. The methods
 * rely on the window being locked, as it is while it handles a message.
 */
#include "FilePanelWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <Button.h>
#include <Directory.h>
#include <List.h>
#include <ListView.h>
#include <Message.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <TextControl.h>
#include <TextView.h>

#include "FilePanelEntryItem.h"

namespace BPrivate {

namespace {

enum {
	kUpClicked = '_fup',
	kLocationEntered = '_flc',
	kEntryInvoked = '_fei',
	kEntrySelected = '_fes',
	kDefaultClicked = '_fdf',
	kCancelClicked = '_fcn',
};

const float kWidth = 480.0f;
const float kHeight = 340.0f;
const float kMargin = 10.0f;
const float kButtonWidth = 80.0f;
const float kButtonHeight = 24.0f;


// Tries the folder asked for, then an absolute HOME, then the root, taking the first that is a
// folder once links are followed. The window therefore starts with a folder even when the caller
// names none or a bad one.
std::string
start_folder(const entry_ref* directory)
{
	if (directory != NULL) {
		BPath path(directory);
		BEntry entry(directory, true);
		if (path.InitCheck() == B_OK && entry.IsDirectory())
			return path.Path();
	}
	const char* home = getenv("HOME");
	if (home != NULL && home[0] == '/' && BEntry(home, true).IsDirectory())
		return BPath(home).Path();
	return "/";
}


std::string
mime_type_of(BNode& node)
{
	BNodeInfo info(&node);
	char type[B_MIME_TYPE_LENGTH];
	// A node without a type gives an empty string, so a filter is handed "" rather than a null
	// pointer.
	if (info.GetType(type) != B_OK)
		return std::string();
	return type;
}

}	// namespace


FilePanelWindow::FilePanelWindow(BFilePanel* panel, file_panel_mode mode,
	BMessenger target, const entry_ref* directory, uint32 nodeFlavors,
	bool multipleSelection, BMessage* message, BRefFilter* filter,
	bool modal, bool hideWhenDone)
	:
	BWindow(BRect(100, 100, 100 + kWidth, 100 + kHeight),
		mode == B_SAVE_PANEL ? "Save" : "Open", B_TITLED_WINDOW_LOOK,
		modal ? B_MODAL_APP_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL,
		B_NOT_ZOOMABLE | B_ASYNCHRONOUS_CONTROLS),
	fPanel(panel),
	fMode(mode),
	fTarget(target),
	fFilter(filter),
	fFlavors(nodeFlavors != 0 ? nodeFlavors : uint32(B_FILE_NODE)),
	fHideWhenDone(hideWhenDone),
	fDirectory(start_folder(directory)),
	fLocation(NULL),
	fUpButton(NULL),
	fList(NULL),
	fNameField(NULL),
	fCancelButton(NULL),
	fDefaultButton(NULL)
{
	if (message != NULL)
		fMessage = std::make_unique<BMessage>(*message);
	SetSizeLimits(300, 32768, 200, 32768);
	// The views come before Refresh, which writes into the location field, the Up button and the
	// list without checking that they exist.
	_BuildViews(multipleSelection);
	Refresh();
}


FilePanelWindow::~FilePanelWindow() = default;


void
FilePanelWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kUpClicked:
		{
			BPath parent;
			// The root has no parent, so there the message changes nothing.
			if (BPath(fDirectory.c_str()).GetParent(&parent) == B_OK)
				SetDirectory(parent.Path());
			break;
		}
		case kLocationEntered:
			_GoToTypedPath();
			break;
		case kEntryInvoked:
			_EntryInvoked();
			break;
		case kEntrySelected:
			_SelectionChanged();
			break;
		case kDefaultClicked:
			_DefaultClicked();
			break;
		case kCancelClicked:
			_Cancel();
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}


void
FilePanelWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	// Escape cancels, wherever the focus is.
	if (message->what == B_KEY_DOWN
		&& message->FindInt32("raw_char") == B_ESCAPE
		&& (message->FindInt32("modifiers") & (B_COMMAND_KEY | B_CONTROL_KEY))
			== 0) {
		// Handled before the focused view sees the key, so a text field cannot swallow it. Escape
		// with Command or Control held is dispatched as usual.
		_Cancel();
		return;
	}
	BWindow::DispatchMessage(message, handler);
}


bool
FilePanelWindow::QuitRequested()
{
	// The close box; when the application quits (no message is being
	// handled), the window may go.
	if (CurrentMessage() == NULL)
		return true;
	// The window is only hidden: returning false keeps it and its thread, so the panel can be
	// shown again.
	_Cancel();
	return false;
}


// #pragma mark - for the panel


void
FilePanelWindow::ShowPanel()
{
	// The folder may have changed while the panel was hidden, so it is listed again before it
	// appears. A panel already showing keeps its list and selection and only comes to the front.
	if (IsHidden()) {
		Refresh();
		Show();
	} else
		Activate();
}


void
FilePanelWindow::HidePanel()
{
	// Hide calls on a window add up, so a second one would need a second Show. The check also
	// keeps WasHidden to one call for each hiding.
	if (IsHidden())
		return;
	Hide();
	fPanel->WasHidden();
}


void
FilePanelWindow::SetTarget(BMessenger target)
{
	fTarget = target;
}


BMessenger
FilePanelWindow::Target() const
{
	return fTarget;
}


void
FilePanelWindow::SetMessage(BMessage* message)
{
	if (message != NULL)
		fMessage = std::make_unique<BMessage>(*message);
	else
		fMessage.reset();
}


void
FilePanelWindow::SetRefFilter(BRefFilter* filter)
{
	fFilter = filter;
	// The filter is asked only while a folder is listed, so a new one takes effect through a new
	// listing.
	Refresh();
}


void
FilePanelWindow::SetSaveText(const char* text)
{
	// Only a save panel has a name field.
	if (fNameField == NULL)
		return;
	fNameField->SetText(text);
	// With the whole text selected, the first key typed replaces the suggested name.
	fNameField->TextView()->SelectAll();
}


void
FilePanelWindow::SetButtonLabel(file_panel_button button, const char* label)
{
	BButton* target = button == B_CANCEL_BUTTON ? fCancelButton
		: button == B_DEFAULT_BUTTON ? fDefaultButton : NULL;
	if (target == NULL)
		return;
	target->SetLabel(label);
	_LayoutButtons();
}


void
FilePanelWindow::SetHideWhenDone(bool hide)
{
	fHideWhenDone = hide;
}


// fDirectory changes only after the checks pass, so a bad path leaves the panel where it was. A
// link to a folder is accepted but kept under its own path, so Up leads to the folder holding the
// link.
status_t
FilePanelWindow::SetDirectory(const char* path)
{
	if (path == NULL)
		return B_BAD_VALUE;
	BEntry entry(path, true);
	if (entry.InitCheck() != B_OK)
		return entry.InitCheck();
	if (!entry.IsDirectory())
		return B_NOT_A_DIRECTORY;
	BPath folder(path);
	if (folder.InitCheck() != B_OK)
		return folder.InitCheck();
	fDirectory = folder.Path();
	Refresh();
	return B_OK;
}


void
FilePanelWindow::GetDirectory(entry_ref* ref) const
{
	if (ref == NULL)
		return;
	BEntry(fDirectory.c_str()).GetRef(ref);
}


// Reads the folder shown from disk and replaces all rows, which also loses the selection. A folder
// that cannot be opened gives an empty list.
void
FilePanelWindow::Refresh()
{
	fLocation->SetText(fDirectory.c_str());
	fUpButton->SetEnabled(fDirectory != "/");

	std::vector<FilePanelEntryItem*> items;
	BDirectory folder(fDirectory.c_str());
	BEntry entry;
	while (folder.InitCheck() == B_OK
		&& folder.GetNextEntry(&entry, false) == B_OK) {
		char name[B_FILE_NAME_LENGTH];
		entry_ref ref;
		// Names starting with a dot are left out, as are entries whose name or ref cannot be had.
		if (entry.GetName(name) != B_OK || name[0] == '.'
			|| entry.GetRef(&ref) != B_OK) {
			continue;
		}
		bool isFolder = entry.IsDirectory();
		// The entry was read without following links, so a link has to be resolved here; one to a
		// folder sorts and opens like a folder.
		if (!isFolder && entry.IsSymLink())
			isFolder = BEntry(&ref, true).IsDirectory();
		// Folders go through the filter too: one it refuses is not listed and cannot be opened
		// from the list.
		if (fFilter != NULL) {
			BNode node(&ref);
			struct stat st;
			// Should GetStat fail, the filter sees zeros instead of leftover memory.
			std::memset(&st, 0, sizeof(st));
			entry.GetStat(&st);
			const std::string type = mime_type_of(node);
			if (!fFilter->Filter(&ref, &node, &st, type.c_str()))
				continue;
		}
		items.push_back(new FilePanelEntryItem(ref, name, isFolder));
	}
	std::sort(items.begin(), items.end(), FilePanelEntryItem::Before);

	fList->MakeEmpty();
	BList list;
	for (FilePanelEntryItem* item : items)
		list.AddItem(item);
	fList->AddList(&list);
	fList->ScrollTo(0, 0);
	// The rows that were selected are gone, so the panel's hook is told here.
	_SelectionChanged();
}


std::vector<entry_ref>
FilePanelWindow::SelectedRefs() const
{
	std::vector<entry_ref> refs;
	for (int32 i = 0; FilePanelEntryItem* item = _SelectedItem(i); i++)
		refs.push_back(item->Ref());
	return refs;
}


// #pragma mark - private


void
FilePanelWindow::_BuildViews(bool multipleSelection)
{
	BView* panel = new BView(Bounds(), "_panel_", B_FOLLOW_ALL_SIDES,
		B_WILL_DRAW);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(panel);
	const BRect bounds = Bounds();

	// None of the controls is given a target, so their messages go to the window they sit in.
	fUpButton = new BButton(BRect(kMargin, kMargin, kMargin + 50,
		kMargin + kButtonHeight), "Up", "Up", new BMessage(kUpClicked));
	panel->AddChild(fUpButton);

	fLocation = new BTextControl(BRect(kMargin + 60, kMargin + 2,
		bounds.right - kMargin, kMargin + 21), "Location", "Folder:", "",
		new BMessage(kLocationEntered), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	panel->AddChild(fLocation);

	// The list ends above the buttons, and a save panel leaves 30 more for the name field. At the
	// initial height that is 340 - 10 - 24 - 10 = 296 for open and 266 for save, with the name
	// field from 274 to 293 and the buttons from 306.
	const float bottom = bounds.bottom - kMargin - kButtonHeight - kMargin
		- (fMode == B_SAVE_PANEL ? 30 : 0);
	BRect listFrame(kMargin + 2, kMargin + kButtonHeight + 12,
		bounds.right - kMargin - 2 - B_V_SCROLL_BAR_WIDTH - 1, bottom - 2);
	fList = new BListView(listFrame, "Entries", multipleSelection
		? B_MULTIPLE_SELECTION_LIST : B_SINGLE_SELECTION_LIST,
		B_FOLLOW_ALL_SIDES);
	fList->SetSelectionMessage(new BMessage(kEntrySelected));
	fList->SetInvocationMessage(new BMessage(kEntryInvoked));
	BScrollView* scroll = new BScrollView("EntriesScroll", fList,
		B_FOLLOW_ALL_SIDES, 0, false, true);
	panel->AddChild(scroll);

	if (fMode == B_SAVE_PANEL) {
		fNameField = new BTextControl(BRect(kMargin, bottom + 8,
			bounds.right - kMargin, bottom + 27), "Name", "Name:", "",
			NULL, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
		panel->AddChild(fNameField);
	}

	const float buttonTop = bounds.bottom - kMargin - kButtonHeight;
	// The left edge of 0 is provisional for both buttons; _LayoutButtons moves them once they are
	// attached.
	fDefaultButton = new BButton(BRect(0, buttonTop, kButtonWidth - 1,
		buttonTop + kButtonHeight), "Default",
		fMode == B_SAVE_PANEL ? "Save" : "Open",
		new BMessage(kDefaultClicked), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	fCancelButton = new BButton(BRect(0, buttonTop, kButtonWidth - 1,
		buttonTop + kButtonHeight), "Cancel", "Cancel",
		new BMessage(kCancelClicked), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	panel->AddChild(fCancelButton);
	panel->AddChild(fDefaultButton);
	SetDefaultButton(fDefaultButton);
	_LayoutButtons();

	if (fNameField != NULL)
		fNameField->MakeFocus(true);
	else
		fList->MakeFocus(true);
}


void
FilePanelWindow::_LayoutButtons()
{
	// Right-aligned, the default button rightmost, each at least the
	// usual width and as wide as its label needs.
	float right = Bounds().right - kMargin;
	BButton* buttons[] = { fDefaultButton, fCancelButton };
	for (BButton* button : buttons) {
		float width = 0;
		float height = 0;
		button->GetPreferredSize(&width, &height);
		// With the window 480 wide and both buttons at 80, the default button spans 391 to 470 and
		// Cancel 301 to 380, ten pixels apart. ResizeTo takes one less than the width because both
		// edges count.
		width = std::max(kButtonWidth, std::ceil(width));
		button->ResizeTo(width - 1, kButtonHeight);
		button->MoveTo(right - width + 1, button->Frame().top);
		right -= width + kMargin;
	}
}


void
FilePanelWindow::_EntryInvoked()
{
	FilePanelEntryItem* first = _SelectedItem(0);
	if (first == NULL)
		return;
	// A folder opens; files are chosen.
	if (first->IsFolder() && _SelectedItem(1) == NULL) {
		// A lone folder opens even in a panel where folders may be chosen; there the default
		// button is the way to choose it.
		BPath path(fDirectory.c_str(), first->Name());
		SetDirectory(path.Path());
		return;
	}
	if (fMode == B_SAVE_PANEL) {
		_Save(first->Name());
		return;
	}
	_DefaultClicked();
}


void
FilePanelWindow::_SelectionChanged()
{
	if (fMode == B_SAVE_PANEL) {
		FilePanelEntryItem* first = _SelectedItem(0);
		// A folder leaves the name alone, so the user can look for a place without losing what was
		// typed.
		if (first != NULL && !first->IsFolder())
			fNameField->SetText(first->Name());
	}
	fPanel->SelectionChanged();
}


void
FilePanelWindow::_DefaultClicked()
{
	// A path typed into the location field goes first.
	if (fLocation->TextView()->IsFocus()
		&& fDirectory != fLocation->Text()) {
		// Text that differs from the folder shown is a path not yet followed: with /home shown and
		// /tmp typed, the button opens /tmp and leaves the selection alone.
		_GoToTypedPath();
		return;
	}
	if (fMode == B_SAVE_PANEL) {
		_Save(fNameField->Text());
		return;
	}

	FilePanelEntryItem* first = _SelectedItem(0);
	// Where folders cannot be chosen, a single selected folder is opened instead.
	if (first != NULL && first->IsFolder() && _SelectedItem(1) == NULL
		&& (fFlavors & B_DIRECTORY_NODE) == 0) {
		BPath path(fDirectory.c_str(), first->Name());
		SetDirectory(path.Path());
		return;
	}
	std::vector<entry_ref> refs;
	for (int32 i = 0; FilePanelEntryItem* item = _SelectedItem(i); i++) {
		// Entries of the wrong kind drop out: a folder and two files selected in a panel for files
		// send the two files.
		if (_Chooses(item))
			refs.push_back(item->Ref());
	}
	// The test of first matters: a selected file that may not be chosen must not turn into a
	// choice of the folder shown.
	if (refs.empty() && first == NULL && (fFlavors & B_DIRECTORY_NODE) != 0) {
		// Nothing selected in a panel for folders: the folder shown.
		entry_ref ref;
		if (BEntry(fDirectory.c_str()).GetRef(&ref) == B_OK)
			refs.push_back(ref);
	}
	if (!refs.empty())
		_ChooseRefs(refs);
}


void
FilePanelWindow::_Cancel()
{
	// A hidden panel sends no further B_CANCEL.
	if (IsHidden())
		return;
	HidePanel();
	BMessage cancel(B_CANCEL);
	cancel.AddPointer("source", fPanel);
	_Send(&cancel);
}


// Follows the text of the location field, relative to the folder shown unless it starts with a
// slash. Text that leads nowhere is replaced by the folder shown, and the result is false.
bool
FilePanelWindow::_GoToTypedPath()
{
	std::string typed = fLocation->Text();
	if (typed.empty()) {
		fLocation->SetText(fDirectory.c_str());
		return false;
	}
	// Only "~" alone or before a slash stands for HOME: with HOME=/home/me, "~/docs" becomes
	// /home/me/docs, while "~docs" is a name in the folder shown.
	if (typed == "~" || typed.rfind("~/", 0) == 0) {
		const char* home = getenv("HOME");
		if (home != NULL)
			typed = std::string(home) + typed.substr(1);
	}
	BPath path = typed[0] == '/' ? BPath(typed.c_str())
		: BPath(fDirectory.c_str(), typed.c_str());
	BEntry entry(path.Path(), true);
	if (path.InitCheck() != B_OK || entry.InitCheck() != B_OK) {
		fLocation->SetText(fDirectory.c_str());
		return false;
	}
	if (entry.IsDirectory()) {
		SetDirectory(path.Path());
		return true;
	}
	// A file's path: its folder, and the file chosen (or named).
	BPath folder;
	if (path.GetParent(&folder) != B_OK || SetDirectory(folder.Path()) != B_OK)
		return false;
	if (fMode == B_SAVE_PANEL) {
		// The name is only filled in; nothing is sent until the user confirms it.
		fNameField->SetText(path.Leaf());
		fNameField->MakeFocus(true);
		return true;
	}
	entry_ref ref;
	// An entry can be valid for a name that does not exist yet. A save panel accepts that above,
	// but an open panel sends only what exists.
	if (entry.Exists() && BEntry(path.Path()).GetRef(&ref) == B_OK
		&& (fFlavors & B_FILE_NODE) != 0) {
		_ChooseRefs(std::vector<entry_ref>{ ref });
	}
	return true;
}


bool
FilePanelWindow::_Chooses(const FilePanelEntryItem* item) const
{
	// Links to folders count as folders here; other links count as files, and either the file or
	// the link flavor allows them.
	return item->IsFolder() ? (fFlavors & B_DIRECTORY_NODE) != 0
		: (fFlavors & (B_FILE_NODE | B_SYMLINK_NODE)) != 0;
}


void
FilePanelWindow::_ChooseRefs(const std::vector<entry_ref>& refs)
{
	BMessage message(B_REFS_RECEIVED);
	// The fields are added to a copy, so fMessage stays as it was for the next choice.
	if (fMessage != NULL)
		message = *fMessage;
	for (const entry_ref& ref : refs)
		message.AddRef("refs", &ref);
	_Send(&message);
	// Comes after sending, so the target gets the choice before the B_CANCEL.
	_Done();
}


void
FilePanelWindow::_Save(const char* name)
{
	// The name must be a single one within the folder shown. An empty name or one with a slash
	// sends nothing and leaves the panel open.
	if (name == NULL || name[0] == '\0' || std::strchr(name, '/') != NULL)
		return;
	// The name of a folder here opens that folder.
	BPath path(fDirectory.c_str(), name);
	if (BEntry(path.Path(), true).IsDirectory()) {
		// The name may point into a row or the name field, and both change from here on, so it
		// must not be read after this.
		SetDirectory(path.Path());
		fNameField->SetText("");
		return;
	}
	entry_ref directory;
	if (BEntry(fDirectory.c_str()).GetRef(&directory) != B_OK)
		return;
	BMessage message(B_SAVE_REQUESTED);
	if (fMessage != NULL)
		message = *fMessage;
	message.AddRef("directory", &directory);
	message.AddString("name", name);
	_Send(&message);
	_Done();
}


void
FilePanelWindow::_Done()
{
	// Without hide-when-done the panel stays up for another choice and no B_CANCEL follows.
	if (!fHideWhenDone)
		return;
	HidePanel();
	BMessage cancel(B_CANCEL);
	cancel.AddPointer("source", fPanel);
	_Send(&cancel);
}


void
FilePanelWindow::_Send(BMessage* message)
{
	// An override of SendMessage may call SetTarget; the copy keeps the messenger it was handed
	// unchanged.
	BMessenger target = fTarget;
	fPanel->SendMessage(&target, message);
}


FilePanelEntryItem*
FilePanelWindow::_SelectedItem(int32 n) const
{
	// The argument counts selected rows, not rows: with rows 2 and 5 selected, 1 gives row 5 and 2
	// gives NULL, which ends the callers' loops. The cast holds because Refresh adds only
	// FilePanelEntryItem rows.
	const int32 index = fList->CurrentSelection(n);
	return index >= 0
		? static_cast<FilePanelEntryItem*>(fList->ItemAt(index)) : NULL;
}

}	// namespace BPrivate
