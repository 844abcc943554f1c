#include "mainwin/TCPelkoWin.h"

#include <Alert.h>
#include <Application.h>
#include <Autolock.h>
#include <Entry.h>
#include <FilePanel.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <String.h>
#include <Window.h>

#include "framework/TKOVApp.h"
#include "lang/CPelkoMsgIDs.h"
#include "lib/KOVDesktop.h"
#include "lib/KOVFillIn.h"
#include "lib/TBaseDir.h"
#include "mainwin/TCPelkoView.h"
#include "project/TProjProf.h"
#include "settings/CPelkoDefs.h"
#include "settings/CPelkoGlobals.h"

const char gcMRUProjFile[] = "CPelko_MRUProj.arc";

// The number of projects the window has the history keep.
static const int32 kKeptMRUPPs = 10;
// Reads the history file once the window is on the screen.
static const uint32 kLoadMRUPP = 'lmru';
// Makes the history file's bytes for the quit, after the menu shows the
// history as it now is.
static const uint32 kPrepareMRUPPSave = 'pmru';
// The confirmations' title and their buttons.
static const char kAlertTitle[] = "Title";
// BAlert numbers its buttons from the left, starting at 0: Cancel is 0, Yes is 1.
static const int32 kYesButton = 1;


// The history file; the callers go on whatever get_entry answered: a
// folder that could not be made shows up as a failed load or save.
static BEntry
mrupp_entry()
{
	BEntry entry;
	get_entry(gcMRUProjFile, &entry, BD_SETTINGS_DIR, gcSettingsSubDir);
	return entry;
}


TCPelkoWin::TCPelkoWin(BRect frame)
	:
	TKOVDlgWin(frame, gcAppName),
	fMenuProj(NULL),
	fMenuBar(NULL),
	fPanelDest(NULL),
	fPanelSrc(NULL),
	fMainView(NULL),
	fMRUPPLoaded(false),
	fMRUPPPosted(false),
	fMRUPPSavePosted(false),
	fSettingsSaved(false)
{
	SetDeskBarTitle();
	SetWinTitle();
	fMRUPP.SetOptions(kKeptMRUPPs, this, NULL,
		new BMessage(CPELKO_CHANGE_PROJ));

	_CreateMenuBar();
	_CreateMainView(frame);
	CreateMenu();
}


TCPelkoWin::~TCPelkoWin()
{
	delete fPanelSrc;
	delete fPanelDest;
}


void
TCPelkoWin::MessageReceived(BMessage* msg)
{
	switch (msg->what) {
		case kLoadMRUPP:
			_LoadMRUPP();
			break;
		case kPrepareMRUPPSave:
			fMRUPPSavePosted = false;
			if (fMRUPPLoaded && !fMRUPP.IsSavePrepared())
				fMRUPP.PrepareSave();
			break;
		case CPELKO_ADD_MRUPP:
			AddMRUPPRqtd(msg);
			break;
		// While Go writes, the history's items are disabled; a choice
		// already on its way is dropped.
		case CPELKO_CHANGE_PROJ:
			if (!fMainView->IsGoing() && MenuChangeProjClicked(msg))
				PostMessage(msg, fMainView);
			break;
		case CPELKO_GO_STATE:
			_GenerateMenu();
			break;
		case CPELKO_RANGE_ID:
			PostMessage(msg, fMainView);
			break;
		case CPELKO_DEL_ALL_MRUPP:
			if (!fMainView->IsGoing())
				MenuDelAllMRUPPClicked();
			break;
		case CPELKO_REFER_SRC:
			ButtonRefSrcClicked();
			break;
		case CPELKO_REFER_DEST:
			ButtonRefDestClicked();
			break;
		default:
			TKOVDlgWin::MessageReceived(msg);
			break;
	}
}


void
TCPelkoWin::Show()
{
	TKOVDlgWin::Show();
	// A full history is thousands of files to look up: the window draws
	// its first frame, then reads the file.
	if (!fMRUPPLoaded && !fMRUPPPosted) {
		// Set at once, so that a second Show before the message is handled does not post another.
		fMRUPPPosted = true;
		PostMessage(kLoadMRUPP);
	}
}


void
TCPelkoWin::Quit()
{
	if (!fSettingsSaved) {
		// A Go still writing stops first, its old destination as it was.
		fMainView->StopGo();
		gxExitState.fFrame = Frame();
		// A history never read must not replace the file with an empty
		// one.
		if (fMRUPPLoaded)
			fMRUPP.Save(mrupp_entry());
	}
	TKOVDlgWin::Quit();
}


bool
TCPelkoWin::SaveSettings()
{
	fMainView->StopGo();
	gxExitState.fFrame = Frame();
	fMainView->SaveExitState();
	fSettingsSaved = true;
	if (!fMRUPPLoaded)
		return save_global();
	const BEntry history = mrupp_entry();
	return save_global(&fMRUPP, &history);
}


bool
TCPelkoWin::QuitRequested()
{
	// The write stops at once, without an alert that would hold up the
	// quit; Quit waits for the little that is left.
	fMainView->CancelGo(true);
	be_app->PostMessage(B_QUIT_REQUESTED);
	return TKOVDlgWin::QuitRequested();
}


bool
TCPelkoWin::SetDeskBarTitle()
{
	// The title given last, so that the entry is found again after the
	// name changed with the language.
	static BString sPrevTitle;

	const char* title = gxLLM.Msg(kMsgAppName);
	// The entry may stand under the program's file name or under the title given last, so both are
	// renamed.
	set_deskbar_title(gxAppPrivacy.ExeName().String(), title);
	set_deskbar_title(sPrevTitle.String(), title);
	sPrevTitle = title;
	return true;
}


bool
TCPelkoWin::SetLanguage(TLang lang)
{
	// The caller may be in another thread. The lock can be taken again by the thread that holds
	// it, so a call from the window's own thread works too.
	BAutolock lock(this);
	if (!lock.IsLocked())
		return false;
	if (!TKOVDlgWin::SetLanguage(lang))
		return false;
	SetWinTitle();
	SetFilePanelLabel();
	// The old menus must go first, as CreateMenu only appends to the bar.
	DestroyMenu();
	CreateMenu();
	return true;
}


void
TCPelkoWin::CreateMenu()
{
	BMenu* menu = new BMenu(gxLLM.Msg(kMsgMenuGenerate), B_ITEMS_IN_COLUMN);
	BMenuItem* go = new BMenuItem(gxLLM.Msg(kMsgMenuGo),
		new BMessage(CPELKO_GO), 'G', 0);
	go->SetTarget(fMainView);
	menu->AddItem(go);
	menu->AddSeparatorItem();
	menu->AddItem(new BMenuItem(gxLLM.Msg(kMsgMenuQuit),
		new BMessage(B_QUIT_REQUESTED), 'Q', 0));
	fMenuBar->AddItem(menu);

	fMenuProj = new BMenu(gxLLM.Msg(kMsgMenuProj), B_ITEMS_IN_COLUMN);
	fMenuProj->AddSeparatorItem();
	fMenuProj->AddItem(new BMenuItem(gxLLM.Msg(kMsgMenuDelAllMRUPP),
		new BMessage(CPELKO_DEL_ALL_MRUPP)));
	fMenuBar->AddItem(fMenuProj);

	menu = new BMenu(gxLLM.Msg(kMsgMenuTools), B_ITEMS_IN_COLUMN);
	menu->AddItem(new BMenuItem(gxLLM.Msg(kMsgMenuRangeID),
		new BMessage(CPELKO_MENU_RANGE_ID), 'R', 0));
	menu->AddSeparatorItem();
	menu->AddItem(new BMenuItem(gxLLM.Msg(kMsgMenuPref),
		new BMessage(CPELKO_MENU_PREF)));
	menu->SetTargetForItems(be_app);
	fMenuBar->AddItem(menu);

	menu = new BMenu(gxLLM.Msg(kMsgMenuHelpMenu), B_ITEMS_IN_COLUMN);
	menu->AddItem(new BMenuItem(gxLLM.Msg(kMsgMenuHelp),
		new BMessage(KOV_HELP_REQUESTED)));
	menu->AddSeparatorItem();
	menu->AddItem(new BMenuItem(gxLLM.Msg(kMsgMenuAuthorWeb),
		new BMessage(KOV_AUTHOR_WEB_REQUESTED)));
	menu->AddSeparatorItem();
	menu->AddItem(new BMenuItem(gxLLM.Msg(kMsgMenuAbout),
		new BMessage(B_ABOUT_REQUESTED)));
	menu->SetTargetForItems(be_app);
	fMenuBar->AddItem(menu);

	fMRUPP.SetTgtMenu(fMenuProj);
	_GenerateMenu();
}


void
TCPelkoWin::DestroyMenu()
{
	// The history must not fill a menu that is gone.
	fMRUPP.SetTgtMenu(NULL);
	fMenuProj = NULL;
	// Each removal moves the next menu to index 0, so the loop asks for that index until none is
	// left.
	while (BMenu* menu = fMenuBar->SubmenuAt(0)) {
		fMenuBar->RemoveItem(menu);
		delete menu;
	}
}


bool
TCPelkoWin::MenuChangeProjClicked(BMessage* msg)
{
	BMessage archive;
	msg->FindMessage(gcProjProjField, &archive);
	TProjProf proj;
	proj.Unarchive(archive);

	bool load = false;
	// Control as well: the hint of the Japanese catalog names Ctrl, and
	// Control is a key of its own on this desktop.
	if ((modifiers() & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0) {
		const BString text = fill_in_first(gxLLM.Msg(kMsgAskDelMRUPP), "%s",
			proj.fProjName.String());
		if (_Confirm(text.String()))
			delete fMRUPP.RemoveMRUPP(proj);
	} else {
		fMRUPP.AddMRUPP(proj);
		load = true;
	}
	_GenerateMenu();
	return load;
}


void
TCPelkoWin::MenuDelAllMRUPPClicked()
{
	BString text(gxLLM.Msg(kMsgAskDelAllMRUPP));
	text << "\n\n" << gxLLM.Msg(kMsgDelMRUPPHint);
	if (!_Confirm(text.String()))
		return;
	fMRUPP.ClearMRUPP();
	_GenerateMenu();
}


void
TCPelkoWin::AddMRUPPRqtd(BMessage* msg)
{
	BMessage archive;
	msg->FindMessage(gcProjProjField, &archive);
	TProjProf proj;
	proj.Unarchive(archive);
	fMRUPP.AddMRUPP(proj);
	_GenerateMenu();
}


void
TCPelkoWin::ButtonRefSrcClicked()
{
	_ShowPanel(PanelSrc());
}


void
TCPelkoWin::ButtonRefDestClicked()
{
	_ShowPanel(PanelDest());
}


void
TCPelkoWin::SetWinTitle()
{
	SetTitle(gxLLM.Msg(kMsgAppName));
}


// The panel's window runs on a thread of its own, which reads the title
// whenever the desktop asks for it: the title changes under that window's
// lock, as the panel's own setters do.
static void
label_panel(BFilePanel* panel, const char* title)
{
	if (panel == NULL)
		return;
	BWindow* window = panel->Window();
	BAutolock lock(window);
	if (lock.IsLocked())
		window->SetTitle(title);
	panel->SetButtonLabel(B_CANCEL_BUTTON, gxLLM.Msg(kMsgCancel));
	panel->SetButtonLabel(B_DEFAULT_BUTTON, gxLLM.Msg(kMsgPanelOK));
}


void
TCPelkoWin::SetFilePanelLabel()
{
	label_panel(fPanelSrc, gxLLM.Msg(kMsgSrcPanelTitle));
	label_panel(fPanelDest, gxLLM.Msg(kMsgDestPanelTitle));
}


BFilePanel*
TCPelkoWin::PanelSrc()
{
	return _Panel(&fPanelSrc, B_OPEN_PANEL, true);
}


BFilePanel*
TCPelkoWin::PanelDest()
{
	return _Panel(&fPanelDest, B_SAVE_PANEL, false);
}


int32
TCPelkoWin::EnteringRsrcID()
{
	return fMainView->EnteringRsrcID();
}


// The history's items, disabled while Go writes, like the Go item: a
// project switched or deleted then would not be the one being written.
void
TCPelkoWin::_GenerateMenu()
{
	fMRUPP.GenerateMenu();
	// The menu follows every change of the history, and so does the
	// history's file as the quit will write it.
	if (fMRUPPLoaded && !fMRUPPSavePosted) {
		fMRUPPSavePosted = true;
		PostMessage(kPrepareMRUPPSave);
	}
	const bool going = fMainView != NULL && fMainView->IsGoing();
	if (going && fMenuProj != NULL) {
		for (int32 i = 0; i < fMenuProj->CountItems(); i++)
			fMenuProj->ItemAt(i)->SetEnabled(false);
	}
	BMenuItem* go = fMenuBar != NULL ? fMenuBar->FindItem(CPELKO_GO) : NULL;
	if (go != NULL)
		go->SetEnabled(!going);
}


void
TCPelkoWin::_LoadMRUPP()
{
	if (fMRUPPLoaded)
		return;
	fMRUPPLoaded = true;
	fMRUPP.Load(mrupp_entry());
	_GenerateMenu();
}


bool
TCPelkoWin::_Confirm(const char* text)
{
	BAlert* alert = new BAlert(kAlertTitle, text, gxLLM.Msg(kMsgCancel),
		gxLLM.Msg(kMsgYes), NULL, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->SetShortcut(0, B_ESCAPE);
	alert->SetShortcut(1, 'y');
	// Go waits for the answer and the alert then deletes itself, so it must not be touched or
	// deleted afterwards.
	return alert->Go() == kYesButton;
}


// Two windows, with their threads and images, that many runs of the
// program never show: they are made when first needed, in the language
// then in use.
BFilePanel*
TCPelkoWin::_Panel(BFilePanel** panel, file_panel_mode mode,
	bool allowMultipleSelection)
{
	BAutolock lock(this);
	if (lock.IsLocked() && *panel == NULL) {
		BMessenger view(fMainView);
		*panel = new BFilePanel(mode, &view, NULL, 0,
			allowMultipleSelection, NULL, NULL, false, true);
		SetFilePanelLabel();
	}
	return *panel;
}


void
TCPelkoWin::_ShowPanel(BFilePanel* panel)
{
	// The panel's thread idles at low priority while hidden and is raised for display; the view's
	// Cancel lowers it again.
	set_thread_priority(panel->Window()->Thread(), B_DISPLAY_PRIORITY);
	panel->Show();
}


void
TCPelkoWin::_CreateMenuBar()
{
	// The empty rectangle is enough, because the bar sizes itself to fit once it is attached.
	fMenuBar = new BMenuBar(BRect(0, 0, 0, 0), "MenuBar",
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);
	AddChild(fMenuBar);
}


void
TCPelkoWin::_CreateMainView(BRect frame)
{
	frame.OffsetTo(B_ORIGIN);
	// A height is one less than the rows covered: a bar over rows 0 to 19 has height 19, so the
	// view starts at 20.
	frame.top = fMenuBar->Frame().Height() + 1;
	fMainView = new TCPelkoView(frame);
	fDlgView = fMainView;
	// The view's right and bottom edges, in window coordinates, are the window's size with the bar
	// included. Resizing before the view is attached keeps the resize from reaching it.
	ResizeTo(fMainView->Frame().right, fMainView->Frame().bottom);
	AddChild(fMainView);
}
