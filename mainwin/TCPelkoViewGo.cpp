// Go: the history request, the gate, and the resource file written from
// the source list.
#include "mainwin/TCPelkoView.h"

#include "lang/CPelkoMsgIDs.h"
#include "lib/KOVDesktop.h"
#include "mainwin/TCPelkoGoProgressWin.h"
#include "project/TCPelkoSItem.h"
#include "project/TRsrcPacker.h"
#include "settings/CPelkoGlobals.h"

#include <Alert.h>
#include <Errors.h>
#include <ListView.h>
#include <TextControl.h>

namespace {

void
follow_progress(int32 done, int32 total, void* cookie)
{
	// The cast holds only while the cookie is the progress window, as MakeRsrc passes it to
	// SetProgressHook.
	static_cast<TCPelkoGoProgressWin*>(cookie)->SetProgress(done, total);
}

}	// namespace


void
TCPelkoView::MenuGoClicked()
{
	// Posted before the check, so a project lacking sources or a destination is also offered to
	// the history. The window handles the request after this method has returned.
	SendAddMRUPPRqtd();
	if (!CheckAssign())
		return;

	DisableCompo();
	BString reason;
	if (MakeRsrc(&reason)) {
		show_msg(gxLLM.Msg(kMsgAlertHead), gxLLM.Msg(kMsgRsrcMade),
			gxLLM.Msg(kMsgOK), B_INFO_ALERT);
	} else {
		show_msg(gxLLM.Msg(kMsgAlertHead), reason.String(),
			gxLLM.Msg(kMsgOK), B_WARNING_ALERT);
	}
	EnableCompo();
}


bool
TCPelkoView::CheckAssign()
{
	try {
		// The sources are checked first: with both missing, only the message about the sources
		// appears.
		if (fLViewSrc->IsEmpty())
			throw BString(gxLLM.Msg(kMsgNoSrc));
		if (fTxtCtrlDest->Text()[0] == '\0')
			throw BString(gxLLM.Msg(kMsgNoDest));
	} catch (const BString& text) {
		show_msg(gxLLM.Msg(kMsgAlertHead), text.String(), gxLLM.Msg(kMsgOK),
			B_INFO_ALERT);
		return false;
	}
	return true;
}


bool
TCPelkoView::MakeRsrc(BString* reason)
{
	const BString dest = fTxtCtrlDest->Text();
	TRsrcPacker packer;
	// A source that is gone or is a folder is simply left out.
	packer.SetSkipUnopenable(true);
	// Rows go to the packer in list order, each with its own ID and name.
	for (int32 i = 0; i < fLViewSrc->CountItems(); i++) {
		TCPelkoSItem* item = _SItemAt(i);
		packer.AddSource(item->fRef, item->fRsrcID, item->fRsrcName.String());
	}

	// Created after the loop, because the count it is given must cover the sources just added.
	TCPelkoGoProgressWin* progress
		= new TCPelkoGoProgressWin(packer.CountSources());
	packer.SetProgressHook(follow_progress, progress);
	progress->Start();
	status_t status = packer.Pack(dest.String());
	// Gone before anything reports the outcome.
	progress->Finish();

	if (status == B_OK)
		return true;
	if (reason != NULL) {
		*reason = gxLLM.Msg(kMsgCannotMakeRsrc);
		*reason << dest << "\n" << be_strerror(status);
		// The failing path gets its own line only when it differs from the destination already
		// shown.
		if (dest != packer.FailedPath())
			*reason << "\n" << packer.FailedPath();
	}
	return false;
}
