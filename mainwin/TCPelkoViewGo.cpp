// Go: the history request, the gate, and the resource file written from
// a copy of the source list on a thread of its own, while the window goes
// on drawing and answering; the alert once the write is over.
#include "mainwin/TCPelkoView.h"

#include "lang/CPelkoMsgIDs.h"
#include "lib/KOVDesktop.h"
#include "mainwin/TCPelkoGoJob.h"
#include "mainwin/TCPelkoGoProgressWin.h"
#include "project/TCPelkoSItem.h"
#include "settings/CPelkoGlobals.h"

#include <Alert.h>
#include <Errors.h>
#include <ListView.h>
#include <Messenger.h>
#include <TextControl.h>

namespace {

// How often a shown progress follows the write.
const bigtime_t kTickInterval = 100000;

}	// namespace


void
TCPelkoView::MenuGoClicked()
{
	// One Go at a time; the controls that start one are disabled, but a
	// shortcut may already be on its way.
	if (IsGoing())
		return;
	SendAddMRUPPRqtd();
	if (!CheckAssign())
		return;

	DisableCompo();
	if (!MakeRsrc()) {
		show_msg(gxLLM.Msg(kMsgAlertHead), _FailureText(*fGoJob).String(),
			gxLLM.Msg(kMsgOK), B_WARNING_ALERT);
		_EndGo();
	}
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
TCPelkoView::MakeRsrc()
{
	fGoJob = new TCPelkoGoJob(BMessenger(this),
		TCPelkoGoProgressWin::Delay(), kTickInterval);
	TRsrcPacker& packer = fGoJob->Packer();
	// A source that is gone, is a folder or is no regular file is simply
	// left out.
	packer.SetSkipUnopenable(true);
	for (int32 i = 0; i < fLViewSrc->CountItems(); i++) {
		TCPelkoSItem* item = _SItemAt(i);
		packer.AddSource(item->fRef, item->fRsrcID, item->fRsrcName.String());
	}
	return fGoJob->Start(fTxtCtrlDest->Text()) == B_OK;
}


bool
TCPelkoView::IsGoing() const
{
	return fGoJob != NULL;
}


void
TCPelkoView::GoTicked()
{
	if (fGoJob == NULL)
		return;
	fGoJob->TickHandled();
	if (fGoProgress == NULL) {
		fGoProgress = new TCPelkoGoProgressWin(fGoJob->FilesTotal(),
			BMessenger(this));
		fGoProgress->Show();
	}
	fGoProgress->SetProgress(fGoJob->FilesDone(), fGoJob->FilesTotal(),
		fGoJob->BytesDone());
}


void
TCPelkoView::GoDone()
{
	if (fGoJob == NULL)
		return;
	fGoJob->Wait();
	// Gone before anything reports the outcome.
	_CloseGoProgress();
	if (fGoQuiet) {
		_EndGo();
		return;
	}
	if (fGoJob->Status() == B_OK) {
		show_msg(gxLLM.Msg(kMsgAlertHead), gxLLM.Msg(kMsgRsrcMade),
			gxLLM.Msg(kMsgOK), B_INFO_ALERT);
	} else {
		show_msg(gxLLM.Msg(kMsgAlertHead), _FailureText(*fGoJob).String(),
			gxLLM.Msg(kMsgOK), B_WARNING_ALERT);
	}
	_EndGo();
}


void
TCPelkoView::CancelGo(bool forQuit)
{
	if (fGoJob == NULL)
		return;
	if (forQuit)
		fGoQuiet = true;
	fGoJob->Cancel();
}


void
TCPelkoView::StopGo()
{
	if (fGoJob == NULL)
		return;
	fGoJob->Stop();
	_CloseGoProgress();
	_DropGo();
}


BString
TCPelkoView::_FailureText(const TCPelkoGoJob& job) const
{
	const status_t status = job.Status();
	BString text = gxLLM.Msg(kMsgCannotMakeRsrc);
	text << job.DestPath() << "\n" << be_strerror(status);
	if (BString(job.DestPath()) != job.FailedPath()
			&& job.FailedPath()[0] != '\0')
		text << "\n" << job.FailedPath();
	return text;
}


void
TCPelkoView::_CloseGoProgress()
{
	if (fGoProgress != NULL) {
		fGoProgress->Finish();
		fGoProgress = NULL;
	}
}


void
TCPelkoView::_DropGo()
{
	delete fGoJob;
	fGoJob = NULL;
	fGoQuiet = false;
}


void
TCPelkoView::_EndGo()
{
	_DropGo();
	EnableCompo();
}
