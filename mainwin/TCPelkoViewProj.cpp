// The main view's file panel answers and the exchange of its state with
// project profiles.
#include "mainwin/TCPelkoView.h"

#include "lib/KOVPathUtils.h"
#include "mainwin/TCPelkoSrcIndex.h"
#include "project/TCPelkoSItem.h"

#include <FilePanel.h>
#include <ListView.h>
#include <Message.h>
#include <OS.h>
#include <Path.h>
#include <TextControl.h>
#include <Window.h>

#include <cstring>
#include <string>

namespace {

const char kDestExtension[] = "rsrc";

}	// namespace


void
TCPelkoView::SaveRequested(BMessage* msg)
{
	entry_ref dir;
	const char* name = NULL;
	if (msg->FindRef("directory", &dir) != B_OK
			|| msg->FindString("name", &name) != B_OK)
		return;

	// Room for the whole name and its new extension, so nothing is cut;
	// a name too long for the file system fails when Go creates it.
	std::string buffer(strlen(name) + sizeof(kDestExtension) + 2, '\0');
	reext(name, kDestExtension, buffer.data(), buffer.size());
	entry_ref ref;
	get_ref(dir, buffer.c_str(), &ref);
	SetDest(ref);
	// A name longer than a file name may be has no reference; it is still
	// shown whole, and Go then says why it cannot be made.
	if (fTxtCtrlDest->Text()[0] == '\0') {
		BPath folder = path_for_ref(&dir);
		if (folder.Path() != NULL) {
			BString path = folder.Path();
			path << "/" << buffer.c_str();
			fTxtCtrlDest->SetText(path.String());
		}
	}
}


void
TCPelkoView::Cancel(BMessage* msg)
{
	BFilePanel* panel = NULL;
	if (msg->FindPointer("source", (void**)&panel) != B_OK || panel == NULL
			|| panel->Window() == NULL)
		return;
	set_thread_priority(panel->Window()->Thread(), B_LOW_PRIORITY);
}


void
TCPelkoView::MenuChangeProjClicked(BMessage* msg)
{
	BMessage archive;
	msg->FindMessage(gcProjProjField, &archive);
	TProjProf proj;
	proj.Unarchive(archive);
	UnstoreProj(proj);
	UpdateStrViewSrc();
}


void
TCPelkoView::SendAddMRUPPRqtd()
{
	TProjProf proj;
	StoreProj(&proj);
	BMessage archive;
	proj.Archive(&archive);
	BMessage request(CPELKO_ADD_MRUPP);
	request.AddMessage(gcProjProjField, &archive);
	BWindow* window = Window();
	if (window != NULL)
		window->PostMessage(&request, window);
}


void
TCPelkoView::StoreProj(TProjProf* proj)
{
	proj->DeleteAllSItem();
	for (int32 i = 0; i < fLViewSrc->CountItems(); i++)
		proj->fSItems.AddItem(new TCPelkoSItem(*_SItemAt(i)));
	proj->fSrcText = fTxtCtrlSrc->Text();
	proj->fRsrcIDText = fTxtCtrlRsrcID->Text();
	proj->fRsrcNameText = fTxtCtrlRsrcName->Text();
	proj->fDest = fTxtCtrlDest->Text();
	proj->fProjName = fTxtCtrlProjName->Text();
}


void
TCPelkoView::UnstoreProj(const TProjProf& proj)
{
	_DeleteAllSItems();
	for (int32 i = 0; i < proj.fSItems.CountItems(); i++) {
		const TCPelkoSItem* item
			= static_cast<const TCPelkoSItem*>(proj.fSItems.ItemAt(i));
		fLViewSrc->AddItem(new TCPelkoSItem(*item));
	}
	fSrcIndex->Invalidate();
	fTxtCtrlSrc->SetText(proj.fSrcText.String());
	fTxtCtrlRsrcID->SetText(proj.fRsrcIDText.String());
	fTxtCtrlRsrcName->SetText(proj.fRsrcNameText.String());
	fTxtCtrlDest->SetText(proj.fDest.String());
	fTxtCtrlProjName->SetText(proj.fProjName.String());
}
