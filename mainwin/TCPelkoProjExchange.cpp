/*
 * Moves the project between the view's controls and a TProjProf. Store and Unstore do the copying
 * in the two directions; Load and the exit state methods wrap them with a temporary profile that
 * is archived into or read from a message. The destination field is also set alone, from an entry
 * or from the save panel's answer.
 */
#include "mainwin/TCPelkoProjExchange.h"

#include "lib/KOVPathUtils.h"
#include "mainwin/CPelkoViewDefs.h"
#include "mainwin/TCPelkoSrcList.h"
#include "project/TProjProf.h"
#include "settings/CPelkoGlobals.h"

#include <FilePanel.h>
#include <Looper.h>
#include <Message.h>
#include <OS.h>
#include <Path.h>
#include <String.h>
#include <TextControl.h>
#include <Window.h>

#include <cstring>
#include <string>

namespace {

const char kDestExtension[] = "rsrc";

}	// namespace


// Only the pointers are kept, so the list and the fields must outlive this object.
TCPelkoProjExchange::TCPelkoProjExchange(TCPelkoSrcList* sources,
	const Fields& fields)
	:
	fSources(sources),
	fFields(fields)
{
}


void
TCPelkoProjExchange::Store(TProjProf* proj) const
{
	proj->DeleteAllSItem();
	fSources->CopyItemsTo(&proj->fSItems);
	proj->fSrcText = fFields.src->Text();
	proj->fRsrcIDText = fFields.rsrcID->Text();
	proj->fRsrcNameText = fFields.rsrcName->Text();
	proj->fDest = fFields.dest->Text();
	proj->fProjName = fFields.projName->Text();
}


void
TCPelkoProjExchange::Unstore(const TProjProf& proj)
{
	fSources->SetItems(proj.fSItems);
	fFields.src->SetText(proj.fSrcText.String());
	fFields.rsrcID->SetText(proj.fRsrcIDText.String());
	fFields.rsrcName->SetText(proj.fRsrcNameText.String());
	fFields.dest->SetText(proj.fDest.String());
	fFields.projName->SetText(proj.fProjName.String());
}


// The profile is a local: Unstore copies its rows and texts, so nothing on screen refers to it
// afterwards. A message without the field leaves the archive empty, and Unstore runs all the same.
void
TCPelkoProjExchange::Load(const BMessage& msg)
{
	BMessage archive;
	msg.FindMessage(gcProjProjField, &archive);
	TProjProf proj;
	proj.Unarchive(archive);
	Unstore(proj);
}


void
TCPelkoProjExchange::SendToHistory(const TProjProf& proj, BLooper* window)
{
	if (window == NULL)
		return;
	BMessage archive;
	proj.Archive(&archive);
	BMessage request(CPELKO_ADD_MRUPP);
	request.AddMessage(gcProjProjField, &archive);
	window->PostMessage(&request, window);
}


void
TCPelkoProjExchange::RestoreExitState()
{
	TProjProf proj;
	proj.Unarchive(gxExitState.fProjMsg);
	Unstore(proj);
}


void
TCPelkoProjExchange::SaveExitState() const
{
	TProjProf proj;
	Store(&proj);
	// Adding to a BMessage field that already exists appends a value, so the earlier project is
	// cleared before the new one goes in.
	gxExitState.fProjMsg.MakeEmpty();
	proj.Archive(&gxExitState.fProjMsg);
}


// An entry without a path empties the field; SaveRequested relies on that to notice it.
void
TCPelkoProjExchange::SetDest(const entry_ref& ref)
{
	BPath path = path_for_ref(&ref);
	fFields.dest->SetText(path.Path() != NULL ? path.Path() : "");
}


void
TCPelkoProjExchange::SaveRequested(const BMessage& msg)
{
	entry_ref dir;
	const char* name = NULL;
	if (msg.FindRef("directory", &dir) != B_OK
			|| msg.FindString("name", &name) != B_OK)
		return;

	// Room for the whole name and its new extension, so nothing is cut;
	// a name too long for the file system fails when Go creates it.
	std::string buffer(strlen(name) + sizeof(kDestExtension) + 2, '\0');
	// sizeof(kDestExtension) is 5, as it counts the terminating null. For "pic" the buffer has 3 +
	// 5 + 2 = 10 bytes, and "pic.rsrc" with its null needs 9.
	reext(name, kDestExtension, buffer.data(), buffer.size());
	entry_ref ref;
	get_ref(dir, buffer.c_str(), &ref);
	SetDest(ref);
	// A name longer than a file name may be has no reference; it is still
	// shown whole, and Go then says why it cannot be made.
	if (fFields.dest->Text()[0] == '\0') {
		// Joins the path by hand: folder /a and buffer "pic.rsrc" give /a/pic.rsrc. If the folder
		// has no path either, the field stays empty.
		BPath folder = path_for_ref(&dir);
		if (folder.Path() != NULL) {
			BString path = folder.Path();
			path << "/" << buffer.c_str();
			fFields.dest->SetText(path.String());
		}
	}
}


// The panel is reached through the pointer in the message, so it must still exist when this runs.
// Without a panel or its window there is no thread to slow down.
void
TCPelkoProjExchange::Cancel(const BMessage& msg)
{
	BFilePanel* panel = NULL;
	if (msg.FindPointer("source", (void**)&panel) != B_OK || panel == NULL
			|| panel->Window() == NULL)
		return;
	set_thread_priority(panel->Window()->Thread(), B_LOW_PRIORITY);
}
